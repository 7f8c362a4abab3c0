// The text font the parameters choose, given to a control: the notes memo leads,
// the lists and the annotations follow it.
#pragma once

#include <QFont>
#include <QWidget>

namespace calend {

inline void setFontSize(QWidget &widget, int points)
{
    QFont font = widget.font();
    font.setPointSize(std::max(1, points));
    widget.setFont(font);
}

// An empty family leaves the font's name as it was.
inline void setFontFamily(QWidget &widget, const QString &family)
{
    if (family.isEmpty())
        return;
    QFont font = widget.font();
    font.setFamily(family);
    widget.setFont(font);
}

inline void setTextFont(QWidget &widget, int points, const QString &family)
{
    setFontSize(widget, points);
    setFontFamily(widget, family);
}

} // namespace calend
