/*
 * Turns a date into the mark a calendar can show, and a kind of day into a colour for its number.
 * holidayMarkOn() looks the date up among the Brazilian holidays and converts the name; the mark
 * can then go to holidayText() and its kind to holidayInk().
 */
#include "holiday_marks.h"

#include "cp1252.h"
#include "design_colours.h"

namespace calend {

namespace {

const QString kOptionalSuffix = QStringLiteral(" (ponto facultativo)");

// Deep tones for light backgrounds, pale ones for dark backgrounds. Holidays are a
// magenta rather than red so that no holiday looks like today's red circle.
const QColor kHolidayOnLight(160, 0, 120);
const QColor kHolidayOnDark(255, 140, 215);
const QColor kOptionalOnLight(145, 80, 0);
const QColor kOptionalOnDark(240, 180, 70);

bool isDark(const QColor &background)
{
    // Dark means that white stands out more than black does; a tie counts as light.
    return contrastRatio(background, Qt::white) > contrastRatio(background, Qt::black);
}

} // namespace

std::optional<HolidayMark> holidayMarkOn(const QDate &date)
{
    if (!date.isValid())
        return std::nullopt;
    const Holiday holiday = brazilHolidayOn(std::chrono::year_month_day(
        std::chrono::year(date.year()), std::chrono::month(static_cast<unsigned>(date.month())),
        std::chrono::day(static_cast<unsigned>(date.day()))));
    // A nameless result is an ordinary day.
    if (holiday.name.empty())
        return std::nullopt;
    return HolidayMark{holiday.kind, fromCp1252(holiday.name)};
}

QString holidayText(const HolidayMark &mark)
{
    return mark.kind == HolidayKind::OptionalDay ? mark.name + kOptionalSuffix : mark.name;
}

QColor holidayInk(HolidayKind kind, const QColor &background)
{
    const bool dark = isDark(background);
    const QColor preferred = kind == HolidayKind::OptionalDay ? (dark ? kOptionalOnDark : kOptionalOnLight)
                                                              : (dark ? kHolidayOnDark : kHolidayOnLight);
    // The tone is only a preference: readableOn() settles the colour for the exact background.
    return readableOn(background, preferred);
}

} // namespace calend
