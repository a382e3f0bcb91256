#include "platform/ui/Colors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::ui {

namespace {

// The standard default system colours, by index.
constexpr std::array<WinColor, SystemColorCount> kSystemColors = {
    RgbColor(200, 200, 200),  //  0 scroll bar
    RgbColor(0, 0, 0),        //  1 desktop background
    RgbColor(153, 180, 209),  //  2 active caption
    RgbColor(191, 205, 219),  //  3 inactive caption
    RgbColor(240, 240, 240),  //  4 menu
    RgbColor(255, 255, 255),  //  5 window
    RgbColor(100, 100, 100),  //  6 window frame
    RgbColor(0, 0, 0),        //  7 menu text
    RgbColor(0, 0, 0),        //  8 window text
    RgbColor(0, 0, 0),        //  9 caption text
    RgbColor(180, 180, 180),  // 10 active border
    RgbColor(244, 247, 252),  // 11 inactive border
    RgbColor(171, 171, 171),  // 12 application workspace
    RgbColor(0, 120, 215),    // 13 highlight
    RgbColor(255, 255, 255),  // 14 highlight text
    RgbColor(240, 240, 240),  // 15 button face
    RgbColor(160, 160, 160),  // 16 button shadow
    RgbColor(109, 109, 109),  // 17 grey text
    RgbColor(0, 0, 0),        // 18 button text
    RgbColor(0, 0, 0),        // 19 inactive caption text
    RgbColor(255, 255, 255),  // 20 button highlight
    RgbColor(105, 105, 105),  // 21 3D dark shadow
    RgbColor(227, 227, 227),  // 22 3D light
    RgbColor(0, 0, 0),        // 23 tooltip text
    RgbColor(255, 255, 225),  // 24 tooltip background
    RgbColor(0, 0, 0),        // 25 not used
    RgbColor(0, 102, 204),    // 26 hot light
    RgbColor(185, 209, 234),  // 27 gradient of the active caption
    RgbColor(215, 228, 242),  // 28 gradient of the inactive caption
    RgbColor(0, 120, 215),    // 29 menu highlight
    RgbColor(240, 240, 240),  // 30 menu bar
};

}  // namespace

WinColor SystemColorRgb(int index)
{
    if (index < 0 || index >= SystemColorCount) {
        return clBlack;
    }
    return kSystemColors[static_cast<std::size_t>(index)];
}

WinColor ResolveColor(WinColor color)
{
    if (IsSystemColor(color)) {
        const WinColor index = color - SystemColorBase;
        return index < static_cast<WinColor>(SystemColorCount) ? SystemColorRgb(static_cast<int>(index)) : clBlack;
    }
    return color & 0x00FFFFFFu;
}

namespace {

// The relative luminance of a colour (sRGB channels linearised, weighted for the eye).
double Luminance(WinColor color)
{
    const WinColor rgb = ResolveColor(color);
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(RedOf(rgb)) + 0.7152 * linear(GreenOf(rgb)) + 0.0722 * linear(BlueOf(rgb));
}

constexpr double kReadableContrast = 3.0;

}  // namespace

double ContrastRatio(WinColor first, WinColor second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

WinColor ReadableTextColor(WinColor text, WinColor background)
{
    if (ContrastRatio(text, background) >= kReadableContrast) {
        return text;
    }
    return ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack : clWhite;
}

QColor ToQColor(WinColor color)
{
    const WinColor rgb = ResolveColor(color);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

WinColor FromQColor(const QColor& color)
{
    if (!color.isValid()) {
        return clBlack;
    }
    const QColor rgb = color.toRgb();
    return RgbColor(rgb.red(), rgb.green(), rgb.blue());
}

}  // namespace platform::ui
