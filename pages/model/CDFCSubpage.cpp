/*
 * Edits and places a sub-page, whose size is m_rect and whose position on the main screen is
 * m_placement; painting and zooming come from CDFCStatic. OnPropertyChanged offers an edit to
 * ApplySizeProperty first and handles the remaining ids itself. Size and position edits are
 * limited against Project().screenRect, then stored, after which FitFrame moves the window and
 * ShowProperties refreshes the rows. CopyFrom takes over the look and size of another sub-page,
 * while CloneFrom also takes its id and position.
 */
#include "pages/model/CDFCSubpage.h"

#include "pages/model/PageStrings.h"
#include "pages/model/WidgetRows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>

namespace pages::model {

using rows::Label;

namespace {

// Shared by the width and height edits. It just tells the user; the caller cuts the size down
// itself.
void TooLarge()
{
    platform::ui::ShowMessageBox(
        "Subpage \u7A97\u53E3\u5927\u5C0F\u4E0D\u80FD\u5927\u4E8E\u4E3B\u7A97\u53E3"
        "\u5927\u5C0F\r\nerror code: mk_118",
        platform::ui::AppStrings().Get(IdsAppName), platform::ui::MbOk);
}

}  // namespace

CDFCSubpage::CDFCSubpage()
{
    m_typeCode = TypeSubpage;
    m_type = "DFCSubpage";
    m_name = "Subpage";
    m_border = false;
}

void CDFCSubpage::Draw(platform::ui::Canvas& canvas)
{
    DrawPage(canvas, m_zoomedRect, m_rect.Width(), m_rect.Height(), m_grid);
}

void CDFCSubpage::DrawForExport(platform::ui::Canvas& canvas)
{
    DrawPageAtDisplaySize(canvas);
}

Rect CDFCSubpage::FitFrame()
{
    // This must come first, because MoveChildFrame takes the window size from the m_zoomedRect it
    // sets. The position is scaled by the same zoom: at 0.5, a left of 101 becomes 50.
    const double z = FitZoomedPageRect();
    return MoveChildFrame(static_cast<int>(z * m_placement.left), static_cast<int>(z * m_placement.top));
}

void CDFCSubpage::MovePlacement(int left, int top)
{
    // Width and height are read from the old rectangle before the assignment, so the size is kept:
    // {10, 20, 110, 70} moved to (0, 20) becomes {0, 20, 100, 70}.
    m_placement = {left, top, left + m_placement.Width(), top + m_placement.Height()};
}

bool CDFCSubpage::ApplySizeProperty(int propertyId, const std::string& value)
{
    const Rect screen = Project().screenRect;
    const Rect r = m_rect;
    switch (propertyId) {
        case 10:
        case 11: {
            bool& flag = propertyId == 10 ? m_visible : m_enable;
            if ((flag && value == "False") || (!flag && value == "True")) {
                PushUndoOnOwnView();
            }
            flag = value == "True";
            return true;
        }
        // Take a screen of 0 to 1024 and a page with left 0. A width of 1200 is reported, cut to
        // 1024 and placed at 0. A width of 900 with the page placed at 200 exceeds the remaining
        // 824, so the page moves left to 1024 - 900 = 124. A width that fits leaves the position
        // alone.
        case 8: {
            const int w = rows::ReadPositionValue(value);
            int right = r.left + w;
            if (right > screen.right) {
                TooLarge();
                right = screen.right;
                if (screen.right - r.left != r.Width()) {
                    PushUndoOnOwnView();
                }
                MovePlacement(0, m_placement.top);
            } else if (right > screen.right - m_placement.left - screen.left) {
                if (w != r.Width()) {
                    PushUndoOnOwnView();
                }
                MovePlacement(screen.right - screen.left - right, m_placement.top);
            } else if (w != r.Width()) {
                PushUndoOnOwnView();
            }
            // FitFrame derives the zoomed size from m_rect, so the rectangle is set first. The
            // rows are refreshed last, since the typed width may have been cut and the position
            // moved.
            SetRect(r.left, r.top, right, r.bottom);
            FitFrame();
            ShowProperties();
            return true;
        }
        case 9: {
            // Same three cases as the width. On a screen 768 high, a height of 700 placed at 100
            // exceeds the remaining 668, so the page moves up to 68.
            const int h = rows::ReadPositionValue(value);
            int bottom = r.top + h;
            if (bottom > screen.bottom) {
                TooLarge();
                bottom = screen.bottom;
                if (screen.bottom - r.top != r.Height()) {
                    PushUndoOnOwnView();
                }
                MovePlacement(m_placement.left, 0);
            } else if (h > screen.bottom - m_placement.top) {
                if (h != r.Height()) {
                    PushUndoOnOwnView();
                }
                MovePlacement(m_placement.left, screen.bottom - screen.top - h);
            } else if (h != r.Height()) {
                PushUndoOnOwnView();
            }
            SetRect(r.left, r.top, r.right, bottom);
            FitFrame();
            ShowProperties();
            return true;
        }
        default:
            return false;
    }
}

void CDFCSubpage::OnPropertyChanged(int propertyId, const std::string& value)
{
    // An id handled there is finished, including its undo point and refresh, so the switch below
    // must not see it again.
    if (ApplySizeProperty(propertyId, value)) {
        return;
    }
    switch (propertyId) {
        case 17: {
            const platform::ui::WinColor color = rows::ReadColor(value);
            if (color != m_backColor) {
                PushUndoOnOwnView();
            }
            m_backColor = color;
            break;
        }
        case 18:
            ApplyBackgroundImageRow(value);
            break;
        case 38:
        case 12: {
            bool& flag = propertyId == 38 ? m_grid : m_border;
            if ((flag && value == "False") || (!flag && value == "True")) {
                PushUndoOnOwnView();
            }
            flag = value == "True";
            break;
        }
        case 40:
        case 39: {
            const bool left = propertyId == 40;
            const Rect screen = Project().screenRect;
            // This is the farthest position at which the page still fits: 1024 - 800 = 224, so
            // typing 300 stores 224.
            const int most = left ? screen.Width() - m_rect.Width() : screen.Height() - m_rect.Height();
            const int v = std::min(rows::ReadPositionValue(value), most);
            const int old = left ? m_placement.left : m_placement.top;
            if (v != old) {
                PushUndoOnOwnView();
            }
            if (left) {
                MovePlacement(v, m_placement.top);
            } else {
                MovePlacement(m_placement.left, v);
            }
            FitFrame();
            ShowProperties();
            break;
        }
        default:
            break;
    }
}

void CDFCSubpage::FillProperties(IPropertySheet& sheet)
{
    FillNameGroup(sheet, false);
    PropertyItem appearance = rows::Group(Label(40028));
    appearance.children.push_back(rows::Bool(Label(40029), 38, m_grid));
    appearance.children.push_back(rows::Bool(Label(40030), 12, m_border));
    sheet.AddProperty(appearance);
    PropertyItem floating = rows::Group(Label(40048));
    floating.enabled = false;
    // The range of 0 to 8000 belongs to the row; OnPropertyChanged applies the tighter limit that
    // depends on screen and page size.
    floating.children.push_back(rows::Spin(Label(40049), 40, m_placement.left, 0, 8000));
    floating.children.push_back(rows::Spin(Label(40051), 39, m_placement.top, 0, 8000));
    sheet.AddProperty(floating);
}

// Both modes copy the same fields, and the base version is not called. m_placement and the id are
// left out, so the copy keeps its own place and identity.
void CDFCSubpage::CopyFrom(const CDFCControl& other, bool /*sizesOnly*/)
{
    const auto* source = dynamic_cast<const CDFCSubpage*>(&other);
    if (source == nullptr) {
        return;
    }
    m_rect = source->m_rect;
    m_zoomedRect = source->m_zoomedRect;
    m_designRect = source->m_designRect;
    // Without a view, MoveChildFrame would show its error message, so the window is fitted only
    // when there is one.
    if (m_view != nullptr) {
        FitFrame();
    }
    m_visible = source->m_visible;
    m_enable = source->m_enable;
    m_borderColor = source->m_borderColor;
    m_backColor = source->m_backColor;
    m_bkImage = source->m_bkImage;
    m_border = source->m_border;
    m_imageFlag = source->m_imageFlag;
    m_grid = source->m_grid;
}

void CDFCSubpage::CloneFrom(const CDFCControl& other)
{
    const auto* source = dynamic_cast<const CDFCSubpage*>(&other);
    if (source == nullptr) {
        return;
    }
    m_type = source->m_type;
    m_rect = source->m_rect;
    m_placement = source->m_placement;
    m_bkImage = source->m_bkImage;
    m_backColor = source->m_backColor;
    m_grid = source->m_grid;
    m_border = source->m_border;
    m_imageFlag = source->m_imageFlag;
    m_zoomedRect = source->m_zoomedRect;
    m_id = source->m_id;
    m_enable = source->m_enable;
    m_visible = source->m_visible;
    IDesignerShell* shell = DesignerShell();
    IControlView* active = shell != nullptr ? shell->ActiveView() : nullptr;
    // The window follows the cloned position only while the active view is restoring, so a clone
    // made at another time moves no window.
    if (active != nullptr && active->IsRestoring() && m_view != nullptr) {
        FitFrame();
    }
}

}  // namespace pages::model
