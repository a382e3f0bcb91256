/*
 * Turns drawing calls into lines of text, so that a test can compare a whole drawing as strings.
 * Each drawing override formats its arguments with the small helpers below, adds the pen, brush or
 * font state its entry needs as it stands at that moment, and appends the result to entries_. A
 * changed pen or brush therefore shows only in entries written after the change. Pixel, TextExtent
 * and ClipRect answer without leaving an entry, while CopyAreaStretched both answers and leaves
 * one.
 */
#include "platform/ui/RecordingCanvas.h"

#include <cstdio>

namespace platform::ui {

namespace {

std::string Pair(int a, int b)
{
    return std::to_string(a) + "," + std::to_string(b);
}

std::string Quad(const CanvasRect& r)
{
    return Pair(r.left, r.top) + "," + Pair(r.right, r.bottom);
}

// The quotes keep an empty text and blanks at either end visible in the entry.
std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

}  // namespace

RecordingCanvas::RecordingCanvas(int width, int height) : width_(width), height_(height) {}

// The last entry ends in a line break too; with no entries the result is empty.
std::string RecordingCanvas::Text() const
{
    std::string all;
    for (const std::string& entry : entries_) {
        all += entry;
        all += '\n';
    }
    return all;
}

std::string RecordingCanvas::FormatColor(WinColor color)
{
    char buffer[16];
    // A value with a bit set above the low 24 takes the eight-digit form. Padding keeps the width
    // fixed, so 255 gives 0x0000FF, and the longest result (ten characters and the terminator)
    // fits the buffer.
    std::snprintf(buffer, sizeof buffer, color > 0xFFFFFFu ? "0x%08X" : "0x%06X", static_cast<unsigned>(color));
    return buffer;
}

std::string RecordingCanvas::PenText() const
{
    return "pen=" + FormatColor(Pen().color) + " w=" + std::to_string(Pen().width);
}

std::string RecordingCanvas::BrushText() const
{
    // A clear brush hides its colour, so two clear brushes of different colours give equal
    // entries.
    return "brush=" + (Brush().style == BrushStyle::Clear ? std::string("clear") : FormatColor(Brush().color));
}

// The start is the pen position, written by MoveTo or the previous LineTo.
void RecordingCanvas::DrawLine(CanvasPoint /*from*/, CanvasPoint to)
{
    entries_.push_back("LineTo " + Pair(to.x, to.y) + " " + PenText());
}

// LineTo entries name only their end point, so this entry is what tells where a line begins.
void RecordingCanvas::PenMoved(CanvasPoint to)
{
    entries_.push_back("MoveTo " + Pair(to.x, to.y));
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    entries_.push_back("Rectangle " + Quad({left, top, right, bottom}) + " " + PenText() + " " + BrushText());
}

void RecordingCanvas::FillRect(const CanvasRect& rect)
{
    entries_.push_back("FillRect " + Quad(rect) + " " + BrushText());
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text)
{
    // Of the font only the colour is written; a different size leaves the entry unchanged, unlike
    // in DrawText.
    entries_.push_back("TextOut " + Pair(x, y) + " " + Quoted(text) + " font=" + FormatColor(Font().color) + " " +
                       BrushText());
}

CanvasSize RecordingCanvas::TextExtent(std::string_view text) const
{
    int characters = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. The two bytes C3 A9
        // make one character: C3 counts, A9 masks to 0x80 and is passed over, giving a width of 6.
        // An empty text is 0 wide but still one line high.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return {characters * FakeCharWidth, textHeight_};
}

void RecordingCanvas::TextRect(const CanvasRect& rect, int x, int y, std::string_view text)
{
    entries_.push_back("TextRect " + Quad(rect) + " " + Pair(x, y) + " " + Quoted(text) +
                       " font=" + FormatColor(Font().color) + " " + BrushText());
}

void RecordingCanvas::Draw(int x, int y, const QImage& image)
{
    // Only the image's size is recorded, so different pictures of equal size give the same entry.
    entries_.push_back("Draw " + Pair(x, y) + " " + std::to_string(image.width()) + "x" +
                       std::to_string(image.height()));
}

void RecordingCanvas::DrawFocusRect(const CanvasRect& rect)
{
    entries_.push_back("DrawFocusRect " + Quad(rect));
}

void RecordingCanvas::Polygon(const std::vector<CanvasPoint>& points)
{
    std::string entry = "Polygon";
    for (const CanvasPoint& p : points) {
        entry += " " + Pair(p.x, p.y);
    }
    entries_.push_back(entry + " " + PenText() + " " + BrushText());
}

// There is no surface to read back, so even a point just set with SetPixel gives InvalidColor.
WinColor RecordingCanvas::Pixel(int, int) const
{
    return InvalidColor;
}

void RecordingCanvas::DrawText(const CanvasRect& rect, std::string_view text, unsigned format)
{
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", format);
    entries_.push_back("DrawText " + Quad(rect) + " " + Quoted(text) + " format=" + flags +
                       " font=" + FormatColor(Font().color) + " size=" + std::to_string(Font().size));
}

void RecordingCanvas::StretchBlend(const CanvasRect& dest, const QImage& image)
{
    entries_.push_back("StretchBlend " + Quad(dest) + " " + std::to_string(image.width()) + "x" +
                       std::to_string(image.height()));
}

void RecordingCanvas::Draw3dRect(const CanvasRect& rect, WinColor topLeft, WinColor bottomRight)
{
    entries_.push_back("Draw3dRect " + Quad(rect) + " " + FormatColor(topLeft) + " " + FormatColor(bottomRight));
}

void RecordingCanvas::SetPixel(int x, int y, WinColor color)
{
    entries_.push_back("SetPixel " + Pair(x, y) + " " + FormatColor(color));
}

void RecordingCanvas::FillTranslucent(const CanvasRect& rect, WinColor color, int alpha)
{
    entries_.push_back("FillTranslucent " + Quad(rect) + " " + FormatColor(color) + " alpha=" + std::to_string(alpha));
}

QImage RecordingCanvas::CopyAreaStretched(const CanvasRect& source, CanvasSize drawnSize, CanvasSize imageSize) const
{
    // Recording the read places it in sequence with the drawing entries around it.
    entries_.push_back("CopyArea " + Quad(source) + " " + std::to_string(drawnSize.cx) + "x" +
                       std::to_string(drawnSize.cy) + " " + std::to_string(imageSize.cx) + "x" +
                       std::to_string(imageSize.cy));
    return BlackPicture(imageSize);
}

CanvasRect RecordingCanvas::ClipRect() const
{
    // The surface's corners are moved into logical coordinates by taking the origin off. With 640
    // by 480 and the origin at 10,20 the result is -10,-20,630,460.
    return {-Origin().x, -Origin().y, width_ - Origin().x, height_ - Origin().y};
}

}  // namespace platform::ui
