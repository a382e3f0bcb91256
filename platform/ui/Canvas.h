#pragma once

// The drawing surface the model paints on: the system panel, module windows and symbol
// detail sheets. The operations keep the classic integer pixel rules the drawing code was
// written for:
// - a line from A to B sets the pixels from A up to B, without B itself;
// - Rectangle(l, t, r, b) outlines l..r-1 and t..b-1 in the pen and fills the inside with
//   the brush; FillRect covers l..r-1 and t..b-1; right and bottom are exclusive throughout;
// - text is placed by the top-left corner of its cell.
// Pen, brush and font are plain state that stays set until changed; copy it to save it and
// assign it back to restore it. Colours are colour values (Colors.h): 0x00BBGGRR or a system
// colour.
//
// Coordinates are logical: the device pixel is the logical point plus the origin
// (SetOrigin), so a sheet taller than its window can be drawn in its own coordinates with
// the origin at (0, -scroll position).

#include "platform/ui/Colors.h"

#include <QImage>

#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

struct CanvasPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

// Right and bottom exclusive.
struct CanvasRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

struct CanvasSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

struct CanvasPen {
    WinColor color = clBlack;
    int width = 1;  // pixels; 0 draws like 1
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

enum class BrushStyle { Solid, Clear };

struct CanvasBrush {
    WinColor color = clWhite;
    BrushStyle style = BrushStyle::Solid;  // Clear: areas are left unfilled, text transparent
    friend bool operator==(const CanvasBrush&, const CanvasBrush&) = default;
};

struct CanvasFont {
    std::string name = "Sans Serif";
    int size = 8;  // points at 96 dots per inch; a negative size is a height in pixels
    WinColor color = clWindowText;
    bool bold = false;
    bool italic = false;
    // A positive size is the height of the whole character cell in pixels (ascent plus
    // descent) instead of points; a negative size stays the character height in pixels.
    bool sizeIsCellHeight = false;
    // 1 to 1000 (400 normal, 700 bold) overrides `bold`; 0 leaves it to `bold`.
    int weight = 0;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

// Layout flags of DrawText, with the values the drawing code passes.
inline constexpr unsigned DtLeft = 0x00;
inline constexpr unsigned DtCenter = 0x01;
inline constexpr unsigned DtRight = 0x02;
inline constexpr unsigned DtVCenter = 0x04;  // only with DtSingleLine
inline constexpr unsigned DtBottom = 0x08;   // only with DtSingleLine
inline constexpr unsigned DtSingleLine = 0x20;
inline constexpr unsigned DtNoClip = 0x100;
// Without this flag "&&" draws one "&" and any other "&" is left out (it marks the
// mnemonic character).
inline constexpr unsigned DtNoPrefix = 0x800;

// One line of DrawText's layout: its text and the top-left corner of its cell.
struct CanvasTextLine {
    std::string text;
    CanvasPoint at;
    friend bool operator==(const CanvasTextLine&, const CanvasTextLine&) = default;
};

// What Pixel gives where no pixel can be read.
inline constexpr WinColor InvalidColor = 0xFFFFFFFFu;

// The largest picture a canvas makes (an area copy, a stretched picture): at most MaxPictureSide
// pixels a side and MaxPicturePixels in all (256 MB at 32 bits a pixel). Sizes come from file
// data, so a larger one is refused instead of allocated.
inline constexpr int MaxPictureSide = 1 << 15;
inline constexpr long long MaxPicturePixels = 1LL << 26;

class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    CanvasPen& Pen() { return pen_; }
    const CanvasPen& Pen() const { return pen_; }
    CanvasBrush& Brush() { return brush_; }
    const CanvasBrush& Brush() const { return brush_; }
    CanvasFont& Font() { return font_; }
    const CanvasFont& Font() const { return font_; }

    CanvasPoint Origin() const { return origin_; }
    void SetOrigin(CanvasPoint origin) { origin_ = origin; }

    CanvasPoint PenPos() const { return penPos_; }
    void MoveTo(int x, int y)
    {
        penPos_ = {x, y};
        PenMoved(penPos_);
    }
    // A line in the pen from the pen position to (x, y), without the end pixel; the pen
    // position becomes (x, y).
    void LineTo(int x, int y)
    {
        const CanvasPoint from = penPos_;
        penPos_ = {x, y};
        DrawLine(from, penPos_);
    }

    // Outline l..r-1, t..b-1 in the pen; inside filled with the brush unless it is clear.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const CanvasRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }

    // The rectangle in the brush (nothing with a clear brush).
    virtual void FillRect(const CanvasRect& rect) = 0;

    // The text in the font, its cell's top-left corner at (x, y). With a solid brush the
    // cell (TextExtent) is filled with the brush colour first; with a clear brush the text
    // is drawn transparently.
    virtual void TextOut(int x, int y, std::string_view text) = 0;

    // Size of the text's cell in the font: advance width and line height.
    virtual CanvasSize TextExtent(std::string_view text) const = 0;
    int TextWidth(std::string_view text) const { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) const { return TextExtent(text).cy; }

    // Text clipped to the rectangle: with a solid brush the rectangle is filled first; the
    // text starts at (x, y) and nothing is drawn outside the rectangle.
    virtual void TextRect(const CanvasRect& rect, int x, int y, std::string_view text) = 0;

    // A picture with its top-left corner at (x, y); transparent pixels leave the surface.
    virtual void Draw(int x, int y, const QImage& image) = 0;

    // The dotted focus frame along the edges of the rectangle (l..r-1, t..b-1): every other
    // pixel inverted, so drawing it twice removes it.
    virtual void DrawFocusRect(const CanvasRect& rect) = 0;

    // A closed polygon: filled with the brush (unless clear), outlined with the pen.
    virtual void Polygon(const std::vector<CanvasPoint>& points) = 0;

    // The colour at a logical point; InvalidColor where the surface cannot be read or the
    // point lies outside it.
    virtual WinColor Pixel(int x, int y) const = 0;

    // The part of the logical plane that lands on the surface (or its clip region).
    virtual CanvasRect ClipRect() const = 0;

    // The operations below are built on the ones above by default; a surface that can do
    // better replaces them.

    // Text laid out in the rectangle by the Dt* flags, in the font, always transparent
    // (the brush is not used) and clipped to the rectangle unless DtNoClip is given.
    // DtSingleLine draws one line (line breaks count as characters), placed left, centred or
    // right and top, centred or bottom. Without it every "\n" (or "\r\n") starts a new line,
    // each line is placed horizontally by itself and the block starts at the top.
    virtual void DrawText(const CanvasRect& rect, std::string_view text, unsigned format);
    // Where DrawText puts each line, measured in the current font.
    std::vector<CanvasTextLine> LayoutText(const CanvasRect& rect, std::string_view text, unsigned format) const;

    // A picture into the destination rectangle, stretched (smoothly) when the sizes differ.
    // A picture with an alpha channel is blended, taking its colours as already multiplied by
    // their alpha (as PremultiplyAlpha leaves them): the surface keeps (1 - alpha) of its colour
    // and gains the picture's colour once. A picture without alpha is copied.
    virtual void StretchBlend(const CanvasRect& dest, const QImage& image);
    // The same at the picture's own size, its top-left corner at (x, y).
    void Blend(int x, int y, const QImage& image)
    {
        StretchBlend({x, y, x + image.width(), y + image.height()}, image);
    }

    // The raised or sunken edge: the top row and the left column (each without its last
    // pixel) in topLeft, the right column and the bottom row in bottomRight.
    virtual void Draw3dRect(const CanvasRect& rect, WinColor topLeft, WinColor bottomRight);

    // One pixel in the colour.
    virtual void SetPixel(int x, int y, WinColor color);

    // The rectangle covered with the colour at the given opacity (0 leaves the surface, 255
    // covers it): a translucent black cover over a pressed look, say.
    virtual void FillTranslucent(const CanvasRect& rect, WinColor color, int alpha);

    // A copy of the area as a new picture of its size (32 bits, no alpha); a surface that
    // cannot be read gives black pixels.
    virtual QImage CopyArea(const CanvasRect& source) const;
    // A new picture of imageSize (black at first) with the area drawn into its top-left
    // corner stretched to drawnSize; what falls beyond imageSize is cut off.
    virtual QImage CopyAreaStretched(const CanvasRect& source, CanvasSize drawnSize, CanvasSize imageSize) const;

protected:
    // Whether a picture of this size may be made (see MaxPictureSide).
    static bool IsPictureSizeAllowed(int width, int height);
    // A new black 32-bit picture (no alpha) of the size, or a null one for a size that is empty
    // or not allowed.
    static QImage BlackPicture(CanvasSize size);
    // The picture as StretchBlend draws it: one with an alpha channel has its colours read as
    // already multiplied by their alpha, so they are not multiplied a second time.
    static QImage WithPremultipliedAlpha(const QImage& image);

    // MoveTo happened (the pen position is already set).
    virtual void PenMoved(CanvasPoint /*to*/) {}
    // LineTo from `from` to `to` (the pen position is already `to`).
    virtual void DrawLine(CanvasPoint from, CanvasPoint to) = 0;

private:
    CanvasPen pen_;
    CanvasBrush brush_;
    CanvasFont font_;
    CanvasPoint origin_;
    CanvasPoint penPos_;
};

}  // namespace platform::ui
