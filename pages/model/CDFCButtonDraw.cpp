#include "pages/model/CDFCButton.h"
#include "pages/model/PictureExport.h"
#include "pages/model/PictureFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace pages::model {

namespace {

using platform::ui::Canvas;
using platform::ui::CanvasBrush;
using platform::ui::CanvasPen;

constexpr platform::ui::WinColor ShadowColor = 0x00CD6633;
constexpr platform::ui::WinColor OverlayColor = 0x000000FF;

Rect Inset(const Rect& r, int by)
{
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Toward zero, saturated at the int range: a font height or size read from the file can be
// scaled beyond it.
int Trunc(double value)
{
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Rectangle outlined with the pen and filled with the brush, restoring the canvas's own.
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

void Fill(Canvas& canvas, const Rect& r, platform::ui::WinColor color)
{
    const CanvasBrush brush = canvas.Brush();
    canvas.Brush() = CanvasBrush{color, platform::ui::BrushStyle::Solid};
    canvas.FillRect(r);
    canvas.Brush() = brush;
}

}  // namespace

platform::ui::CanvasFont CDFCButton::MakeZoomedFont() const
{
    LogFont font = m_font;
    const int designWidth = m_designRect.Width();
    // A design width of 0 or less has no scale: the stored height is drawn.
    const double r = designWidth > 0 ? static_cast<double>(m_rect.Width()) / designWidth : 1.0;
    if (std::fabs(r - 1.0) >= 0.000001) {
        font.height = Trunc((r + 0.2) * font.height);
    }
    return ToCanvasFont(font, m_textColor);
}

void CDFCButton::Draw(Canvas& canvas)
{
    ApplyZoom();
    if (!m_visible) {
        return;
    }
    if (Designer().m_exportMode) {
        DrawNormal(canvas);
        DrawPressed(canvas);
    } else if (Designer().m_backgroundPreview) {
        DrawPressed(canvas);
    } else {
        DrawNormal(canvas);
    }
    DrawJoinNumber(canvas);
}

void CDFCButton::DrawForExport(Canvas& canvas)
{
    const Rect display = m_rect;
    m_rect = m_designRect;
    DrawNormal(canvas);
    DrawPressed(canvas);
    m_rect = display;
}

void CDFCButton::Draw3DShadow(Canvas& canvas)
{
    m_shadowWidth = Trunc(6 * DrawingZoom() + 0.5);
    Fill(canvas, m_rect, ShadowColor);
    canvas.Rectangle(m_rect.left, m_rect.top, m_rect.right - m_shadowWidth, m_rect.bottom - m_shadowWidth);
}

bool CDFCButton::DrawStatePicture(Canvas& canvas, const std::string& path)
{
    std::string reason;
    std::string pictureReason;
    bool onlyTheUsers = false;
    QImage picture = ReadPictureToDraw(path, &reason, &pictureReason, &onlyTheUsers);
    if (picture.isNull()) {
        if (Designer().m_exportMode) {
            // Exported without its picture the state would be a plain face: the picture saved
            // before stays, and the save names the picture that could not be read, with the
            // reason: the file's (a link another member made, no regular file) or the picture's.
            Designer().NoteUnreadablePicture(path, m_name, reason, pictureReason);
        }
        return false;
    }
    PremultiplyAlpha(picture);
    // Without stretching the face is drawn at the picture's own size, over the controls beside the
    // button where it is the larger.
    const Rect drawn =
        m_imageStretch ? Inset(m_rect, 1)
                       : Rect{m_rect.left, m_rect.top, m_rect.left + picture.width(), m_rect.top + picture.height()};
    canvas.StretchBlend(drawn, picture);
    if (onlyTheUsers) {
        NotePrivatePictureDrawn(canvas, drawn);
    }
    return true;
}

void CDFCButton::DrawNormal(Canvas& canvas)
{
    const bool transparent = m_borderType == "Transparent";
    if (m_border) {
        if (m_borderType == "2D") {
            OutlinedRect(canvas, m_rect, m_borderColor, m_normalColor);
        } else if (m_borderType == "3D") {
            Draw3DShadow(canvas);
        }
    }
    bool pictureRead = true;
    if (!m_normalImage.empty()) {
        pictureRead = DrawStatePicture(canvas, m_normalImage);
    } else if (!transparent) {
        // The 3D face leaves the shadow kept from the last 3D border free, also with the border off.
        const Rect face = m_borderType == "3D" ? Rect{m_rect.left, m_rect.top, m_rect.right - m_shadowWidth,
                                                      m_rect.bottom - m_shadowWidth}
                                               : Inset(m_rect, 1);
        Fill(canvas, face, m_normalColor);
    }
    const bool contentRead = DrawContent(canvas);
    if (pictureRead && contentRead) {
        ExportState(canvas, false);
    }
}

void CDFCButton::DrawPressed(Canvas& canvas)
{
    const bool transparent = m_borderType == "Transparent";
    if (m_border) {
        if (m_borderType == "2D") {
            OutlinedRect(canvas, m_rect, m_borderColor, m_normalColor);
        } else if (m_borderType == "3D") {
            canvas.Rectangle(m_rect);
        }
    }
    bool pictureRead = true;
    if (!m_pressImage.empty()) {
        pictureRead = DrawStatePicture(canvas, m_pressImage);
    } else if (!transparent) {
        Fill(canvas, Inset(m_rect, 1), m_pressColor);
    } else {
        canvas.FillTranslucent(m_rect, 0x00000000, 0x50);
    }
    const bool contentRead = DrawContent(canvas);
    if (pictureRead && contentRead) {
        ExportState(canvas, true);
    }
}

void CDFCButton::LayoutIconOnly(int iw, int ih)
{
    const Rect& r = m_rect;
    const int w = r.Width();
    const int h = r.Height();
    if (iw <= 0 || ih <= 0) {
        m_iconRect = {r.left, r.top, r.left, r.top};
        return;
    }
    if (h < w) {
        const long long s = std::min<long long>(static_cast<long long>(Trunc(0.8 * h)) * (iw / ih), Trunc(0.7 * w));
        const int side = static_cast<int>((w - s) / 2);
        m_iconRect = {r.left + side, r.top + Trunc(0.1 * h), r.right - side, r.bottom - Trunc(0.1 * h)};
    } else {
        const long long s = std::min<long long>(static_cast<long long>(Trunc(0.8 * w)) * (ih / iw), Trunc(0.7 * h));
        const int side = static_cast<int>((h - s) / 2);
        m_iconRect = {r.left + Trunc(0.1 * w), r.top + side, r.right - Trunc(0.1 * w), r.bottom - side};
    }
}

void CDFCButton::LayoutIconAndText(int iw, int ih)
{
    const Rect& r = m_rect;
    const int w = r.Width();
    const int h = r.Height();
    if (iw <= 0 || ih <= 0) {
        m_iconRect = {r.left, r.top, r.left, r.top};
        m_textRect = r;
        return;
    }
    if (h < w) {
        const long long s = std::min<long long>(static_cast<long long>(Trunc(0.7 * h)) * (iw / ih), Trunc(0.7 * w));
        const int side = static_cast<int>((w - s) / 2);
        m_iconRect = {r.left + side, r.top + Trunc(0.05 * h), r.right - side, r.bottom - Trunc(0.25 * h)};
    } else {
        const long long s = std::min<long long>(static_cast<long long>(Trunc(0.8 * w)) * (ih / iw), Trunc(0.65 * h));
        m_iconRect = {r.left + Trunc(0.1 * w), r.top + Trunc(0.1 * h), r.right - Trunc(0.1 * w),
                      r.bottom + Trunc(static_cast<double>(s) - 0.9 * h)};
    }
    m_textRect = r;
    m_textRect.top = m_iconRect.bottom;
}

bool CDFCButton::DrawContent(Canvas& canvas)
{
    const unsigned format = m_label != 0 ? 0x05u : 0x25u;
    const bool hasText = !m_text.empty();
    if (!hasText && m_iconImage.empty()) {
        return true;
    }
    const platform::ui::CanvasFont previous = canvas.Font();
    if (hasText) {
        canvas.Font() = MakeZoomedFont();
    }
    QImage icon;
    bool iconOnlyTheUsers = false;
    if (!m_iconImage.empty()) {
        std::string reason;
        std::string pictureReason;
        icon = ReadPictureToDraw(m_iconImage, &reason, &pictureReason, &iconOnlyTheUsers);
        struct stat entry {};
        if (icon.isNull() && pictureReason.empty() && (reason.empty() || ::lstat(m_iconImage.c_str(), &entry) != 0)) {
            canvas.Font() = previous;
            m_iconImage.clear();
            return true;
        }
        // The icon's file is there but could not be read (a link another member made, a file the
        // user may not read) or gives no picture (not a picture, too large to draw): the button
        // keeps its icon and is drawn without it, its caption as on a button without an icon. An
        // export leaves the state as it was saved before and names the icon with the reason.
        if (icon.isNull() && Designer().m_exportMode) {
            canvas.Font() = previous;
            Designer().NoteUnreadablePicture(m_iconImage, m_name, reason, pictureReason);
            return false;
        }
    }
    if (icon.isNull()) {
        if (hasText) {
            canvas.DrawText(Inset(m_rect, 3), m_text, format);
        }
        canvas.Font() = previous;
        return true;
    }
    PremultiplyAlpha(icon);
    if (!hasText) {
        LayoutIconOnly(icon.width(), icon.height());
    } else {
        LayoutIconAndText(icon.width(), icon.height());
    }
    if (m_iconRect.Width() > 0 && m_iconRect.Height() > 0) {
        canvas.StretchBlend(m_iconRect, icon);
        if (iconOnlyTheUsers) {
            NotePrivatePictureDrawn(canvas, m_iconRect);
        }
    }
    if (hasText) {
        canvas.DrawText(m_textRect, m_text, format);
    }
    canvas.Font() = previous;
    return true;
}

void CDFCButton::DrawJoinNumber(Canvas& canvas)
{
    if (!Designer().m_joinNumberView || m_label != 0) {
        return;
    }
    const platform::ui::CanvasFont previous = canvas.Font();
    canvas.Font() = MakeZoomedFont();
    canvas.Font().color = OverlayColor;
    canvas.DrawText({m_rect.left, m_rect.top + 2, m_rect.right - 4, m_rect.bottom - 8}, std::to_string(m_joinNumber),
                    platform::ui::DtRight | platform::ui::DtSingleLine);
    canvas.Font() = previous;
}

void CDFCButton::ExportState(Canvas& canvas, bool pressed)
{
    if (!Designer().m_exportMode) {
        return;
    }
    if (const auto recorded = ExportArea(canvas, m_designRect, ButtonPictureName(m_name, m_id, pressed))) {
        (pressed ? m_btnDown : m_btnDownUp) = *recorded;
    }
}

}  // namespace pages::model
