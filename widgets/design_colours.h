// The design paints some surfaces in fixed colours (the window's light grey, the
// notes memo's tooltip colours) while the desktop theme chooses the rest. Text on
// a fixed surface gets a colour that reads on it under light and dark themes alike.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace calend {

// The WCAG contrast ratio of two colours, from 1 (same luminance) to 21.
double contrastRatio(const QColor &first, const QColor &second);

// Body text reads at this ratio or more.
inline constexpr double kReadableContrast = 4.5;

// `preferred` when it reads on `background` at `minimum` or more; otherwise black
// or white, whichever reads better there.
QColor readableOn(const QColor &background, const QColor &preferred, double minimum = kReadableContrast);

// Gives `widget` the design's background for QPalette::Window and, in every colour
// group, window text that reads on it.
void useDesignBackground(QWidget &widget, const QColor &background);

// For a widget that draws button text on its window colour (the menu bar): that
// text made readable there. Buttons and headers keep the theme's button text on
// the theme's button colour.
void useReadableButtonText(QWidget &widget);

// `text` on `base` (e.g. ToolTipText on ToolTipBase) made readable: what a memo
// painted in those roles of the theme shows its text in.
void setReadablePair(QPalette &palette, QPalette::ColorRole base, QPalette::ColorRole text);

} // namespace calend
