/*
 * Paints the player's button in two layers: a face in its up or down look, then the caption with
 * an optional icon. Within a look the border comes first and a picture or colour goes over it. The
 * icon and caption rectangles are worked out while painting and kept in the button, so they are no
 * fresher than the last draw that had a readable icon.
 */
#include "pages/player/CDFCButton.h"

#include "pages/model/PictureFile.h"
#include "pages/player/ReadForms.h"

#include <algorithm>

namespace pages::player {

namespace {

using platform::ui::Canvas;
using platform::ui::CanvasBrush;
using platform::ui::CanvasPen;

constexpr platform::ui::WinColor ShadowColor = 0xCD6633;

// Drops the fraction toward zero, so 0.8 of 33 gives 26.
int Trunc(double value)
{
    return static_cast<int>(value);
}

// Rectangle outlined with the pen and filled with the brush; the canvas's own come back.
void OutlinedRect(Canvas& canvas, const Rect& r, platform::ui::WinColor line, platform::ui::WinColor fill)
{
    const CanvasPen pen = canvas.Pen();
    const CanvasBrush brush = canvas.Brush();
    canvas.Pen() = CanvasPen{line, 1};
    canvas.Brush() = CanvasBrush{fill, platform::ui::BrushStyle::Solid};
    canvas.Rectangle(r);
    canvas.Pen() = pen;
    canvas.Brush() = brush;
}

}  // namespace

void CDFCButton::Draw(Canvas& canvas)
{
    if (!m_visible) {
        return;
    }
    // The latch picks the look, not the pressed flag, so a button that stays latched keeps its
    // down look after the release.
    if (m_down) {
        DrawDown(canvas);
    } else {
        DrawUp(canvas);
    }
    DrawCaption(canvas);
}

void CDFCButton::DrawFacePicture(Canvas& canvas, const std::string& path)
{
    QImage picture = model::ReadPictureToDraw(path);
    // An unreadable picture draws nothing and no colour takes its place: the callers come here
    // because a path is set, so only what the border step painted remains.
    if (picture.isNull()) {
        return;
    }
    // The colours are multiplied by alpha before either blend, and just once: 200 at alpha 128
    // becomes 100, and a second pass would darken it to 50.
    PremultiplyAlpha(picture);
    if (m_imageStretch) {
        canvas.StretchBlend(Inset(m_rect, 1), picture);
    } else {
        canvas.Blend(m_rect.left, m_rect.top, picture);
    }
}

void CDFCButton::DrawUp(Canvas& canvas)
{
    if (m_border) {
        if (m_borderType == u"2D") {
            OutlinedRect(canvas, m_rect, m_borderColor, m_normalColor);
        } else if (m_borderType == u"3D") {
            // With no normal picture the face stops 5 short on the right and bottom, which leaves
            // the shadow visible as a strip: an 80 by 40 button has a 75 by 35 face.
            FillColor(canvas, m_rect, ShadowColor);
            // The inner rectangle in the canvas's own pen and brush.
            canvas.Rectangle(m_rect.left, m_rect.top, m_rect.right - 5, m_rect.bottom - 5);
        }
    }
    // A picture wins over the colours. Without one, a Transparent button paints no face and what
    // is already on the canvas stays.
    if (!m_normalImage.empty()) {
        DrawFacePicture(canvas, m_normalImage);
    } else if (m_borderType == u"3D") {
        FillColor(canvas, {m_rect.left, m_rect.top, m_rect.right - 5, m_rect.bottom - 5}, m_normalColor);
    } else if (m_borderType != u"Transparent") {
        FillColor(canvas, Inset(m_rect, 1), m_normalColor);
    }
}

void CDFCButton::DrawDown(Canvas& canvas)
{
    if (m_border) {
        if (m_borderType == u"2D") {
            OutlinedRect(canvas, m_rect, m_borderColor, m_normalColor);
        } else if (m_borderType == u"3D") {
            canvas.Draw3dRect(Inset(m_rect, 1), platform::ui::cl3DLight, platform::ui::clBtnShadow);
            canvas.Draw3dRect(Inset(m_rect, 2), platform::ui::clBtnHighlight, platform::ui::cl3DDkShadow);
        }
    }
    if (!m_pressImage.empty()) {
        DrawFacePicture(canvas, m_pressImage);
    } else if (m_borderType == u"Transparent") {
        canvas.FillTranslucent(m_rect, platform::ui::clBlack, 80);
    } else {
        FillColor(canvas, Inset(m_rect, 1), m_pressColor);
    }
}

// Both sizes must be above 0, as each is a divisor in one of the branches; DrawCaption checks this
// first. The 64-bit product cannot overflow before the minimum caps it.
void CDFCButton::LayoutIconOnly(int iw, int ih)
{
    const Rect& r = m_rect;
    const int w = r.Width();
    const int h = r.Height();
    if (h < w) {
        // A 64 by 64 icon on a 200 by 100 button: s = min(80 * 1, 140) = 80 and side = 60, so the
        // icon gets a centred 80 by 80 square.
        const long long s = std::min<long long>(static_cast<long long>(Trunc(0.8 * h)) * (iw / ih), Trunc(0.7 * w));
        const int side = static_cast<int>((w - s) / 2);
        m_iconRect = {r.left + side, r.top + Trunc(0.1 * h), r.right - side, r.bottom - Trunc(0.1 * h)};
    } else {
        const long long s = std::min<long long>(static_cast<long long>(ih / iw) * Trunc(0.8 * w), Trunc(0.7 * h));
        const int side = static_cast<int>((h - s) / 2);
        m_iconRect = {r.left + Trunc(0.1 * w), r.top + side, r.right - Trunc(0.1 * w), r.bottom - side};
    }
}

void CDFCButton::LayoutIconAndText(int iw, int ih)
{
    const Rect& r = m_rect;
    const int w = r.Width();
    const int h = r.Height();
    if (h < w) {
        const long long s = std::min<long long>(static_cast<long long>(Trunc(0.7 * h)) * (iw / ih), Trunc(0.7 * w));
        const int side = static_cast<int>((w - s) / 2);
        m_iconRect = {r.left + side, r.top + Trunc(0.05 * h), r.right - side, r.bottom - Trunc(0.25 * h)};
    } else {
        const long long s = std::min<long long>(static_cast<long long>(ih / iw) * Trunc(0.8 * w), Trunc(0.65 * h));
        // The bottom edge comes to top + 0.1 h + s. On a 100 by 200 button with a square icon s is
        // 80, the icon runs from 20 to 100 and the caption gets the lower 100.
        m_iconRect = {r.left + Trunc(0.1 * w), r.top + Trunc(0.1 * h), r.right - Trunc(0.1 * w),
                      r.bottom + Trunc(static_cast<double>(s) - 0.9 * h)};
    }
    m_captionRect = r;
    m_captionRect.top = m_iconRect.bottom;
}

void CDFCButton::DrawCaption(Canvas& canvas)
{
    const unsigned format =
        platform::ui::DtCenter | platform::ui::DtVCenter | (m_multiLine ? 0u : platform::ui::DtSingleLine);
    const bool hasText = !m_text.empty();
    if (!hasText && m_iconImage.empty()) {
        return;
    }
    const platform::ui::CanvasFont previous = canvas.Font();
    // The canvas font is replaced only for a caption, but each way out below puts the previous one
    // back, so a new return must do so too.
    if (hasText) {
        canvas.Font() = model::ToCanvasFont(m_font, m_textColor);
    }
    const std::string text = ToUtf8(m_text);
    if (m_iconImage.empty()) {
        canvas.DrawText(Inset(m_rect, 3), text, format);
        canvas.Font() = previous;
        return;
    }
    QImage icon = model::ReadPictureToDraw(m_iconImage);
    // An icon that cannot be read has no size to lay out by: it is left out, the caption
    // keeps the whole button.
    if (icon.isNull() || icon.width() <= 0 || icon.height() <= 0) {
        if (hasText) {
            canvas.DrawText(Inset(m_rect, 3), text, format);
        }
        canvas.Font() = previous;
        return;
    }
    PremultiplyAlpha(icon);
    if (hasText) {
        LayoutIconAndText(icon.width(), icon.height());
    } else {
        LayoutIconOnly(icon.width(), icon.height());
    }
    if (m_iconRect.Width() > 0 && m_iconRect.Height() > 0) {
        canvas.StretchBlend(m_iconRect, icon);
    }
    if (hasText) {
        canvas.DrawText(m_captionRect, text, format);
    }
    canvas.Font() = previous;
}

}  // namespace pages::player
