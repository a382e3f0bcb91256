#pragma once

#include <QColor>

#include <cstdint>

namespace platform::ui {

// A colour as the programs store it: 0x00BBGGRR (red in the low byte), or 0x80000000 plus
// the index of a system colour.
using WinColor = std::uint32_t;

constexpr WinColor RgbColor(int red, int green, int blue)
{
    return static_cast<WinColor>(red & 0xFF) | (static_cast<WinColor>(green & 0xFF) << 8) |
           (static_cast<WinColor>(blue & 0xFF) << 16);
}
constexpr int RedOf(WinColor color)
{
    return static_cast<int>(color & 0xFF);
}
constexpr int GreenOf(WinColor color)
{
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int BlueOf(WinColor color)
{
    return static_cast<int>((color >> 16) & 0xFF);
}

inline constexpr WinColor SystemColorBase = 0x80000000u;
constexpr bool IsSystemColor(WinColor color)
{
    return (color & SystemColorBase) != 0;
}

// Indexes of the system colours.
enum SystemColorIndex : int {
    ColorScrollBar = 0,
    ColorBackground = 1,
    ColorActiveCaption = 2,
    ColorInactiveCaption = 3,
    ColorMenu = 4,
    ColorWindow = 5,
    ColorWindowFrame = 6,
    ColorMenuText = 7,
    ColorWindowText = 8,
    ColorCaptionText = 9,
    ColorActiveBorder = 10,
    ColorInactiveBorder = 11,
    ColorAppWorkspace = 12,
    ColorHighlight = 13,
    ColorHighlightText = 14,
    ColorBtnFace = 15,
    ColorBtnShadow = 16,
    ColorGrayText = 17,
    ColorBtnText = 18,
    ColorInactiveCaptionText = 19,
    ColorBtnHighlight = 20,
    Color3DDkShadow = 21,
    Color3DLight = 22,
    ColorInfoText = 23,
    ColorInfoBk = 24,
    // 25 is not used.
    ColorHotLight = 26,
    ColorGradientActiveCaption = 27,
    ColorGradientInactiveCaption = 28,
    ColorMenuHilight = 29,
    ColorMenuBar = 30,
};
inline constexpr int SystemColorCount = 31;

// Plain colours.
inline constexpr WinColor clBlack = 0x000000;
inline constexpr WinColor clMaroon = 0x000080;
inline constexpr WinColor clGreen = 0x008000;
inline constexpr WinColor clOlive = 0x008080;
inline constexpr WinColor clNavy = 0x800000;
inline constexpr WinColor clPurple = 0x800080;
inline constexpr WinColor clTeal = 0x808000;
inline constexpr WinColor clGray = 0x808080;
inline constexpr WinColor clSilver = 0xC0C0C0;
inline constexpr WinColor clRed = 0x0000FF;
inline constexpr WinColor clLime = 0x00FF00;
inline constexpr WinColor clYellow = 0x00FFFF;
inline constexpr WinColor clBlue = 0xFF0000;
inline constexpr WinColor clFuchsia = 0xFF00FF;
inline constexpr WinColor clAqua = 0xFFFF00;
inline constexpr WinColor clWhite = 0xFFFFFF;

// System colours.
inline constexpr WinColor clScrollBar = SystemColorBase + ColorScrollBar;
inline constexpr WinColor clBackground = SystemColorBase + ColorBackground;
inline constexpr WinColor clActiveCaption = SystemColorBase + ColorActiveCaption;
inline constexpr WinColor clInactiveCaption = SystemColorBase + ColorInactiveCaption;
inline constexpr WinColor clMenu = SystemColorBase + ColorMenu;
inline constexpr WinColor clWindow = SystemColorBase + ColorWindow;
inline constexpr WinColor clWindowFrame = SystemColorBase + ColorWindowFrame;
inline constexpr WinColor clMenuText = SystemColorBase + ColorMenuText;
inline constexpr WinColor clWindowText = SystemColorBase + ColorWindowText;
inline constexpr WinColor clCaptionText = SystemColorBase + ColorCaptionText;
inline constexpr WinColor clActiveBorder = SystemColorBase + ColorActiveBorder;
inline constexpr WinColor clInactiveBorder = SystemColorBase + ColorInactiveBorder;
inline constexpr WinColor clAppWorkSpace = SystemColorBase + ColorAppWorkspace;
inline constexpr WinColor clHighlight = SystemColorBase + ColorHighlight;
inline constexpr WinColor clHighlightText = SystemColorBase + ColorHighlightText;
inline constexpr WinColor clBtnFace = SystemColorBase + ColorBtnFace;
inline constexpr WinColor clBtnShadow = SystemColorBase + ColorBtnShadow;
inline constexpr WinColor clGrayText = SystemColorBase + ColorGrayText;
inline constexpr WinColor clBtnText = SystemColorBase + ColorBtnText;
inline constexpr WinColor clInactiveCaptionText = SystemColorBase + ColorInactiveCaptionText;
inline constexpr WinColor clBtnHighlight = SystemColorBase + ColorBtnHighlight;
inline constexpr WinColor cl3DDkShadow = SystemColorBase + Color3DDkShadow;
inline constexpr WinColor cl3DLight = SystemColorBase + Color3DLight;
inline constexpr WinColor clInfoText = SystemColorBase + ColorInfoText;
inline constexpr WinColor clInfoBk = SystemColorBase + ColorInfoBk;
inline constexpr WinColor clHotLight = SystemColorBase + ColorHotLight;
inline constexpr WinColor clGradientActiveCaption = SystemColorBase + ColorGradientActiveCaption;
inline constexpr WinColor clGradientInactiveCaption = SystemColorBase + ColorGradientInactiveCaption;
inline constexpr WinColor clMenuHighlight = SystemColorBase + ColorMenuHilight;
inline constexpr WinColor clMenuBar = SystemColorBase + ColorMenuBar;

// The RGB value (0x00BBGGRR) of a system colour, from one fixed table of the standard
// defaults, so drawing does not depend on the desktop theme. An index outside the table
// (and the unused index 25) gives black.
WinColor SystemColorRgb(int index);

// The RGB value of any colour value: a system colour through the table above; otherwise
// the low three bytes (a high byte other than the system-colour bit is ignored).
WinColor ResolveColor(WinColor color);

// The contrast ratio of two colours (system colours resolved through the table): the relative
// luminance of the lighter plus 0.05 over that of the darker plus 0.05, from 1 (the same) to 21
// (black and white).
double ContrastRatio(WinColor first, WinColor second);

// The colour to draw text in on the background: the text colour where the two stand 3:1 apart or
// more, else black or white, whichever stands further from the background. The result is the
// text value itself or clBlack/clWhite.
WinColor ReadableTextColor(WinColor text, WinColor background);

// Colour value -> opaque QColor, system colours resolved.
QColor ToQColor(WinColor color);

// QColor -> colour value 0x00BBGGRR (alpha dropped; an invalid QColor gives black).
WinColor FromQColor(const QColor& color);

}  // namespace platform::ui
