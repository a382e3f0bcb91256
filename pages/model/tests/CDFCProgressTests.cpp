/*
 * Checks a progress bar from its defaults through range edits, drawing, export to image files and
 * copying. Edits go in through OnPropertyChanged, which corrects Min, Max and Percent against each
 * other, and drawing is judged by reading single pixels of the fixture's image. The bar keeps its
 * two colours in the text and background colours of its base, so both sets of getters must agree.
 * Tests that draw first set the design rectangle and then draw on a canvas over that shared image.
 */
#include "pages/model/CDFCProgress.h"
#include "pages/model/tests/WidgetFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace pages::model::testing {
namespace {

using platform::ui::WinColor;

// Red sits in the lowest byte, so this colour is typed as "#46D848" in a property row.
constexpr WinColor Elapsed = 0x0048D846;
constexpr WinColor Back = 0x00FDF7F3;

class ProgressTest : public WidgetTest {};

TEST_F(ProgressTest, NewBarDefaults)
{
    CDFCProgress bar;
    EXPECT_EQ(bar.GetTypeCode(), TypeProgress);
    EXPECT_EQ(bar.GetType(), "DFCProgress");
    // This name goes into the exported file names, as in "DFCProgress_Process_9_foreground.png".
    EXPECT_EQ(bar.GetName(), "Process");
    EXPECT_EQ(bar.GetText(), "");
    EXPECT_FALSE(bar.IsVertical());
    EXPECT_EQ(bar.GetMaxValue(), 100);
    EXPECT_EQ(bar.GetMinValue(), 0);
    EXPECT_EQ(bar.GetPercent(), 20);
    // The bar's two colours are the base's text and background colours.
    EXPECT_EQ(bar.GetElapsedColor(), Elapsed);
    EXPECT_EQ(bar.GetTextColor(), Elapsed);
    EXPECT_EQ(bar.GetBackgrundColor(), Back);
    EXPECT_EQ(bar.GetBackColor(), Back);
    EXPECT_FALSE(bar.IsLabel());
}

// Max and Min are corrected in two steps, first against each other and then against Percent, which
// range edits leave alone. Max = 5 is not above Min 10 and becomes 11; that is below Percent 50,
// so Max ends at 50. An edit of Percent is simply held between Min and Max.
TEST_F(ProgressTest, RangeEditsKeepMinBelowMaxAndPercentInside)
{
    struct Case {
        int id;
        const char* value;
        int min, max, percent;  // after the edit, from Min 10, Max 90, Percent 50
    };
    const Case cases[] = {
        {41, "95", 10, 95, 50}, {41, "10", 10, 50, 50},  // at Min: Min + 1 = 11, then below Percent: 50
        {41, "5", 10, 50, 50},  {41, "40", 10, 50, 50},  // below Percent
        {42, "20", 20, 90, 50}, {42, "90", 50, 90, 50},  // at Max: Max - 1 = 89, then above Percent: 50
        {42, "60", 50, 90, 50},                          // above Percent
        {42, "-5", -5, 90, 50}, {43, "70", 10, 90, 70}, {43, "5", 10, 90, 10},  // raised to Min
        {43, "99", 10, 90, 90},                                                 // lowered to Max
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.value);
        CDFCProgress bar;
        bar.SetMinValue(10);
        bar.SetMaxValue(90);
        bar.SetPercent(50);
        bar.OnPropertyChanged(c.id, c.value);
        EXPECT_EQ(bar.GetMinValue(), c.min);
        EXPECT_EQ(bar.GetMaxValue(), c.max);
        EXPECT_EQ(bar.GetPercent(), c.percent);
    }
}

TEST_F(ProgressTest, MaxAtMinWithPercentAtMinBecomesMinPlusOne)
{
    CDFCProgress bar;
    bar.SetMinValue(10);
    bar.SetMaxValue(90);
    bar.SetPercent(10);
    // Max = 3 is raised to Min + 1 = 11. Percent is 10 and already lies below that, so the second
    // correction changes nothing.
    bar.OnPropertyChanged(41, "3");
    EXPECT_EQ(bar.GetMaxValue(), 11);
}

TEST_F(ProgressTest, UndoPointsOnlyForChangedValues)
{
    CDFCProgress bar;
    // These three edits repeat the default values, the colour being the default one written red
    // first, so none of them counts as a change.
    bar.OnPropertyChanged(43, "20");
    bar.OnPropertyChanged(44, "False");
    bar.OnPropertyChanged(16, "#46D848");
    EXPECT_EQ(view.undoPoints, 0);
    bar.OnPropertyChanged(43, "30");
    bar.OnPropertyChanged(44, "True");
    // The leading blank is accepted. Red 01 lands in the lowest byte, giving 0x00030201.
    bar.OnPropertyChanged(17, " #010203");
    bar.OnPropertyChanged(32, "12");
    EXPECT_EQ(view.undoPoints, 4);
    EXPECT_TRUE(bar.IsVertical());
    EXPECT_EQ(bar.GetBackgrundColor(), 0x00030201u);
    EXPECT_EQ(bar.GetJoinNumber(), 12);
    // Range edits are corrected silently and take no undo point.
    bar.OnPropertyChanged(41, "200");
    EXPECT_EQ(view.undoPoints, 4);
}

TEST_F(ProgressTest, DrawsBorderFillAndTheShareOfPercent)
{
    CDFCProgress bar;
    bar.SetView(&view);
    bar.SetDesignRect(10, 10, 210, 50);
    bar.SetBorderColor(0x000000FF);
    // The fill is Percent of 100, not of the range.
    bar.SetMinValue(0);
    // Tells the two readings apart: 50 of 1000 would fill a twentieth of the 200 pixels, up to
    // about x = 20, and the pixel at x = 100 would show the background.
    bar.SetMaxValue(1000);
    bar.SetPercent(50);
    platform::ui::QtCanvas canvas(image);
    bar.Draw(canvas);
    // The 5-px outline is centred on the edge; the inner fills cover its inner part.
    EXPECT_EQ(At(8, 30), 0x000000FFu);
    EXPECT_EQ(At(11, 30), 0x000000FFu);
    EXPECT_EQ(At(12, 30), Elapsed);
    EXPECT_EQ(At(100, 30), Elapsed);  // below e = 100
    EXPECT_EQ(At(115, 30), Back);
    EXPECT_EQ(At(208, 30), 0x000000FFu);
    EXPECT_EQ(At(211, 30), 0x000000FFu);
    EXPECT_EQ(At(213, 30), 0x00FFFFFFu);
    // The null brush stays selected.
    EXPECT_EQ(canvas.Brush().style, platform::ui::BrushStyle::Clear);
}

TEST_F(ProgressTest, VerticalBarFillsFromTheBottom)
{
    CDFCProgress bar;
    bar.SetView(&view);
    bar.SetDesignRect(10, 10, 50, 110);
    bar.SetBorder(false);
    bar.SetVertical(true);
    // 30 percent of the height of 100 is 30 pixels, so the fill starts near y = 80: y = 100 lies
    // in it and y = 70 above it.
    bar.SetPercent(30);
    platform::ui::QtCanvas canvas(image);
    bar.Draw(canvas);
    EXPECT_EQ(At(30, 100), Elapsed);
    EXPECT_EQ(At(30, 70), Back);
}

TEST_F(ProgressTest, PercentFarOutsideTheRangeFillsToTheEdgeWithoutOverflow)
{
    struct Case {
        bool vertical;
        int percent;
        WinColor inside;  // the colour well inside the bar
    };
    // The lowest int is written as a subtraction because 2147483648 itself does not fit an int.
    // Multiplying either extreme by the bar's length of 100 would overflow an int.
    const Case cases[] = {
        {false, 2147483647, Elapsed},
        {true, 2147483647, Elapsed},
        {false, -2147483647 - 1, Back},
        {true, -2147483647 - 1, Back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.percent));
        // The image is shared by the cases; without the white fill, pixels of the case before
        // could satisfy the checks.
        image.fill(Qt::white);
        CDFCProgress bar;
        bar.SetView(&view);
        bar.SetDesignRect(10, 10, 110, 110);
        bar.SetBorder(false);
        bar.SetVertical(c.vertical);
        bar.SetPercent(c.percent);
        platform::ui::QtCanvas canvas(image);
        bar.Draw(canvas);
        EXPECT_EQ(At(60, 60), c.inside);
        // Ten pixels from the left and from the bottom, the sides where the two directions start
        // to fill, so even a small wrong fill would show here.
        EXPECT_EQ(At(20, 100), c.inside);
    }
}

TEST_F(ProgressTest, OverlayFontIsMinus28AtZoomOneAndHasNoDivisionByZero)
{
    CDFCProgress bar;
    bar.SetDesignRect(0, 0, 200, 40);
    // The design rectangle must be set first, since ApplyZoom derives the display rectangle from
    // it.
    bar.ApplyZoom();
    EXPECT_EQ(bar.MakeOverlayFont().size, -28);
    EXPECT_EQ(bar.MakeOverlayFont().weight, 700);
    // A design width of zero must still give the font size of zoom one.
    bar.SetDesignRect(0, 0, 0, 40);
    bar.ApplyZoom();
    EXPECT_EQ(bar.MakeOverlayFont().size, -28);
}

TEST_F(ProgressTest, ExportWritesFullThenEmptyBar)
{
    view.zoom = 0.6;
    CDFCProgress bar;
    bar.SetView(&view);
    // The images come out at the design size, 200 x 40, although the zoom is 0.6.
    bar.SetDesignRect(20, 20, 220, 60);
    bar.SetID("9");
    bar.SetBorderColor(0x000000FF);
    Designer().m_exportMode = true;
    platform::ui::QtCanvas canvas(image);
    bar.DrawForExport(canvas);
    EXPECT_EQ(bar.GetForeImage(), ".\\DFCProgress_Process_9_foreground.png");
    EXPECT_EQ(bar.GetBackImage(), ".\\DFCProgress_Process_9_bkground.png");
    const QImage full(QString::fromStdString(Project().widgetImagePath + "DFCProgress_Process_9_foreground.png"));
    const QImage empty(QString::fromStdString(Project().widgetImagePath + "DFCProgress_Process_9_bkground.png"));
    // ASSERT, because the pixels read below exist only if the images were loaded with this size.
    ASSERT_EQ(full.size(), QSize(200, 40));
    ASSERT_EQ(empty.size(), QSize(200, 40));
    // The full bar is taken before the inner fill; the outline is 5 px at every zoom.
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(full.pixel(150, 20))), Elapsed);
    // Percent is still at its default of 20, which would end the fill far left of x = 150; the two
    // images show a full and an empty bar whatever Percent says.
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(empty.pixel(150, 20))), Back);
    EXPECT_EQ(platform::ui::FromQColor(QColor::fromRgb(empty.pixel(1, 20))), 0x000000FFu);
}

TEST_F(ProgressTest, CopiesAndCloneKeepTheRange)
{
    CDFCProgress source;
    source.SetMinValue(5);
    source.SetMaxValue(50);
    source.SetPercent(25);
    source.SetVertical(true);
    source.SetJoinNumber(8);
    source.SetEnable(false);
    source.SetText("t");
    source.SetForeImage(".\\f.png");
    source.SetBackImage(".\\b.png");
    source.SetRect(1, 2, 30, 40);

    CDFCProgress pasted;
    pasted.SetJoinNumber(3);
    // With true the target keeps its own join number, 3; with false it drops to 0. In neither case
    // is the source's 8 taken over, which only CloneFrom does.
    pasted.CopyFrom(source, true);
    EXPECT_EQ(pasted.GetJoinNumber(), 3);
    pasted.CopyFrom(source, false);
    EXPECT_EQ(pasted.GetJoinNumber(), 0);
    EXPECT_EQ(pasted.GetMaxValue(), 50);

    // Undo copies carry Max, Min, Enable, the text and the exported names too (a plain copy
    // of the listed fields would give Max 100 and Min 0 back).
    CDFCProgress clone;
    clone.CloneFrom(source);
    EXPECT_EQ(clone.GetMinValue(), 5);
    EXPECT_EQ(clone.GetMaxValue(), 50);
    EXPECT_EQ(clone.GetPercent(), 25);
    EXPECT_TRUE(clone.IsVertical());
    EXPECT_EQ(clone.GetJoinNumber(), 8);
    EXPECT_FALSE(clone.IsEnable());
    EXPECT_EQ(clone.GetText(), "t");
    EXPECT_EQ(clone.GetForeImage(), ".\\f.png");
    EXPECT_EQ(clone.GetBackImage(), ".\\b.png");
    EXPECT_EQ(clone.GetRect(), source.GetRect());
}

}  // namespace
}  // namespace pages::model::testing
