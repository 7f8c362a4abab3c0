// The interface speaks Brazilian Portuguese under any system locale: here the C
// locale, as on a machine set up in English or not at all. The week still starts
// on the system locale's first day.
#include "app/translations.h"
#include "tests/support/platform.h"
#include "tests/support/window_fixture.h"
#include "widgets/month_calendar.h"

#include <QApplication>

using namespace calend;

class TestPortugueseLocale : public QObject
{
    Q_OBJECT

private slots:
    // What the program does at start-up, before its window is made.
    void initTestCase()
    {
        // Windows takes its locale from the user's settings, not from LC_ALL and LANG (under
        // Wine, from the locale Wine started in): any but Portuguese shows the point.
        if (onWindows())
            QVERIFY(QLocale::system().language() != QLocale::Portuguese);
        else
            QCOMPARE(QLocale::system().language(), QLocale::C);
        useBrazilianPortuguese(*QCoreApplication::instance());
    }

    void calendarNamesAndDatesArePortuguese()
    {
        WindowFixture f;
        f.today = QDate(2026, 12, 17);
        TF_CALENDARIO &w = f.start();
        auto *calendar = ui<MonthCalendar>(w, "CALEND");
        QCOMPARE(calendar->todayText(), QStringLiteral("Hoje: 17/12/2026"));
        QCOMPARE(calendar->accessibleName(), QStringLiteral("Hoje: 17/12/2026"));
        // The picked day, as a screen reader hears it: weekday and month names.
        QCOMPARE(calendar->accessibleDescription(), QStringLiteral("quinta-feira, 17 de dezembro de 2026"));
        // The names the calendar draws above its months and columns.
        QCOMPARE(calendar->locale().standaloneMonthName(12), QStringLiteral("dezembro"));
        QCOMPARE(calendar->locale().standaloneMonthName(1), QStringLiteral("janeiro"));
        QCOMPARE(calendar->locale().standaloneDayName(1, QLocale::ShortFormat), QStringLiteral("seg."));
        QCOMPARE(calendar->locale().standaloneDayName(7, QLocale::ShortFormat), QStringLiteral("dom."));
    }

    void weekStartsOnTheSystemLocalesFirstDay_data()
    {
        QTest::addColumn<Qt::DayOfWeek>("firstDay");
        // Brazilian weeks start on Sunday; the C locale's on Monday. Windows' locale is
        // the user's (Wine's, from the locale Wine started in), its first day with it.
        if (onWindows())
            QTest::newRow("Windows") << QLocale::system().firstDayOfWeek();
        else
            QTest::newRow("C locale") << Qt::Monday;
    }
    void weekStartsOnTheSystemLocalesFirstDay()
    {
        QFETCH(Qt::DayOfWeek, firstDay);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        auto *calendar = ui<MonthCalendar>(w, "CALEND");
        QCOMPARE(calendar->firstDayShown(), QLocale::system().firstDayOfWeek());
        QCOMPARE(calendar->firstDayShown(), firstDay);
    }

    void qtTextsArePortuguese()
    {
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
                 QStringLiteral("Pasta"));
    }
};

int main(int argc, char *argv[])
{
    // Whatever the machine running the tests is set to.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C");
    qunsetenv("LANGUAGE");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestPortugueseLocale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_portuguese_locale.moc"
