// The design canvas's editing commands: undo and redo, alignment, sizing and spacing, the
// Edit menu and the right-button menu commands, the click modes (format brush, join numbers,
// text stamp) with the previews, and starting the player.

#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/EditDialogs.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/Iexception.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <algorithm>

namespace pages::designer {

namespace {

bool IsPageType(const CDFCControl& control)
{
    return control.GetType() == "DFCForm" || control.GetType() == "DFCSubpage";
}

// Half-open test: the left and top edges belong to the rectangle, the right and bottom ones do
// not. For a widget from 10 to 20, x = 19 is inside and x = 20 is not, so two widgets that touch
// do not both claim the shared edge.
bool Inside(const Rect& r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The type name alone is not enough, since buttons come in several kinds; only "NormalBtn" passes.
// The text stamp relies on this to leave other kinds untouched.
bool IsPlainButton(const CDFCControl& control)
{
    const auto* button = dynamic_cast<const model::CDFCButton*>(&control);
    return control.GetType() == "DFCButton" && button != nullptr && button->GetBtnType() == "NormalBtn";
}

// Runs an operation that may refuse its input; the refusal is shown.
template <typename F>
void Guarded(F&& operation)
{
    // Only Iexception is handled here; any other exception passes through to the caller. Steps
    // taken before the failure, such as a PushUndo made by the caller, are not rolled back.
    try {
        operation();
    } catch (const model::Iexception& error) {
        error.Show();
    }
}

// Resets the flag, the source and the armed mark together. The source is a plain pointer to a
// control in some view's list, so it should not outlive the mode that uses it.
void ClearBrush()
{
    model::Designer().m_formatBrush = false;
    Edits().brushSource = nullptr;
    Edits().brushArmed = false;
}

}  // namespace

// ---- layout ----

bool CPaldrinView::CanAlign() const
{
    // The count includes the primary, so more than one selected means at least one target beside
    // the reference.
    return CountSelectedControls() > 1 && GetPrimaryIndex() > 0;
}

bool CPaldrinView::CanSpace() const
{
    // Three are needed because the first and last stay where they are and only those between them
    // move.
    return CountSelectedControls() > 2;
}

bool CPaldrinView::CanFrontBack() const
{
    return CountSelectedControls() == 1 && GetPrimaryIndex() > 0;
}

// Shared by all alignment and sizing commands. The rule is a pure function from a target's
// rectangle and the reference's to the new rectangle; this method does the selecting, the undo
// step and the writing. Only widgets in the target state are changed, and the reference itself
// never is.
void CPaldrinView::AlignTargets(Rect (*rule)(const Rect& target, const Rect& reference))
{
    const CDFCControl* reference = nullptr;
    for (const auto& control : m_controls) {
        if (control->IsSelected() == model::SelectedMarks) {
            // No break here: when several controls carry the primary state, the last in drawing
            // order becomes the reference.
            reference = control.get();
        }
    }
    // Without a primary there is nothing to line up against.
    if (reference == nullptr) {
        return;
    }
    const Rect ref = reference->GetRect();
    m_changeCounter = 0;
    for (auto& control : m_controls) {
        if (IsPageType(*control) || control->IsSelected() != model::SelectedHandles) {
            continue;
        }
        const Rect current = control->GetRect();
        const Rect next = rule(current, ref);
        // Targets already in place are skipped, so a command that moves nothing leaves no undo
        // step behind.
        if (next == current) {
            continue;
        }
        // The counter makes the whole command one undo step, taken just before the first real
        // change. Pushing later would record a layout that is already half altered.
        if (m_changeCounter == 0) {
            PushUndo();
        }
        ++m_changeCounter;
        control->SetRect(next.left, next.top, next.right, next.bottom);
    }
    m_changeCounter = 0;
    update();
}

// Moves without resizing: with a reference left of 20, a target from 50 to 90 goes to 20 to 60.
void CPaldrinView::AlignLefts()
{
    AlignTargets([](const Rect& r, const Rect& ref) { return Rect{ref.left, r.top, ref.left + r.Width(), r.bottom}; });
}

void CPaldrinView::AlignTops()
{
    AlignTargets([](const Rect& r, const Rect& ref) { return Rect{r.left, ref.top, r.right, ref.top + r.Height()}; });
}

// Works back from the right edge: with a reference right of 200, a target 40 wide goes to 160 to
// 200.
void CPaldrinView::AlignRights()
{
    AlignTargets([](const Rect& r, const Rect& ref) {
        return Rect{ref.right - r.Width(), r.top, ref.right, r.bottom};
    });
}

void CPaldrinView::AlignBottoms()
{
    AlignTargets([](const Rect& r, const Rect& ref) {
        return Rect{r.left, ref.bottom - r.Height(), r.right, ref.bottom};
    });
}

// The three sizing commands keep each target's left and top edges and move only the right or
// bottom ones, so widgets grow or shrink from their upper left corner.
void CPaldrinView::MakeSameWidth()
{
    AlignTargets([](const Rect& r, const Rect& ref) { return Rect{r.left, r.top, r.left + ref.Width(), r.bottom}; });
}

void CPaldrinView::MakeSameHeight()
{
    AlignTargets([](const Rect& r, const Rect& ref) { return Rect{r.left, r.top, r.right, r.top + ref.Height()}; });
}

void CPaldrinView::MakeSameSize()
{
    AlignTargets([](const Rect& r, const Rect& ref) {
        return Rect{r.left, r.top, r.left + ref.Width(), r.top + ref.Height()};
    });
}

// Evens out the gaps between selected widgets along one axis. Widgets from 0 to 20, 30 to 60 and
// 100 to 120 span 120 and fill 70, which leaves 50 for two gaps, or 25 each; the middle one moves
// to 45 to 75.
void CPaldrinView::Space(bool across)
{
    std::vector<CDFCControl*> list = GetSelectedControls();
    const int n = static_cast<int>(list.size());
    if (n <= 2) {
        return;
    }
    int sum = 0;
    Rect united = list.front()->GetRect();
    for (const CDFCControl* control : list) {
        const Rect& r = control->GetRect();
        sum += across ? r.Width() : r.Height();
        united = {std::min(united.left, r.left), std::min(united.top, r.top), std::max(united.right, r.right),
                  std::max(united.bottom, r.bottom)};
    }
    const int extent = across ? united.right - united.left : united.bottom - united.top;
    // Integer division: with 51 left over for two gaps each computed gap is 25, and the spare unit
    // ends up before the last widget, which is not moved. When the widgets together are longer
    // than the span, the gap is negative and they overlap evenly.
    const int gap = (extent - sum) / (n - 1);
    auto start = [across](const CDFCControl* c) { return across ? c->GetRect().left : c->GetRect().top; };
    // Sorts by left or top edge, because the list arrives in drawing order, which says nothing
    // about position. Without it the neighbours in the next loop would not be neighbours on the
    // page.
    for (int j = 0; j < n - 1; ++j) {
        for (int k = j + 1; k < n; ++k) {
            if (start(list[k]) < start(list[j])) {
                std::swap(list[j], list[k]);
            }
        }
    }
    m_changeCounter = 0;
    for (int k = 1; k <= n - 2; ++k) {
        // Read anew in each round, since the previous widget may just have been moved and the next
        // one has to follow its new edge.
        const Rect before = list[k - 1]->GetRect();
        const Rect r = list[k]->GetRect();
        const int next = (across ? before.right : before.bottom) + gap;
        if (next == start(list[k])) {
            continue;
        }
        if (m_changeCounter == 0) {
            PushUndo();
        }
        ++m_changeCounter;
        if (across) {
            list[k]->SetRect(next, r.top, next + r.Width(), r.bottom);
        } else {
            list[k]->SetRect(r.left, next, r.right, next + r.Height());
        }
    }
    m_changeCounter = 0;
    update();
}

void CPaldrinView::SpaceAcross()
{
    Space(true);
}

void CPaldrinView::SpaceDown()
{
    Space(false);
}

// The reordering lives in the shared right-button menu object, which acts on a recorded context.
// The current selection is recorded first so that it does not work on what the last menu left
// there; the point 0, 0 is a filler, as no click is involved.
void CPaldrinView::BringToFront()
{
    const std::vector<CDFCControl*> selected = GetSelectedControls();
    if (selected.empty()) {
        return;
    }
    RightMenu().SetContext(m_document, selected, 0, 0);
    RightMenu().BringToFront();
}

void CPaldrinView::SendToBack()
{
    const std::vector<CDFCControl*> selected = GetSelectedControls();
    if (selected.empty()) {
        return;
    }
    RightMenu().SetContext(m_document, selected, 0, 0);
    RightMenu().SendToBack();
}

// ---- the command range ----

void CPaldrinView::OnCommandRange(int id)
{
    switch (id) {
        case ID_FORMAT_BRUSH:
            PickFormatBrush();
            break;
        case ID_UNDO:
            OnUndo();
            break;
        case ID_REDO:
            OnRedo();
            break;
        case ID_BACKGROUND:
            OnBackground();
            break;
        case ID_SIMULATOR:
            OnSimulator();
            // Returns instead of breaking: the simulator command has just saved the project, and
            // marking the document modified again would undo that.
            return;
        case ID_ALIGN_LEFT:
            AlignLefts();
            break;
        case ID_ALIGN_TOP:
            AlignTops();
            break;
        case ID_ALIGN_RIGHT:
            AlignRights();
            break;
        case ID_ALIGN_BOTTOM:
            AlignBottoms();
            break;
        case ID_SAME_WIDTH:
            MakeSameWidth();
            break;
        case ID_SAME_HEIGHT:
            MakeSameHeight();
            break;
        case ID_SAME_SIZE:
            MakeSameSize();
            break;
        case ID_HORZ_SPACE:
            SpaceAcross();
            break;
        case ID_VERT_SPACE:
            SpaceDown();
            break;
        case ID_BRING_FRONT:
            BringToFront();
            break;
        case ID_SEND_BACK:
            SendToBack();
            break;
        default:
            break;
    }
    if (m_document != nullptr) {
        m_document->SetModifiedFlag(true);
    }
}

// ---- Edit menu ----

bool CPaldrinView::CanCutCopy() const
{
    return model::Project().projectOpen && GetPrimaryIndex() > 0 && CountSelectedControls() >= 1;
}

bool CPaldrinView::CanPaste() const
{
    return model::Project().projectOpen && Clipboard().m_hasContent;
}

// Asks for a primary and not just any selected widget; this also rules out the page, which
// GetPrimaryIndex skips.
bool CPaldrinView::CanDelete() const
{
    return GetPrimaryIndex() > 0;
}

void CPaldrinView::OnEditCut()
{
    const std::vector<CDFCControl*> selected = GetSelectedControls();
    if (!selected.empty()) {
        Guarded([&] { CutWidgets(m_document, selected); });
    }
}

void CPaldrinView::OnEditCopy()
{
    const std::vector<CDFCControl*> selected = GetSelectedControls();
    if (!selected.empty()) {
        Guarded([&] { CopyWidgets(selected, m_document); });
    }
}

// Puts the copy near the upper left of the visible page, shifted a little further each time so
// that repeated pastes do not hide one another.
void CPaldrinView::OnEditPaste()
{
    CDFCControl* page = PageControl();
    if (!Clipboard().m_hasContent || page == nullptr) {
        return;
    }
    PushUndo();
    const Rect zoomed = page->GetZoomedRect();
    const int w = zoomed.Width();
    const int h = zoomed.Height();
    int& offset = Edits().pasteOffset;
    // On a zoomed page 480 wide, the first paste has x = 48 + 10 = 58, the next 63, then 68.
    const int x = static_cast<int>(w * 0.1 + 10 + offset);
    const int y = static_cast<int>(h * 0.1 + 10 + offset);
    // The offset is shared by all views and applied to both axes, but it wraps by the width alone.
    // At a width of 480 the limit is 96, so the shift runs up to 95 (x = 153) and then starts
    // again from 0.
    offset += 5;
    if (offset > w * 0.2) {
        offset = 0;
    }
    Guarded([&] { PasteWidgets(m_document, x, y); });
}

namespace {

bool AskDelete()
{
    return platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(IdsDeleteQuestion), BoxCaption(),
                                        platform::ui::MbOkCancel | platform::ui::MbIconQuestion) == platform::ui::IdOk;
}

}  // namespace

void CPaldrinView::OnEditDelete()
{
    if (!AskDelete()) {
        return;
    }
    // Pushed only after the user agreed, so a cancelled question leaves no undo step.
    PushUndo();
    const std::vector<CDFCControl*> selected = GetSelectedControls();
    Guarded([&] { Clipboard().Delete(m_document, selected); });
    // Also resets the active index, which may point past the end or at another widget once
    // controls are gone.
    DeselectAll();
    update();
}

// Works on the context the menu recorded when it opened, not on the current selection. The list is
// copied by value, so a command that changes the menu's context does not disturb the one running.
// Unlike OnEditPaste, pasting uses the clicked point and no growing offset.
void CPaldrinView::OnMenuCommand(int id)
{
    Rmenu_manger& menu = RightMenu();
    const std::vector<CDFCControl*> targets = menu.m_selection;
    CPaldrinDoc* document = menu.m_document;
    switch (id) {
        case ID_POP_COPY:
            Guarded([&] { CopyWidgets(targets, document); });
            break;
        case ID_POP_CUT:
            Guarded([&] { CutWidgets(document, targets); });
            break;
        case ID_POP_PASTE:
            PushUndo();
            Guarded([&] { PasteWidgets(document, menu.m_x, menu.m_y); });
            break;
        case ID_POP_DELETE:
            if (AskDelete()) {
                PushUndo();
                Guarded([&] { Clipboard().Delete(document, targets); });
            }
            break;
        case ID_POP_MUTUAL_LOCK:
            menu.ApplyMutualLock();
            break;
        case ID_POP_AUTO_LOCK:
            menu.ApplyAutolock();
            break;
        case ID_POP_PREPOSE:
            menu.BringToFront();
            break;
        case ID_POP_POSTPOSE:
            menu.SendToBack();
            break;
        default:
            break;
    }
    update();
}

// ---- click modes ----

void CPaldrinView::CancelModes()
{
    model::DesignerState& state = model::Designer();
    if (state.m_joinNumberSetting) {
        state.m_joinNumberSetting = false;
        state.m_joinNumberView = false;
    }
    state.m_backgroundPreview = false;
    m_toolCode = -1;
    SetCurrentToolValue(ToolPointer);
    ClearBrush();
    state.m_textStamp = false;
    unsetCursor();
    update();
}

// Makes the primary widget the source and turns the other click modes off, so that one click
// cannot do two things. The source is fetched first, because DeselectAll removes the primary state
// it is found by.
void CPaldrinView::PickFormatBrush()
{
    model::DesignerState& state = model::Designer();
    CDFCControl* source = GetPrimaryControl();
    if (source == nullptr) {
        ShowMessage(platform::ui::AppStrings().Get(IdsSelectBrushSource));
        ClearBrush();
        return;
    }
    state.m_formatBrush = true;
    state.m_textStamp = false;
    state.m_joinNumberSetting = false;
    Edits().brushSource = source;
    Edits().brushArmed = true;
    DeselectAll();
    update();
}

// After a successful paint the brush stays on, so several widgets can be painted in a row. A click
// on the page (0), on nothing (-1) or on an unsuitable widget puts it away.
void CPaldrinView::PaintFormatBrush(Point point)
{
    const int index = HitTestControls(point);
    if (index < 1) {
        ClearBrush();
        update();
        return;
    }
    CDFCControl* target = m_controls[index].get();
    const CDFCControl* source = Edits().brushSource;
    bool applied = false;
    // The target must differ from the source, sit in the same view and have the same type. For
    // "DFCButton" both must also agree on being a label or not, since labels share that type with
    // real buttons.
    if (source != nullptr && target != source && target->GetView() == source->GetView() &&
        target->GetType() == source->GetType() &&
        (target->GetType() != "DFCButton" || target->IsLabel() == source->IsLabel())) {
        PushUndo();
        target->CopyFrom(*source, true);
        SetModified();
        applied = true;
    }
    if (!applied) {
        ClearBrush();
    }
    update();
}

// Gives the clicked button or progress widget the next number of a running series. Other controls
// are ignored and use up no number.
void CPaldrinView::StampJoinNumber(Point point)
{
    CDFCControl* target = ControlAtPoint(point);
    if (target == nullptr || (target->GetType() != "DFCButton" && target->GetType() != "DFCProgress")) {
        return;
    }
    unsigned& counter = Edits().joinNumberStart;
    const unsigned n = counter;
    // An undo step is taken only when the number really changes; the series still advances, so
    // clicking a widget that already has the right number simply moves on.
    if (static_cast<unsigned>(target->GetJoinNumber()) != n) {
        PushUndo();
        SetModified();
    }
    // Numbers run from the chosen start up to 65535 and continue at 1, so the step after 65535
    // does not produce 65536 or 0.
    counter = n + 1 > 65535 ? 1 : n + 1;
    target->SetJoinNumber(static_cast<int>(n));
    update();
}

void CPaldrinView::StampText(Point point)
{
    const int index = HitTestControls(point);
    if (index < 1 || !IsPlainButton(*m_controls[index])) {
        return;
    }
    PushUndo();
    // Fetched only after the target has passed the checks, so a click beside a plain button does
    // not ask for a text.
    const std::string text = NextStampText();
    m_controls[index]->SetText(text);
    SetModified();
    update();
}

// A press with no suitable widget under it ends the mode, before ModeRelease could stamp anything.
// The format brush is not judged here; PaintFormatBrush decides about it at the release.
void CPaldrinView::ModePress(Point point)
{
    model::DesignerState& state = model::Designer();
    if (state.m_joinNumberSetting) {
        bool over = false;
        for (int i = 1; i < ControlCount(); ++i) {
            const CDFCControl& c = *m_controls[i];
            // Tests each widget's rectangle and not only the front one, so a button covered by
            // another widget still keeps the mode on. What gets stamped is decided separately, by
            // the front control at the release.
            if ((c.GetType() == "DFCButton" || c.GetType() == "DFCProgress") && Inside(c.GetRect(), point)) {
                over = true;
            }
        }
        if (!over) {
            state.m_joinNumberSetting = false;
        }
    }
    if (state.m_textStamp) {
        bool over = false;
        for (int i = 1; i < ControlCount(); ++i) {
            if (IsPlainButton(*m_controls[i]) && Inside(m_controls[i]->GetRect(), point)) {
                over = true;
            }
        }
        if (!over) {
            state.m_textStamp = false;
        }
    }
    if (!ModeIsOn()) {
        unsetCursor();
    }
}

void CPaldrinView::ModeRelease(Point point)
{
    model::DesignerState& state = model::Designer();
    if (state.m_joinNumberSetting) {
        StampJoinNumber(point);
    }
    if (state.m_formatBrush) {
        PaintFormatBrush(point);
    }
    if (state.m_textStamp) {
        StampText(point);
    }
    // Needed again after the actions, because PaintFormatBrush may have ended its mode during this
    // release.
    if (!ModeIsOn()) {
        unsetCursor();
    }
}

// Works as a toggle: a second call ends the mode without a dialog. Starting it needs the dialog
// hook to be filled and to return true; after a cancel the modes stay as they were, but the
// selection is dropped either way. Ending the mode leaves the number display on.
void CPaldrinView::OnJoinNumberCommand()
{
    model::DesignerState& state = model::Designer();
    if (state.m_joinNumberSetting) {
        state.m_joinNumberSetting = false;
    } else if (EditDialogs().joinNumber && EditDialogs().joinNumber(this)) {
        state.m_joinNumberSetting = true;
        state.m_joinNumberView = true;
        ClearBrush();
        state.m_textStamp = false;
    }
    DeselectAll();
    update();
}

void CPaldrinView::OnTextStampCommand()
{
    model::DesignerState& state = model::Designer();
    if (state.m_textStamp) {
        state.m_textStamp = false;
    } else if (EditDialogs().textStamp && EditDialogs().textStamp(this)) {
        state.m_textStamp = true;
        state.m_joinNumberSetting = false;
        ClearBrush();
    }
    DeselectAll();
    update();
}

void CPaldrinView::OnForeground()
{
    model::Designer().m_joinNumberView = !model::Designer().m_joinNumberView;
    update();
}

void CPaldrinView::OnBackground()
{
    model::Designer().m_backgroundPreview = !model::Designer().m_backgroundPreview;
    update();
}

void CPaldrinView::UpdateModeCursor()
{
    const model::DesignerState& state = model::Designer();
    // 30 x 30 pictures of our own: a brush, a number sign, a stamp.
    const char* mark = state.m_formatBrush ? "B" : state.m_joinNumberSetting ? "#" : state.m_textStamp ? "T" : nullptr;
    if (mark == nullptr) {
        return;
    }
    QPixmap picture(30, 30);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(255, 255, 210));
        painter.drawRect(10, 10, 19, 19);
        // The line leads from the box to the corner 0, 0, which is also the hot spot given to the
        // cursor, so it shows the user which pixel counts as the click.
        painter.drawLine(0, 0, 10, 10);
        QFont font = painter.font();
        font.setPixelSize(14);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRect(10, 10, 20, 20), Qt::AlignCenter, QString::fromLatin1(mark));
    }
    setCursor(QCursor(picture, 0, 0));
}

// ---- pages ----

void CPaldrinView::RenamePage(const std::string& name)
{
    CDFCControl* page = PageControl();
    if (page == nullptr) {
        return;
    }
    page->SetName(name);
    auto* form = dynamic_cast<model::CDFCForm*>(page);
    if (page->GetTypeCode() == model::TypeForm && form != nullptr && form->IsHomePage()) {
        model::Project().startPageName = name;
    }
}

void CPaldrinView::SetHomePage()
{
    // dynamic_cast of a null pointer gives null, so a view without a page and a page of another
    // class are both passed over.
    if (auto* form = dynamic_cast<model::CDFCForm*>(PageControl())) {
        form->SetHomePage(true);
    }
}

bool CPaldrinView::IsHomePage() const
{
    const auto* form = dynamic_cast<const model::CDFCForm*>(PageControl());
    return form != nullptr && form->IsHomePage();
}

// ---- the player ----

void CPaldrinView::OnSimulator()
{
    if (m_frame != nullptr && !m_frame->SaveAll()) {
        return;
    }
    RunPlayer();
}

bool CPaldrinView::RunPlayer()
{
    std::string folder = model::GetAppPath();
    // Adds the separator only where it is missing, so "/opt/app" and "/opt/app/" give the same
    // path. An empty folder stays empty, which leaves the program name relative instead of
    // pointing it at the root.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    const std::string program = folder + "Tobrel";
    std::string project = model::GetProjectPath();
    if (!project.empty() && project.back() != '/') {
        project += '/';
    }
    const QString path = QString::fromStdString(program);
    const QFileInfo info(path);
    // The file is checked before the start, and all failures end in the same message. A detached
    // process keeps running after the designer closes; true means only that it was started, not
    // that it could open the project.
    if (!info.isFile() || !info.isExecutable() ||
        !QProcess::startDetached(path, {QString::fromStdString(project + "Project.xml")})) {
        ShowMessage("The player could not be started: " + program);
        return false;
    }
    return true;
}

}  // namespace pages::designer
