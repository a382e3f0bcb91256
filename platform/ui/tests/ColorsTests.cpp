/*
 * Checks the conversions between 32-bit colour values, which keep red in the low byte, and QColor,
 * and the choice of a text colour that stays readable on its background. The larger tests run a
 * table of cases, each holding an input and its expected outcome, in a loop whose SCOPED_TRACE
 * names the failing values in hex. The tests share no state, so their order does not matter.
 */
#include "platform/ui/Colors.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

struct Rgb {
    int r, g, b;
};

TEST(ColorsTest, ColourValuesBecomeRgb)
{
    struct Case {
        WinColor value;
        Rgb rgb;
    };
    const Case cases[] = {
        // Plain values: red in the low byte.
        {clBlack, {0, 0, 0}},
        {clWhite, {255, 255, 255}},
        {clRed, {255, 0, 0}},
        {clBlue, {0, 0, 255}},
        {clGreen, {0, 128, 0}},
        {clOlive, {128, 128, 0}},
        {0x00D1A282, {0x82, 0xA2, 0xD1}},
        {0x02123456, {0x56, 0x34, 0x12}},  // a high byte other than the system bit is ignored
        // System colours through the fixed table.
        {clBtnFace, {240, 240, 240}},
        {clBtnShadow, {160, 160, 160}},
        {clBtnText, {0, 0, 0}},
        {clBtnHighlight, {255, 255, 255}},
        {cl3DDkShadow, {105, 105, 105}},
        {cl3DLight, {227, 227, 227}},
        {clHighlight, {0, 120, 215}},
        {clHighlightText, {255, 255, 255}},
        {clWindow, {255, 255, 255}},
        {clHotLight, {0, 102, 204}},
        {clScrollBar, {200, 200, 200}},
        {clMenuBar, {240, 240, 240}},
        // Out of the table: black.
        {SystemColorBase + 25, {0, 0, 0}},
        {SystemColorBase + 31, {0, 0, 0}},
        {0xFFFFFFFF, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value 0x" << std::hex << c.value);
        const QColor color = ToQColor(c.value);
        EXPECT_EQ(color.red(), c.rgb.r);
        EXPECT_EQ(color.green(), c.rgb.g);
        EXPECT_EQ(color.blue(), c.rgb.b);
        EXPECT_EQ(color.alpha(), 255);
        // ResolveColor has to agree with ToQColor for the same input, so system and plain values
        // both end as a plain one: clBtnFace gives RgbColor(240, 240, 240).
        EXPECT_EQ(ResolveColor(c.value), RgbColor(c.rgb.r, c.rgb.g, c.rgb.b));
    }
}

TEST(ColorsTest, SystemColourConstantsCarryTheirIndex)
{
    // The high bit marks a system colour and the low part is its index: 0x8000000F is index 15.
    EXPECT_EQ(clBtnFace, 0x8000000Fu);
    EXPECT_EQ(clBtnShadow, 0x80000010u);
    EXPECT_EQ(clBtnHighlight, 0x80000014u);
    EXPECT_EQ(clHighlight, 0x8000000Du);
    EXPECT_EQ(cl3DLight, 0x80000016u);
    EXPECT_EQ(cl3DDkShadow, 0x80000015u);
    EXPECT_EQ(clHotLight, 0x8000001Au);
    EXPECT_EQ(SystemColorRgb(ColorBtnFace), RgbColor(240, 240, 240));
    // Indexes just outside both ends, -1 and the count itself, give black.
    EXPECT_EQ(SystemColorRgb(-1), clBlack);
    EXPECT_EQ(SystemColorRgb(SystemColorCount), clBlack);
}

TEST(ColorsTest, QColorBecomesAColourValue)
{
    EXPECT_EQ(FromQColor(QColor(255, 0, 0)), clRed);
    EXPECT_EQ(FromQColor(QColor(0, 0, 255)), clBlue);
    EXPECT_EQ(FromQColor(QColor(0x82, 0xA2, 0xD1)), 0x00D1A282u);
    EXPECT_EQ(FromQColor(QColor(1, 2, 3, 10)), 0x00030201u);  // alpha dropped
    EXPECT_EQ(FromQColor(QColor::fromHsv(0, 255, 255)), clRed);
    // A default-constructed QColor is invalid, and it still has to give a defined value.
    EXPECT_EQ(FromQColor(QColor()), clBlack);
    // The three channels differ (red 0x33, green 0x66, blue 0xCD), so a swap in one direction
    // alone breaks the round trip.
    EXPECT_EQ(FromQColor(ToQColor(0x00CD6633)), 0x00CD6633u);
}

TEST(ColorsTest, TextKeepsAReadableContrastOnItsBackground)
{
    // The largest possible ratio: luminance 1 against 0, each raised by 0.05, is 1.05 / 0.05 = 21.
    EXPECT_NEAR(ContrastRatio(clBlack, clWhite), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(clWhite, clWhite), 1.0, 0.001);
    EXPECT_DOUBLE_EQ(ContrastRatio(clBlack, clBtnFace), ContrastRatio(clBtnFace, clBlack));
    const struct {
        WinColor text, background, shown;
    } cases[] = {
        // Readable as asked: the colour stays.
        {clBlack, clGradientInactiveCaption, clBlack},
        {clWhite, clHighlight, clWhite},
        {clWhite, clNavy, clWhite},
        {clMaroon, clBtnFace, clMaroon},
        // Too faint: whichever of black and white stands out more.
        {clWhite, clGradientInactiveCaption, clBlack},
        {clWhite, clGradientActiveCaption, clBlack},
        {clWindow, clInfoBk, clBlack},
        {clBlack, clNavy, clWhite},
        {clGray, RgbColor(90, 90, 90), clWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.text << " on " << c.background);
        // In the last case grey 128 on grey 90 reaches only about 1.7. White on it gives about 6.9
        // and black about 3.0, so white is shown.
        EXPECT_EQ(ReadableTextColor(c.text, c.background), c.shown);
        EXPECT_GE(ContrastRatio(ReadableTextColor(c.text, c.background), c.background), 3.0);
    }
}

}  // namespace
}  // namespace platform::ui
