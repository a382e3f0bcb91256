/*
 * Gives the page control its drawing, its property rows, its start-page mark and its two swipe
 * targets. FillProperties builds rows with numeric ids, and OnPropertyChanged receives the same
 * ids with the edited text and updates the fields. The start page is held twice, as m_homePage and
 * as a name in the project state, so SetAsHomePage and CancelHomePage change both together with
 * the shell's marker. A swipe target is a page name, and an empty string means no target.
 */
#include "pages/model/CDFCForm.h"

#include "pages/model/PageStrings.h"
#include "pages/model/WidgetRows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>

namespace pages::model {

using rows::Label;

bool IsExistingPageName(const std::string& name)
{
    const std::vector<std::string> pages = ListPageNames();
    return std::find(pages.begin(), pages.end(), name) != pages.end();
}

CDFCForm::CDFCForm()
{
    m_typeCode = TypeForm;
    m_type = "DFCForm";
    m_name = "Page";
    m_border = false;
}

void CDFCForm::Draw(platform::ui::Canvas& canvas)
{
    const Rect r = m_zoomedRect;
    DrawPage(canvas, r, r.Width(), r.Height(), m_grid);
}

void CDFCForm::DrawForExport(platform::ui::Canvas& canvas)
{
    DrawPageAtDisplaySize(canvas);
}

Rect CDFCForm::FitFrame()
{
    // The zoomed rectangle has to be refreshed first, because its left and top are what the frame
    // is moved to.
    FitZoomedPageRect();
    return MoveChildFrame(m_zoomedRect.left, m_zoomedRect.top);
}

void CDFCForm::SetAsHomePage()
{
    Project().startPageName = m_name;
    m_homePage = true;
    if (IDesignerShell* shell = DesignerShell()) {
        shell->MarkStartPage(this);
    }
}

void CDFCForm::CancelHomePage()
{
    const int answer = platform::ui::ShowMessageBox(Label(62024), platform::ui::AppStrings().Get(IdsAppName),
                                                    platform::ui::MbOkCancel | platform::ui::MbIconExclamation);
    // Any answer but OK leaves the project's name, the flag and the shell's marker as they were,
    // so the three stay in step.
    if (answer != platform::ui::IdOk) {
        return;
    }
    Project().startPageName.clear();
    m_homePage = false;
    if (IDesignerShell* shell = DesignerShell()) {
        shell->UnmarkStartPage(m_name);
    }
}

void CDFCForm::ClearMissingJumpTargets()
{
    const std::vector<std::string> open = ListDocumentNames();
    for (std::string* target : {&m_leftTouch, &m_rightTouch}) {
        if (std::find(open.begin(), open.end(), *target) == open.end()) {
            target->clear();
        }
    }
}

void CDFCForm::FillProperties(IPropertySheet& sheet)
{
    FillNameGroup(sheet, true);
    PropertyItem appearance = rows::Group(Label(40028));
    appearance.children.push_back(rows::Bool(Label(40029), 38, m_grid));
    appearance.children.push_back(rows::Bool(Label(40030), 12, m_border));
    sheet.AddProperty(appearance);
    PropertyItem home = rows::Group(Label(40031));
    home.children.push_back(rows::Bool(Label(40032), 19, m_homePage));
    sheet.AddProperty(home);
    // Has to run before the two list rows are built, because they show m_rightTouch and
    // m_leftTouch as their current values. Filling the sheet can therefore change the page.
    ClearMissingJumpTargets();
    std::vector<std::string> choices{Label(62004)};
    const std::vector<std::string> pages = ListPageNames();
    // From eight pages on, the list holds just the "none" entry and one entry that opens the
    // shell's page chooser. With seven pages, this one among them, it holds "none" and the six
    // other names.
    if (pages.size() >= 8) {
        choices.push_back(Label(62007));
    } else {
        for (const std::string& name : NamesExcept(pages, m_name)) {
            choices.push_back(name);
        }
    }
    PropertyItem event = rows::Group(Label(40021));
    PropertyItem right = rows::List(Label(62001), 31, m_rightTouch, choices);
    right.description = Label(62003);
    event.children.push_back(right);
    PropertyItem left = rows::List(Label(62000), 30, m_leftTouch, choices);
    left.description = Label(62002);
    event.children.push_back(left);
    sheet.AddProperty(event);
}

void CDFCForm::ApplyTouchRow(std::string& target, const std::string& value)
{
    std::string candidate = value;
    // The limit of eight must match the one in FillProperties, which decides when the chooser
    // entry is offered. Starting from the current target means that a dismissed chooser, or no
    // shell, changes nothing.
    if (ListPageNames().size() >= 8 && value == Label(62007)) {
        candidate = target;
        if (IDesignerShell* shell = DesignerShell()) {
            if (const auto chosen = shell->ChoosePage(NamesExcept(ListPageNames(), m_name))) {
                SetChosenPageName(*chosen);
                candidate = *chosen;
            }
        }
    }
    // The "none" label is display text and is stored as an empty name.
    if (candidate == Label(62004)) {
        candidate.clear();
    }
    // The undo state is pushed while the target still holds its old value, and choosing the same
    // page again pushes none.
    if (candidate != target) {
        PushUndoOnOwnView();
    }
    target = candidate;
    ShowProperties();
}

void CDFCForm::OnPropertyChanged(int propertyId, const std::string& value)
{
    CDFCControl::OnPropertyChanged(propertyId, value);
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
            if ((m_grid && value == "False") || (!m_grid && value == "True")) {
                PushUndoOnOwnView();
            }
            m_grid = value == "True";
            break;
        case 12:
            m_border = value == "True";
            break;
        case 19: {
            // Kept from before the calls, which change m_homePage. After a confirmed cancel the
            // flag is already false, and without this copy the test below would not mark the view
            // as modified.
            const bool wasHome = m_homePage;
            if (value == "True" && !wasHome) {
                SetAsHomePage();
            } else if (value != "True" && wasHome) {
                CancelHomePage();
            }
            if (value == "True" || wasHome) {
                MarkOwnViewModified();
            }
            break;
        }
        case 30:
            ApplyTouchRow(m_leftTouch, value);
            break;
        case 31:
            ApplyTouchRow(m_rightTouch, value);
            break;
        default:
            break;
    }
}

void CDFCForm::CopyFrom(const CDFCControl& other, bool /*sizesOnly*/)
{
    // A control of another class is ignored. Name, ID, swipe targets and the start-page flag are
    // left out, so the page takes over another's look but stays itself.
    const auto* source = dynamic_cast<const CDFCForm*>(&other);
    if (source == nullptr) {
        return;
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

// Unlike CopyFrom, this also takes the type, name, ID and swipe targets, so the result stands for
// the same page. The start-page flag and the exported picture's path are not copied.
void CDFCForm::CloneFrom(const CDFCControl& other)
{
    const auto* source = dynamic_cast<const CDFCForm*>(&other);
    if (source == nullptr) {
        return;
    }
    m_type = source->m_type;
    m_leftTouch = source->m_leftTouch;
    m_rightTouch = source->m_rightTouch;
    IDesignerShell* shell = DesignerShell();
    IControlView* active = shell != nullptr ? shell->ActiveView() : nullptr;
    // While the active view is restoring, a copied target may name a page that is no longer open,
    // and such a target is emptied. Without a shell or an active view the targets stay as copied.
    if (active != nullptr && active->IsRestoring()) {
        for (std::string* target : {&m_leftTouch, &m_rightTouch}) {
            if (!IsExistingPageName(*target)) {
                target->clear();
            }
        }
    }
    m_name = source->m_name;
    m_backColor = source->m_backColor;
    m_bkImage = source->m_bkImage;
    m_grid = source->m_grid;
    m_border = source->m_border;
    m_imageFlag = source->m_imageFlag;
    m_visible = source->m_visible;
    m_enable = source->m_enable;
    m_id = source->m_id;
}

}  // namespace pages::model
