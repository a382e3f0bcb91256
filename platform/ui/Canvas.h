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
    friend bool operator==(const CanvasFont&, const CanvasFont&) = default;
};

// What Pixel gives where no pixel can be read.
inline constexpr WinColor InvalidColor = 0xFFFFFFFFu;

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

protected:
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
