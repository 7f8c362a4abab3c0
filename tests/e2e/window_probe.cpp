// The real window under whatever platform the environment chooses (run by
// run_wayland_e2e.sh under native Wayland): shown, put in the compact strip, and
// its geometry as the platform reports it printed as key=value lines.
//
//   window_probe            -> platform, position known, geometry, frame margins,
//                              outer size reported, and whole=1 when the menu bar,
//                              every toolbar button and the status bar are inside
//                              the client area.
#include "tests/support/window_fixture.h"

#include <cstdio>
#include <QApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

bool wholeInWindow(const QWidget &window, const QWidget &control)
{
    return window.rect().contains(QRect(control.mapTo(&window, QPoint(0, 0)), control.size()));
}

QString text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

void print(const char *key, const QString &value)
{
    std::printf("%s=%s\n", key, qPrintable(value));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    WindowFixture f;
    f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"), settingsFile({{0, 0, QStringLiteral("120")},
                                                                        {1, 0, QStringLiteral("100")},
                                                                        {2, 0, QStringLiteral("400")},
                                                                        {3, 0, QStringLiteral("300")},
                                                                        {0, 2, QStringLiteral("N")},
                                                                        {1, 2, QStringLiteral("N")}}));
    calend::TF_CALENDARIO &w = f.start();
    // The compositor configures the window in its own time: the strip is asked
    // for once the window is up, and read once the frame has settled.
    QTimer::singleShot(1000, &w, [&w] { ui<QToolButton>(w, "BU_MENOS")->click(); });
    QTimer::singleShot(4000, &app, [&] {
        bool whole = wholeInWindow(w, *ui<QMenuBar>(w, "MainMenu1")) &&
                     wholeInWindow(w, *ui<QStatusBar>(w, "StatusBar1"));
        for (const char *button :
             {"BU_MENOS", "BU_MAIS", "BU_CALEND", "BU_NOTAS", "BU_SITE", "BU_EXEC", "BU_ANOTA", "BU_SALVA_B"})
            whole = whole && wholeInWindow(w, *ui<QToolButton>(w, button));
        const QMargins margins = w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins();
        print("platform", QGuiApplication::platformName());
        print("position_known", QString::number(w.positionKnown()));
        print("geometry", text(w.geometry()));
        print("frame_geometry", text(w.frameGeometry()));
        print("frame_margins", QStringLiteral("%1,%2,%3,%4")
                                   .arg(margins.left())
                                   .arg(margins.top())
                                   .arg(margins.right())
                                   .arg(margins.bottom()));
        print("outer", QStringLiteral("%1x%2").arg(w.windowWidth()).arg(w.windowHeight()));
        print("whole", QString::number(whole));
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
