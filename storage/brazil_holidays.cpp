/*
 * Works out a year's holidays from two tables, one of fixed dates and one of distances from
 * Easter, and sorts them into one list. A lookup by date builds the list for that year and walks
 * through it. The names are views of string literals, so they stay valid for the whole run.
 */
#include "brazil_holidays.h"

#include <algorithm>

namespace calend {

namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

struct FixedHoliday
{
    unsigned month;
    unsigned day;
    std::string_view name;
    int since; // the first year the law marks it
};

// Names in Windows-1252 ("\xe3" is a-tilde, "\xe7" c-cedilla, "\xea" e-circumflex,
// "\xfa" u-acute); a literal is split where a hex digit follows an escape.
constexpr FixedHoliday kFixed[] = {
    {1, 1, "Confraterniza\xe7\xe3o Universal", 1},
    {4, 21, "Tiradentes", 1},
    {5, 1, "Dia do Trabalho", 1},
    {9, 7, "Independ\xeancia do Brasil", 1},
    {10, 12, "Nossa Senhora Aparecida", 1},
    {11, 2, "Finados", 1},
    {11, 15,
     "Proclama\xe7\xe3o da Rep\xfa"
     "blica",
     1},
    {11, 20, "Dia Nacional de Zumbi e da Consci\xeancia Negra", 2024},
    {12, 25, "Natal", 1},
};

struct MovableHoliday
{
    int fromEaster; // days after Easter Sunday (negative: before)
    HolidayKind kind;
    std::string_view name;
};

// In 2024 Easter falls on 31 March, so -47 gives 13 February and 60 gives 30 May.
constexpr MovableHoliday kMovable[] = {
    {-48, HolidayKind::OptionalDay, "Segunda-feira de Carnaval"},
    {-47, HolidayKind::OptionalDay,
     "Ter\xe7"
     "a-feira de Carnaval"},
    {-2, HolidayKind::Holiday, "Sexta-feira Santa"},
    {60, HolidayKind::OptionalDay, "Corpus Christi"},
};

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

bool inRange(year y)
{
    return static_cast<int>(y) >= kFirstYear && static_cast<int>(y) <= kLastYear;
}

} // namespace

// The anonymous Gregorian algorithm (Meeus/Jones/Butcher).
year_month_day easterSunday(year y)
{
    // For 2024: a = 10, b = 20, c = 24, d = 5, e = 0, f = 1, g = 6, h = 4, i = 6, k = 0, l = 5, m
    // = 0. The sum 4 + 5 + 114 = 123 gives month 123 / 31 = 3 and day 123 % 31 + 1 = 31.
    const int n = static_cast<int>(y);
    const int a = n % 19;
    const int b = n / 100;
    const int c = n % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    // The 32 keeps the dividend from going below zero, as h is at most 29 and k at most 3; a
    // negative remainder would spoil the date.
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int monthNumber = (h + l - 7 * m + 114) / 31;
    const int dayNumber = (h + l - 7 * m + 114) % 31 + 1;
    return year_month_day(y, month(static_cast<unsigned>(monthNumber)),
                          day(static_cast<unsigned>(dayNumber)));
}

std::vector<Holiday> brazilHolidays(year y)
{
    std::vector<Holiday> holidays;
    if (!inRange(y))
        return holidays;
    for (const FixedHoliday &fixed : kFixed) {
        // 20 November, for instance, is in the list from 2024 on and missing in 2023.
        if (static_cast<int>(y) >= fixed.since)
            holidays.push_back(
                {year_month_day(y, month(fixed.month), day(fixed.day)), HolidayKind::Holiday, fixed.name});
    }
    // Days can be added to sys_days but not to year_month_day, so the sum is made there and
    // converted back.
    const sys_days easter(easterSunday(y));
    for (const MovableHoliday &movable : kMovable)
        holidays.push_back({year_month_day(easter + days(movable.fromEaster)), movable.kind, movable.name});
    // Two entries may share a date: on 21 April 2000 Tiradentes met Good Friday, and both stay in
    // the list.
    std::ranges::sort(holidays, {}, [](const Holiday &holiday) { return sys_days(holiday.date); });
    return holidays;
}

Holiday brazilHolidayOn(year_month_day date)
{
    for (const Holiday &holiday : brazilHolidays(date.year())) {
        if (holiday.date == date)
            return holiday;
    }
    // Also reached for a year outside the range, whose list is empty. The kind means nothing here;
    // callers go by the name.
    return {date, HolidayKind::Holiday, {}};
}

} // namespace calend
