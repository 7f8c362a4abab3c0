// The state the window starts in: the settings' start-minimized option, overridden by
// the two show commands a Windows shell may start the program with.
#include "system/startup_show.h"

#include <QtTest>

using namespace calend;

Q_DECLARE_METATYPE(calend::StartupShowRequest)
Q_DECLARE_METATYPE(calend::StartState)

class TestStartupShow : public QObject
{
    Q_OBJECT

private slots:
    void startState_data()
    {
        QTest::addColumn<bool>("startMinimizedOption");
        QTest::addColumn<StartupShowRequest>("request");
        QTest::addColumn<StartState>("expected");
        QTest::newRow("no request, option off") << false << StartupShowRequest::None << StartState::Normal;
        QTest::newRow("no request, option on") << true << StartupShowRequest::None << StartState::Minimized;
        QTest::newRow("maximized wins over the option")
            << true << StartupShowRequest::Maximized << StartState::Maximized;
        QTest::newRow("maximized, option off")
            << false << StartupShowRequest::Maximized << StartState::Maximized;
        QTest::newRow("minimized without activation, option off")
            << false << StartupShowRequest::MinimizedWithoutActivation << StartState::Minimized;
        QTest::newRow("minimized without activation, option on")
            << true << StartupShowRequest::MinimizedWithoutActivation << StartState::Minimized;
    }

    void startState()
    {
        QFETCH(bool, startMinimizedOption);
        QFETCH(StartupShowRequest, request);
        QFETCH(StartState, expected);
        QCOMPARE(calend::startState(startMinimizedOption, request), expected);
    }

    // Started from a terminal or a test runner, not from a Windows shell.
    void noRequestHere() { QCOMPARE(startupShowRequest(), StartupShowRequest::None); }
};

QTEST_GUILESS_MAIN(TestStartupShow)
#include "test_startup_show.moc"
