#pragma once

#include "platform/ui/Canvas.h"

#include <string>
#include <vector>

namespace platform::ui {

// A canvas for tests: it draws nothing and writes down each drawing operation, in logical
// coordinates, as one readable line. Colours are written as the colour value the caller
// set, in hexadecimal: six digits for a plain colour (0x0000FF is red), eight for a system
// colour (0x8000000F is the button face). A clear brush is written "clear".
//
//   MoveTo x,y
//   LineTo x,y pen=C w=N
//   Rectangle l,t,r,b pen=C w=N brush=B
//   FillRect l,t,r,b brush=B
//   TextOut x,y "text" font=C brush=B
//   TextRect l,t,r,b x,y "text" font=C brush=B
//   Draw x,y WxH
//   DrawFocusRect l,t,r,b
//   Polygon x,y x,y x,y pen=C w=N brush=B
//   DrawText l,t,r,b "text" format=0xF font=C size=N
//   StretchBlend l,t,r,b WxH
//   Draw3dRect l,t,r,b C C
//   SetPixel x,y C
//   FillTranslucent l,t,r,b C alpha=N
//   CopyArea l,t,r,b WxH WxH   (the source, the drawn size, the picture size)
//
// A copied area comes back black.
// Text is measured with a fixed metric so that layouts come out exact: every character
// (UTF-8 code point) is FakeCharWidth pixels wide, every line FakeTextHeight pixels high unless
// a test sets another line height.
class RecordingCanvas final : public Canvas {
public:
    static constexpr int FakeCharWidth = 6;
    static constexpr int FakeTextHeight = 13;

    // The surface size only sets ClipRect.
    explicit RecordingCanvas(int width = 640, int height = 480);

    const std::vector<std::string>& Entries() const { return entries_; }
    // All entries, one per line.
    std::string Text() const;
    void ClearEntries() { entries_.clear(); }
    // The line height TextExtent reports from now on.
    void SetTextHeight(int height) { textHeight_ = height; }

    void Rectangle(int left, int top, int right, int bottom) override;
    using Canvas::Rectangle;
    void FillRect(const CanvasRect& rect) override;
    void TextOut(int x, int y, std::string_view text) override;
    CanvasSize TextExtent(std::string_view text) const override;
    void TextRect(const CanvasRect& rect, int x, int y, std::string_view text) override;
    void Draw(int x, int y, const QImage& image) override;
    void DrawFocusRect(const CanvasRect& rect) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    WinColor Pixel(int x, int y) const override;
    CanvasRect ClipRect() const override;
    void DrawText(const CanvasRect& rect, std::string_view text, unsigned format) override;
    void StretchBlend(const CanvasRect& dest, const QImage& image) override;
    void Draw3dRect(const CanvasRect& rect, WinColor topLeft, WinColor bottomRight) override;
    void SetPixel(int x, int y, WinColor color) override;
    void FillTranslucent(const CanvasRect& rect, WinColor color, int alpha) override;
    QImage CopyAreaStretched(const CanvasRect& source, CanvasSize drawnSize, CanvasSize imageSize) const override;

    // The colour as the entries write it.
    static std::string FormatColor(WinColor color);

protected:
    void PenMoved(CanvasPoint to) override;
    void DrawLine(CanvasPoint from, CanvasPoint to) override;

private:
    std::string PenText() const;
    std::string BrushText() const;

    int width_;
    int height_;
    int textHeight_ = FakeTextHeight;
    // Reads (CopyArea) are written down too.
    mutable std::vector<std::string> entries_;
};

}  // namespace platform::ui
