/*
 * Checks the computed Brazilian holidays against fixed lists of dates, names and kinds. The tables
 * hold dates as QDate; the helpers turn them into the chrono dates that the storage code takes,
 * and its Latin-1 names into QString for comparing. Single days go through brazilHolidayOn(),
 * whole years through brazilHolidays(), and Easter, on which the moving days depend, is also
 * checked by itself. The tests share no state and can run in any order.
 */
#include "storage/brazil_holidays.h"

#include <QDate>
#include <QtTest>
#include <string>

using calend::Holiday;
using calend::HolidayKind;
using namespace std::chrono;

namespace {

// A chrono month or day converts explicitly to unsigned only, hence the two casts on the way to
// int.
QDate toQDate(year_month_day date)
{
    return QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                 static_cast<int>(static_cast<unsigned>(date.day())));
}

year_month_day fromQDate(const QDate &date)
{
    return year_month_day(year(date.year()), month(static_cast<unsigned>(date.month())),
                          day(static_cast<unsigned>(date.day())));
}

// Gives an empty string for an ordinary day. The names are Latin-1 bytes, so decoding them as
// UTF-8 would spoil the accented letters.
QString nameOn(const QDate &date)
{
    return QString::fromLatin1(calend::brazilHolidayOn(fromQDate(date)).name);
}

} // namespace

class TestBrazilHolidays : public QObject
{
    Q_OBJECT

private slots:
    void easterSunday_data();
    void easterSunday();
    void daysThatMoveWithEaster_data();
    void daysThatMoveWithEaster();
    void fixedDays_data();
    void fixedDays();
    void yearInDateOrder_data();
    void yearInDateOrder();
    void ordinaryDayHasNoName();
    void noDaysOutsideTheCalendar();
};

// Published Easter dates, the earliest and latest possible among them.
void TestBrazilHolidays::easterSunday_data()
{
    QTest::addColumn<QDate>("easter");
    QTest::newRow("1943 latest possible") << QDate(1943, 4, 25);
    QTest::newRow("2008") << QDate(2008, 3, 23);
    QTest::newRow("2011") << QDate(2011, 4, 24);
    QTest::newRow("2019") << QDate(2019, 4, 21);
    QTest::newRow("2023") << QDate(2023, 4, 9);
    QTest::newRow("2024") << QDate(2024, 3, 31);
    QTest::newRow("2025") << QDate(2025, 4, 20);
    QTest::newRow("2026") << QDate(2026, 4, 5);
    QTest::newRow("2038") << QDate(2038, 4, 25);
    QTest::newRow("2285 earliest possible") << QDate(2285, 3, 22);
}

void TestBrazilHolidays::easterSunday()
{
    // Only the year of the row is passed in; month and day must come out of the calculation.
    QFETCH(QDate, easter);
    QCOMPARE(toQDate(calend::easterSunday(year(easter.year()))), easter);
}

void TestBrazilHolidays::daysThatMoveWithEaster_data()
{
    // The distances from Easter are the same in each block: Carnival Monday is 48 days before,
    // Tuesday 47, Good Friday 2, and Corpus Christi 60 days after. For 20 April 2025 that gives 3
    // March, 4 March, 18 April and 19 June. In 2024 the way back to Carnival crosses 29 February.
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::addColumn<HolidayKind>("kind");
    // The expected names are written in this source as UTF-8, unlike the Latin-1 names they are
    // compared with.
    const auto add = [](const char *row, QDate date, const char *name, HolidayKind kind) {
        QTest::newRow(row) << date << QString::fromUtf8(name) << kind;
    };
    const HolidayKind holiday = HolidayKind::Holiday;
    const HolidayKind optional = HolidayKind::OptionalDay;
    // Easter 2025 on 20 April.
    add("2025 Carnival Monday", QDate(2025, 3, 3), "Segunda-feira de Carnaval", optional);
    add("2025 Carnival Tuesday", QDate(2025, 3, 4), "Terça-feira de Carnaval", optional);
    add("2025 Good Friday", QDate(2025, 4, 18), "Sexta-feira Santa", holiday);
    add("2025 Corpus Christi", QDate(2025, 6, 19), "Corpus Christi", optional);
    // Easter 2024 on 31 March, in a leap year.
    add("2024 Carnival Monday", QDate(2024, 2, 12), "Segunda-feira de Carnaval", optional);
    add("2024 Carnival Tuesday", QDate(2024, 2, 13), "Terça-feira de Carnaval", optional);
    add("2024 Good Friday", QDate(2024, 3, 29), "Sexta-feira Santa", holiday);
    add("2024 Corpus Christi", QDate(2024, 5, 30), "Corpus Christi", optional);
    // Easter 2026 on 5 April.
    add("2026 Carnival Monday", QDate(2026, 2, 16), "Segunda-feira de Carnaval", optional);
    add("2026 Carnival Tuesday", QDate(2026, 2, 17), "Terça-feira de Carnaval", optional);
    add("2026 Good Friday", QDate(2026, 4, 3), "Sexta-feira Santa", holiday);
    add("2026 Corpus Christi", QDate(2026, 6, 4), "Corpus Christi", optional);
    // Easter 2038 on 25 April, as late as it falls.
    add("2038 Carnival Monday", QDate(2038, 3, 8), "Segunda-feira de Carnaval", optional);
    add("2038 Carnival Tuesday", QDate(2038, 3, 9), "Terça-feira de Carnaval", optional);
    add("2038 Good Friday", QDate(2038, 4, 23), "Sexta-feira Santa", holiday);
    add("2038 Corpus Christi", QDate(2038, 6, 24), "Corpus Christi", optional);
    // Easter 2285 on 22 March, as early as it falls: Carnival in early February.
    add("2285 Carnival Monday", QDate(2285, 2, 2), "Segunda-feira de Carnaval", optional);
    add("2285 Good Friday", QDate(2285, 3, 20), "Sexta-feira Santa", holiday);
    add("2285 Corpus Christi", QDate(2285, 5, 21), "Corpus Christi", optional);
}

void TestBrazilHolidays::daysThatMoveWithEaster()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QFETCH(HolidayKind, kind);
    // A new row also needs an ordinary day before it, because of the last check. Good Friday 2011
    // would fail there: with Easter on 24 April it falls on the 22nd, right after Tiradentes.
    const Holiday found = calend::brazilHolidayOn(fromQDate(date));
    QCOMPARE(QString::fromLatin1(found.name), name);
    QCOMPARE(found.kind, kind);
    // The day before is an ordinary day, except between the two days of Carnival.
    if (!name.startsWith(QStringLiteral("Terça")))
        QCOMPARE(nameOn(date.addDays(-1)), QString());
}

// The fixed holidays of federal law; 20 November only from 2024 on.
void TestBrazilHolidays::fixedDays_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    const auto add = [](QDate date, const char *name) {
        // The ISO date serves as the row name, so a failure shows the day that went wrong.
        QTest::addRow("%s", qPrintable(date.toString(Qt::ISODate))) << date << QString::fromUtf8(name);
    };
    // The years stand on both sides of the change for 20 November: 2023 is the last without it,
    // 2024 the first with it.
    for (const int y : {2023, 2024, 2025, 2038}) {
        add(QDate(y, 1, 1), "Confraternização Universal");
        add(QDate(y, 4, 21), "Tiradentes");
        add(QDate(y, 5, 1), "Dia do Trabalho");
        add(QDate(y, 9, 7), "Independência do Brasil");
        add(QDate(y, 10, 12), "Nossa Senhora Aparecida");
        add(QDate(y, 11, 2), "Finados");
        add(QDate(y, 11, 15), "Proclamação da República");
        add(QDate(y, 12, 25), "Natal");
    }
    // An empty name means that no holiday may be found on this date.
    add(QDate(2023, 11, 20), "");
    add(QDate(2024, 11, 20), "Dia Nacional de Zumbi e da Consciência Negra");
    add(QDate(2038, 11, 20), "Dia Nacional de Zumbi e da Consciência Negra");
}

void TestBrazilHolidays::fixedDays()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    const Holiday found = calend::brazilHolidayOn(fromQDate(date));
    QCOMPARE(QString::fromLatin1(found.name), name);
    // The kind says something only when a day was found, so it is not compared for the empty name.
    if (!name.isEmpty())
        QCOMPARE(found.kind, HolidayKind::Holiday);
}

void TestBrazilHolidays::yearInDateOrder_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("holidays");
    QTest::addColumn<int>("optionalDays");
    // Eight fixed days and Good Friday make 9 holidays, and 20 November makes 10 from 2024 on. The
    // 3 optional days are the two of Carnival and Corpus Christi.
    QTest::newRow("2023, before 20 November") << 2023 << 9 << 3;
    QTest::newRow("2024") << 2024 << 10 << 3;
    QTest::newRow("2038") << 2038 << 10 << 3;
}

void TestBrazilHolidays::yearInDateOrder()
{
    QFETCH(int, year);
    QFETCH(int, holidays);
    QFETCH(int, optionalDays);
    // The local `year` hides std::chrono::year here, so the type needs its full name.
    const std::vector<Holiday> days = calend::brazilHolidays(std::chrono::year(year));
    QCOMPARE(std::ranges::count(days, HolidayKind::Holiday, &Holiday::kind), holidays);
    QCOMPARE(std::ranges::count(days, HolidayKind::OptionalDay, &Holiday::kind), optionalDays);
    // The strict comparison also rules out two entries on one date.
    for (std::size_t index = 1; index < days.size(); ++index)
        QVERIFY(toQDate(days[index - 1].date) < toQDate(days[index].date));
}

void TestBrazilHolidays::ordinaryDayHasNoName()
{
    QCOMPARE(nameOn(QDate(2025, 4, 17)), QString());
    QCOMPARE(nameOn(QDate(2025, 12, 24)), QString());
    // A null pointer, and not just an empty text, marks a day without a name. The QString
    // comparisons above cannot tell the two apart.
    QVERIFY(calend::brazilHolidayOn(fromQDate(QDate(2025, 12, 24))).name.data() == nullptr);
}

void TestBrazilHolidays::noDaysOutsideTheCalendar()
{
    QVERIFY(calend::brazilHolidays(std::chrono::year(0)).empty());
    QVERIFY(calend::brazilHolidays(std::chrono::year(10000)).empty());
    // The last year with holidays has the full set, 10 holidays and 3 optional days.
    QCOMPARE(calend::brazilHolidays(std::chrono::year(9999)).size(), 13u);
}

QTEST_APPLESS_MAIN(TestBrazilHolidays)
#include "test_brazil_holidays.moc"
