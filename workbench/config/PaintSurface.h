#pragma once

#include <functional>
#include <memory>

class QImage;

namespace platform::ui {
class Canvas;
class QtCanvas;
}  // namespace platform::ui

// A drawing surface of the main window (the system panel) kept as an image: the model draws on
// its canvas at any time, the widget shows the image in its paint event. The surface has a size
// the model reads and sets; the image follows it and keeps what was drawn where the two overlap.
class TPaintSurface {
public:
    TPaintSurface(int width, int height);
    TPaintSurface(const TPaintSurface&) = delete;
    TPaintSurface& operator=(const TPaintSurface&) = delete;
    ~TPaintSurface();

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    void SetWidth(int width) { SetSize(width, m_Height); }
    void SetHeight(int height) { SetSize(m_Width, height); }
    // Negative sizes count as 0. New area shows the button face.
    void SetSize(int width, int height);

    // The canvas over the image. It stays the same object for the surface's whole life, also
    // across size changes, so the objects that draw may keep it.
    platform::ui::Canvas& Canvas();

    // The image as drawn so far (at most kMaxImageSide pixels a side, at least 1).
    const QImage& Image();

    // Told after every drawing operation and size change (the widget schedules a repaint).
    void SetChangedHandler(std::function<void()> handler) { m_Changed = std::move(handler); }

    // The image never grows beyond this many pixels a side, whatever size the model sets.
    static constexpr int kMaxImageSide = 8192;

private:
    class SurfaceCanvas;

    // The painter over the image, made on first use after a size change or an Image() call.
    platform::ui::QtCanvas& Painter();
    void EndPainting();
    void Changed() const;

    int m_Width = 0;
    int m_Height = 0;
    std::unique_ptr<QImage> m_pImage;
    std::unique_ptr<platform::ui::QtCanvas> m_pPainter;
    std::unique_ptr<SurfaceCanvas> m_pCanvas;
    std::function<void()> m_Changed;
};
