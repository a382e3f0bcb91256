/*
 * Checks a canvas that turns drawing calls into text entries instead of pixels. The first test
 * changes pen, brush and font between calls and then compares all the entries, so each one must
 * carry the state in force at its own call. The others cover text measuring, which adds no entry,
 * and the clip rectangle, which follows from size and origin.
 */
#include "platform/ui/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

TEST(RecordingCanvasTest, WritesEachOperationWithTheStateItUsed)
{
    RecordingCanvas canvas;
    canvas.Pen() = {clBlue, 2};
    canvas.MoveTo(0, 0);
    canvas.LineTo(4, 0);
    // Only the width changes: the Rectangle entry must show the earlier blue together with w=1.
    canvas.Pen().width = 1;
    canvas.Brush() = {clBtnFace, BrushStyle::Solid};
    canvas.Rectangle(1, 2, 30, 40);
    canvas.Brush().style = BrushStyle::Clear;
    canvas.FillRect({0, 0, 5, 5});
    canvas.Font().color = clRed;
    canvas.TextOut(7, 8, "Zone 1");
    canvas.Brush() = {clWhite, BrushStyle::Solid};
    canvas.TextRect({10, 11, 50, 24}, 12, 13, "Light");
    canvas.Draw(3, 4, QImage(32, 16, QImage::Format_RGB32));
    canvas.DrawFocusRect({5, 6, 70, 20});
    canvas.Polygon({{10, 5}, {10, 15}, {20, 10}});

    // Colours are written with blue in the high byte, so clBlue gives 0xFF0000 and clRed 0x0000FF.
    // An entry names only the state its operation uses: MoveTo has no pen, and a clear brush shows
    // no colour.
    const std::vector<std::string> expected = {
        "MoveTo 0,0",
        "LineTo 4,0 pen=0xFF0000 w=2",
        "Rectangle 1,2,30,40 pen=0xFF0000 w=1 brush=0x8000000F",
        "FillRect 0,0,5,5 brush=clear",
        "TextOut 7,8 \"Zone 1\" font=0x0000FF brush=clear",
        "TextRect 10,11,50,24 12,13 \"Light\" font=0x0000FF brush=0xFFFFFF",
        "Draw 3,4 32x16",
        "DrawFocusRect 5,6,70,20",
        "Polygon 10,5 10,15 20,10 pen=0xFF0000 w=1 brush=0xFFFFFF",
    };
    EXPECT_EQ(canvas.Entries(), expected);
    // "MoveTo 0,0" has 10 characters, so 11 also take in the line break after the entry.
    EXPECT_EQ(canvas.Text().substr(0, 11), "MoveTo 0,0\n");

    canvas.ClearEntries();
    EXPECT_TRUE(canvas.Entries().empty());
}

TEST(RecordingCanvasTest, MeasuresTextWithTheFixedMetric)
{
    struct Case {
        std::string text;
        CanvasSize expected;
    };
    const std::vector<Case> cases = {
        {"", {0, 13}},
        {"A", {6, 13}},
        {"Inputs", {36, 13}},
        {"\xC3\xA4"
         "b",
         {12, 13}},  // two characters in three bytes
    };
    RecordingCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(canvas.TextExtent(c.text), c.expected);
    }
    EXPECT_EQ(canvas.TextWidth("abc"), 3 * RecordingCanvas::FakeCharWidth);
    EXPECT_EQ(canvas.TextHeight("abc"), RecordingCanvas::FakeTextHeight);
    EXPECT_TRUE(canvas.Entries().empty());
}

TEST(RecordingCanvasTest, ClipRectFollowsSizeAndOrigin)
{
    RecordingCanvas canvas(300, 200);
    EXPECT_EQ(canvas.ClipRect(), (CanvasRect{0, 0, 300, 200}));
    canvas.SetOrigin({0, -45});
    // The origin is subtracted: 0 + 45 = 45 at the top, 200 + 45 = 245 at the bottom.
    EXPECT_EQ(canvas.ClipRect(), (CanvasRect{0, 45, 300, 245}));
    EXPECT_EQ(canvas.Pixel(0, 50), InvalidColor);
}

}  // namespace
}  // namespace platform::ui
