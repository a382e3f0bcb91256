#pragma once

#include "platform/ui/Canvas.h"

#include <QFont>
#include <QRect>

#include <memory>

class QPaintDevice;
class QPainter;

namespace platform::ui {

// The canvas over a QPainter: a QImage (off-screen sheets, tests) or a widget inside its
// paintEvent. No antialiasing; lines, rectangles, polygons and the focus frame are set pixel
// by pixel by the rules of Canvas, so the result does not depend on the paint engine's own
// rasterisation. Text sizes in points are taken at 96 dots per inch whatever the device.
// Device coordinates (logical plus origin) are held to +-32768; drawing further out lands on
// that border.
class QtCanvas final : public Canvas {
public:
    // Paints on the device with a painter of its own, ended when the canvas goes.
    explicit QtCanvas(QPaintDevice& device);
    // Paints through a painter that is active already (e.g. a widget's paintEvent).
    explicit QtCanvas(QPainter& painter);
    ~QtCanvas() override;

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
    void StretchBlend(const CanvasRect& dest, const QImage& image) override;
    void SetPixel(int x, int y, WinColor color) override;
    void FillTranslucent(const CanvasRect& rect, WinColor color, int alpha) override;
    QImage CopyAreaStretched(const CanvasRect& source, CanvasSize drawnSize, CanvasSize imageSize) const override;

    // The QFont a canvas font is drawn with.
    static QFont ToQFont(const CanvasFont& font);

protected:
    void DrawLine(CanvasPoint from, CanvasPoint to) override;

private:
    // Logical to device coordinates (origin added, held to the supported range).
    CanvasPoint ToDevice(int x, int y) const;
    CanvasRect ToDevice(const CanvasRect& rect) const;
    // The device area pixels can land in (bounds the pixel loops).
    QRect Visible() const;
    // The rest works in device coordinates.
    void Fill(int x, int y, int width, int height, WinColor color);
    void DrawPenLine(CanvasPoint from, CanvasPoint to);
    void PaintText(CanvasPoint at, std::string_view text);

    std::unique_ptr<QPainter> ownPainter_;
    QPainter* painter_;
};

}  // namespace platform::ui
