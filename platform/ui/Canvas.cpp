/*
 * Builds the higher drawing operations from the primitives a concrete surface supplies, such as
 * FillRect, TextRect, Draw and Pixel. Text is first laid out into placed lines and then drawn line
 * by line, while edges and single pixels become thin fills under a brush that is swapped in and
 * put back. Picture sizes are bounded before memory is taken, by the shared limits or by the clip
 * rectangle.
 */
#include "platform/ui/Canvas.h"

#include <QPainter>

#include <algorithm>

namespace platform::ui {

namespace {

// The text as drawn without the mnemonic marks: "&&" stays one "&", a lone "&" goes.
std::string WithoutPrefixMarks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // A pair is consumed together, so "a&&&b" gives "a&b": two marks make one "&" and the
            // third is dropped.
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// The lines of a text: "\r\n", "\n" and "\r" each end one.
std::vector<std::string> SplitLines(std::string_view text)
{
    // Starting with one line keeps back() valid and makes an empty text one empty line. A text
    // that ends in a break gets an empty last line.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            lines.emplace_back();
            continue;
        }
        lines.back() += c;
    }
    return lines;
}

// The scope of a temporary brush: the caller's brush comes back afterwards.
class BrushSwap {
public:
    BrushSwap(Canvas& canvas, CanvasBrush brush) : m_canvas(canvas), m_saved(canvas.Brush())
    {
        m_canvas.Brush() = brush;
    }
    ~BrushSwap() { m_canvas.Brush() = m_saved; }
    // A copy would put the saved brush back a second time, perhaps over a later change.
    BrushSwap(const BrushSwap&) = delete;
    BrushSwap& operator=(const BrushSwap&) = delete;

private:
    Canvas& m_canvas;
    CanvasBrush m_saved;
};

}  // namespace

std::vector<CanvasTextLine> Canvas::LayoutText(const CanvasRect& rect, std::string_view text, unsigned format) const
{
    // The marks go before measuring, so that centring and right alignment use the width that is
    // really drawn.
    const std::string shown = (format & DtNoPrefix) != 0 ? std::string(text) : WithoutPrefixMarks(text);
    std::vector<std::string> lines;
    if ((format & DtSingleLine) != 0) {
        lines.push_back(shown);
    } else {
        lines = SplitLines(shown);
    }
    auto placeX = [&](int width) {
        if ((format & DtCenter) != 0) {
            // Text wider than the rectangle overhangs on both sides: 120 pixels in a width of 100
            // start 10 before the left edge.
            return rect.left + (rect.Width() - width) / 2;
        }
        if ((format & DtRight) != 0) {
            return rect.right - width;
        }
        return rect.left;
    };
    std::vector<CanvasTextLine> placed;
    placed.reserve(lines.size());
    if ((format & DtSingleLine) != 0) {
        const CanvasSize size = TextExtent(lines.front());
        int y = rect.top;
        if ((format & DtVCenter) != 0) {
            y = rect.top + (rect.Height() - size.cy) / 2;
        } else if ((format & DtBottom) != 0) {
            y = rect.bottom - size.cy;
        }
        placed.push_back({lines.front(), {placeX(size.cx), y}});
        return placed;
    }
    int y = rect.top;
    for (std::string& line : lines) {
        // An empty line is measured as a space to get a line height, so it still moves the next
        // line down.
        const CanvasSize size = TextExtent(line.empty() ? std::string_view(" ") : std::string_view(line));
        const int width = line.empty() ? 0 : size.cx;
        placed.push_back({std::move(line), {placeX(width), y}});
        y += size.cy;
    }
    return placed;
}

void Canvas::DrawText(const CanvasRect& rect, std::string_view text, unsigned format)
{
    // TextRect fills the whole rectangle under a solid brush, so without the clear brush a later
    // line would wipe out the earlier ones.
    const BrushSwap transparent(*this, {Brush().color, BrushStyle::Clear});
    for (const CanvasTextLine& line : LayoutText(rect, text, format)) {
        if (line.text.empty()) {
            continue;
        }
        if ((format & DtNoClip) != 0) {
            TextOut(line.at.x, line.at.y, line.text);
        } else {
            TextRect(rect, line.at.x, line.at.y, line.text);
        }
    }
}

bool Canvas::IsPictureSizeAllowed(int width, int height)
{
    // Both tests matter: 32768 by 32768 passes the side limit but has 2^30 pixels against 2^26
    // allowed, while 32768 by 2048 just fits.
    return width > 0 && height > 0 && width <= MaxPictureSide && height <= MaxPictureSide &&
           static_cast<long long>(width) * height <= MaxPicturePixels;
}

QImage Canvas::BlackPicture(CanvasSize size)
{
    if (!IsPictureSizeAllowed(size.cx, size.cy)) {
        return {};
    }
    QImage picture(size.cx, size.cy, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels.
    picture.fill(Qt::black);
    return picture;
}

QImage Canvas::WithPremultipliedAlpha(const QImage& image)
{
    if (!image.hasAlphaChannel()) {
        return image;
    }
    // Reinterpreting changes the format label and not the pixels. Converting an ARGB32 picture
    // straight to the premultiplied format would multiply its colours by alpha again.
    QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    picture.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return picture;
}

void Canvas::StretchBlend(const CanvasRect& dest, const QImage& image)
{
    if (image.isNull() || dest.Width() <= 0 || dest.Height() <= 0) {
        return;
    }
    // Done before scaling, so the smooth filter mixes colours already weighted by their alpha.
    QImage picture = WithPremultipliedAlpha(image);
    if (picture.width() != dest.Width() || picture.height() != dest.Height()) {
        // The stretched copy is made whole: a destination too large for one is left undrawn.
        if (!IsPictureSizeAllowed(dest.Width(), dest.Height())) {
            return;
        }
        picture = picture.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    Draw(dest.left, dest.top, picture);
}

void Canvas::Draw3dRect(const CanvasRect& rect, WinColor topLeft, WinColor bottomRight)
{
    const int w = rect.Width();
    const int h = rect.Height();
    if (w <= 0 || h <= 0) {
        return;
    }
    {
        const BrushSwap brush(*this, {topLeft, BrushStyle::Solid});
        FillRect({rect.left, rect.top, rect.right - 1, rect.top + 1});
        FillRect({rect.left, rect.top, rect.left + 1, rect.bottom - 1});
    }
    const BrushSwap brush(*this, {bottomRight, BrushStyle::Solid});
    // These two run the full length and own the shared corners. For a 10 by 10 rectangle at 0 the
    // top row covers x 0 to 8, and the right column is x 9 from y 0 to 9.
    FillRect({rect.right - 1, rect.top, rect.right, rect.bottom});
    FillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom});
}

void Canvas::SetPixel(int x, int y, WinColor color)
{
    const BrushSwap brush(*this, {color, BrushStyle::Solid});
    FillRect({x, y, x + 1, y + 1});
}

void Canvas::FillTranslucent(const CanvasRect& rect, WinColor color, int alpha)
{
    if (rect.Width() <= 0 || rect.Height() <= 0 || alpha <= 0) {
        return;
    }
    // Only the part that can land on the surface is made.
    const CanvasRect clip = ClipRect();
    // A rectangle from -50 to 5000 over a clip from 0 to 800 needs a picture just 800 wide.
    // Without an overlap a side comes out zero or negative and nothing is drawn.
    const CanvasRect part{std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                          std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom)};
    if (part.Width() <= 0 || part.Height() <= 0) {
        return;
    }
    QColor cover = ToQColor(color);
    cover.setAlpha(std::min(alpha, 255));
    QImage picture(part.Width(), part.Height(), QImage::Format_ARGB32);
    picture.fill(cover);
    // Draw and not StretchBlend, which would take the colour as already multiplied by its alpha.
    Draw(part.left, part.top, picture);
}

QImage Canvas::CopyArea(const CanvasRect& source) const
{
    // Equal sizes mean no scaling. An empty or too large area gives a null image, not a black one.
    return CopyAreaStretched(source, {source.Width(), source.Height()}, {source.Width(), source.Height()});
}

QImage Canvas::CopyAreaStretched(const CanvasRect& source, CanvasSize drawnSize, CanvasSize imageSize) const
{
    QImage out = BlackPicture(imageSize);
    if (out.isNull()) {
        return out;
    }
    const int sw = std::clamp(source.Width(), 0, MaxPictureSide);
    const int sh = std::clamp(source.Height(), 0, MaxPictureSide);
    if (sw == 0 || sh == 0 || drawnSize.cx <= 0 || drawnSize.cy <= 0) {
        return out;
    }
    // Lower than the picture limit because each pixel costs a virtual call. 4096 by 4096 is still
    // read; a larger area leaves the picture black.
    if (static_cast<long long>(sw) * sh > (1LL << 24)) {
        return out;  // too large to read pixel by pixel
    }
    QImage area(sw, sh, QImage::Format_RGB32);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < sw; ++x) {
            const WinColor c = Pixel(source.left + x, source.top + y);
            area.setPixel(x, y, (c == InvalidColor ? QColor(Qt::black) : ToQColor(c)).rgb());
        }
    }
    QPainter painter(&out);
    // Smoothing is on only when the size changes, so a plain copy keeps its exact pixels.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, drawnSize.cx != sw || drawnSize.cy != sh);
    painter.drawImage(QRect(0, 0, drawnSize.cx, drawnSize.cy), area);
    return out;
}

}  // namespace platform::ui
