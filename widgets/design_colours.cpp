/*
 * Picks text colours by measured contrast instead of by theme. Colours are reduced to a relative
 * luminance, two luminances give a ratio, and a text colour below the minimum ratio gives way to
 * black or white. The palette functions apply this to the active, inactive and disabled groups
 * separately, with a lower minimum for disabled text.
 */
#include "design_colours.h"

#include <cmath>
#include <QWidget>

namespace calend {

namespace {

// Undoes the sRGB curve for a channel from 0 to 1, with a straight line near black: 0.5 becomes
// about 0.214.
double channelLuminance(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF()) +
           0.0722 * channelLuminance(rgb.blueF());
}

constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Disabled text is meant to look faded; it still has to be made out.
constexpr double kDisabledContrast = 3.0;

double minimumFor(QPalette::ColorGroup group)
{
    return group == QPalette::Disabled ? kDisabledContrast : kReadableContrast;
}

} // namespace

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // Taking the larger over the smaller makes the order of the arguments irrelevant. The 0.05
    // keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &preferred, double minimum)
{
    if (contrastRatio(preferred, background) >= minimum)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // At the worst background luminance, about 0.18, black and white both reach roughly 4.58, so
    // the default minimum of 4.5 is met. A higher minimum may not be.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

void useDesignBackground(QWidget &widget, const QColor &background)
{
    QPalette colours = widget.palette();
    for (const QPalette::ColorGroup group : kGroups) {
        colours.setColor(group, QPalette::Window, background);
        colours.setColor(
            group, QPalette::WindowText,
            readableOn(background, colours.color(group, QPalette::WindowText), minimumFor(group)));
    }
    widget.setPalette(colours);
}

void useReadableButtonText(QWidget &widget)
{
    QPalette colours = widget.palette();
    setReadablePair(colours, QPalette::Window, QPalette::ButtonText);
    widget.setPalette(colours);
}

void setReadablePair(QPalette &palette, QPalette::ColorRole base, QPalette::ColorRole text)
{
    for (const QPalette::ColorGroup group : kGroups)
        palette.setColor(
            group, text,
            readableOn(palette.color(group, base), palette.color(group, text), minimumFor(group)));
}

} // namespace calend
