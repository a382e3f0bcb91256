/*
 * Paints a two-tone bar, offers its settings as property rows and applies the edits made there.
 * Draw and DrawForExport both go through DrawBar, which paints the full state, then the empty one,
 * then the filled share. In export mode ExportState saves the first two as pictures along the way
 * and keeps their names in m_processFore and m_processBack for the project file. The row ids given
 * out in FillProperties are the cases of OnPropertyChanged, so the two change together.
 */
#include "pages/model/CDFCProgress.h"

#include "pages/model/LogFont.h"
#include "pages/model/PictureExport.h"
#include "pages/model/WidgetRows.h"
#include "pages/model/XmlValueForms.h"

#include <algorithm>

namespace pages::model {

namespace {

using platform::ui::Canvas;
using rows::Label;

// Holds the value at the nearest int limit instead of wrapping: 3000000000 becomes 2147483647.
// Callers add or subtract 1 in long long first, so a value already at the limit does not overflow.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, -0x7FFFFFFFLL - 1, 0x7FFFFFFFLL));
}

}  // namespace

CDFCProgress::CDFCProgress()
{
    m_typeCode = TypeProgress;
    m_type = "DFCProgress";
    m_name = "Process";
    m_text.clear();
    m_textColor = 0x0048D846;
    m_backColor = 0x00FDF7F3;
}

void CDFCProgress::Draw(Canvas& canvas)
{
    ApplyZoom();
    DrawBar(canvas);
    DrawJoinNumber(canvas);
}

void CDFCProgress::DrawForExport(Canvas& canvas)
{
    // DrawBar takes its geometry from m_rect, so the design rectangle is lent to it and the
    // display one put back afterwards. The join number is not drawn here, which keeps it off the
    // exported pictures.
    const Rect display = m_rect;
    m_rect = m_designRect;
    DrawBar(canvas);
    m_rect = display;
}

void CDFCProgress::DrawBar(Canvas& canvas)
{
    if (!m_visible) {
        return;
    }
    const Rect r = m_rect;
    canvas.Brush() = {m_textColor, platform::ui::BrushStyle::Solid};
    canvas.FillRect(r);
    // The null brush stays selected, as the canvas's own drawing expects after a bar.
    canvas.Brush() = {m_textColor, platform::ui::BrushStyle::Clear};
    if (m_border) {
        canvas.Draw3dRect(r, platform::ui::SystemColorRgb(platform::ui::Color3DDkShadow),
                          platform::ui::SystemColorRgb(platform::ui::ColorBtnHighlight));
        const platform::ui::CanvasPen pen = canvas.Pen();
        canvas.Pen() = {m_borderColor, static_cast<int>(5 * DrawingZoom() + 0.5)};
        canvas.Rectangle(r);
        canvas.Pen() = pen;
    }
    // Inside its border the bar is wholly m_textColor at this point, so the full picture must be
    // saved now; the next fill covers it.
    ExportState(canvas, true);
    const platform::ui::CanvasBrush nullBrush = canvas.Brush();
    canvas.Brush() = {m_backColor, platform::ui::BrushStyle::Solid};
    // The inset of 2 leaves a rim of the earlier drawing. The empty picture is saved next, before
    // the filled share is painted over it.
    canvas.FillRect({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
    ExportState(canvas, false);
    canvas.Brush() = {m_textColor, platform::ui::BrushStyle::Solid};
    const double share = m_percent * 0.01;
    // A Percent read from the file may lie far outside 0..100; the filled extent is held to a
    // range no canvas reaches, so no edge computed from it overflows.
    const auto extent = [share](int side) {
        // The clamp works on the double, because converting one outside the range of int is
        // undefined. A side of 200 at 20 percent gives 40.
        const double limit = MaxFilePosition;
        return static_cast<int>(std::clamp(side * share, -limit, limit));
    };
    if (m_isVertical) {
        // Grows upward from the bottom edge: with top 0, bottom 200 and e 40 the fill runs from
        // 162 to 198. At 100 percent it covers exactly the inset area filled above.
        const int e = extent(r.Height());
        canvas.FillRect({r.left + 2, r.bottom - e + 2, r.right - 2, r.bottom - 2});
    } else {
        const int e = extent(r.Width());
        canvas.FillRect({r.left + 2, r.top + 2, r.left + e - 2, r.bottom - 2});
    }
    canvas.Brush() = nullBrush;
}

platform::ui::CanvasFont CDFCProgress::MakeOverlayFont() const
{
    LogFont font;
    font.SetFaceName(u"\u5B8B\u4F53");
    font.weight = 700;
    const int designWidth = m_designRect.Width();
    // The cast avoids integer division, which would turn 50 / 100 into 0. A ratio of 0.5 gives 0.7
    // * -24 = -16.8, cut to -16; at full size the height is -28.
    const double r = designWidth > 0 ? static_cast<double>(m_rect.Width()) / designWidth : 1.0;
    font.height = static_cast<int>((r + 0.2) * -24);
    return ToCanvasFont(font, 0x000000FF);
}

void CDFCProgress::DrawJoinNumber(Canvas& canvas)
{
    if (!Designer().m_joinNumberView) {
        return;
    }
    const platform::ui::CanvasFont previous = canvas.Font();
    canvas.Font() = MakeOverlayFont();
    canvas.DrawText({m_rect.left, m_rect.top + 8, m_rect.right - 8, m_rect.bottom - 8}, std::to_string(m_joinNumber),
                    platform::ui::DtRight | platform::ui::DtSingleLine);
    canvas.Font() = previous;
}

void CDFCProgress::ExportState(Canvas& canvas, bool full)
{
    if (!Designer().m_exportMode) {
        return;
    }
    // The area is m_designRect, the rectangle DrawForExport has put into m_rect. When no name
    // comes back, the one recorded earlier stays.
    if (const auto recorded = ExportArea(canvas, m_designRect, ProgressPictureName(m_type, m_name, m_id, full))) {
        (full ? m_processFore : m_processBack) = *recorded;
    }
}

void CDFCProgress::FillProperties(IPropertySheet& sheet)
{
    CDFCControl::FillProperties(sheet);
    PropertyItem style = rows::Group(Label(40001));
    style.children.push_back(rows::Bool(Label(40052), 44, m_isVertical));
    style.children.push_back(rows::Color(Label(40053), 17, m_backColor));
    style.children.push_back(rows::Color(Label(40054), 16, m_textColor));
    PropertyItem maxRow = rows::Spin(Label(40055), 41, m_maxValue, m_minValue, m_maxValue);
    maxRow.allowEdit = false;
    style.children.push_back(maxRow);
    PropertyItem minRow = rows::Spin(Label(40056), 42, m_minValue, m_minValue, m_maxValue);
    minRow.allowEdit = false;
    style.children.push_back(minRow);
    style.children.push_back(rows::Spin(Label(40057), 43, m_percent, 0, 100));
    sheet.AddProperty(style);
    PropertyItem event = rows::Group(Label(40021));
    event.children.push_back(rows::Spin(Label(40023), 32, m_joinNumber, 0, 0xFFFF));
    sheet.AddProperty(event);
}

void CDFCProgress::OnPropertyChanged(int propertyId, const std::string& value)
{
    CDFCControl::OnPropertyChanged(propertyId, value);
    switch (propertyId) {
        case 16:
        case 17: {
            platform::ui::WinColor& target = propertyId == 16 ? m_textColor : m_backColor;
            const platform::ui::WinColor color = rows::ReadColor(value);
            // The undo point is taken before the assignment so that it holds the old colour; an
            // unchanged colour adds no step.
            if (color != target) {
                PushUndoOnOwnView();
            }
            target = color;
            break;
        }
        case 32: {
            const int number = ClampToInt(rows::ReadInteger(value));
            if (number != m_joinNumber) {
                PushUndoOnOwnView();
            }
            SetJoinNumber(number);
            break;
        }
        case 41: {
            // Keeps the maximum above the minimum and not below the percent: with minimum 0 and
            // percent 20, typing -5 is raised to 1 and then to 20.
            int v = ClampToInt(rows::ReadInteger(value));
            if (v <= m_minValue) {
                v = ClampToInt(static_cast<long long>(m_minValue) + 1);
            }
            if (v < m_percent) {
                v = m_percent;
            }
            m_maxValue = v;
            break;
        }
        case 42: {
            // Mirrors the maximum: with maximum 100 and percent 20, typing 150 is lowered to 99
            // and then to 20.
            int v = ClampToInt(rows::ReadInteger(value));
            if (v >= m_maxValue) {
                v = ClampToInt(static_cast<long long>(m_maxValue) - 1);
            }
            if (v > m_percent) {
                v = m_percent;
            }
            m_minValue = v;
            break;
        }
        case 43: {
            const int v = std::min(std::max(ClampToInt(rows::ReadInteger(value)), m_minValue), m_maxValue);
            if (v != m_percent) {
                PushUndoOnOwnView();
            }
            m_percent = v;
            break;
        }
        case 44: {
            const bool vertical = value == "True";
            if (vertical != m_isVertical) {
                PushUndoOnOwnView();
            }
            m_isVertical = vertical;
            break;
        }
        default:
            break;
    }
}

// The bar's own settings are copied in both modes. A full copy resets the join number to 0 rather
// than sharing the source's; a sizes-only copy keeps the number this bar has.
void CDFCProgress::CopyFrom(const CDFCControl& other, bool sizesOnly)
{
    CDFCControl::CopyFrom(other, sizesOnly);
    const auto* source = dynamic_cast<const CDFCProgress*>(&other);
    if (source == nullptr) {
        return;
    }
    m_isVertical = source->m_isVertical;
    m_maxValue = source->m_maxValue;
    m_minValue = source->m_minValue;
    m_percent = source->m_percent;
    m_processFore = source->m_processFore;
    m_processBack = source->m_processBack;
    if (!sizesOnly) {
        m_joinNumber = 0;
    }
}

// Unlike CopyFrom, this takes over the id and the join number as well. It does not call the base,
// so a new field has to be listed here or undo loses it. A source of another type changes nothing.
void CDFCProgress::CloneFrom(const CDFCControl& other)
{
    const auto* source = dynamic_cast<const CDFCProgress*>(&other);
    if (source == nullptr) {
        return;
    }
    m_name = source->m_name;
    m_type = source->m_type;
    m_id = source->m_id;
    m_rect = source->m_rect;
    m_designRect = source->m_designRect;
    m_selected = source->m_selected;
    m_visible = source->m_visible;
    m_border = source->m_border;
    m_borderColor = source->m_borderColor;
    m_isVertical = source->m_isVertical;
    m_backColor = source->m_backColor;
    m_textColor = source->m_textColor;
    m_percent = source->m_percent;
    m_joinNumber = source->m_joinNumber;
    // The rest of what the project file keeps, so undo brings the bar back whole.
    m_maxValue = source->m_maxValue;
    m_minValue = source->m_minValue;
    m_enable = source->m_enable;
    m_text = source->m_text;
    m_processFore = source->m_processFore;
    m_processBack = source->m_processBack;
    m_bkImage = source->m_bkImage;
}

}  // namespace pages::model
