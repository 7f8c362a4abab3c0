// The program: one window, shown at once or started minimized to the taskbar.
#include "error_box.h"
#include "widgets/glyphs.h"
#include "U_CALENDARIO.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("P_CALENDARIO"));
    QApplication::setApplicationDisplayName(QString::fromUtf16(calend::kApplicationTitle));
    QApplication::setWindowIcon(calend::glyphIcon(calend::Glyph::Calendar));

    calend::TF_CALENDARIO window(calend::Environment::desktop());
    if (window.startsMinimized())
        window.showMinimized();
    else
        window.show();
    return app.exec();
}
