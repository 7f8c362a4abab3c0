// The window system chosen from the environment before Qt starts.
#include "app/platform_choice.h"

#include <QTest>

using namespace calend;

// Checks the choice in two layers: first as a plain function of three byte strings, then through
// the environment variables that choosePlatform() reads and writes. In the expected values, an
// empty result means that Qt is left to choose for itself. The answer is xcb when both displays
// are named and no platform was requested. The second layer changes this process's own
// environment, so each row sets all three variables before the call.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void preferredPlatform_data()
    {
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("expected");
        // Only the combination matters: wayland-0 and :0 with no request give xcb, while dropping
        // either display gives an empty result.
        QTest::newRow("Wayland with Xwayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb");
        QTest::newRow("Wayland without X")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray();
        QTest::newRow("X11 session") << QByteArray() << QByteArray() << QByteArray(":0") << QByteArray();
        QTest::newRow("no display at all") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("user chose wayland")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
        QTest::newRow("user chose xcb")
            << QByteArray("xcb") << QByteArray("wayland-0") << QByteArray(":1") << QByteArray();
        QTest::newRow("user chose offscreen")
            << QByteArray("offscreen") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
        // A fallback list counts as a request like a single name, so it is not replaced by xcb.
        QTest::newRow("user chose a list")
            << QByteArray("wayland;xcb") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray();
        // The socket may be a full path, and the X display need not be :0.
        QTest::newRow("absolute Wayland socket") << QByteArray() << QByteArray("/run/user/1000/wayland-1")
                                                 << QByteArray(":1") << QByteArray("xcb");
    }
    void preferredPlatform()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, expected);
        QCOMPARE(calend::preferredPlatform(qpaPlatform, waylandDisplay, display), expected);
    }

    // The choice reaches Qt through this process's environment, and only when
    // there is one.
    void choosePlatformSetsTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("qpaPlatform");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("Wayland with Xwayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("xcb");
        QTest::newRow("Wayland without X")
            << QByteArray() << QByteArray("wayland-0") << QByteArray() << QByteArray();
        // Unlike the table above, this column holds the variable's final value, so a kept request
        // reads back as wayland, not as empty.
        QTest::newRow("user's choice kept")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland");
    }
    void choosePlatformSetsTheEnvironment()
    {
        QFETCH(QByteArray, qpaPlatform);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, after);
        const auto set = [](const char *name, const QByteArray &value) {
            // Empty stands for unset. Without the removal, the xcb written by the first row would
            // look like a user's request in the second.
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("QT_QPA_PLATFORM", qpaPlatform);
        set("WAYLAND_DISPLAY", waylandDisplay);
        set("DISPLAY", display);
        choosePlatform();
        // qgetenv gives an empty array for an unset variable, which matches the empty expectation.
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), after);
    }
};

// Runs with a QCoreApplication, so no window system is needed and no platform plugin is loaded
// from the altered variables.
QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "test_platform_choice.moc"
