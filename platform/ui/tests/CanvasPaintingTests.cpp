/*
 * Checks canvas drawing in three ways: by reading pixels back from a small image painted through
 * QtCanvas, by comparing the text layout and the log of RecordingCanvas with expected values, and
 * by painting the same scenes through a canvas that forwards the basic operations. That last way
 * runs the base class's default implementations, whose pixels must match those of QtCanvas within
 * a tolerance. Tests that paint or measure through Qt ask for a GUI application before they do so.
 * The right and bottom sides of a rectangle are exclusive.
 */
#include "platform/ui/QtCanvas.h"
#include "platform/ui/RecordingCanvas.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// Gives each test a fresh white surface of 80 by 50 pixels, so whatever is not white afterwards
// was drawn by the test. White drawing would go unseen by Marked, which is why the tests paint in
// other colours.
class CanvasPaintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        image_ = QImage(80, 50, QImage::Format_RGB32);
        image_.fill(Qt::white);
    }

    WinColor At(int x, int y) const { return FromQColor(QColor::fromRgb(image_.pixel(x, y))); }

    // The smallest rectangle holding every pixel that is not white (right and bottom
    // exclusive); empty when there is none.
    CanvasRect Marked() const
    {
        // The box starts inside out, {80, 50, 0, 0}, so the first marked pixel sets all four
        // sides. With one mark at (7, 7) the result is {7, 7, 8, 8}; with none, left stays greater
        // than right, which two of the text tests use to notice that nothing was drawn.
        CanvasRect box{image_.width(), image_.height(), 0, 0};
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                if (At(x, y) != clWhite) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        return box;
    }

    QImage image_;
};

TEST_F(CanvasPaintingTest, Draw3dRectPaintsTopLeftAndBottomRightEdges)
{
    QtCanvas canvas(image_);
    canvas.Brush() = {clYellow, BrushStyle::Solid};
    canvas.Draw3dRect({2, 3, 10, 8}, cl3DDkShadow, clBlue);

    // cl3DDkShadow stands for a system colour and not an RGB value, so pixels are compared with
    // what SystemColorRgb gives. With exclusive sides 10 and 8, the last painted column is 9 and
    // the last row 7.
    const WinColor dark = SystemColorRgb(Color3DDkShadow);
    const WinColor light = clBlue;
    EXPECT_EQ(At(2, 3), dark);   // top-left corner belongs to the top row
    EXPECT_EQ(At(8, 3), dark);   // top row without its last pixel
    EXPECT_EQ(At(9, 3), light);  // the right column starts at the top
    EXPECT_EQ(At(2, 6), dark);   // left column without its last pixel
    EXPECT_EQ(At(2, 7), light);  // the bottom row starts at the left
    EXPECT_EQ(At(9, 7), light);
    EXPECT_EQ(At(5, 5), clWhite);  // inside untouched
    EXPECT_EQ(At(10, 3), clWhite);
    EXPECT_EQ(At(2, 8), clWhite);
    EXPECT_EQ(Marked(), (CanvasRect{2, 3, 10, 8}));
    // The caller's brush is still selected.
    EXPECT_EQ(canvas.Brush(), (CanvasBrush{clYellow, BrushStyle::Solid}));
}

TEST_F(CanvasPaintingTest, WidePenOutlineWithNullBrushLeavesTheInside)
{
    QtCanvas canvas(image_);
    // Five pixels reach two to either side of the path. The left edge at 10 covers 8 to 12 and the
    // bottom edge at 29 covers 27 to 31, so the marks end at 42 (39 + 2 + 1) and 32 (29 + 2 + 1).
    canvas.Pen() = {clBlue, 5};
    canvas.Brush().style = BrushStyle::Clear;
    canvas.Rectangle(10, 10, 40, 30);

    // A band of five pixels centred on the outline path 10..39, 10..29.
    EXPECT_EQ(Marked(), (CanvasRect{8, 8, 42, 32}));
    for (int x = 8; x < 13; ++x) {
        EXPECT_EQ(At(x, 20), clBlue) << x;
    }
    EXPECT_EQ(At(13, 20), clWhite);
    EXPECT_EQ(At(25, 20), clWhite);
    for (int y = 27; y < 32; ++y) {
        EXPECT_EQ(At(25, y), clBlue) << y;
    }
    EXPECT_EQ(At(25, 26), clWhite);
    // Pen and brush stay selected for the next widget.
    EXPECT_EQ(canvas.Pen(), (CanvasPen{clBlue, 5}));
    EXPECT_EQ(canvas.Brush().style, BrushStyle::Clear);
}

TEST_F(CanvasPaintingTest, SetPixelSetsOnePixelAtTheLogicalPoint)
{
    QtCanvas canvas(image_);
    // The origin is added to the logical point: (4, 5) becomes (4 + 3, 5 + 2) = (7, 7) on the
    // image. Pixel takes the same logical point, so writing and reading agree.
    canvas.SetOrigin({3, 2});
    canvas.SetPixel(4, 5, clRed);
    EXPECT_EQ(At(7, 7), clRed);
    EXPECT_EQ(Marked(), (CanvasRect{7, 7, 8, 8}));
    EXPECT_EQ(canvas.Pixel(4, 5), clRed);
}

TEST_F(CanvasPaintingTest, StretchedAlphaPictureIsBlendedOnce)
{
    // Half-transparent red, its colour already multiplied by its alpha (255 * 128 / 255).
    QImage picture(2, 2, QImage::Format_ARGB32);
    // The format is ARGB32, but the bytes hold premultiplied colour, which is what StretchBlend
    // expects. Half-transparent red is therefore written as 128 and not 255.
    picture.fill(qRgba(128, 0, 0, 128));
    QtCanvas canvas(image_);
    canvas.StretchBlend({10, 10, 22, 20}, picture);

    // Over white: 128 + 255 * (255 - 128) / 255 = 255 red, 127 green and blue. Multiplying
    // by alpha a second time would give about 191 red.
    const QColor c = QColor::fromRgb(image_.pixel(15, 15));
    EXPECT_NEAR(c.red(), 255, 1);
    EXPECT_NEAR(c.green(), 127, 1);
    EXPECT_NEAR(c.blue(), 127, 1);
    EXPECT_EQ(Marked(), (CanvasRect{10, 10, 22, 20}));
    // The caller's picture keeps its bytes.
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    EXPECT_EQ(picture.pixel(0, 0), qRgba(128, 0, 0, 128));
}

TEST_F(CanvasPaintingTest, PictureWithoutAlphaIsCopiedAtItsOwnSize)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    QtCanvas canvas(image_);
    canvas.Blend(5, 6, picture);
    EXPECT_EQ(Marked(), (CanvasRect{5, 6, 8, 8}));
    EXPECT_EQ(At(7, 7), clBlue);
}

TEST_F(CanvasPaintingTest, TranslucentCoverDarkensWhatLiesBelow)
{
    QtCanvas canvas(image_);
    canvas.FillTranslucent({0, 0, 10, 10}, clBlack, 0x50);
    const QColor c = QColor::fromRgb(image_.pixel(5, 5));
    // 255 * (255 - 80) / 255 = 175.
    EXPECT_NEAR(c.red(), 175, 1);
    EXPECT_NEAR(c.green(), 175, 1);
    EXPECT_NEAR(c.blue(), 175, 1);
    EXPECT_EQ(Marked(), (CanvasRect{0, 0, 10, 10}));
}

TEST_F(CanvasPaintingTest, AreaCopyPlainStretchedAndCropped)
{
    QtCanvas canvas(image_);
    // Red fills columns 0 to 3 and blue 4 to 7, so the column where the colour changes shows how
    // each copy was shifted, scaled or cut.
    canvas.Brush() = {clRed, BrushStyle::Solid};
    canvas.FillRect({0, 0, 4, 4});
    canvas.Brush() = {clBlue, BrushStyle::Solid};
    canvas.FillRect({4, 0, 8, 4});

    const QImage plain = canvas.CopyArea({2, 1, 6, 3});
    ASSERT_EQ(plain.size(), QSize(4, 2));
    EXPECT_EQ(FromQColor(QColor::fromRgb(plain.pixel(0, 0))), clRed);
    EXPECT_EQ(FromQColor(QColor::fromRgb(plain.pixel(1, 1))), clRed);
    EXPECT_EQ(FromQColor(QColor::fromRgb(plain.pixel(2, 0))), clBlue);
    EXPECT_EQ(FromQColor(QColor::fromRgb(plain.pixel(3, 1))), clBlue);

    // Drawn twice as large into a picture narrower than the drawing: the right part is cut off.
    const QImage stretched = canvas.CopyAreaStretched({0, 0, 8, 4}, {16, 8}, {10, 8});
    // Doubled, red covers columns 0 to 7 and blue 8 to 15. The picture is 10 wide, so 8 and 9 are
    // the blue columns left.
    ASSERT_EQ(stretched.size(), QSize(10, 8));
    EXPECT_EQ(FromQColor(QColor::fromRgb(stretched.pixel(2, 4))), clRed);
    EXPECT_EQ(FromQColor(QColor::fromRgb(stretched.pixel(9, 4))), clBlue);

    // A picture larger than the drawing keeps black beyond it; so does an area off the surface.
    const QImage larger = canvas.CopyAreaStretched({0, 0, 8, 4}, {8, 4}, {12, 6});
    EXPECT_EQ(FromQColor(QColor::fromRgb(larger.pixel(11, 5))), clBlack);
    EXPECT_EQ(FromQColor(QColor::fromRgb(larger.pixel(7, 3))), clBlue);
    // The surface ends at 80 by 50, so the first two columns and rows of this copy hold real white
    // pixels and the rest lies outside.
    const QImage outside = canvas.CopyArea({78, 48, 82, 52});
    ASSERT_EQ(outside.size(), QSize(4, 4));
    EXPECT_EQ(FromQColor(QColor::fromRgb(outside.pixel(0, 0))), clWhite);
    EXPECT_EQ(FromQColor(QColor::fromRgb(outside.pixel(3, 3))), clBlack);

    EXPECT_TRUE(canvas.CopyAreaStretched({0, 0, 8, 4}, {8, 4}, {0, 4}).isNull());
}

TEST_F(CanvasPaintingTest, CentredSingleLineTextLiesInsideItsRectangle)
{
    QtCanvas canvas(image_);
    canvas.Font() = CanvasFont{};
    canvas.Font().size = -14;
    canvas.Font().color = clBlack;
    canvas.Brush() = {clYellow, BrushStyle::Solid};
    const CanvasRect rect{10, 5, 70, 45};
    canvas.DrawText(rect, "Hall", DtCenter | DtVCenter | DtSingleLine);

    const CanvasRect box = Marked();
    ASSERT_LT(box.left, box.right) << "nothing drawn";
    EXPECT_GE(box.left, rect.left);
    EXPECT_LE(box.right, rect.right);
    EXPECT_GE(box.top, rect.top);
    EXPECT_LE(box.bottom, rect.bottom);
    // Centred: as much room on either side, give or take the glyphs' own bearings.
    EXPECT_LE(std::abs((box.left - rect.left) - (rect.right - box.right)), 4);
    // The vertical tolerance is wider, since a line is centred by its full height and "Hall"
    // leaves the room below its baseline unused.
    EXPECT_LE(std::abs((box.top - rect.top) - (rect.bottom - box.bottom)), 6);
    // Transparent: the brush filled nothing, and stays selected.
    EXPECT_EQ(At(rect.left, rect.top), clWhite);
    EXPECT_EQ(canvas.Brush(), (CanvasBrush{clYellow, BrushStyle::Solid}));
}

TEST_F(CanvasPaintingTest, RightAlignedTextEndsAtTheRightEdge)
{
    QtCanvas canvas(image_);
    canvas.Font().size = -14;
    canvas.Font().color = clRed;
    const CanvasRect rect{0, 10, 60, 40};
    // Without DtVCenter the line sits at the top of the rectangle, so its marks must end within
    // one text height of rect.top.
    canvas.DrawText(rect, "12", DtRight | DtSingleLine);

    const CanvasRect box = Marked();
    ASSERT_LT(box.left, box.right) << "nothing drawn";
    EXPECT_LE(box.right, rect.right);
    EXPECT_GE(box.right, rect.right - 4);
    EXPECT_GE(box.top, rect.top);
    EXPECT_LE(box.bottom, rect.top + canvas.TextHeight("12"));
}

TEST_F(CanvasPaintingTest, TextIsClippedToItsRectangle)
{
    QtCanvas canvas(image_);
    canvas.Font().size = -20;
    canvas.Font().color = clBlack;
    const CanvasRect rect{10, 10, 20, 20};
    // Six wide letters at 20 pixels far exceed the 10 by 10 rectangle, and centring spreads the
    // excess to both sides, so the left edge needs clipping as much as the right.
    canvas.DrawText(rect, "WWWWWW", DtCenter | DtVCenter | DtSingleLine);
    const CanvasRect box = Marked();
    EXPECT_GE(box.left, rect.left);
    EXPECT_LE(box.right, rect.right);
    EXPECT_GE(box.top, rect.top);
    EXPECT_LE(box.bottom, rect.bottom);
}

// The layout itself, with the recording canvas's fixed metric: 6 pixels a character, lines
// 13 pixels high.
TEST(CanvasTextLayoutTest, PlacesLinesByTheFormatFlags)
{
    struct Case {
        const char* name;
        std::string text;
        unsigned format;
        std::vector<CanvasTextLine> lines;
    };
    // With 100 by 40 pixels the positions can be worked out by hand. "abc" is 18 wide: centred it
    // starts at (100 - 18) / 2 = 41, right-aligned at 82. One line centred vertically starts at
    // (40 - 13) / 2 = 13, rounded down, and at the bottom at 27. Twenty characters are 120 wide
    // and start at -10, so text that is too wide stays centred and is not moved to the left edge.
    const CanvasRect rect{0, 0, 100, 40};
    // Each line is centred by its own width: "ab" starts at 44 and "abcd" at 38. "\r\n" counts as
    // one break, as "\r" and "\n" alone do. In mnemonic text "&&" becomes "&" and a single "&" is
    // dropped; with DtNoPrefix the marks stay as written.
    const std::vector<Case> cases = {
        {"button text 0x25", "abc", 0x25, {{"abc", {41, 13}}}},
        {"right, one line", "abc", DtRight | DtSingleLine, {{"abc", {82, 0}}}},
        {"bottom, one line", "abc", DtBottom | DtSingleLine, {{"abc", {0, 27}}}},
        {"label text 0x05: lines centred, block at the top", "ab\r\nabcd", 0x05, {{"ab", {44, 0}}, {"abcd", {38, 13}}}},
        {"line breaks of every kind", "a\nb\rc", DtLeft, {{"a", {0, 0}}, {"b", {0, 13}}, {"c", {0, 26}}}},
        {"single line keeps the break as text", "a\nb", DtSingleLine, {{"a\nb", {0, 0}}}},
        {"mnemonic marks", "A&&B &C", DtSingleLine, {{"A&B C", {0, 0}}}},
        {"no prefix", "A&&B", DtSingleLine | DtNoPrefix, {{"A&&B", {0, 0}}}},
        {"wider than the rectangle", std::string(20, 'x'), 0x25, {{std::string(20, 'x'), {-10, 13}}}},
    };
    RecordingCanvas canvas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvas.LayoutText(rect, c.text, c.format), c.lines);
    }
}

TEST(CanvasFontTest, CellHeightSizesAndStyles)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    CanvasFont font;
    font.size = 24;
    font.sizeIsCellHeight = true;
    font.weight = 700;
    font.underline = true;
    font.strikeOut = true;
    font.italic = true;
    const QFont cell = QtCanvas::ToQFont(font);
    const QFontMetrics metrics(cell);
    // The whole cell, ascent plus descent, must fit in 24 pixels. The lower bound of 18 leaves
    // room for fonts whose heights do not hit 24 exactly, yet catches a size that is far too
    // small.
    EXPECT_LE(metrics.ascent() + metrics.descent(), 24);
    EXPECT_GE(metrics.ascent() + metrics.descent(), 18);
    EXPECT_EQ(cell.weight(), QFont::Bold);
    EXPECT_TRUE(cell.underline());
    EXPECT_TRUE(cell.strikeOut());
    EXPECT_TRUE(cell.italic());

    // A negative size is the character (em) height itself.
    font.size = -24;
    // sizeIsCellHeight is still true here, so this also shows that a negative size takes
    // precedence over the flag.
    EXPECT_EQ(QtCanvas::ToQFont(font).pixelSize(), 24);
    font.weight = 400;
    EXPECT_EQ(QtCanvas::ToQFont(font).weight(), QFont::Normal);
}

TEST(RecordingCanvasPaintingTest, WritesTheNewOperations)
{
    RecordingCanvas canvas;
    canvas.Font().color = clRed;
    canvas.Font().size = -24;
    canvas.DrawText({1, 2, 30, 40}, "Go", 0x25);
    canvas.StretchBlend({0, 0, 10, 20}, QImage(4, 5, QImage::Format_ARGB32));
    canvas.Draw3dRect({1, 1, 5, 5}, cl3DDkShadow, clBtnHighlight);
    canvas.SetPixel(3, 4, 0x123456);
    canvas.FillTranslucent({0, 0, 8, 8}, clBlack, 0x50);
    const QImage copy = canvas.CopyAreaStretched({2, 3, 12, 13}, {20, 20}, {10, 10});
    EXPECT_EQ(copy.size(), QSize(10, 10));

    // Colours are written as stored, with red in the low byte: clRed gives 0x0000FF, and system
    // colours keep their 0x800000 form instead of being resolved. The alpha 0x50 is written in
    // decimal, 80.
    const std::vector<std::string> expected = {
        "DrawText 1,2,30,40 \"Go\" format=0x25 font=0x0000FF size=-24",
        "StretchBlend 0,0,10,20 4x5",
        "Draw3dRect 1,1,5,5 0x80000015 0x80000014",
        "SetPixel 3,4 0x123456",
        "FillTranslucent 0,0,8,8 0x000000 alpha=80",
        "CopyArea 2,3,12,13 20x20 10x10",
    };
    EXPECT_EQ(canvas.Entries(), expected);
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
namespace {

// A canvas that has only the basic operations and hands them to a QtCanvas, as a surface
// that forwards to another would: what it draws comes from Canvas's own default
// implementations of the newer operations.
class ForwardingCanvas final : public Canvas {
public:
    // Keeps a reference, so the target must outlive this canvas. The tests declare the target
    // first, so it is destroyed last.
    explicit ForwardingCanvas(QtCanvas& target) : m_target(target) {}

    void Rectangle(int left, int top, int right, int bottom) override
    {
        Sync();
        m_target.Rectangle(left, top, right, bottom);
    }
    void FillRect(const CanvasRect& rect) override
    {
        Sync();
        m_target.FillRect(rect);
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        Sync();
        m_target.TextOut(x, y, text);
    }
    CanvasSize TextExtent(std::string_view text) const override
    {
        // Measuring needs the font alone, so pen and brush are not copied. A const method may do
        // this because m_target is a reference, and what it refers to does not become const.
        m_target.Font() = Font();
        return m_target.TextExtent(text);
    }
    void TextRect(const CanvasRect& rect, int x, int y, std::string_view text) override
    {
        Sync();
        m_target.TextRect(rect, x, y, text);
    }
    void Draw(int x, int y, const QImage& image) override { m_target.Draw(x, y, image); }
    void DrawFocusRect(const CanvasRect& rect) override { m_target.DrawFocusRect(rect); }
    void Polygon(const std::vector<CanvasPoint>& points) override
    {
        Sync();
        m_target.Polygon(points);
    }
    WinColor Pixel(int x, int y) const override { return m_target.Pixel(x, y); }
    CanvasRect ClipRect() const override { return m_target.ClipRect(); }

protected:
    void DrawLine(CanvasPoint from, CanvasPoint to) override
    {
        Sync();
        m_target.MoveTo(from.x, from.y);
        m_target.LineTo(to.x, to.y);
    }

private:
    // Pen, brush and font are changed through references, as in canvas.Font().size = -12, so this
    // class gets no call when they change. It therefore copies all three before the drawing
    // operations that use them; without that the target would draw with its own.
    void Sync()
    {
        m_target.Pen() = Pen();
        m_target.Brush() = Brush();
        m_target.Font() = Font();
    }

    QtCanvas& m_target;
};

TEST(CanvasDefaultsTest, BasicSurfacesDrawTheNewOperationsLikeTheQtCanvas)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    QImage alpha(2, 2, QImage::Format_ARGB32);
    alpha.fill(qRgba(0, 100, 0, 128));
    QImage opaque(3, 3, QImage::Format_RGB32);
    opaque.fill(qRgb(10, 20, 30));

    struct Case {
        const char* name;
        std::function<void(Canvas&)> paint;
        int tolerance;  // per colour channel
        // False for a case that must leave the surface white; cases that leave it out expect
        // marks.
        bool draws = true;
    };
    const std::vector<Case> cases = {
        {"3D edge",
         [](Canvas& c) {
             c.Draw3dRect({2, 3, 20, 12}, clRed, clBlue);
         },
         0},
        {"pixel", [](Canvas& c) { c.SetPixel(5, 6, clGreen); }, 0},
        {"translucent cover",
         [](Canvas& c) {
             c.FillTranslucent({-10, -10, 30, 20}, clBlack, 0x50);
         },
         1},
        {"translucent cover off the surface",
         [](Canvas& c) {
             c.FillTranslucent({100, 100, 200, 200}, clBlack, 80);
         },
         0, false},
        {"alpha picture at its size", [&](Canvas& c) { c.Blend(4, 4, alpha); }, 1},
        {"opaque picture stretched",
         [&](Canvas& c) {
             c.StretchBlend({1, 1, 10, 10}, opaque);
         },
         1},
        {"text",
         [](Canvas& c) {
             c.Font().size = -12;
             c.Font().color = clBlack;
             c.DrawText({0, 0, 40, 30}, "Ab", 0x25);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage viaQt(40, 30, QImage::Format_RGB32);
        viaQt.fill(Qt::white);
        QImage viaDefaults = viaQt.copy();
        {
            QtCanvas canvas(viaQt);
            c.paint(canvas);
        }
        {
            QtCanvas target(viaDefaults);
            ForwardingCanvas canvas(target);
            c.paint(canvas);
        }
        // Holds the largest difference found in a colour channel at any pixel, so one wrong pixel
        // is enough to fail the case. An average would hide it.
        int worst = 0;
        for (int y = 0; y < viaQt.height(); ++y) {
            for (int x = 0; x < viaQt.width(); ++x) {
                const QColor a = viaQt.pixelColor(x, y);
                const QColor b = viaDefaults.pixelColor(x, y);
                worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                  std::abs(a.blue() - b.blue())});
            }
        }
        EXPECT_LE(worst, c.tolerance);
        // Two surfaces left blank would agree perfectly, so the result is also compared with plain
        // white. This catches a default that does nothing and, for the cover off the surface, one
        // that draws when it should not.
        QImage white(viaQt.size(), viaQt.format());
        white.fill(Qt::white);
        EXPECT_EQ(viaDefaults != white, c.draws);
    }
}

TEST(CanvasDefaultsTest, AreaCopiesReadThroughPixel)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    QImage surface(20, 10, QImage::Format_RGB32);
    surface.fill(Qt::white);
    QtCanvas target(surface);
    target.Brush() = {clRed, BrushStyle::Solid};
    target.FillRect({0, 0, 5, 10});
    ForwardingCanvas canvas(target);

    // ForwardingCanvas does not override the copy operations, so the base class builds the picture
    // from its Pixel. Source columns 3 and 4 are red and 5 to 7 white, so the copy's (4, 3), taken
    // from (7, 5), is white.
    const QImage copy = canvas.CopyArea({3, 2, 8, 6});
    ASSERT_EQ(copy.size(), QSize(5, 4));
    EXPECT_EQ(FromQColor(copy.pixelColor(0, 0)), clRed);
    EXPECT_EQ(FromQColor(copy.pixelColor(4, 3)), clWhite);
    // Off the surface reads black.
    const QImage edge = canvas.CopyArea({18, 8, 22, 12});
    EXPECT_EQ(FromQColor(edge.pixelColor(0, 0)), clWhite);
    EXPECT_EQ(FromQColor(edge.pixelColor(3, 3)), clBlack);
    // The area is drawn at twice its size and cut to 8 by 8, so (2, 2) shows source pixel (1, 1),
    // which is red.
    const QImage stretched = canvas.CopyAreaStretched({0, 0, 10, 10}, {20, 20}, {8, 8});
    ASSERT_EQ(stretched.size(), QSize(8, 8));
    EXPECT_EQ(FromQColor(stretched.pixelColor(2, 2)), clRed);
}

TEST(CanvasPictureBoundsTest, AreaCopiesLargerThanTheBoundAreRefused)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    QImage surface(20, 10, QImage::Format_RGB32);
    surface.fill(Qt::white);
    QtCanvas qt(surface);
    QtCanvas target(surface);
    ForwardingCanvas forwarding(target);
    RecordingCanvas recording;

    struct Case {
        const char* name;
        CanvasSize imageSize;
        bool made;
    };
    // 20000 by 20000 is 400 million pixels, or 1.6 GB at four bytes each, so a limit on the sides
    // alone would not be enough. The empty size has no pixels to hold and gives a null image too.
    const Case cases[] = {
        {"ordinary", {16, 12}, true},
        {"one side too long", {MaxPictureSide + 1, 1}, false},
        {"each side allowed, too many pixels in all", {20000, 20000}, false},
        {"empty", {0, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The source area and the drawn size are small and the same for every case; the picture
        // size alone varies, so it decides the outcome. All three canvases must agree on it.
        for (Canvas* canvas : std::initializer_list<Canvas*>{&qt, &forwarding, &recording}) {
            const QImage copy = canvas->CopyAreaStretched({0, 0, 8, 4}, {8, 4}, c.imageSize);
            EXPECT_EQ(!copy.isNull(), c.made);
            if (c.made) {
                EXPECT_EQ(copy.size(), QSize(c.imageSize.cx, c.imageSize.cy));
            }
        }
    }
}

TEST(CanvasPictureBoundsTest, PictureStretchedBeyondTheBoundIsLeftUndrawnByTheDefault)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    const CanvasRect huge{0, 0, 20000, 20000};

    // The default makes the stretched copy whole: refused, the surface stays as it was.
    QImage viaDefaults(40, 30, QImage::Format_RGB32);
    viaDefaults.fill(Qt::white);
    {
        QtCanvas target(viaDefaults);
        ForwardingCanvas canvas(target);
        canvas.StretchBlend(huge, picture);
    }
    QImage white(viaDefaults.size(), viaDefaults.format());
    white.fill(Qt::white);
    EXPECT_EQ(viaDefaults, white);

    // The Qt canvas stretches while it paints, only what lands on the surface.
    QImage viaQt = white.copy();
    {
        QtCanvas canvas(viaQt);
        canvas.StretchBlend(huge, picture);
    }
    // The picture is one plain blue, so a surface point inside the huge rectangle must show it;
    // (20, 15) is the middle of the surface.
    EXPECT_EQ(FromQColor(viaQt.pixelColor(20, 15)), clBlue);
}

}  // namespace
}  // namespace platform::ui
