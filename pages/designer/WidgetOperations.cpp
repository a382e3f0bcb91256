/*
 * Carries out the designer's edits on widgets: clipboard, right-button menu, stacking order,
 * button locks and stamp texts. The clipboard, the menu context and the edit state are single
 * shared objects that hold plain pointers to controls owned by the views, so a listener drops
 * those pointers when a control is destroyed. Cut and copy only note the selection; the copying
 * happens at paste time, and a cut's originals are removed after their copies are in place. Menu
 * commands act on the selection last given to SetContext.
 */
#include "pages/designer/WidgetOperations.h"

#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/ControlLifetime.h"
#include "pages/model/DesignerShell.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/Iexception.h"
#include "pages/model/PictureExport.h"
#include "pages/model/ProjectState.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <climits>

namespace pages::designer {

namespace {

// The static initialiser registers the listener on the first call only. Each accessor below calls
// this before handing out its object, so no control pointer can be stored there before the
// listener exists.
void ListenForDestroyedControls()
{
    static const int id = model::AddControlDestroyedListener(&ForgetControl);
    (void)id;
}

CPaldrinView* ViewOf(CPaldrinDoc* document)
{
    return document != nullptr ? document->GetView() : nullptr;
}

bool Contains(const std::vector<CDFCControl*>& list, const CDFCControl* control)
{
    return std::find(list.begin(), list.end(), control) != list.end();
}

// The control with state 1 becomes the canvas's current control and is shown.
void ShowPrimary(CPaldrinView& view)
{
    // Index 0 is passed over here, as it is in the menu's searches and moves, so only later
    // entries can become current.
    const int primary = view.GetPrimaryIndex();
    if (primary > 0) {
        view.SetActiveIndex(primary);
        view.Controls()[primary]->ShowProperties();
    }
}

}  // namespace

Clone_widgetpro& Clipboard()
{
    ListenForDestroyedControls();
    static Clone_widgetpro clipboard;
    return clipboard;
}

Rmenu_manger& RightMenu()
{
    ListenForDestroyedControls();
    static Rmenu_manger menu;
    return menu;
}

EditState& Edits()
{
    ListenForDestroyedControls();
    static EditState state;
    return state;
}

// Works by address alone and does not look into the control. Losing one control empties the whole
// clipboard or menu context that held it, rather than leaving a partial selection. If the format
// brush was taken from it, the brush is disarmed here and in the designer state too.
void ForgetControl(const CDFCControl* control)
{
    Clone_widgetpro& clipboard = Clipboard();
    if (clipboard.Holds(control)) {
        clipboard.Clear();
    }
    Rmenu_manger& menu = RightMenu();
    if (Contains(menu.m_selection, control)) {
        menu.Clear();
    }
    EditState& edits = Edits();
    if (edits.brushSource == control) {
        edits.brushSource = nullptr;
        edits.brushArmed = false;
        model::Designer().m_formatBrush = false;
    }
}

// Drops the control pointers along with the clipboard and menu contents, so nothing from the
// earlier edit session can be pasted or acted on.
void ResetEditState()
{
    Clipboard().Clear();
    RightMenu().Clear();
    // The join-number start, the stamp pattern and its serial start again; the rename
    // warning's flag and the paste offset live for the whole run.
    EditState& edits = Edits();
    edits.joinNumberStart = 1;
    edits.stampPattern = "Button";
    edits.stampSerial = 1;
    edits.brushSource = nullptr;
    edits.brushArmed = false;
}

// ---- clipboard ----

void Clone_widgetpro::Clear()
{
    m_hasContent = false;
    m_mode = Empty;
    m_controls.clear();
}

bool Clone_widgetpro::Holds(const CDFCControl* control) const
{
    return Contains(m_controls, control);
}

// The list must not be the clipboard's own m_controls: clearing the clipboard below would empty it
// before the removal loop runs. An empty list is refused only while the clipboard has content.
void Clone_widgetpro::Delete(CPaldrinDoc* document, const std::vector<CDFCControl*>& widgets)
{
    if (widgets.empty() && m_hasContent) {
        throw model::Iexception("parameter enter error ", "Wigetfilter");
    }
    // One shared widget is enough to drop the clipboard, and this comes before the removals so
    // that it never points at a removed control.
    for (const CDFCControl* widget : widgets) {
        if (Holds(widget)) {
            Clear();
            break;
        }
    }
    for (CDFCControl* widget : widgets) {
        Widgetfactory::Remove(document, widget);
    }
    // The removed widgets may have been on show in the properties, so the display falls back to
    // the page, or to nothing when there is no page to show.
    CPaldrinView* view = ViewOf(document);
    if (view != nullptr && view->PageControl() != nullptr) {
        view->PageControl()->ShowProperties();
    } else if (model::DesignerShell() != nullptr) {
        model::DesignerShell()->ShowProperties(nullptr);
    }
    if (view != nullptr) {
        view->SetModified();
    } else if (document != nullptr) {
        document->SetModifiedFlag(true);
    }
}

// ---- one widget ----

CDFCControl* Widgetfactory::Paste(const CDFCControl* source, CPaldrinDoc* document, int x, int y)
{
    // Makes one copy of the source and gives it to the target view's list; the returned pointer is
    // borrowed from that list. A null source or a document without a view throws, while a refused
    // name gives null.
    CPaldrinView* view = ViewOf(document);
    if (source == nullptr || view == nullptr) {
        throw model::Iexception("parse operaton parameter could not be null!!", "remove widget option");
    }
    std::unique_ptr<CDFCControl> copy = CDFCControl::CreateByType(source->GetTypeCode());
    copy->CopyFrom(*source, false);
    // The id comes from the project's counter and the name is built on it: a source named "Lamp"
    // with the counter at 12 gives "LampP12" with id "12".
    const std::string id = std::to_string(model::Project().controlIdCounter);
    const std::string name = source->GetName() + "P" + id;
    // Refusal comes before the list is touched, so the unfinished copy is simply destroyed and the
    // page stays as it was.
    if (!model::AcceptWidgetName(*source, name, id)) {
        return nullptr;
    }
    copy->SetID(id);
    copy->SetName(name);
    copy->SetForm(view->PageControl());
    copy->SetView(view);
    copy->MoveTo(x, y);
    copy->SetSelected(model::SelectedHandles);
    copy->ApplyZoom();
    // The plain pointer is taken now because ownership moves into the list below.
    CDFCControl* pasted = copy.get();
    auto& list = view->MutableControls();
    CUndoHistory& history = view->History();
    // Only a cut pasted back into its own document sets m_cutSource. Each such paste uses up the
    // first remembered position, so the copy goes in there instead of at the end. A position
    // outside the list is used up as well, and the copy is then appended.
    if (history.m_cutSource == document && !history.m_cutPositions.empty()) {
        const int index = history.m_cutPositions.front();
        history.m_cutPositions.erase(history.m_cutPositions.begin());
        if (index >= 0 && index < static_cast<int>(list.size())) {
            list.insert(list.begin() + index, std::move(copy));
            return pasted;
        }
    }
    list.push_back(std::move(copy));
    return pasted;
}

void Widgetfactory::Remove(CPaldrinDoc* document, CDFCControl* control)
{
    CPaldrinView* view = ViewOf(document);
    if (view == nullptr || control == nullptr) {
        throw model::Iexception("Remove operaton parameter could not be null!!", "remove widget option");
    }
    view->RemoveControl(control);
}

// ---- cut, copy, paste ----

void CutWidgets(CPaldrinDoc* document, const std::vector<CDFCControl*>& selection)
{
    // Nothing leaves the page yet: the clipboard only borrows the pointers, and PasteWidgets
    // removes the originals later.
    if (selection.empty() || document == nullptr) {
        throw model::Iexception("parameter enter error ", "multiple cut");
    }
    if (CPaldrinView* view = ViewOf(document)) {
        view->CollectSelectedIndices();
    }
    Clone_widgetpro& clipboard = Clipboard();
    clipboard.m_controls = selection;
    clipboard.m_hasContent = true;
    clipboard.m_mode = Clone_widgetpro::Cut;
    clipboard.m_source = document;
}

void CopyWidgets(const std::vector<CDFCControl*>& selection, CPaldrinDoc* document)
{
    // No snapshot is made. A widget changed between copy and paste is pasted as it stands at the
    // paste, and a destroyed one empties the clipboard.
    if (selection.empty() || document == nullptr) {
        throw model::Iexception("parameter enter error ", "multiple copy");
    }
    Clone_widgetpro& clipboard = Clipboard();
    clipboard.m_controls = selection;
    clipboard.m_hasContent = true;
    clipboard.m_mode = Clone_widgetpro::Copy;
    clipboard.m_source = document;
}

// Pastes the group with its top-left corner at x, y, keeping the distances between its widgets. A
// missing document, view or page throws, but an empty clipboard just returns.
void PasteWidgets(CPaldrinDoc* document, int x, int y)
{
    CPaldrinView* view = ViewOf(document);
    if (document == nullptr || view == nullptr || view->PageControl() == nullptr) {
        throw model::Iexception("parameter enter error ", "multiple copy");
    }
    Clone_widgetpro& clipboard = Clipboard();
    if (!clipboard.m_hasContent || clipboard.m_controls.empty()) {
        return;
    }
    // Worked on as local copies, because deleting the originals or cancelling clears the clipboard
    // while these values are still in use.
    const std::vector<CDFCControl*> sources = clipboard.m_controls;
    CPaldrinDoc* sourceDocument = clipboard.m_source;
    const bool cut = clipboard.m_mode == Clone_widgetpro::Cut;

    // Prepare: the target's selection goes; a cut from another page records an undo point there.
    view->DeselectAll();
    if (sourceDocument != document) {
        if (CPaldrinView* sourceView = ViewOf(sourceDocument)) {
            if (cut) {
                sourceView->PushUndo();
            }
            sourceView->DeselectAll();
            sourceView->update();
        }
    } else if (cut) {
        // Lets Widgetfactory::Paste use the remembered positions. It holds only for this paste and
        // is reset on the cancel path as well as after the loop.
        view->History().m_cutSource = document;
    }

    // The box around the sources starts inverted, so the first rectangle sets all four sides.
    int minLeft = INT_MAX;
    int minTop = INT_MAX;
    int maxRight = INT_MIN;
    int maxBottom = INT_MIN;
    for (const CDFCControl* source : sources) {
        const Rect& r = source->GetRect();
        minLeft = std::min(minLeft, r.left);
        minTop = std::min(minTop, r.top);
        maxRight = std::max(maxRight, r.right);
        maxBottom = std::max(maxBottom, r.bottom);
    }
    const Rect page = view->PageControl()->GetZoomedRect();
    const int newRight = maxRight + x - minLeft;
    const int newBottom = maxBottom + y - minTop;
    int dx = x - minLeft;
    int dy = y - minTop;
    // A group that would reach the right or bottom edge is pushed back against it. With sources
    // from 10 to 60, x at 780 and the page ending at 800, newRight is 830 and dx becomes 800 - 60
    // = 740, so the group lands on 750 to 800. An axis that fits keeps its offset, since newRight
    // - maxRight equals x - minLeft.
    if (!(newRight < page.right && newBottom < page.bottom)) {
        dx = std::min(page.right, newRight) - maxRight;
        dy = std::min(page.bottom, newBottom) - maxBottom;
    }

    bool asked = false;
    bool skipped = false;
    std::vector<CDFCControl*> pastedSources;
    for (size_t i = 0; i < sources.size(); ++i) {
        const Rect& r = sources[i]->GetRect();
        const int left = r.left + dx;
        const int top = r.top + dy;
        // Only the top-left corner decides. A group wider than the page can still have widgets
        // left of it after the push back, and those are the ones asked about.
        const bool inside = left >= page.left && left < page.right && top >= page.top && top < page.bottom;
        if (inside) {
            CDFCControl* copy = Widgetfactory::Paste(sources[i], document, left, top);
            if (copy == nullptr) {
                continue;  // its name is refused; a cut source stays where it is
            }
            // The first source's copy gets the marks state in place of the handles that Paste
            // gives each copy, setting it apart from the rest of the new selection.
            if (i == 0) {
                copy->SetSelected(model::SelectedMarks);
            }
            pastedSources.push_back(sources[i]);
            continue;
        }
        // Asked once per paste, at the first widget that falls outside; after OK the others
        // outside are skipped silently. Any other answer ends the paste: copies already made stay,
        // and a cut's originals are not removed.
        if (!asked) {
            asked = true;
            const int answer = platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(IdsBeyondScreen),
                                                            BoxCaption(), platform::ui::MbOkCancel);
            if (answer != platform::ui::IdOk) {
                clipboard.Clear();
                view->History().m_cutSource = nullptr;
                ShowPrimary(*view);
                view->update();
                view->SetModified();
                return;
            }
        }
        skipped = true;
    }
    view->History().m_cutSource = nullptr;
    if (cut) {
        // Only the cut widgets whose copies were pasted leave their page: a skipped one would
        // otherwise be lost with no copy anywhere.
        if (!pastedSources.empty()) {
            clipboard.Delete(sourceDocument, pastedSources);
        }
        // A cut can be pasted once. A copy stays on the clipboard for further pastes unless some
        // widget was skipped.
        clipboard.Clear();
    } else if (skipped) {
        clipboard.Clear();
    }
    ShowPrimary(*view);
    view->update();
    view->SetModified();
}

// ---- the right-button menu ----

void Rmenu_manger::SetContext(CPaldrinDoc* document, const std::vector<CDFCControl*>& selection, int x, int y)
{
    // The selection is stored as borrowed pointers; ForgetControl clears the whole context if one
    // of them is destroyed before a command runs.
    m_document = document;
    m_selection = selection;
    m_x = x;
    m_y = y;
}

void Rmenu_manger::Clear()
{
    m_document = nullptr;
    m_selection.clear();
    m_x = 0;
    m_y = 0;
}

bool Rmenu_manger::ShouldShow() const
{
    // With nothing selected the menu is still useful when there is something to paste.
    return !m_selection.empty() || Clipboard().m_hasContent;
}

bool Rmenu_manger::AllPlainButtons() const
{
    // Needed because all_of is true for an empty range, which would enable the lock commands with
    // no button selected.
    if (m_selection.empty()) {
        return false;
    }
    return std::all_of(m_selection.begin(), m_selection.end(),
                       [](const CDFCControl* c) { return c->GetTypeCode() == model::TypeButton && !c->IsLabel(); });
}

bool Rmenu_manger::IsEnabled(int id) const
{
    switch (id) {
        case ID_POP_COPY:
        case ID_POP_CUT:
        case ID_POP_DELETE:
            return !m_selection.empty();
        case ID_POP_PASTE:
            return Clipboard().m_hasContent;
        case ID_POP_MUTUAL_LOCK:
        case ID_POP_AUTO_LOCK:
            return AllPlainButtons();
        // Reordering moves a single control, the first of the selection, so two or more selected
        // disable it.
        case ID_POP_PREPOSE:
        case ID_POP_POSTPOSE:
            return m_selection.size() == 1;
        default:
            return false;
    }
}

void Rmenu_manger::ApplyAutolock()
{
    CPaldrinView* view = ViewOf(m_document);
    for (CDFCControl* control : m_selection) {
        auto* button = dynamic_cast<model::CDFCButton*>(control);
        if (button == nullptr) {
            continue;
        }
        // The undo point has to precede the change it covers. A button that already locks itself
        // adds none, so a selection with two unlocked buttons out of three adds two.
        if (!button->GetAutolock() && view != nullptr) {
            view->PushUndo();
        }
        button->SetAutolock(true);
    }
    if (view != nullptr) {
        if (CDFCControl* primary = view->GetPrimaryControl()) {
            primary->ShowProperties();
        }
        view->SetModified();
    }
}

void Rmenu_manger::ApplyMutualLock()
{
    model::IDesignerShell* shell = model::DesignerShell();
    // The dialog runs before anything is changed, so cancelling it leaves buttons and document
    // untouched.
    if (shell == nullptr || !shell->RunLockGroupDialog()) {
        return;
    }
    CPaldrinView* view = ViewOf(m_document);
    if (view != nullptr) {
        view->SetModified();
    }
    // Read after the dialog has closed, so a group chosen there is the one used.
    const std::string group = model::BtnLock().GetCurrentGroup();
    for (CDFCControl* control : m_selection) {
        auto* button = dynamic_cast<model::CDFCButton*>(control);
        if (button == nullptr) {
            continue;
        }
        model::BtnLock().AddButton(group, button);
        // Joining a group resets the button's delay, its own autolock and its jump page; autolock
        // and a mutual lock set from this menu replace each other in this direction.
        button->SetDelayTime(0);
        button->SetAutolock(false);
        button->SetJumpPage("");
    }
    if (view != nullptr) {
        if (CDFCControl* primary = view->GetPrimaryControl()) {
            primary->ShowProperties();
        }
    }
}

int Rmenu_manger::FindSelectedIndex() const
{
    CPaldrinView* view = ViewOf(m_document);
    if (view == nullptr || m_selection.empty()) {
        return -1;
    }
    // Compares addresses with the first selected control, starting at 1, so a selected entry 0
    // counts as not found and gives -1.
    for (int i = 1; i < view->ControlCount(); ++i) {
        if (view->Controls()[i].get() == m_selection.front()) {
            return i;
        }
    }
    return -1;
}

// The end of the list is the front. Moving index 1 of [P, A, B, C] gives [P, B, C, A].
void Rmenu_manger::BringToFront()
{
    CPaldrinView* view = ViewOf(m_document);
    if (view == nullptr || view->ControlCount() < 2) {
        return;
    }
    const int index = FindSelectedIndex();
    if (index < 1 || index == view->ControlCount() - 1) {
        return;
    }
    // Pushed only after the checks, so a command that moves nothing leaves no undo step.
    view->PushUndo();
    auto& list = view->MutableControls();
    // Ownership is taken out before the erase; otherwise erasing the slot would destroy the
    // control.
    std::unique_ptr<CDFCControl> control = std::move(list[index]);
    list.erase(list.begin() + index);
    list.push_back(std::move(control));
    // The move shifts the other entries, so the active index is looked up again.
    view->SetActiveIndex(view->GetPrimaryIndex());
    view->update();
}

void Rmenu_manger::SendToBack()
{
    CPaldrinView* view = ViewOf(m_document);
    if (view == nullptr || view->ControlCount() < 2) {
        return;
    }
    const int index = FindSelectedIndex();
    // Covers both -1 for not found and 1 for already at the back. Otherwise the control goes to
    // slot 1, behind the rest but after entry 0: index 3 of [P, A, B, C] gives [P, C, A, B].
    if (index <= 1) {
        return;
    }
    view->PushUndo();
    auto& list = view->MutableControls();
    std::unique_ptr<CDFCControl> control = std::move(list[index]);
    list.erase(list.begin() + index);
    list.insert(list.begin() + 1, std::move(control));
    view->SetActiveIndex(view->GetPrimaryIndex());
    view->update();
}

// ---- stamp texts ----

std::string FormatStampText(unsigned number, const std::string& pattern)
{
    if (pattern.empty()) {
        ShowMessage(" parameter could not be null error code: mk_143");
        return {};
    }
    if (number < 1 || number > 99999) {
        ShowMessage(" paramter cross border error code: mk_144");
        return {};
    }
    const std::string mark = SerialMark;
    const std::string digits = std::to_string(number);
    std::string text;
    size_t from = 0;
    for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, from)) {
        text += pattern.substr(from, at - from) + digits;
        // The search resumes behind the mark in the pattern, so inserted digits are never
        // searched.
        from = at + mark.size();
    }
    return text + pattern.substr(from);
}

std::string NextStampText()
{
    EditState& edits = Edits();
    if (edits.stampPattern.empty()) {
        ShowMessage(" parameter error\r\n error code: mk_146");
        return {};
    }
    if (edits.stampSerial > 99999) {
        ShowMessage("parameter error  \r\n error code: mk_147");
        return {};
    }
    std::string text = FormatStampText(edits.stampSerial, edits.stampPattern);
    // The serial advances even if the pattern has no mark, and after 99999 it starts again at 1.
    ++edits.stampSerial;
    if (edits.stampSerial > 99999) {
        edits.stampSerial = 1;
    }
    return text;
}

bool HasSerialMark(const std::string& text)
{
    // Empty text is reported to the user as well as answered with false, so this is not a silent
    // test.
    if (text.empty()) {
        ShowMessage(" paramter could not be null \r\n error code: mk_143");
        return false;
    }
    return text.find(SerialMark) != std::string::npos;
}

std::string RemoveSerialMark(const std::string& text)
{
    if (text.empty()) {
        return text;
    }
    const std::string mark = SerialMark;
    // Text without a mark raises a message and is returned unchanged, so HasSerialMark is the test
    // to make first. Otherwise each mark is cut out and the pieces joined: "A", mark, "B", mark
    // gives "AB".
    if (text.find(mark) == std::string::npos) {
        ShowMessage("not found the serial code \r\nerror code:mk_157");
        return text;
    }
    std::string result;
    size_t from = 0;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, from)) {
        result += text.substr(from, at - from);
        from = at + mark.size();
    }
    return result + text.substr(from);
}

}  // namespace pages::designer
