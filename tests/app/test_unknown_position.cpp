// The window where the window system keeps its place to itself (native Wayland):
// the stored place is kept, the size is written, and no control is cut off.
#include "tests/support/window_fixture.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

using namespace calend;

namespace {

QByteArray storedGeometry(int top, int left, int width, int height)
{
    return settingsFile({{0, 0, QString::number(top)},
                         {1, 0, QString::number(left)},
                         {2, 0, QString::number(width)},
                         {3, 0, QString::number(height)},
                         {0, 2, QStringLiteral("N")},
                         {1, 2, QStringLiteral("N")}});
}

// True when `control` lies inside the window's client area.
bool wholeInWindow(const QWidget &window, const QWidget &control)
{
    const QRect placed(control.mapTo(&window, QPoint(0, 0)), control.size());
    return window.rect().contains(placed);
}

} // namespace

class TestUnknownPosition : public QObject
{
    Q_OBJECT

private slots:
    // Offscreen tells a window its place: the seam is what a Wayland client has.
    void positionKnownOffscreen()
    {
        WindowFixture f;
        QVERIFY(f.create().positionKnown());
    }

    // (position known, how the settings are saved) -> the place stored; the size
    // is written either way.
    void savesStoreThePlaceOnlyWhenKnown_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("byClose");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::newRow("known, close") << true << true << QStringLiteral("200") << QStringLiteral("300");
        QTest::newRow("known, page switch")
            << true << false << QStringLiteral("200") << QStringLiteral("300");
        QTest::newRow("unknown, close") << false << true << QStringLiteral("120") << QStringLiteral("100");
        QTest::newRow("unknown, page switch")
            << false << false << QStringLiteral("120") << QStringLiteral("100");
    }
    void savesStoreThePlaceOnlyWhenKnown()
    {
        QFETCH(bool, known);
        QFETCH(bool, byClose);
        QFETCH(QString, top);
        QFETCH(QString, left);
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"), storedGeometry(120, 100, 400, 300));
        TF_CALENDARIO &w = f.create();
        w.setPositionKnown(known);
        w.show();
        QCoreApplication::processEvents();
        // What a Wayland client would report is whatever Qt was last told.
        w.setWindowTop(200);
        w.setWindowLeft(300);
        w.setWindowWidth(500);
        QCoreApplication::processEvents();
        if (byClose) {
            QVERIFY(w.close());
        } else {
            // A page's show action saves the settings.
            ui<QToolButton>(w, "BU_NOTAS")->click();
            QCoreApplication::processEvents();
        }
        QVERIFY(f.errors.isEmpty());
        const QByteArray saved = f.readData(QStringLiteral("CALENDARIO_SISTEMA.TXT"));
        QCOMPARE(fileCell(saved, 0, 0), top);
        QCOMPARE(fileCell(saved, 1, 0), left);
        QCOMPARE(fileCell(saved, 2, 0), QString::number(w.windowWidth()));
        QCOMPARE(fileCell(saved, 3, 0), QString::number(w.windowHeight()));
    }

    // (how the window got small) -> menu bar, toolbar buttons and status bar all
    // inside the client area.
    void controlsStayWhole_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<bool>("compactStrip");
        QTest::newRow("stored very low") << QSize(300, 25) << false;
        QTest::newRow("stored narrow") << QSize(120, 300) << false;
        QTest::newRow("compact strip") << QSize(400, 300) << true;
    }
    void controlsStayWhole()
    {
        QFETCH(QSize, stored);
        QFETCH(bool, compactStrip);
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"),
                    storedGeometry(120, 100, stored.width(), stored.height()));
        TF_CALENDARIO &w = f.create();
        w.setPositionKnown(false);
        // The stored size is applied again, as it is read, now the seam is set.
        w.setWindowWidth(stored.width());
        w.setWindowHeight(stored.height());
        w.show();
        QCoreApplication::processEvents();
        if (compactStrip) {
            ui<QToolButton>(w, "BU_MENOS")->click();
            QCoreApplication::processEvents();
        }
        QVERIFY(f.errors.isEmpty());
        QVERIFY(wholeInWindow(w, *ui<QMenuBar>(w, "MainMenu1")));
        QVERIFY(wholeInWindow(w, *ui<QStatusBar>(w, "StatusBar1")));
        for (const char *button :
             {"BU_MENOS", "BU_MAIS", "BU_CALEND", "BU_NOTAS", "BU_SITE", "BU_EXEC", "BU_ANOTA", "BU_SALVA_B"})
            QVERIFY2(wholeInWindow(w, *ui<QToolButton>(w, button)), button);
        // The outer size reported (and stored) is the one the window has.
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), w.frameGeometry().size());
    }
};

QTEST_MAIN(TestUnknownPosition)
#include "test_unknown_position.moc"
