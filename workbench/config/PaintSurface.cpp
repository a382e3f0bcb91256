/*
 * Lets callers draw at any time through one lasting canvas, while the QtCanvas that paints on the
 * image is made and dropped as needed. A drawing call enters SurfaceCanvas, which fetches the
 * painter, gives it its own pen, brush, font and origin, forwards the call and then reports the
 * change. Reading the image or replacing it ends the painter first, and the next drawing call
 * makes a new one.
 */
#include "workbench/config/PaintSurface.h"

#include "platform/ui/Colors.h"
#include "platform/ui/QtCanvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

using platform::ui::CanvasPoint;
using platform::ui::CanvasRect;
using platform::ui::CanvasSize;
using platform::ui::WinColor;

namespace {

// Limits the image only; the surface keeps the size it was given. A width of 0 gives an image 1
// pixel wide, 10000 gives 8192.
int ImageSide(int side)
{
    return std::clamp(side, 1, TPaintSurface::kMaxImageSide);
}

}  // namespace

// Hands every operation to the painter over the surface's image, with this canvas's pen, brush,
// font and origin, so that callers keep one canvas while the painter behind it is remade.
class TPaintSurface::SurfaceCanvas final : public platform::ui::Canvas {
public:
    explicit SurfaceCanvas(TPaintSurface& surface) : m_Surface(surface) {}

    void Rectangle(int left, int top, int right, int bottom) override
    {
        Target().Rectangle(left, top, right, bottom);
        m_Surface.Changed();
    }
    using Canvas::Rectangle;
    void FillRect(const CanvasRect& rect) override
    {
        Target().FillRect(rect);
        m_Surface.Changed();
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        Target().TextOut(x, y, text);
        m_Surface.Changed();
    }
    CanvasSize TextExtent(std::string_view text) const override { return Target().TextExtent(text); }
    void TextRect(const CanvasRect& rect, int x, int y, std::string_view text) override
    {
        Target().TextRect(rect, x, y, text);
        m_Surface.Changed();
    }
    void Draw(int x, int y, const QImage& image) override
    {
        Target().Draw(x, y, image);
        m_Surface.Changed();
    }
    void DrawFocusRect(const CanvasRect& rect) override
    {
        Target().DrawFocusRect(rect);
        m_Surface.Changed();
    }
    void Polygon(const std::vector<CanvasPoint>& points) override
    {
        Target().Polygon(points);
        m_Surface.Changed();
    }
    WinColor Pixel(int x, int y) const override { return Target().Pixel(x, y); }
    CanvasRect ClipRect() const override { return Target().ClipRect(); }

protected:
    void DrawLine(CanvasPoint from, CanvasPoint to) override
    {
        platform::ui::QtCanvas& target = Target();
        // Both ends are passed on, so the line does not depend on where the painter's own pen
        // position was left.
        target.MoveTo(from.x, from.y);
        target.LineTo(to.x, to.y);
        m_Surface.Changed();
    }

private:
    platform::ui::QtCanvas& Target() const
    {
        // The painter may have been made a moment ago and know nothing of earlier settings, so
        // they are copied before each use, for measuring text as well.
        platform::ui::QtCanvas& target = m_Surface.Painter();
        target.Pen() = Pen();
        target.Brush() = Brush();
        target.Font() = Font();
        target.SetOrigin(Origin());
        return target;
    }

    TPaintSurface& m_Surface;
};

// The canvas only stores the reference to the surface here. The 1 by 1 image must exist before
// SetSize, which compares with the old image and copies from it.
TPaintSurface::TPaintSurface(int width, int height) : m_pCanvas(std::make_unique<SurfaceCanvas>(*this))
{
    m_pImage = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    m_pImage->fill(platform::ui::ToQColor(platform::ui::clBtnFace));
    SetSize(width, height);
}

TPaintSurface::~TPaintSurface()
{
    EndPainting();
}

void TPaintSurface::SetSize(int width, int height)
{
    m_Width = std::max(width, 0);
    m_Height = std::max(height, 0);
    const int imageWidth = ImageSide(m_Width);
    const int imageHeight = ImageSide(m_Height);
    // Sizes that clamp to the same image, such as widths 9000 and 10000, keep the image and its
    // painter; only the stored size changes.
    if (imageWidth != m_pImage->width() || imageHeight != m_pImage->height()) {
        EndPainting();
        auto image = std::make_unique<QImage>(imageWidth, imageHeight, QImage::Format_RGB32);
        image->fill(platform::ui::ToQColor(platform::ui::clBtnFace));
        {
            // What lies outside the new image is cut off, and new area keeps the fill. The block
            // ends this painter before the image is put in place.
            QPainter painter(image.get());
            painter.drawImage(0, 0, *m_pImage);
        }
        m_pImage = std::move(image);
    }
    Changed();
}

platform::ui::Canvas& TPaintSurface::Canvas()
{
    return *m_pCanvas;
}

// The reference holds until a size change replaces the image, so it should be fetched again for
// each paint.
const QImage& TPaintSurface::Image()
{
    EndPainting();
    return *m_pImage;
}

platform::ui::QtCanvas& TPaintSurface::Painter()
{
    if (m_pPainter == nullptr) {
        m_pPainter = std::make_unique<platform::ui::QtCanvas>(*m_pImage);
    }
    return *m_pPainter;
}

void TPaintSurface::EndPainting()
{
    m_pPainter.reset();
}

void TPaintSurface::Changed() const
{
    if (m_Changed) {
        m_Changed();
    }
}
