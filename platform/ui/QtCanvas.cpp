/*
 * Draws with a QPainter but places the pixels of lines, outlines and polygon fills itself, with
 * antialiasing off, so that they all end in Fill as bands, squares or one-row spans. The drawing
 * methods take logical coordinates, which ToDevice shifts by the origin and clamps; Fill,
 * DrawPenLine and PaintText expect the result, and converting twice would add the origin twice.
 * Rectangles are half open: right and bottom are the first pixels outside. Loops over pixels are
 * cut to Visible(), which only saves work, while the painter's own clip decides what shows.
 */
#include "platform/ui/QtCanvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::ui {

namespace {

// Device coordinates are held to this range, so sizes never overflow and no pixel loop runs
// longer than a few ten thousand steps whatever coordinates the drawing code computes (from
// file data, say). Real surfaces are far smaller.
constexpr int Limit = 1 << 15;

// Takes 64 bits so that a coordinate plus the origin cannot wrap before the clamp: 40000 becomes
// 32768.
int Bounded(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -Limit, Limit));
}

// A width of 0 or less still draws a one-pixel line.
int PenWidth(const CanvasPen& pen)
{
    return std::clamp(pen.width, 1, 1000);
}

// The pixels of a one-pixel line from a towards b, b itself excluded.
template <class Plot>
void ForEachLinePixel(CanvasPoint a, CanvasPoint b, const Plot& plot)
{
    // Steps along the longer axis, while err tells when the shorter one moves; a tie (err 0) stays
    // on the current row. From (0,0) to (4,2) it plots (0,0), (1,0), (2,1) and (3,1), leaving
    // (4,2) to whatever line starts there.
    const int dx = std::abs(b.x - a.x);
    const int dy = std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    int x = a.x;
    int y = a.y;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

CanvasRect Normalized(const CanvasRect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

}  // namespace

// The painter is active on the device from here until the destructor ends it, so the device must
// outlive the canvas.
QtCanvas::QtCanvas(QPaintDevice& device) : ownPainter_(std::make_unique<QPainter>(&device)), painter_(ownPainter_.get())
{
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
}

// The painter stays the caller's: it must outlive the canvas, is not ended here, and keeps the
// changed render hints, as well as the font and pen that TextOut sets.
QtCanvas::QtCanvas(QPainter& painter) : painter_(&painter)
{
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
}

QtCanvas::~QtCanvas()
{
    if (ownPainter_ && ownPainter_->isActive()) {
        ownPainter_->end();
    }
}

QFont QtCanvas::ToQFont(const CanvasFont& font)
{
    QFont qfont(QString::fromUtf8(font.name.data(), static_cast<qsizetype>(font.name.size())));
    qfont.setStyleHint(QFont::SansSerif);
    int pixels = 11;  // 8 points, for a size of 0
    if (font.size > 0 && !font.sizeIsCellHeight) {
        // Adding half the divisor rounds to the nearest pixel: 11 points are 14.67 pixels, and
        // (1056 + 36) / 72 gives 15.
        pixels = (std::min(font.size, 1000) * 96 + 36) / 72;  // points at 96 dpi, rounded
    } else if (font.size > 0) {
        pixels = std::min(font.size, 1000);
    } else if (font.size < 0) {
        // A negative size is the em height in pixels. It is limited before the sign is turned, so
        // even the lowest int can be negated.
        pixels = -std::max(font.size, -1000);
    }
    qfont.setPixelSize(std::max(1, pixels));
    qfont.setBold(font.bold);
    // Must follow setBold: a weight above 0 replaces what the bold flag set, and 0 leaves the flag
    // in charge.
    if (font.weight > 0) {
        qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    }
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    qfont.setStyleStrategy(QFont::NoAntialias);
    // Whole-pixel glyph advances without kerning: a text is as wide as the sum of its
    // characters, so texts measured piecewise line up with texts measured whole.
    qfont.setKerning(false);
    qfont.setHintingPreference(QFont::PreferFullHinting);
    if (font.size > 0 && font.sizeIsCellHeight) {
        // The character cell (ascent plus descent) is to be `pixels` high: shrink the em size
        // until the cell fits.
        for (int em = pixels; em > 1; --em) {
            // Going down from the full height, the first em that fits is the largest. If none
            // fits, the font is left at 2 pixels.
            qfont.setPixelSize(em);
            const QFontMetrics metrics(qfont);
            if (metrics.ascent() + metrics.descent() <= pixels) {
                break;
            }
        }
    }
    return qfont;
}

CanvasPoint QtCanvas::ToDevice(int x, int y) const
{
    return {Bounded(static_cast<long long>(x) + Origin().x), Bounded(static_cast<long long>(y) + Origin().y)};
}

CanvasRect QtCanvas::ToDevice(const CanvasRect& rect) const
{
    // The corners are clamped one by one, so a rectangle wholly out of range shrinks to nothing:
    // 40000 to 50000 becomes 32768 to 32768. Corners in reverse order stay reversed.
    const CanvasPoint topLeft = ToDevice(rect.left, rect.top);
    const CanvasPoint bottomRight = ToDevice(rect.right, rect.bottom);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

QRect QtCanvas::Visible() const
{
    const QRect everything(-Limit, -Limit, 2 * Limit + 1, 2 * Limit + 1);
    // Under a transform the painter's coordinates no longer match device pixels, so neither the
    // device size nor the clip can be used as a limit, and nothing is cut.
    if (!painter_->isActive() || !painter_->worldTransform().isIdentity()) {
        return everything;
    }
    if (painter_->hasClipping()) {
        return painter_->clipBoundingRect().toAlignedRect();
    }
    const QPaintDevice* device = painter_->device();
    return device != nullptr ? QRect(0, 0, device->width(), device->height()) : everything;
}

void QtCanvas::Fill(int x, int y, int width, int height, WinColor color)
{
    // Callers rely on sizes of zero or less being ignored: the inside of a one-pixel-wide
    // Rectangle arrives here with width -1.
    if (width <= 0 || height <= 0 || !painter_->isActive()) {
        return;
    }
    painter_->fillRect(QRect(x, y, width, height), ToQColor(color));
}

void QtCanvas::DrawPenLine(CanvasPoint from, CanvasPoint to)
{
    // The end pixel is not part of a line, so a line without length has no pixels, whatever the
    // pen width.
    if (from == to) {
        return;
    }
    const int w = PenWidth(Pen());
    const int lo = w / 2;
    const WinColor color = Pen().color;
    if (from.y == to.y) {
        // Straight lines as one band: the thin line's pixels, widened across the line.
        const int x0 = from.x < to.x ? from.x : to.x + 1;
        // The end is left out in both directions: 2 to 5 covers 2, 3 and 4, while 5 to 2 starts at
        // 3 and covers 3, 4 and 5. An even pen has its extra pixel above the line: w 4 covers y -
        // 2 to y + 1.
        Fill(x0, from.y - lo, std::abs(to.x - from.x), w, color);
        return;
    }
    if (from.x == to.x) {
        const int y0 = from.y < to.y ? from.y : to.y + 1;
        Fill(from.x - lo, y0, w, std::abs(to.y - from.y), color);
        return;
    }
    // Slanted lines: a w x w square on every pixel of the thin line.
    const QRect visible = Visible().adjusted(-w, -w, w, w);
    ForEachLinePixel(from, to, [&](int x, int y) {
        // The area was widened by w on each side because a square whose pixel lies just outside
        // can still reach into view.
        if (visible.contains(x, y)) {
            Fill(x - lo, y - lo, w, w, color);
        }
    });
}

void QtCanvas::DrawLine(CanvasPoint from, CanvasPoint to)
{
    DrawPenLine(ToDevice(from.x, from.y), ToDevice(to.x, to.y));
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const CanvasRect r = Normalized(ToDevice({left, top, right, bottom}));
    if (r.Width() <= 0 || r.Height() <= 0) {
        return;
    }
    if (Brush().style == BrushStyle::Solid) {
        // Filled before the outline, since a pen wider than one pixel also covers part of the
        // inside.
        Fill(r.left + 1, r.top + 1, r.Width() - 2, r.Height() - 2, Brush().color);
    }
    // The outline runs along l..r-1 and t..b-1; a wider pen grows across that path.
    const int w = PenWidth(Pen());
    const int lo = w / 2;
    const WinColor color = Pen().color;
    // For left 0, right 10 and w 3 the path runs from 0 to 9 and the span is 12, covering -1 to
    // 10, so the bands meet in full corners.
    const int spanX = r.Width() - 1 + w;
    const int spanY = r.Height() - 1 + w;
    Fill(r.left - lo, r.top - lo, spanX, w, color);
    Fill(r.left - lo, r.bottom - 1 - lo, spanX, w, color);
    Fill(r.left - lo, r.top - lo, w, spanY, color);
    Fill(r.right - 1 - lo, r.top - lo, w, spanY, color);
}

void QtCanvas::FillRect(const CanvasRect& rect)
{
    if (Brush().style == BrushStyle::Clear) {
        return;
    }
    const CanvasRect r = ToDevice(rect);
    // The corners are not put in order as in Rectangle: a reversed rectangle has a negative size
    // and Fill skips it.
    Fill(r.left, r.top, r.Width(), r.Height(), Brush().color);
}

void QtCanvas::PaintText(CanvasPoint at, std::string_view text)
{
    if (text.empty() || !painter_->isActive()) {
        return;
    }
    const QFont qfont = ToQFont(Font());
    const QFontMetrics metrics(qfont, painter_->device());
    painter_->setFont(qfont);
    painter_->setPen(ToQColor(Font().color));
    // drawText places the baseline, while `at` is the top left of the text, so the ascent is
    // added.
    painter_->drawText(QPoint(at.x, at.y + metrics.ascent()),
                       QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtCanvas::TextOut(int x, int y, std::string_view text)
{
    const CanvasPoint at = ToDevice(x, y);
    if (Brush().style == BrushStyle::Solid) {
        const CanvasSize size = TextExtent(text);
        // TextExtent measures with the same font and device as PaintText, so the background
        // matches the text. It has to come first or it would cover the text.
        Fill(at.x, at.y, size.cx, size.cy, Brush().color);
    }
    PaintText(at, text);
}

CanvasSize QtCanvas::TextExtent(std::string_view text) const
{
    const QFontMetrics metrics(ToQFont(Font()), painter_->device());
    return {metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))),
            metrics.height()};
}

void QtCanvas::TextRect(const CanvasRect& rect, int x, int y, std::string_view text)
{
    const CanvasRect r = ToDevice(rect);
    if (r.Width() <= 0 || r.Height() <= 0 || !painter_->isActive()) {
        return;
    }
    if (Brush().style == BrushStyle::Solid) {
        Fill(r.left, r.top, r.Width(), r.Height(), Brush().color);
    }
    painter_->save();
    // A clip already set is narrowed, not replaced, so the text cannot leave it. The restore below
    // brings back that clip along with the font and pen PaintText changes.
    painter_->setClipRect(QRect(r.left, r.top, r.Width(), r.Height()),
                          painter_->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    PaintText(ToDevice(x, y), text);
    painter_->restore();
}

void QtCanvas::Draw(int x, int y, const QImage& image)
{
    if (image.isNull() || !painter_->isActive()) {
        return;
    }
    const CanvasPoint at = ToDevice(x, y);
    painter_->drawImage(QPoint(at.x, at.y), image);
}

void QtCanvas::DrawFocusRect(const CanvasRect& rect)
{
    const CanvasRect r = Normalized(ToDevice(rect));
    if (r.Width() <= 0 || r.Height() <= 0 || !painter_->isActive()) {
        return;
    }
    const QRect visible = Visible();
    painter_->save();
    // This mode inverts what is there, so drawing the same frame a second time removes it. For
    // that reason no pixel may be touched twice in one call: the columns skip the corner rows, and
    // a frame one pixel high or wide draws its single line once.
    painter_->setCompositionMode(QPainter::RasterOp_NotDestination);
    // Every other pixel, by the parity of its device position, so frames drawn at any place
    // show the same dot grid.
    auto dot = [&](int x, int y) {
        if (((x + y) & 1) == 0) {
            painter_->fillRect(QRect(x, y, 1, 1), Qt::black);
        }
    };
    const int xFrom = std::max(r.left, visible.left());
    const int xTo = std::min(r.right, visible.left() + visible.width());
    for (int x = xFrom; x < xTo; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top) {
            dot(x, r.bottom - 1);
        }
    }
    const int yFrom = std::max(r.top + 1, visible.top());
    const int yTo = std::min(r.bottom - 1, visible.top() + visible.height());
    for (int y = yFrom; y < yTo; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) {
            dot(r.right - 1, y);
        }
    }
    painter_->restore();
}

void QtCanvas::Polygon(const std::vector<CanvasPoint>& logicalPoints)
{
    const size_t n = logicalPoints.size();
    // Two points give no area, only a line drawn there and back; each pass leaves out its own end,
    // so together they cover both.
    if (n < 2) {
        return;
    }
    std::vector<CanvasPoint> points;
    points.reserve(n);
    for (const CanvasPoint& p : logicalPoints) {
        points.push_back(ToDevice(p.x, p.y));
    }

    if (Brush().style == BrushStyle::Solid && n >= 3) {
        // Scan-line fill, alternate rule: a pixel is inside when its centre is.
        int yMin = points[0].y;
        int yMax = points[0].y;
        for (const CanvasPoint& p : points) {
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        }
        const QRect visible = Visible();
        yMin = std::max(yMin, visible.top());
        yMax = std::min(yMax, visible.top() + visible.height());
        std::vector<double> crossings;
        for (int y = yMin; y < yMax; ++y) {
            // Vertices lie on whole numbers and yc on a half, so a scan line never passes through
            // a vertex. Each row therefore crosses the closed outline an even number of times, and
            // the crossings pair up.
            const double yc = y + 0.5;
            crossings.clear();
            for (size_t i = 0; i < n; ++i) {
                const CanvasPoint a = points[i];
                const CanvasPoint b = points[(i + 1) % n];
                if (a.y == b.y) {
                    continue;
                }
                if (yc >= std::min(a.y, b.y) && yc < std::max(a.y, b.y)) {
                    crossings.push_back(a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            }
            // Sorted from left to right, each pair bounds a stretch inside; the gap between one
            // pair and the next is outside, which leaves holes where the outline overlaps itself.
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // Gives the first pixel whose centre is at or right of the crossing. Crossings at
                // 3.75 and 7.25 give 4 and 7, so pixels 4, 5 and 6 are filled; the centre of 3 is
                // at 3.5, before the span.
                const int x0 = static_cast<int>(std::ceil(crossings[i] - 0.5));
                const int x1 = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
                Fill(x0, y, x1 - x0, 1, Brush().color);
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // The modulo closes the shape. Drawn after the fill, so that the pen lies on top of it.
        DrawPenLine(points[i], points[(i + 1) % n]);
    }
}

WinColor QtCanvas::Pixel(int x, int y) const
{
    // Pixels can be read back from a QImage only; on other devices, as for a point off the image,
    // the answer is InvalidColor.
    const auto* image = dynamic_cast<const QImage*>(painter_->device());
    if (image == nullptr) {
        return InvalidColor;
    }
    const CanvasPoint at = ToDevice(x, y);
    if (!image->valid(at.x, at.y)) {
        return InvalidColor;
    }
    return FromQColor(QColor::fromRgb(image->pixel(at.x, at.y)));
}

void QtCanvas::StretchBlend(const CanvasRect& dest, const QImage& image)
{
    const CanvasRect r = ToDevice(dest);
    if (image.isNull() || r.Width() <= 0 || r.Height() <= 0 || !painter_->isActive()) {
        return;
    }
    const QImage picture = WithPremultipliedAlpha(image);
    const bool stretched = picture.width() != r.Width() || picture.height() != r.Height();
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Smoothing is used only when the size changes, so a picture drawn at its own size keeps its
    // exact pixels.
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, stretched);
    painter_->drawImage(QRect(r.left, r.top, r.Width(), r.Height()), picture);
    painter_->restore();
}

void QtCanvas::SetPixel(int x, int y, WinColor color)
{
    const CanvasPoint at = ToDevice(x, y);
    Fill(at.x, at.y, 1, 1, color);
}

void QtCanvas::FillTranslucent(const CanvasRect& rect, WinColor color, int alpha)
{
    const CanvasRect r = Normalized(ToDevice(rect));
    if (r.Width() <= 0 || r.Height() <= 0 || alpha <= 0 || !painter_->isActive()) {
        return;
    }
    QColor cover = ToQColor(color);
    // 255 and above cover completely; 0 and below have already returned without drawing.
    cover.setAlpha(std::min(alpha, 255));
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), cover);
    painter_->restore();
}

QImage QtCanvas::CopyAreaStretched(const CanvasRect& source, CanvasSize drawnSize, CanvasSize imageSize) const
{
    const auto* device = dynamic_cast<const QImage*>(painter_->device());
    // Without a QImage there are no pixels to read here, so the base class does the copy.
    if (device == nullptr) {
        return Canvas::CopyAreaStretched(source, drawnSize, imageSize);
    }
    QImage out = BlackPicture(imageSize);
    if (out.isNull()) {
        return out;
    }
    const CanvasRect r = ToDevice(source);
    if (r.Width() <= 0 || r.Height() <= 0 || drawnSize.cx <= 0 || drawnSize.cy <= 0) {
        return out;
    }
    // What lies outside the surface stays black, as a fresh bitmap starts; the painter
    // trims the source to the surface and the target in proportion.
    QPainter painter(&out);
    const bool stretched = drawnSize.cx != r.Width() || drawnSize.cy != r.Height();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, stretched);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The source is scaled to drawnSize at the top left of an image of imageSize: 50 x 40 drawn
    // into 64 x 64 leaves 14 columns and 24 rows black, and a larger drawnSize is cut off.
    painter.drawImage(QRectF(0, 0, drawnSize.cx, drawnSize.cy), *device, QRectF(r.left, r.top, r.Width(), r.Height()));
    return out;
}

CanvasRect QtCanvas::ClipRect() const
{
    QRect area;
    if (painter_->isActive() && painter_->hasClipping()) {
        area = painter_->clipBoundingRect().toAlignedRect();
    } else if (const QPaintDevice* device = painter_->device()) {
        area = QRect(0, 0, device->width(), device->height());
    }
    // Takes the origin off again, the reverse of ToDevice: a 100 x 50 surface with origin (10, 5)
    // gives -10, -5, 90, 45. Left plus width is used because QRect's right() is the last pixel
    // inside.
    return {area.left() - Origin().x, area.top() - Origin().y, area.left() + area.width() - Origin().x,
            area.top() + area.height() - Origin().y};
}

}  // namespace platform::ui
