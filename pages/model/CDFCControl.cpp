/*
 * Implements the parts of a widget that are neither geometry nor property rows: its end of life,
 * copying, the ID text, picture paths and the calls to its surroundings. Undo and modified marks
 * go to the widget's own canvas when it has one, else to the active one. The shell may be absent,
 * and the methods that use it then do nothing or give back their input.
 */
#include "pages/model/CDFCControl.h"

#include "pages/model/ControlLifetime.h"
#include "pages/model/PageStrings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

namespace pages::model {

CDFCControl::CDFCControl() : m_backColor(platform::ui::SystemColorRgb(platform::ui::ColorBtnFace)) {}

CDFCControl::~CDFCControl()
{
    // Runs while m_view and m_form are still set. The derived part of the widget is already gone
    // here, so virtual calls on the pointer reach only the base versions.
    NotifyControlDestroyed(this);
    m_view = nullptr;
    m_form = nullptr;
}

void CDFCControl::CopyFrom(const CDFCControl& other, bool sizesOnly)
{
    if (sizesOnly) {
        auto takeSize = [](Rect& mine, const Rect& theirs) {
            // The own left and top stay: with left 10 and a width of 50 on the other side, right
            // becomes 60.
            mine.right = mine.left + theirs.Width();
            mine.bottom = mine.top + theirs.Height();
        };
        takeSize(m_rect, other.m_rect);
        takeSize(m_designRect, other.m_designRect);
        takeSize(m_zoomedRect, other.m_zoomedRect);
    } else {
        m_typeCode = other.m_typeCode;
        m_type = other.m_type;
        m_name = other.m_name;
        m_text = other.m_text;
        // The copy carries the same ID as its source until SetID or MakeID gives it another.
        m_id = other.m_id;
        m_selected = other.m_selected;
        m_rect = other.m_rect;
        m_designRect = other.m_designRect;
    }
    m_visible = other.m_visible;
    m_enable = other.m_enable;
    m_border = other.m_border;
    m_borderColor = other.m_borderColor;
    m_textColor = other.m_textColor;
    m_backColor = other.m_backColor;
    m_bkImage = other.m_bkImage;
    m_form = other.m_form;
}

void CDFCControl::Draw(platform::ui::Canvas& /*canvas*/) {}

std::string CDFCControl::MakeID()
{
    // Two calls with no change of the counter between them give the same text.
    m_id = std::to_string(Project().controlIdCounter);
    return m_id;
}

std::string CDFCControl::MakeImagePath(const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    const size_t slash = path.find_last_of("\\/");
    return ".\\" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string CDFCControl::ChangeImagePath(const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    if (path.find(':') != std::string::npos || path.front() == '/') {
        return path;
    }
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        platform::ui::ShowMessageBox("path change failed", platform::ui::AppStrings().Get(IdsAppName),
                                     platform::ui::MbOk | platform::ui::MbIconExclamation);
        return {};
    }
    // No separator is added, so imagePath has to end with one. Folders in the text are dropped:
    // ".\sub\a.png" gives imagePath + "a.png".
    return Project().imagePath + path.substr(slash + 1);
}

void CDFCControl::ShowProperties()
{
    if (IDesignerShell* shell = DesignerShell()) {
        shell->ShowProperties(this);
    }
}

void CDFCControl::PushUndoOnOwnView()
{
    if (m_view != nullptr) {
        m_view->PushUndo();
    } else {
        PushUndoOnActiveView();
    }
}

void CDFCControl::MarkOwnViewModified()
{
    if (m_view != nullptr) {
        m_view->SetModified();
    } else if (IDesignerShell* shell = DesignerShell(); shell != nullptr && shell->ActiveView() != nullptr) {
        shell->ActiveView()->SetModified();
    }
}

std::string CDFCControl::ChooseImageFile(const std::string& currentPath) const
{
    IDesignerShell* shell = DesignerShell();
    if (shell == nullptr) {
        return currentPath;
    }
    const std::optional<std::string> chosen =
        shell->ChooseOpenFile(currentPath, "Image Files(*.png;*.jpg)|*.png;*jpg|All Files(*.*)|*.*||");
    // A cancelled dialog and choosing the same file again look alike to the caller.
    return chosen ? *chosen : currentPath;
}

}  // namespace pages::model
