// The design canvas's mouse and key handling: selecting, moving, resizing, rubber bands,
// copying by Ctrl-drag, placing new widgets with a tool, arrow keys and Tab.

#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/EditDialogs.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/PictureExport.h"
#include "pages/model/ProjectState.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace pages::designer {

namespace {

// Positions are relative to the widget, and the fractional pointer position is rounded to whole
// pixels before any hit test uses it.
Point ToPoint(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

// Right and bottom edges are excluded: a rect from 0 to 10 holds 9 but not 10, and a rect with no
// width or height holds no point.
bool Contains(const Rect& r, Point p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Accepts two opposite corners in either order, so a drag up or to the left works too: (50,80) and
// (20,90) give left 20, top 80, right 50, bottom 90.
Rect Normalized(Point a, Point b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Rects that merely share an edge do not overlap. A zero-size rect still overlaps one it lies
// strictly inside, which matters for a rubber band that was never dragged out.
bool Overlaps(const Rect& a, const Rect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

// The three flags live in the shared designer state, not in this view. While one of them is set,
// press, move and release skip the normal selection and drag logic.
bool CPaldrinView::ModeIsOn() const
{
    const model::DesignerState& state = model::Designer();
    return state.m_joinNumberSetting || state.m_formatBrush || state.m_textStamp;
}

// The frame's tool wins when there is a frame; m_ownTool serves only a view without one.
// SetCurrentToolValue makes the same choice, and the two must stay in step or a tool that was set
// would not be read back.
int CPaldrinView::CurrentToolValue() const
{
    return m_frame != nullptr ? m_frame->m_nCurrentTool : m_ownTool;
}

void CPaldrinView::SetCurrentToolValue(int value)
{
    if (m_frame != nullptr) {
        m_frame->m_nCurrentTool = value;
        m_frame->UpdateCommandUI();
    } else {
        m_ownTool = value;
    }
}

Point CPaldrinView::Clamped(Point point) const
{
    // Without an active clip the point passes through unchanged, so rubber bands and tool bands
    // may leave the page.
    if (!m_clipOn) {
        return point;
    }
    // The pointer stays inside the clip rectangle (right and bottom edge excluded).
    return {std::clamp(point.x, m_clip.left, std::max(m_clip.left, m_clip.right - 1)),
            std::clamp(point.y, m_clip.top, std::max(m_clip.top, m_clip.bottom - 1))};
}

// Decides what the whole drag will be: a tool band if a tool is chosen, a rubber band on the page
// itself (hit 0), nothing on a negative hit, otherwise a move that BeginDrag may turn into a
// resize. Move and release then follow m_dragMode and m_toolCode.
void CPaldrinView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const Point point = ToPoint(event);
    if (ModeIsOn()) {
        // The click modes act on the release; the press only decides whether they stay on.
        ModePress(point);
        return;
    }
    m_leftDown = true;
    m_clipOn = false;
    m_press = point;
    m_last = point;
    m_dragMode = DragNone;
    // The tool value becomes a type code counted from ToolButton. Zero or more means a widget is
    // to be placed, and DropTool hands this code to CreateByType; a negative value means no
    // placing tool.
    m_toolCode = CurrentToolValue() - ToolButton;
    const int hit = HitTestControls(point);
    // Counted before the click changes the selection, because the count chooses between adjusting
    // an existing selection and starting a new one.
    const int selected = CountSelectedControls();
    if (m_toolCode >= 0) {
        m_dragMode = DragToolBand;
        return;
    }
    if (hit == 0) {
        m_dragMode = DragRubberBand;
        update();
        return;
    }
    if (hit < 0) {
        return;
    }
    m_dragMode = DragMove;
    if (selected != 0) {
        ClickSelect(hit, (event->modifiers() & Qt::ControlModifier) != 0);
    } else if (hit < 1 || hit >= ControlCount()) {
        ShowMessage(" paramter illegal \r\n error code: mk_141");
    } else {
        m_nActive = hit;
        SetPrimaryState(model::SelectedMarks);
    }
    // Must follow the selection change, since BeginDrag tests the handles of the widget that
    // m_nActive now names.
    BeginDrag(point);
    update();
}

// Keeps one primary widget (SelectedMarks) among the other selected ones (SelectedHandles).
// Clicking the primary changes nothing. Clicking an unselected widget without Ctrl drops the old
// selection. With Ctrl, or on a widget already in the group, the old primary is demoted and the
// group stays, so it can be dragged as a whole.
void CPaldrinView::ClickSelect(int index, bool ctrl)
{
    if (index < 1 || index >= ControlCount()) {
        ShowMessage(" paramter illegal \r\n error code: mk_140");
        return;
    }
    const int state = m_controls[index]->IsSelected();
    if (state == model::SelectedMarks) {
        return;
    }
    if (state == model::NotSelected && !ctrl) {
        DeselectAll();
    } else if (m_nActive >= 1 && m_nActive < ControlCount()) {
        m_controls[m_nActive]->SetSelected(model::SelectedHandles);
    }
    m_nActive = index;
    SetPrimaryState(model::SelectedMarks);
}

// Needs a valid m_nActive. Handle numbers other than 8 mean a resize grip was caught; 8 means the
// body, and the mode stays DragMove.
void CPaldrinView::BeginDrag(Point point)
{
    if (m_nActive < 1 || m_nActive >= ControlCount()) {
        ShowMessage("parameter error\r\n error code: mk_139");
        return;
    }
    m_handle = m_controls[m_nActive]->HitTestHandle(point);
    if (m_handle != 8) {
        // ResizeTo changes the widget during the drag itself, so the undo step has to be recorded
        // before the first move. A plain move is applied on release and records its undo there.
        PushUndo();
        m_dragMode = DragResize;
        m_clip = m_controls.front()->GetZoomedRect();
        m_clipOn = true;
        return;
    }
    const Rect clip = GetMoveClipRect(point);
    // An empty move rectangle switches clipping off; otherwise Clamped would pin the pointer to a
    // single column or row.
    m_clipOn = clip.right > clip.left && clip.bottom > clip.top;
    m_clip = clip;
}

void CPaldrinView::mouseMoveEvent(QMouseEvent* event)
{
    // The list may have become shorter since m_nActive was set. Resetting it here protects the
    // lookup in the cursor code below.
    if (m_nActive >= ControlCount()) {
        m_nActive = -1;
    }
    if (ModeIsOn()) {
        UpdateModeCursor();
        return;
    }
    const Point raw = ToPoint(event);
    if (m_leftDown && (event->buttons() & Qt::LeftButton) == 0) {
        // The release went elsewhere (a modal window took it): the drag is over, unapplied.
        EndDrag();
    }
    if (!m_leftDown) {
        Qt::CursorShape shape = Qt::ArrowCursor;
        // Index 0 is the page, so resize cursors appear only over an active widget. Its body gives
        // handle 8, which falls to the default case and keeps the arrow.
        if (m_nActive > 0 && m_controls[m_nActive]->HitTest(raw)) {
            switch (m_controls[m_nActive]->HitTestHandle(raw)) {
                case 0:
                case 2:
                    shape = Qt::SizeHorCursor;
                    break;
                case 1:
                case 3:
                    shape = Qt::SizeVerCursor;
                    break;
                case 4:
                case 6:
                    shape = Qt::SizeFDiagCursor;
                    break;
                case 5:
                case 7:
                    shape = Qt::SizeBDiagCursor;
                    break;
                default:
                    break;
            }
        }
        setCursor(shape);
        return;
    }
    const Point point = Clamped(raw);
    // Bands only record their moving corner here; widgets are selected or created on release.
    if (m_toolCode >= 0 || m_dragMode == DragRubberBand) {
        m_last = point;
        update();
    } else if (m_dragMode == DragResize) {
        if (m_nActive >= 1 && m_nActive < ControlCount()) {
            m_controls[m_nActive]->ResizeTo(point, m_handle);
        }
        update();
    } else if (m_dragMode == DragMove || m_dragMode == DragCopy) {
        // Ctrl is read again on each move, so the user can switch between moving and copying in
        // mid-drag. The release follows the mode left by the last move, not the Ctrl state at that
        // moment.
        m_dragMode = (event->modifiers() & Qt::ControlModifier) != 0 ? DragCopy : DragMove;
        m_last = point;
        update();
    }
}

// A right release cancels an active tool or mode, or else opens the menu. A left release completes
// whatever the press began, unless a click mode is on, in which case the mode handles it.
void CPaldrinView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        if (event->button() == Qt::RightButton) {
            const Point point = ToPoint(event);
            // Cancelling comes before the menu, so the first right click only leaves the tool or
            // mode. If the left button is still held for a tool band, its later release finds
            // m_toolCode at -1 and places nothing.
            if (m_toolCode >= 0 || CurrentToolValue() != ToolPointer || ModeIsOn()) {
                m_toolCode = -1;
                SetCurrentToolValue(ToolPointer);
                model::DesignerState& state = model::Designer();
                state.m_formatBrush = false;
                Edits().brushSource = nullptr;
                Edits().brushArmed = false;
                state.m_joinNumberSetting = false;
                state.m_textStamp = false;
                unsetCursor();
                update();
                return;
            }
            if (onRightMenu) {
                onRightMenu(*this, GetSelectedControls(), point);
            } else {
                PopupRightMenu(point);
            }
        }
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const Point raw = ToPoint(event);
    const bool wasDown = m_leftDown;
    // Clamping has to happen before m_clipOn is cleared below, or the final point would escape the
    // limits the drag was held to.
    const Point point = Clamped(raw);
    m_leftDown = false;
    m_clipOn = false;
    if (ModeIsOn()) {
        ModeRelease(raw);
        if (onModeClick) {
            onModeClick(*this, raw);
        }
        return;
    }
    // A release with no press on record, for example after EndDrag has closed the drag, must not
    // apply anything.
    if (!wasDown) {
        return;
    }
    if (m_toolCode >= 0) {
        DropTool(raw);
        m_dragMode = DragNone;
        update();
        return;
    }
    switch (m_dragMode) {
        case DragRubberBand:
            FinishRubberBand((event->modifiers() & Qt::ControlModifier) != 0);
            break;
        case DragResize:
            if (m_nActive >= 1 && m_nActive < ControlCount()) {
                m_controls[m_nActive]->ShowProperties();
            }
            break;
        case DragMove:
            // A plain click on a widget also arrives as DragMove. Comparing the last position with
            // the press keeps it from adding an empty undo step.
            if (!(m_last == m_press)) {
                PushUndo();
            }
            MoveSelection(raw, point);
            break;
        case DragCopy: {
            const int dx = point.x - m_press.x;
            const int dy = point.y - m_press.y;
            // Small shifts do not copy: an offset of (15,-15) is ignored, while (16,0) makes
            // copies. One axis beyond 15 is enough.
            if (std::abs(dx) <= 15 && std::abs(dy) <= 15) {
                update();
                return;
            }
            CopySelectionBy(dx, dy);
            break;
        }
        default:
            break;
    }
    m_dragMode = DragNone;
    update();
}

// Takes two points on purpose: the raw release decides whether the pointer was over the page, and
// the clamped one gives the distance. The clamped point alone could hide a release outside.
void CPaldrinView::MoveSelection(Point releasePoint, Point point)
{
    const CDFCControl* page = PageControl();
    // A release outside the page moves nothing.
    if (page == nullptr || !Contains(page->GetZoomedRect(), releasePoint)) {
        return;
    }
    bool moved = false;
    for (CDFCControl* control : GetSelectedControls()) {
        control->MoveBy(m_press, point);
        moved = true;
    }
    // The document is marked as changed only if something was selected and the pointer really
    // ended elsewhere.
    if (moved && !(point == m_press)) {
        SetModified();
    }
}

// Builds a detached copy with its left and top at x and y, and passes ownership to the caller,
// which must append it. Returns null if the new name is refused, so callers have to check. With
// counter 12, a source named "Key" yields "KeyP12".
std::unique_ptr<CDFCControl> CPaldrinView::CopyControl(const CDFCControl& source, int x, int y)
{
    std::unique_ptr<CDFCControl> copy = CDFCControl::CreateByType(source.GetTypeCode());
    copy->CopyFrom(source, false);
    const std::string id = std::to_string(model::Project().controlIdCounter);
    const std::string name = source.GetName() + "P" + id;
    if (!model::AcceptWidgetName(source, name, id)) {
        return nullptr;
    }
    copy->SetID(id);
    copy->SetName(name);
    copy->SetForm(PageControl());
    copy->SetView(this);
    copy->MoveTo(x, y);
    copy->SetSelected(model::SelectedHandles);
    copy->ApplyZoom();
    return copy;
}

void CPaldrinView::CopySelectionBy(int dx, int dy)
{
    // The selection is gathered before the loop. Appended copies are selected too, and a live walk
    // could copy them again.
    const std::vector<CDFCControl*> sources = GetSelectedControls();
    bool first = true;
    for (CDFCControl* source : sources) {
        // One undo step covers all copies of the drag.
        if (first) {
            PushUndo();
            first = false;
        }
        // Read before the source is deselected below, so the copy of the primary widget can take
        // over the primary mark.
        const int state = source->IsSelected();
        std::unique_ptr<CDFCControl> copy =
            CopyControl(*source, source->GetRect().left + dx, source->GetRect().top + dy);
        if (copy == nullptr) {
            continue;  // its name is refused
        }
        if (state == model::SelectedMarks) {
            copy->SetSelected(model::SelectedMarks);
        }
        source->SetSelected(model::NotSelected);
        AppendControl(std::move(copy));
    }
    if (!sources.empty()) {
        SetModified();
    }
    // m_nActive still refers to the source at this point; it has to be moved to the copy that now
    // carries the primary mark.
    const int primary = GetPrimaryIndex();
    if (primary > 0) {
        m_nActive = primary;
        SetPrimaryState(model::SelectedMarks);
    }
}

// Selects widgets that the band touches, even partly. Without Ctrl the others are deselected; with
// Ctrl they stay selected, but an old primary is demoted so only one remains. The last hit in list
// order becomes primary: hits at 2 and 5 make 5 active.
void CPaldrinView::FinishRubberBand(bool ctrl)
{
    const Rect region = Normalized(m_press, m_last);
    int lastHit = -1;
    // Starts at 1 because entry 0 is the page, which the band must not select.
    for (int i = 1; i < ControlCount(); ++i) {
        CDFCControl& control = *m_controls[i];
        if (Overlaps(control.GetRect(), region)) {
            control.SetSelected(model::SelectedHandles);
            lastHit = i;
        } else if (ctrl) {
            if (control.IsSelected() == model::SelectedMarks) {
                control.SetSelected(model::SelectedHandles);
            }
        } else {
            control.SetSelected(model::NotSelected);
        }
    }
    // A band that hits nothing clears the selection even with Ctrl held, and the page's properties
    // are shown instead.
    if (lastHit < 0) {
        DeselectAll();
        if (CDFCControl* page = PageControl()) {
            page->ShowProperties();
        }
        return;
    }
    m_nActive = lastHit;
    SetPrimaryState(model::SelectedMarks);
}

// Shifts the rect back inside the right and bottom borders without changing its size: with a
// client right edge of 800, 760 to 840 becomes 720 to 800.
void CPaldrinView::FitRectToClient(Rect& rect) const
{
    rect = Normalized({rect.left, rect.top}, {rect.right, rect.bottom});
    const Rect client = ClientRect();
    if (rect.right > client.right) {
        const int excess = rect.right - client.right;
        rect.left -= excess;
        rect.right -= excess;
    }
    if (rect.bottom > client.bottom) {
        const int excess = rect.bottom - client.bottom;
        rect.top -= excess;
        rect.bottom -= excess;
    }
}

// Whether a widget is created depends on the press lying on the page, not the release. The tool is
// put back to the pointer in either case, so each choice of a tool serves one drop.
void CPaldrinView::DropTool(Point point)
{
    CDFCControl* page = PageControl();
    if (page != nullptr && Contains(page->GetZoomedRect(), m_press)) {
        PushUndo();
        std::unique_ptr<CDFCControl> control = CDFCControl::CreateByType(m_toolCode);
        const Rect client = ClientRect();
        const Point release{std::min(point.x, client.right), std::min(point.y, client.bottom)};
        Rect rect = Normalized(m_press, release);
        // Minimum size is 80 by 60, so a simple click places a widget of that size with its top
        // left corner at the click.
        if (rect.Width() <= 80) {
            rect.right = rect.left + 80;
        }
        if (rect.Height() <= 60) {
            rect.bottom = rect.top + 60;
        }
        // Must come after the minimum size is applied, because that growth can push the rect over
        // the border: a click at x 750 in a client 800 wide gives 750 to 830, then 720 to 800.
        FitRectToClient(rect);
        control->SetView(this);
        control->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        control->SetForm(page);
        const std::string name = control->GetName();
        control->SetName(name + control->MakeID());
        // Type code 1 is a button used as a label; the preset replaces the name given just above.
        if (m_toolCode == 1) {
            control->SetLabel(true);
            if (auto* button = dynamic_cast<model::CDFCButton*>(control.get())) {
                ApplyToolPreset(*button);
            }
        }
        AppendControl(std::move(control));
        SetModified();
    }
    m_toolCode = -1;
    SetCurrentToolValue(ToolPointer);
    update();
}

void CPaldrinView::ApplyToolPreset(model::CDFCButton& button)
{
    button.SetName("Lable" + button.GetID());
    button.SetText("文本编辑");
    // Normal and pressed colour are equal, so pressing the label causes no colour change.
    button.SetNormalColor(0xF5E9DF);
    button.SetPressColor(0xF5E9DF);
    button.SetBorderType("2D");
}

void CPaldrinView::mouseDoubleClickEvent(QMouseEvent* event)
{
    bool dialogShown = false;
    if (event->button() == Qt::LeftButton) {
        const Point point = ToPoint(event);
        // The list is walked by index: the dialog may not change it, but a copy of the
        // pointers keeps the walk safe either way.
        for (CDFCControl* control : ControlPointers()) {
            // There is no break after a match, so overlapping buttons under the pointer each get
            // their dialog in turn.
            if (control->GetType() == "DFCButton" && Contains(control->GetRect(), point)) {
                if (auto* button = dynamic_cast<model::CDFCButton*>(control)) {
                    if (onEditButtonText) {
                        onEditButtonText(*this, *button);
                    } else {
                        EditButtonText(*button);
                    }
                    dialogShown = true;
                    update();
                }
            }
        }
    }
    if (dialogShown) {
        // The release of this click went to the dialog: a press handled now would leave a
        // drag that follows the pointer with no button held.
        EndDrag();
        return;
    }
    // Qt's default handling passes a double click on as a press, so a second quick click that
    // opens no dialog still selects or drags as usual.
    QWidget::mouseDoubleClickEvent(event);
}

// Drops the drag without applying a move, copy or drop. Size changes already made by ResizeTo
// remain. The chosen tool itself is not reset, so the next press picks it up again.
void CPaldrinView::EndDrag()
{
    m_leftDown = false;
    m_clipOn = false;
    m_dragMode = DragNone;
    m_toolCode = -1;
    update();
}

void CPaldrinView::EditButtonText(model::CDFCButton& button)
{
    if (!EditDialogs().buttonText) {
        return;
    }
    // The dialog works on local copies of text and colour, which are written back only when it
    // returns true; a cancelled dialog leaves the document unmodified.
    std::string text = button.GetText();
    platform::ui::WinColor color = button.GetTextColor();
    if (EditDialogs().buttonText(this, button, text, color)) {
        button.SetText(text);
        button.SetTextColor(color);
        SetModified();
    }
}

void CPaldrinView::PopupRightMenu(Point point)
{
    Rmenu_manger& menu = RightMenu();
    // The context has to be set before ShouldShow and IsEnabled are asked, as their answers
    // concern this selection.
    menu.SetContext(m_document, GetSelectedControls(), point.x, point.y);
    if (m_document == nullptr) {
        ShowMessage("menu operation doc could not be null!!\r\n135");
        return;
    }
    if (!menu.ShouldShow()) {
        return;
    }
    const bool chinese = UseChinese();
    QMenu popup(this);
    auto add = [&](QMenu* into, int id, const char* english, const char* chineseText) {
        QAction* action = into->addAction(QString::fromUtf8(chinese ? chineseText : english));
        // The command id travels with the action, so the choice can be read back without depending
        // on the translated text.
        action->setData(id);
        action->setEnabled(menu.IsEnabled(id));
    };
    add(&popup, ID_POP_COPY, "Copy", "复制");
    add(&popup, ID_POP_CUT, "Cut", "剪切");
    add(&popup, ID_POP_PASTE, "Paste", "粘贴");
    add(&popup, ID_POP_DELETE, "Delete", "删除");
    QMenu* events = popup.addMenu(QString::fromUtf8(chinese ? "按钮事件" : "Button events"));
    add(events, ID_POP_MUTUAL_LOCK, "Mutual lock", "互锁");
    add(events, ID_POP_AUTO_LOCK, "Auto lock ", "自锁");
    QMenu* order = popup.addMenu(QString::fromUtf8(chinese ? "控件显示" : "Widgets display "));
    add(order, ID_POP_PREPOSE, "Prepose", "控件前置");
    add(order, ID_POP_POSTPOSE, "Postpose", "控件后置");
    int chosen = 0;
    if (EditDialogs().rightMenu) {
        chosen = EditDialogs().rightMenu(popup);
    } else if (QAction* action = popup.exec(mapToGlobal(QPoint(point.x + 10, point.y + 8)))) {
        chosen = action->data().toInt();
    }
    // Zero means the menu was dismissed. The enabled check is repeated because the rightMenu hook
    // may return an id whose entry is disabled.
    if (chosen != 0 && menu.IsEnabled(chosen)) {
        OnMenuCommand(chosen);
    }
}

// Returning false tells Qt that focus did not move, so Tab goes on to keyPressEvent, where it
// steps through the widgets.
bool CPaldrinView::focusNextPrevChild(bool)
{
    return false;
}

// Moves the selected widgets by 10, or by 1 with Ctrl, shortening the step at the client border.
// If the outermost widget already touches the border in that direction, nothing moves and no undo
// step is recorded.
bool CPaldrinView::HandleArrow(int key, bool ctrl)
{
    const Rect client = ClientRect();
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool towardsStart = key == Qt::Key_Left || key == Qt::Key_Up;
    if (horizontal) {
        const int left = m_controls[FindLeftmostControl()]->GetRect().left;
        const int right = m_controls[FindRightmostControl()]->GetRect().right;
        if ((left == client.left && towardsStart) || (right == client.right && !towardsStart)) {
            return true;
        }
    } else {
        const int top = m_controls[FindTopmostControl()]->GetRect().top;
        const int bottom = m_controls[FindLowestControl()]->GetRect().bottom;
        // The lower limit lies 3 above the client's bottom edge; the step calculation below uses
        // the same margin, and the two must agree for the stop to be recognised.
        if ((top == client.top && towardsStart) || (client.bottom == bottom + 3 && !towardsStart)) {
            return true;
        }
    }
    PushUndo();
    int step = ctrl ? 1 : 10;
    if (towardsStart) {
        step = -step;
    }
    for (CDFCControl* control : GetSelectedControls()) {
        const Rect r = control->GetRect();
        if (horizontal) {
            step = towardsStart ? std::max(step, client.left - r.left) : std::min(step, client.right - r.right);
            control->SetRect(r.left + step, r.top, r.right + step, r.bottom);
        } else {
            // With a client bottom of 600 and a widget ending at 592, the step down is min(10, 600
            // - 592 - 3) = 5. The widget then ends at 597, and the next key press stops at the
            // check above.
            step = towardsStart ? std::max(step, client.top - r.top) : std::min(step, client.bottom - r.bottom - 3);
            control->SetRect(r.left, r.top + step, r.right, r.bottom + step);
        }
    }
    update();
    SetModified();
    return true;
}

void CPaldrinView::keyPressEvent(QKeyEvent* event)
{
    // Handled before the selection check, so Escape can cancel a mode even when no widget is
    // active.
    if (event->key() == Qt::Key_Escape) {
        CancelModes();
        return;
    }
    if (m_nActive < 0 || m_controls.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (event->key()) {
        case Qt::Key_Tab:
            for (auto& control : m_controls) {
                control->SetSelected(model::NotSelected);
            }
            // Tab steps through the list in order without wrapping. After the last entry m_nActive
            // becomes -1, and further keys except Escape go to the base class until something is
            // active again.
            if (m_nActive < ControlCount() - 1) {
                ++m_nActive;
                m_controls[m_nActive]->SetSelected(model::SelectedMarks);
            } else {
                m_nActive = -1;
            }
            update();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            HandleArrow(event->key(), ctrl);
            return;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
}

}  // namespace pages::designer
