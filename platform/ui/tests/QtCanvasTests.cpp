/*
 * Checks, pixel by pixel, what the canvas draws on a small white image. A test sets pen, brush or
 * font, draws, and then compares the pixels that are no longer white, or single colours, with what
 * the geometry calls for. Where a canvas sits in a block of its own, it is gone before the image
 * is read. The recurring rule is that right and bottom edges and the end pixel of a line are left
 * out; text, clipping, a shifted origin and extreme coordinates are covered too.
 */
#include "platform/ui/QtCanvas.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

class QtCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test paints without an
        // application.
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        image_ = QImage(24, 24, QImage::Format_RGB32);
        image_.fill(Qt::white);
    }

    // Converts to the canvas's own colour type, so that pixels can be compared directly with the
    // cl constants.
    WinColor At(int x, int y) const { return FromQColor(QColor::fromRgb(image_.pixel(x, y))); }

    // Every pixel that is no longer white.
    PixelSet Marked() const
    {
        PixelSet marked;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                // A pixel painted white counts as untouched, so tests that use Marked must draw in
                // other colours.
                if (At(x, y) != clWhite) {
                    marked.insert({x, y});
                }
            }
        }
        return marked;
    }

    // Right and bottom are exclusive: Block(2, 5, 8, 7) holds 6 x 2 = 12 pixels, and a block with
    // right <= left is empty.
    static PixelSet Block(int left, int top, int right, int bottom)
    {
        PixelSet set;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                set.insert({x, y});
            }
        }
        return set;
    }

    QImage image_;
};

TEST_F(QtCanvasTest, LinesLeaveOutTheirEndPixel)
{
    struct Case {
        const char* name;
        CanvasPoint from;
        CanvasPoint to;
        PixelSet expected;
    };
    // In the steep row x grows by a third per pixel down: 5, 5.33 and 5.67 round to 5, 5 and 6,
    // and the end (6, 3) is left out. Leftwards and upwards show that the pixel left out is the
    // end of the line as drawn, not its right or lower one.
    const std::vector<Case> cases = {
        {"rightwards", {0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"leftwards", {4, 0}, {0, 0}, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {"downwards", {2, 1}, {2, 5}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}}},
        {"upwards", {2, 5}, {2, 1}, {{2, 5}, {2, 4}, {2, 3}, {2, 2}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"steep", {5, 0}, {6, 3}, {{5, 0}, {5, 1}, {6, 2}}},
        {"one pixel long", {7, 7}, {8, 7}, {{7, 7}}},
        {"no length", {7, 7}, {7, 7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image_.fill(Qt::white);
        {
            QtCanvas canvas(image_);
            canvas.Pen() = {clBlue, 1};
            canvas.MoveTo(c.from.x, c.from.y);
            canvas.LineTo(c.to.x, c.to.y);
            // The pen moves to the full end point although that pixel is not drawn, which is what
            // lets the next line start there.
            EXPECT_EQ(canvas.PenPos(), c.to);
        }
        EXPECT_EQ(Marked(), c.expected);
    }
}

TEST_F(QtCanvasTest, ConnectedLinesDrawEveryCornerOnce)
{
    {
        QtCanvas canvas(image_);
        canvas.Pen() = {clRed, 1};
        canvas.MoveTo(1, 1);
        canvas.LineTo(4, 1);
        canvas.LineTo(4, 4);
    }
    // Two lines of three pixels each: the first leaves out (4, 1), the second starts with it, so
    // the corner has no gap.
    PixelSet expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}};
    EXPECT_EQ(Marked(), expected);
    EXPECT_EQ(At(4, 1), clRed);
}

TEST_F(QtCanvasTest, WidePenWidensAStraightLineAcrossIt)
{
    {
        QtCanvas canvas(image_);
        canvas.Pen() = {clBlack, 2};
        canvas.MoveTo(2, 6);
        canvas.LineTo(8, 6);
    }
    // A width of 2 around y = 6 covers rows 5 and 6; along the line, columns 2 to 7 are drawn and
    // the end at 8 is still left out.
    EXPECT_EQ(Marked(), Block(2, 5, 8, 7));
}

TEST_F(QtCanvasTest, RectangleOutlinesUpToRightAndBottomMinusOne)
{
    {
        QtCanvas canvas(image_);
        canvas.Pen() = {clRed, 1};
        canvas.Brush() = {clBlue, BrushStyle::Solid};
        canvas.Rectangle(0, 0, 5, 5);
    }
    // Runs one past the last drawn row and column, 4, to prove that 5 stays white.
    for (int y = 0; y <= 5; ++y) {
        for (int x = 0; x <= 5; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            if (x == 5 || y == 5) {
                EXPECT_EQ(At(x, y), clWhite);
            } else if (x == 0 || y == 0 || x == 4 || y == 4) {
                EXPECT_EQ(At(x, y), clRed);
            } else {
                EXPECT_EQ(At(x, y), clBlue);
            }
        }
    }
}

TEST_F(QtCanvasTest, RectangleWithClearBrushLeavesTheInside)
{
    {
        QtCanvas canvas(image_);
        canvas.Brush().style = BrushStyle::Clear;
        canvas.Rectangle(2, 2, 6, 5);
    }
    // The block is 4 x 3 = 12 pixels; taking out the two inner ones leaves an outline of ten.
    PixelSet outline = Block(2, 2, 6, 5);
    for (const auto& inside : Block(3, 3, 5, 4)) {
        outline.erase(inside);
    }
    EXPECT_EQ(Marked(), outline);
}

TEST_F(QtCanvasTest, FillRectCoversLeftTopToRightBottomExclusive)
{
    struct Case {
        const char* name;
        CanvasRect rect;
        BrushStyle style;
        PixelSet expected;
    };
    // The inverted rectangle is not turned round: right < left draws nothing, just like the empty
    // one.
    const std::vector<Case> cases = {
        {"plain", {1, 1, 4, 3}, BrushStyle::Solid, Block(1, 1, 4, 3)},
        {"clear brush", {1, 1, 4, 3}, BrushStyle::Clear, {}},
        {"empty", {3, 3, 3, 8}, BrushStyle::Solid, {}},
        {"inverted", {4, 4, 1, 1}, BrushStyle::Solid, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image_.fill(Qt::white);
        {
            QtCanvas canvas(image_);
            canvas.Brush() = {clGreen, c.style};
            canvas.FillRect(c.rect);
        }
        EXPECT_EQ(Marked(), c.expected);
    }
}

TEST_F(QtCanvasTest, SystemColoursAreResolved)
{
    {
        QtCanvas canvas(image_);
        canvas.Brush() = {clBtnShadow, BrushStyle::Solid};
        canvas.FillRect({0, 0, 1, 1});
    }
    // The brush got a system colour rather than a plain RGB value, so the pixel must hold what
    // that colour stands for.
    EXPECT_EQ(At(0, 0), SystemColorRgb(ColorBtnShadow));
}

TEST_F(QtCanvasTest, TextRectFillsAndClipsToTheRectangle)
{
    const CanvasRect rect{3, 4, 12, 10};
    {
        QtCanvas canvas(image_);
        canvas.Font().size = 14;
        canvas.Font().color = clBlack;
        canvas.Brush() = {clYellow, BrushStyle::Solid};
        // Starts left of and above the rectangle, and runs far past its right edge.
        canvas.TextRect(rect, 0, 1, "WWWWWW");
    }
    int textPixels = 0;
    for (int y = 0; y < image_.height(); ++y) {
        for (int x = 0; x < image_.width(); ++x) {
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            if (!inside) {
                // Fatal, so the first stray pixel ends the test instead of filling the log.
                ASSERT_EQ(At(x, y), clWhite) << x << "," << y;
            } else if (At(x, y) != clYellow) {
                ++textPixels;
            }
        }
    }
    // Without this a canvas that only filled the rectangle and drew no text would pass.
    EXPECT_GT(textPixels, 0);
}

TEST_F(QtCanvasTest, TextOutFillsItsCellOnlyWithASolidBrush)
{
    CanvasSize size;
    {
        QtCanvas canvas(image_);
        canvas.Brush() = {clAqua, BrushStyle::Solid};
        canvas.Font().color = clBlack;
        // Measured on the same canvas and font as the drawing, so the expected cell does not rest
        // on which font the machine has.
        size = canvas.TextExtent("Ag");
        canvas.TextOut(2, 3, "Ag");
    }
    ASSERT_GT(size.cx, 0);
    ASSERT_GT(size.cy, 0);
    const PixelSet cell = Block(2, 3, 2 + size.cx, 3 + size.cy);
    // Glyph and background are both non-white, so the marked pixels must be the whole cell and
    // nothing beyond it.
    EXPECT_EQ(Marked(), cell);
    EXPECT_EQ(At(2 + size.cx, 3), clWhite);

    image_.fill(Qt::white);
    {
        QtCanvas canvas(image_);
        canvas.Brush().style = BrushStyle::Clear;
        canvas.Font().color = clBlack;
        canvas.TextOut(2, 3, "Ag");
    }
    const PixelSet drawn = Marked();
    EXPECT_FALSE(drawn.empty());
    for (const auto& p : drawn) {
        // Pure black throughout means that the glyph edges are not smoothed.
        EXPECT_EQ(At(p.first, p.second), clBlack);
    }
    // Fewer pixels than the cell shows that the clear brush left the background alone.
    EXPECT_LT(drawn.size(), cell.size());
}

TEST_F(QtCanvasTest, TextExtentFollowsTheTextAndTheFont)
{
    QtCanvas canvas(image_);
    const CanvasSize empty = canvas.TextExtent("");
    const CanvasSize one = canvas.TextExtent("A");
    const CanvasSize two = canvas.TextExtent("AA");
    // "AV" is a pair that fonts with kerning usually pull together, so it would come out narrower
    // than its two letters if kerning were on.
    const CanvasSize pair = canvas.TextExtent("AV");
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(one.cx, 0);
    // Widths add up character by character (no kerning, whole pixels).
    EXPECT_EQ(two.cx, 2 * one.cx);
    EXPECT_EQ(pair.cx, one.cx + canvas.TextWidth("V"));
    // Empty text has no width but still the height of a line.
    EXPECT_EQ(empty.cy, one.cy);
    EXPECT_EQ(canvas.TextHeight("A"), one.cy);

    canvas.Font().size = 16;
    EXPECT_GT(canvas.TextHeight("A"), one.cy);
    EXPECT_GT(canvas.TextWidth("A"), one.cx);
}

TEST_F(QtCanvasTest, FocusRectInvertsEveryOtherEdgePixelAndUndoesItself)
{
    const CanvasRect rect{2, 2, 9, 7};
    {
        QtCanvas canvas(image_);
        canvas.DrawFocusRect(rect);
    }
    PixelSet expected;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const bool edge = x == rect.left || x == rect.right - 1 || y == rect.top || y == rect.bottom - 1;
            // The pattern hangs on the absolute coordinates, not on the distance from the corner:
            // (2, 2) is inverted, (3, 2) is not, (4, 2) is again.
            if (edge && (x + y) % 2 == 0) {
                expected.insert({x, y});
            }
        }
    }
    EXPECT_EQ(Marked(), expected);
    for (const auto& p : expected) {
        EXPECT_EQ(At(p.first, p.second), clBlack);
    }

    {
        // A second canvas draws the same rectangle: inverting twice gives white again, even across
        // canvases.
        QtCanvas canvas(image_);
        canvas.DrawFocusRect(rect);
    }
    EXPECT_TRUE(Marked().empty());
}

TEST_F(QtCanvasTest, TriangleIsFilledInsideItsOutline)
{
    // The pointer shape of the detail sheet: (x, y - 5), (x, y + 5), (x + 10, y).
    const int x = 4;
    const int y = 8;
    {
        QtCanvas canvas(image_);
        canvas.Pen() = {clBlack, 1};
        canvas.Brush() = {clLime, BrushStyle::Solid};
        canvas.Polygon({{x, y - 5}, {x, y + 5}, {x + 10, y}});
    }
    for (const auto& corner : {std::pair{x, y - 5}, std::pair{x, y + 5}, std::pair{x + 10, y}}) {
        EXPECT_EQ(At(corner.first, corner.second), clBlack);
    }
    // The left side is black from y = 3 to 13, both ends included: the outline closes on itself,
    // so no corner is missing as at the end of a single line.
    for (int yy = y - 5; yy <= y + 5; ++yy) {
        EXPECT_EQ(At(x, yy), clBlack) << yy;
    }
    EXPECT_EQ(At(x + 2, y), clLime);
    // Halfway to the tip the triangle reaches 2.5 pixels above and below its axis, so one pixel
    // below is still inside the outline.
    EXPECT_EQ(At(x + 5, y + 1), clLime);
    for (const auto& p : Marked()) {
        EXPECT_GE(p.first, x);
        EXPECT_LE(p.first, x + 10);
        EXPECT_GE(p.second, y - 5);
        EXPECT_LE(p.second, y + 5);
    }
}

TEST_F(QtCanvasTest, OriginShiftsDrawingReadingAndTheClipRect)
{
    QtCanvas canvas(image_);
    // The origin is added to drawing coordinates: row 10 lands on image row 0, so the 24 visible
    // rows are 10 to 33.
    canvas.SetOrigin({0, -10});
    EXPECT_EQ(canvas.ClipRect(), (CanvasRect{0, 10, 24, 34}));
    canvas.Brush() = {clRed, BrushStyle::Solid};
    canvas.FillRect({0, 10, 2, 12});
    EXPECT_EQ(canvas.Pixel(1, 11), clRed);
    // Row 9 would be image row -1, and reading outside the surface gives InvalidColor instead of
    // failing.
    EXPECT_EQ(canvas.Pixel(0, 9), InvalidColor);
    EXPECT_EQ(At(1, 1), clRed);
    EXPECT_EQ(At(2, 2), clWhite);
}

TEST_F(QtCanvasTest, DrawPlacesAPictureAndKeepsItsTransparentPixels)
{
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.setPixel(1, 1, qRgba(0, 0, 0, 0));
    {
        QtCanvas canvas(image_);
        canvas.Draw(3, 4, picture);
    }
    // Three of the four pixels: the transparent one would fall on (4, 5), which stays white.
    EXPECT_EQ(Marked(), (PixelSet{{3, 4}, {4, 4}, {3, 5}}));
    EXPECT_EQ(At(3, 4), clRed);
}

TEST_F(QtCanvasTest, FarOutCoordinatesAreHeldToTheSupportedRange)
{
    // Geometry computed from file data may be absurd; it must neither overflow nor run long.
    const int huge = std::numeric_limits<int>::max();
    const int tiny = std::numeric_limits<int>::min();
    {
        QtCanvas canvas(image_);
        canvas.Pen() = {clBlack, 1};
        canvas.Brush() = {clYellow, BrushStyle::Solid};
        canvas.Rectangle(tiny, tiny, huge, huge);  // outline far outside, inside covers all
        canvas.DrawFocusRect({tiny, 1, huge, huge});
        canvas.Polygon({{tiny, tiny}, {huge, 0}, {0, huge}});
        canvas.MoveTo(0, 0);
        // Both coordinates are held to the same limit, so the line runs at 45 degrees and passes
        // through (5, 5); a slope of one half would pass near (5, 2).
        canvas.LineTo(huge, huge / 2);
        canvas.Pen().width = huge;
        canvas.MoveTo(0, 12);
        canvas.LineTo(3, 12);
        // Kept until after the drawing checked below, since it shifts all that follows; the last
        // two calls only have to return.
        canvas.SetOrigin({huge, huge});
        canvas.FillRect({huge, huge, huge, huge});
        canvas.TextOut(huge, tiny, "x");
    }
    EXPECT_EQ(At(23, 0), clYellow);
    EXPECT_EQ(At(5, 5), clBlack);   // the slanted line crosses the surface
    EXPECT_EQ(At(2, 23), clBlack);  // the widest pen still draws
    // Even the widest pen leaves out the end of its line: columns 0 to 2 are black, column 3 keeps
    // the fill.
    EXPECT_EQ(At(3, 12), clYellow);
}

TEST_F(QtCanvasTest, PaintsThroughAPainterThatIsAlreadyActive)
{
    QPainter painter(&image_);
    painter.setClipRect(QRect(0, 0, 3, 3));
    {
        QtCanvas canvas(painter);
        // The canvas takes over the clip already set on the painter, so the 5 x 5 fill below is
        // cut to 3 x 3.
        EXPECT_EQ(canvas.ClipRect(), (CanvasRect{0, 0, 3, 3}));
        canvas.Brush() = {clBlue, BrushStyle::Solid};
        canvas.FillRect({0, 0, 5, 5});
    }
    // The canvas only borrows the painter: it must still be active once the canvas is gone, and
    // the caller ends it.
    EXPECT_TRUE(painter.isActive());
    painter.end();
    EXPECT_EQ(Marked(), Block(0, 0, 3, 3));
}

}  // namespace
}  // namespace platform::ui
