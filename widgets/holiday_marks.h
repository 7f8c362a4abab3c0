// How the month calendar marks national holidays and optional days: the day's name
// for its tooltip and screen readers, and a colour of its own for each kind that
// reads on the calendar's background under light and dark themes.
#pragma once

#include "storage/brazil_holidays.h"

#include <optional>
#include <QColor>
#include <QDate>
#include <QString>

namespace calend {

struct HolidayMark
{
    HolidayKind kind = HolidayKind::Holiday;
    QString name;
};

// Nothing on an ordinary day.
std::optional<HolidayMark> holidayMarkOn(const QDate &date);

// What the tooltip and the accessible description say: the name, and for an
// optional day that it is one ("Corpus Christi (ponto facultativo)").
QString holidayText(const HolidayMark &mark);

// The day number's colour for `kind` on `background`: a magenta for holidays, an amber
// for optional days, lighter on dark backgrounds; always readable there.
QColor holidayInk(HolidayKind kind, const QColor &background);

} // namespace calend
