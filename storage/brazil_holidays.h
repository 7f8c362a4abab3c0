// Brazil's national holidays and the optional days the federal government gives
// its staff, worked out for any year rather than stored: the fixed dates of federal
// law plus the days that move with Easter.
#pragma once

#include <chrono>
#include <string_view>
#include <vector>

namespace calend {

enum class HolidayKind
{
    Holiday,     // a national holiday
    OptionalDay, // "ponto facultativo": Carnival and Corpus Christi
};

struct Holiday
{
    std::chrono::year_month_day date;
    HolidayKind kind = HolidayKind::Holiday;
    std::string_view name; // Windows-1252, like every text of the program
};

// Easter Sunday by the Gregorian computus; years 1 to 9999.
std::chrono::year_month_day easterSunday(std::chrono::year year);

// The year's holidays and optional days in date order; none outside years 1 to 9999.
std::vector<Holiday> brazilHolidays(std::chrono::year year);

// The holiday or optional day on `date`; a null name when it is an ordinary day.
Holiday brazilHolidayOn(std::chrono::year_month_day date);

} // namespace calend
