// The window's place and size: fitted to the screen it lands on, and stored as
// the outer geometry it is meant to have until it is first displayed.
#include "tests/support/window_fixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace calend;

class TestWindowGeometry : public QObject
{
    Q_OBJECT

private slots:
    // (stored top, left, width, height) -> the outer geometry applied
    void storedSizeIsFittedToTheScreen_data()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("applied");
        QTest::newRow("fits") << QRect(40, 30, 400, 300) << QRect(40, 30, 400, 300);
        QTest::newRow("huge") << QRect(40, 30, 100000, 100000) << area;
        QTest::newRow("closed maximized")
            << QRect(area.left() - 1, area.top() - 1, area.width() + 2, area.height() + 6) << area;
        QTest::newRow("too wide only")
            << QRect(40, 30, area.width() * 3, 200) << QRect(area.left(), 30, area.width(), 200);
        QTest::newRow("off every screen")
            << QRect(9000, 5000, 100000, 300) << QRect(area.left(), area.bottom() - 299, area.width(), 300);
    }
    void storedSizeIsFittedToTheScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QRect, applied);
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"),
                    settingsFile({{0, 0, QString::number(stored.top())},
                                  {1, 0, QString::number(stored.left())},
                                  {2, 0, QString::number(stored.width())},
                                  {3, 0, QString::number(stored.height())}}));
        TF_CALENDARIO &w = f.create();
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(QRect(w.windowLeft(), w.windowTop(), w.windowWidth(), w.windowHeight()), applied);
        QVERIFY(w.size().width() <= applied.width() && w.size().height() <= applied.height());
    }

    // Closed before it was ever displayed, the window stores the geometry it was
    // given, whatever frame the window system put around it meanwhile.
    void neverDisplayedStoresTheGeometryItWasGiven()
    {
        WindowFixture f;
        f.writeData(QStringLiteral("CALENDARIO_SISTEMA.TXT"), settingsFile({{0, 0, QStringLiteral("100")},
                                                                            {1, 0, QStringLiteral("120")},
                                                                            {2, 0, QStringLiteral("400")},
                                                                            {3, 0, QStringLiteral("300")},
                                                                            {1, 2, QStringLiteral("S")}}));
        TF_CALENDARIO &w = f.create();
        QVERIFY(w.startsMinimized());
        // A window manager frames a minimized window with a client of the outer size.
        w.setWindowWidth(400);
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), QSize(400, 300));
        QVERIFY(w.close());
        const QByteArray saved = f.readData(QStringLiteral("CALENDARIO_SISTEMA.TXT"));
        QCOMPARE(fileCell(saved, 0, 0), QStringLiteral("100"));
        QCOMPARE(fileCell(saved, 1, 0), QStringLiteral("120"));
        QCOMPARE(fileCell(saved, 2, 0), QStringLiteral("400"));
        QCOMPARE(fileCell(saved, 3, 0), QStringLiteral("300"));
    }

    // The size steps give their outer sizes from a maximized window too.
    void sizeStepsFromMaximized_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Diminuir") << "BU_MENOS" << QSize(250, 93);
        QTest::newRow("Aumentar") << "BU_MAIS" << QSize(230, 288);
    }
    void sizeStepsFromMaximized()
    {
        QFETCH(QString, button);
        QFETCH(QSize, size);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        w.showMaximized();
        QCoreApplication::processEvents();
        ui<QToolButton>(w, button.toLatin1().constData())->click();
        QCoreApplication::processEvents();
        QVERIFY(!w.isMaximized());
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), size);
    }

    // "Diminuir" on a maximized window puts the strip where the window was before it was
    // maximized, not in the screen's corner, and that place is what closing stores.
    void diminuirFromMaximizedKeepsTheEarlierPlace()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        w.setWindowTop(120);
        w.setWindowLeft(100);
        QCoreApplication::processEvents();
        const QPoint before(w.windowLeft(), w.windowTop());
        w.showMaximized();
        QCoreApplication::processEvents();
        QVERIFY(w.isMaximized());
        QVERIFY(QPoint(w.windowLeft(), w.windowTop()) != before);
        ui<QToolButton>(w, "BU_MENOS")->click();
        QCoreApplication::processEvents();
        QCOMPARE(QPoint(w.windowLeft(), w.windowTop()), before);
        QVERIFY(w.close());
        const QByteArray saved = f.readData(QStringLiteral("CALENDARIO_SISTEMA.TXT"));
        QCOMPARE(fileCell(saved, 1, 0), QString::number(before.x()));
        QCOMPARE(fileCell(saved, 0, 0), QString::number(before.y()));
    }
};

QTEST_MAIN(TestWindowGeometry)
#include "test_window_geometry.moc"
