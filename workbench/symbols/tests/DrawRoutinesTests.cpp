// Pixel tests of the detail window's canvas routines on an image.

#include "workbench/symbols/DrawRoutines.h"

#include "platform/ui/QtCanvas.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

using namespace platform::ui;

namespace {

// Draws into small white images through a QtCanvas and reads the pixels back, so the drawing
// routines are held to exact positions and colours. A test fills a white image, lets one routine
// paint on it, then compares single pixels or the outermost ink of the text with the expected
// place. Text positions are compared between two draws rather than with fixed numbers, because
// glyph shapes and widths depend on the font at hand.
class DrawRoutinesTest : public ::testing::Test {
protected:
    // Fonts and text measuring in Qt need a GUI application object. A fatal failure here keeps the
    // test body from running without one.
    void SetUp() override { ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr); }

    static QImage WhiteImage(int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        // QImage leaves the pixels of a new image uninitialised, so without the fill the checks
        // for untouched white would read garbage.
        image.fill(Qt::white);
        return image;
    }

    // The pixel is turned into a WinColor so that it compares directly with the cl constants.
    static WinColor At(const QImage& image, int x, int y) { return FromQColor(QColor::fromRgb(image.pixel(x, y))); }

    // The leftmost and topmost pixels of the text colour inside the rectangle; -1 when none.
    static std::pair<int, int> InkOrigin(const QImage& image, const CanvasRect& r, WinColor background)
    {
        int left = -1;
        int top = -1;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                // Any colour other than the background counts as ink, so the blended edge pixels
                // of smoothed glyphs count too. The left and top found may belong to different
                // pixels.
                if (At(image, x, y) != background) {
                    left = left < 0 ? x : std::min(left, x);
                    top = top < 0 ? y : std::min(top, y);
                }
            }
        }
        return {left, top};
    }
};

TEST_F(DrawRoutinesTest, FrameRectEdgesAndCornersInTheirColours)
{
    const struct {
        WinColor first;
        WinColor second;
    } colours[] = {{clRed, clBlue}, {clBtnShadow, clBtnHighlight}};
    for (const auto& c : colours) {
        QImage image = WhiteImage(16, 16);
        {
            QtCanvas canvas(image);
            // The frame is 6 columns by 5 rows, so the 5 matches the height and the 6 the width.
            DrawFrameRect(canvas, 2, 3, 5, 6, c.first, c.second);  // covers x 2..7, y 3..7
        }
        // The second pair holds system colours, which have to be resolved to real ones before they
        // can equal a pixel.
        const WinColor first = ResolveColor(c.first);
        const WinColor second = ResolveColor(c.second);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                WinColor expected = clWhite;
                const bool onFrame = (x == 2 || x == 7) ? (y >= 3 && y <= 7) : (y == 3 || y == 7) && (x >= 2 && x <= 7);
                if (onFrame) {
                    // Leaving out y 7 and x 7 gives the shared corners 2,7 and 7,3 to the second
                    // colour.
                    const bool leftOrTop = (x == 2 && y < 7) || (y == 3 && x < 7);
                    expected = leftOrTop ? first : second;
                }
                EXPECT_EQ(At(image, x, y), expected) << "pixel " << x << "," << y;
            }
        }
        // The corners named: top-left in the first colour, the other three in the second.
        EXPECT_EQ(At(image, 2, 3), first);
        EXPECT_EQ(At(image, 7, 3), second);
        EXPECT_EQ(At(image, 2, 7), second);
        EXPECT_EQ(At(image, 7, 7), second);
    }
}

TEST_F(DrawRoutinesTest, PointerIsAFilledTriangleWithABlackOutline)
{
    QImage image = WhiteImage(30, 30);
    {
        QtCanvas canvas(image);
        canvas.Pen().color = clGreen;
        // The last loop wants neighbours of the outline such as 9,12 still white, so this width
        // must not thicken the outline.
        canvas.Pen().width = 2;
        // The point given is the middle of the left edge: the corners lie 5 above and below it, at
        // 10,7 and 10,17, and the tip 10 to the right, at 20,12.
        DrawPointer(10, 12, canvas, clRed);
        EXPECT_EQ(canvas.Pen().color, clGreen);  // the pen colour comes back
    }
    // Corners and edges black.
    for (auto [x, y] : {std::pair{10, 7}, {10, 17}, {20, 12}, {10, 12}}) {
        EXPECT_EQ(At(image, x, y), clBlack) << x << "," << y;
    }
    // Inside filled.
    for (auto [x, y] : {std::pair{12, 12}, {11, 9}, {11, 15}, {17, 12}}) {
        EXPECT_EQ(At(image, x, y), clRed) << x << "," << y;
    }
    // Outside untouched.
    for (auto [x, y] : {std::pair{9, 12}, {21, 12}, {10, 6}, {10, 18}, {18, 9}, {18, 15}}) {
        // 18,9 and 18,15 lie within the triangle's bounding box but beyond its slanted edges,
        // which cross x 18 at y 11 and y 13.
        EXPECT_EQ(At(image, x, y), clWhite) << x << "," << y;
    }
}

TEST_F(DrawRoutinesTest, TextCellFillsTheCellAndPlacesTheText)
{
    const CanvasRect cell{10, 5, 90, 25};
    // Each call paints on a fresh image and also hands back the measured width of the text, which
    // the centring check needs.
    const auto draw = [&](int left, int top, int offset, int& textWidth) {
        QImage image = WhiteImage(100, 40);
        QtCanvas canvas(image);
        canvas.Font().color = clBlack;
        textWidth = canvas.TextWidth("Hi");
        DrawTextCell(canvas, left, top, left + cell.Width(), top + cell.Height(), "Hi", clYellow, offset);
        return image;
    };
    int width = 0;
    const QImage two = draw(cell.left, cell.top, 2, width);
    // The cell is filled and nothing outside it is touched.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Right and bottom are exclusive: the cell covers x 10 to 89 and y 5 to 24.
            const bool inside = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
            if (!inside) {
                EXPECT_EQ(At(two, x, y), clWhite) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(At(two, cell.left, cell.top), clYellow);
    EXPECT_EQ(At(two, cell.right - 1, cell.bottom - 1), clYellow);

    const auto [x2, y2] = InkOrigin(two, cell, clYellow);
    // This also fails when no ink was found, since the origin is then -1.
    ASSERT_GE(x2, cell.left + 2);
    // The offset moves the text by exactly its own amount, ...
    const auto [x7, y7] = InkOrigin(draw(cell.left, cell.top, 7, width), cell, clYellow);
    // Both draws have the same blank space before the first glyph, so it cancels out and leaves 7
    // - 2.
    EXPECT_EQ(x7 - x2, 5);
    EXPECT_EQ(y7, y2);
    // ... offset 0 centres it: left + (right - left) / 2 - width / 2 ...
    const auto [xc, yc] = InkOrigin(draw(cell.left, cell.top, 0, width), cell, clYellow);
    // With a measured width of 12, centred text would start at 10 + 40 - 6 = 44 and offset 2 at
    // 12, a difference of 32.
    EXPECT_EQ(xc - x2, (cell.Width() / 2 - width / 2) - 2);
    // ... and the text stays 2 pixels below the top wherever the cell is.
    const CanvasRect lower{cell.left, cell.top + 4, cell.right, cell.bottom + 4};
    const auto [xl, yl] = InkOrigin(draw(lower.left, lower.top, 2, width), lower, clYellow);
    EXPECT_EQ(xl, x2);
    EXPECT_EQ(yl - y2, 4);
    EXPECT_GE(y2, cell.top + 2);
}

TEST_F(DrawRoutinesTest, TextCellClipsLongText)
{
    QImage image = WhiteImage(60, 30);
    {
        QtCanvas canvas(image);
        canvas.Font().color = clBlack;
        // The cell is filled white like the image, so only glyph pixels running past the right
        // edge at x 20 can fail the check below.
        DrawTextCell(canvas, 5, 5, 20, 20, "WWWWWWWWWW", clWhite, 1);
    }
    for (int y = 0; y < 30; ++y) {
        for (int x = 20; x < 60; ++x) {
            EXPECT_EQ(At(image, x, y), clWhite) << x << "," << y;
        }
    }
}

}  // namespace
