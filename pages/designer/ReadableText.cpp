/*
 * Weighs a wanted text colour against the background by their luminances, and swaps it for the
 * palette's text colour when the ratio is too low.
 */
#include "pages/designer/ReadableText.h"

#include <algorithm>
#include <cmath>

namespace pages::designer {

namespace {

// The relative luminance of a colour (0 black to 1 white).
double Luminance(const QColor& color)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

}  // namespace

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Black on white gives 1.05 / 0.05 = 21; the 0.05 also keeps pure black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextColor(const QColor& wanted, const QPalette& palette)
{
    return Contrast(wanted, palette.color(QPalette::Base)) >= 4.5 ? wanted : palette.color(QPalette::Text);
}

}  // namespace pages::designer
