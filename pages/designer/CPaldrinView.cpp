/*
 * Holds one page's controls in a single vector, with the page or sub-page at index 0 and widgets
 * after it in drawing order, and builds selection, zoom and painting on that order. A selected
 * widget is in one of two states: the primary, or a target that commands work on relative to the
 * primary. Zoom changes pass through SetZoom, which recomputes widget rectangles, then the page's,
 * then the frame. Changes that can be undone call PushUndo before they touch a control. Painting
 * composes the page into an off-screen image and lays the drag outline over it.
 */
#include "pages/designer/CPaldrinView.h"

#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/CDFCForm.h"
#include "pages/model/CDFCSubpage.h"
#include "pages/model/ProjectState.h"
#include "platform/ui/QtCanvas.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

namespace pages::designer {

namespace {

// The control kinds that stand at index 0. Selection queries and layout commands use this to leave
// them out, so that a page is not moved, cut or aligned like a widget.
bool IsPageType(const CDFCControl& control)
{
    return control.GetType() == "DFCForm" || control.GetType() == "DFCSubpage";
}

// The exact factors the zoom steps walk.
constexpr std::array<double, 9> ZoomFactors{0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};

}  // namespace

// Finds the factor in the table and returns its right-hand neighbour, so 0.6 becomes 0.7. The
// comparison is exact, which works because the steps return table values themselves and never
// computed ones; a factor that is not in the table comes back unchanged.
double ZoomInStep(double factor)
{
    if (factor == 1.0) {
        ShowMessage("窗口已经达到最大化");
        return factor;
    }
    // Stops one short of the end because the body reads entry i + 1.
    for (size_t i = 0; i + 1 < ZoomFactors.size(); ++i) {
        if (factor == ZoomFactors[i]) {
            return ZoomFactors[i + 1];
        }
    }
    return factor;
}

// The mirror of ZoomInStep: 0.6 becomes 0.5. The loop starts at 1 because the body reads entry i -
// 1, and the lowest factor has already been answered with the message.
double ZoomOutStep(double factor)
{
    if (factor == 0.2) {
        ShowMessage("窗口已经达到最小化");
        return factor;
    }
    for (size_t i = 1; i < ZoomFactors.size(); ++i) {
        if (factor == ZoomFactors[i]) {
            return ZoomFactors[i - 1];
        }
    }
    return factor;
}

// The view starts at the designer's shared zoom, which replaces the member's default of 0.6, so a
// page opened later matches the current setting.
CPaldrinView::CPaldrinView(CPaldrinDoc* document, CMainFrame* frame, QWidget* parent)
    : QWidget(parent), m_document(document), m_frame(frame), m_zoom(model::Designer().m_zoom)
{
    // Tells Qt not to erase the background before a paint. This holds only as long as paintEvent
    // covers every pixel of the widget itself, which its full-size buffer does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Move events then arrive with no button held as well, so the move handler cannot take a move
    // as proof of a drag.
    setMouseTracking(true);
    resize(m_clientSize);
}

CPaldrinView::~CPaldrinView() = default;

CDFCControl* CPaldrinView::PageControl() const
{
    return m_controls.empty() ? nullptr : m_controls.front().get();
}

// Must be called before the change, because the history is handed the view as it stands now.
// Callers such as AlignTargets and Space call it once per command, just ahead of the first control
// they alter.
void CPaldrinView::PushUndo()
{
    m_pageModified = true;
    m_history.Push(*this);
    if (onPushUndo) {
        onPushUndo(*this);
    }
}

void CPaldrinView::ClearHistory()
{
    m_history.ClearAll();
    if (onClearHistory) {
        onClearHistory(*this);
    }
}

// The client is 13 narrower and 40 shorter than the frame: a frame of 493 by 328 gives the default
// client of 480 by 288. Each side is kept at 1 or more, so a tiny frame cannot produce an empty or
// negative size. The position goes to the document, which places the frame.
void CPaldrinView::MoveFrame(int x, int y, int width, int height)
{
    // The frame is sized to hold the zoomed page: the canvas's client takes the page's size.
    m_clientSize = QSize(std::max(1, width - 13), std::max(1, height - 40));
    resize(m_clientSize);
    updateGeometry();
    if (m_document != nullptr) {
        m_document->PlaceFrame(x, y);
    }
    update();
}

QSize CPaldrinView::sizeHint() const
{
    return m_clientSize;
}

void CPaldrinView::SetModified()
{
    m_pageModified = true;
    if (m_document != nullptr) {
        m_document->SetModifiedFlag(true);
    }
}

std::vector<CDFCControl*> CPaldrinView::ControlPointers() const
{
    std::vector<CDFCControl*> list;
    list.reserve(m_controls.size());
    for (const auto& control : m_controls) {
        list.push_back(control.get());
    }
    return list;
}

// Replaces the whole list, so the controls held before are destroyed and pointers to them die. The
// active index is reset because it referred to the old list.
void CPaldrinView::TakeControls(std::vector<std::unique_ptr<CDFCControl>> controls)
{
    m_controls = std::move(controls);
    m_nActive = -1;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // Set before ApplyZoom, so that a control already knows its canvas when its display
        // rectangle is worked out.
        m_controls[i]->SetView(this);
        if (i > 0) {
            m_controls[i]->ApplyZoom();
        }
    }
    if (CDFCControl* page = PageControl()) {
        page->UpdateZoomedRect();
        page->FitFrame();
    }
    update();
}

// Appends at the end, which is the top of the drawing order. Unlike TakeControls it applies no
// zoom and asks for no repaint; both are left to the caller.
void CPaldrinView::AppendControl(std::unique_ptr<CDFCControl> control)
{
    control->SetView(this);
    m_controls.push_back(std::move(control));
}

// Does nothing when the view already has controls, or while a project is being read, since
// TakeControls then supplies the page. The newSubpage flag is a one-shot request: it is cleared
// here so that the next new view gets an ordinary page again.
void CPaldrinView::OnInitialUpdate()
{
    if (!m_controls.empty()) {
        return;
    }
    model::ProjectState& project = model::Project();
    if (project.readingProject) {
        return;
    }
    if (project.newSubpage) {
        CreateSubpageControl();
        project.newSubpage = false;
    } else {
        CreatePageControl();
    }
}

void CPaldrinView::CreatePageControl()
{
    std::unique_ptr<CDFCControl> page = CDFCControl::CreateByType(model::TypeForm);
    page->SetView(this);
    const Rect& screen = model::Project().screenRect;
    page->SetRect(screen.left, screen.top, screen.right, screen.bottom);
    page->SetName(m_document != nullptr ? m_document->GetTitle() : std::string("Form"));
    page->MakeID();
    // A page is its own form.
    page->SetForm(page.get());
    page->UpdateZoomedRect();
    m_controls.insert(m_controls.begin(), std::move(page));
    // Reached through the list because the local pointer was emptied by the move one line earlier.
    m_controls.front()->FitFrame();
}

void CPaldrinView::CreateSubpageControl()
{
    std::unique_ptr<CDFCControl> page = CDFCControl::CreateByType(model::TypeSubpage);
    page->SetView(this);
    page->SetRect(0, 0, 500, 500);
    // MakeID both gives the control its ID and returns the text that completes the name, so one
    // call serves for the two.
    page->SetName("Subpage" + page->MakeID());
    page->SetForm(page.get());
    page->UpdateZoomedRect();
    m_controls.insert(m_controls.begin(), std::move(page));
    m_controls.front()->FitFrame();
}

void CPaldrinView::OnUndo()
{
    m_history.Undo(*this);
}

void CPaldrinView::OnRedo()
{
    m_history.Redo(*this);
}

// Run after the list or the selection states were replaced, when the old active index may no
// longer fit. The scan takes the first control in the primary state; with none, the index stays -1
// and the page's properties are shown.
void CPaldrinView::RestorePrimary()
{
    m_nActive = -1;
    for (int i = 0; i < ControlCount(); ++i) {
        if (m_controls[i]->IsSelected() == model::SelectedMarks) {
            m_nActive = i;
            m_controls[i]->ShowProperties();
            return;
        }
    }
    if (CDFCControl* page = PageControl()) {
        page->ShowProperties();
    }
}

// The positions come out in ascending order and are valid only until the list next changes, so
// they have to be collected before any widget is taken out.
void CPaldrinView::CollectSelectedIndices()
{
    m_history.m_cutPositions.clear();
    for (int i = 0; i < ControlCount(); ++i) {
        if (m_controls[i]->IsSelected() != model::NotSelected && !IsPageType(*m_controls[i])) {
            m_history.m_cutPositions.push_back(i);
        }
    }
}

int CPaldrinView::IndexOf(const CDFCControl* control) const
{
    for (int i = 0; i < ControlCount(); ++i) {
        if (m_controls[i].get() == control) {
            return i;
        }
    }
    return -1;
}

// The argument is only compared by address until it is found, so a pointer that is not in this
// list just gives false. On success the control is destroyed and the caller's pointer dangles.
bool CPaldrinView::RemoveControl(const CDFCControl* control)
{
    const int index = IndexOf(control);
    if (index < 0) {
        return false;
    }
    // Taken out of the list first, so that nothing walks the list while it goes away.
    std::unique_ptr<CDFCControl> removed = std::move(m_controls[index]);
    m_controls.erase(m_controls.begin() + index);
    // Keeps the active index on the same control after the erase shifted the later ones down: with
    // index 5 active, removing 3 makes it 4, removing 5 makes it -1, and removing 7 leaves it
    // alone.
    if (m_nActive == index) {
        m_nActive = -1;
    } else if (m_nActive > index) {
        --m_nActive;
    }
    removed.reset();
    update();
    return true;
}

// ---- queries ----

CDFCControl* CPaldrinView::GetPage() const
{
    CDFCControl* page = PageControl();
    return page != nullptr && IsPageType(*page) ? page : nullptr;
}

// Walks from the last control to the first, because later ones are drawn on top and must win where
// widgets overlap. The result is 0 when just the page is hit and -1 when nothing is, so callers
// that want a widget test for an index of 1 or more.
int CPaldrinView::HitTestControls(Point point) const
{
    for (int i = ControlCount() - 1; i >= 0; --i) {
        if (m_controls[i]->HitTest(point)) {
            return i;
        }
    }
    return -1;
}

CDFCControl* CPaldrinView::ControlAtPoint(Point point) const
{
    const int index = HitTestControls(point);
    return index >= 0 ? m_controls[index].get() : nullptr;
}

// Returns both selected states, in drawing order and not in the order of clicking. The pointers
// are not owned and last only as long as the controls stay in the list.
std::vector<CDFCControl*> CPaldrinView::GetSelectedControls() const
{
    std::vector<CDFCControl*> selected;
    for (size_t i = 1; i < m_controls.size(); ++i) {
        if (m_controls[i]->IsSelected() != 0 && !IsPageType(*m_controls[i])) {
            selected.push_back(m_controls[i].get());
        }
    }
    return selected;
}

int CPaldrinView::CountSelectedControls() const
{
    return static_cast<int>(GetSelectedControls().size());
}

void CPaldrinView::DeselectAll()
{
    for (auto& control : m_controls) {
        control->SetSelected(model::NotSelected);
    }
    m_nActive = -1;
}

// Starts at 1, so the page is never reported as the primary; this is why callers can test the
// result with "> 0".
int CPaldrinView::GetPrimaryIndex() const
{
    for (int i = 1; i < ControlCount(); ++i) {
        if (m_controls[i]->IsSelected() == model::SelectedMarks) {
            return i;
        }
    }
    return -1;
}

CDFCControl* CPaldrinView::GetPrimaryControl() const
{
    const int index = GetPrimaryIndex();
    return index > 0 ? m_controls[index].get() : nullptr;
}

// Changes the state of the active widget. Index 0 is refused along with indexes outside the list,
// so the page's state cannot be set here. State 3 passes the range check but leaves the widget as
// it is.
void CPaldrinView::SetPrimaryState(int state)
{
    if (state > 3 || state < 0) {
        ShowMessage("parameter error \r\nerror code: mk_139");
        return;
    }
    if (m_nActive < 1 || m_nActive >= ControlCount()) {
        ShowMessage(" activing index cross border error ");
        return;
    }
    if (state == 3) {
        return;
    }
    m_controls[m_nActive]->SetSelected(state);
    if (state == model::SelectedMarks) {
        m_controls[m_nActive]->ShowProperties();
    }
}

// The smallest rectangle around the selected widgets; all zeros when nothing is selected. The
// first rectangle is copied and not merged, since merging with the zero start value would pull the
// bounds to the origin.
Rect CPaldrinView::GetSelectionBounds() const
{
    Rect bounds{};
    bool any = false;
    for (const CDFCControl* control : GetSelectedControls()) {
        const Rect& r = control->GetRect();
        if (!any) {
            bounds = r;
            any = true;
        } else {
            bounds = {std::min(bounds.left, r.left), std::min(bounds.top, r.top), std::max(bounds.right, r.right),
                      std::max(bounds.bottom, r.bottom)};
        }
    }
    return bounds;
}

// Returns the index of the selected widget with the smallest top edge, or 0, the page's index,
// when none qualifies. The "<=" lets the later widget, drawn further in front, win a tie.
int CPaldrinView::FindTopmostControl() const
{
    int best = ClientRect().bottom;
    int index = 0;
    for (int i = 1; i < ControlCount(); ++i) {
        const CDFCControl& c = *m_controls[i];
        if (c.IsSelected() != 0 && !IsPageType(c) && c.GetRect().top <= best) {
            best = c.GetRect().top;
            index = i;
        }
    }
    return index;
}

// Mirrors FindTopmostControl: the search starts from the client's top edge and looks for the
// largest bottom, with the same tie rule and the same 0 for none.
int CPaldrinView::FindLowestControl() const
{
    int best = ClientRect().top;
    int index = 0;
    for (int i = 1; i < ControlCount(); ++i) {
        const CDFCControl& c = *m_controls[i];
        if (c.IsSelected() != 0 && !IsPageType(c) && c.GetRect().bottom >= best) {
            best = c.GetRect().bottom;
            index = i;
        }
    }
    return index;
}

int CPaldrinView::FindLeftmostControl() const
{
    int best = ClientRect().right;
    int index = 0;
    for (int i = 1; i < ControlCount(); ++i) {
        const CDFCControl& c = *m_controls[i];
        if (c.IsSelected() != 0 && !IsPageType(c) && c.GetRect().left <= best) {
            best = c.GetRect().left;
            index = i;
        }
    }
    return index;
}

int CPaldrinView::FindRightmostControl() const
{
    int best = ClientRect().left;
    int index = 0;
    for (int i = 1; i < ControlCount(); ++i) {
        const CDFCControl& c = *m_controls[i];
        if (c.IsSelected() != 0 && !IsPageType(c) && c.GetRect().right >= best) {
            best = c.GetRect().right;
            index = i;
        }
    }
    return index;
}

// Shifts each page edge by the distance from the matching selection edge to the press. With a
// zoomed page from 0 to 600, a selection from 100 to 200 and a press at x = 150, the pointer may
// go from 50 to 550, so the selection can move 100 left or 400 right and ends exactly at the
// page's edges.
Rect CPaldrinView::GetMoveClipRect(Point press) const
{
    const CDFCControl* page = PageControl();
    if (page == nullptr) {
        return {};
    }
    const Rect u = GetSelectionBounds();
    const Rect p = page->GetZoomedRect();
    return {press.x + p.left - u.left, press.y + p.top - u.top, press.x + p.right - u.right,
            press.y + p.bottom - u.bottom};
}

// ---- commands ----

void CPaldrinView::SelectAll()
{
    for (size_t i = 1; i < m_controls.size(); ++i) {
        m_controls[i]->SetSelected(model::SelectedHandles);
    }
    // The last widget is promoted to primary so that alignment has a reference at once. With only
    // a page in the list there is nothing to promote.
    if (m_controls.size() >= 2) {
        m_controls.back()->SetSelected(model::SelectedMarks);
        m_nActive = ControlCount() - 1;
    }
    update();
}

double CPaldrinView::EffectiveZoom() const
{
    return model::Designer().m_zoomAllPages ? model::Designer().m_zoom : m_zoom;
}

bool CPaldrinView::CanZoomIn() const
{
    return model::Project().projectOpen && EffectiveZoom() != 1.0;
}

bool CPaldrinView::CanZoomOut() const
{
    return model::Project().projectOpen && EffectiveZoom() > 0.2;
}

// The reference picks the factor the command works on: the shared one when all pages zoom
// together, otherwise this view's own. A null step means the fixed factor 0.6, which is how
// OnZoomFitful uses it.
void CPaldrinView::ApplyZoomCommand(double (*step)(double))
{
    model::DesignerState& state = model::Designer();
    double& factor = state.m_zoomAllPages ? state.m_zoom : m_zoom;
    if (factor < 0.0 || factor > 1.0) {
        // Never reached through the steps; the factor is left as it is.
        ShowMessage("输入参数不能操作允许最大值\r\nerror code: mk_119");
        return;
    }
    const double next = step != nullptr ? step(factor) : 0.6;
    if (state.m_zoomAllPages) {
        state.m_zoom = next;
    } else {
        SetZoom(next);
    }
    RefitZoom();
}

void CPaldrinView::OnZoomIn()
{
    ApplyZoomCommand(&ZoomInStep);
}

void CPaldrinView::OnZoomOut()
{
    ApplyZoomCommand(&ZoomOutStep);
}

void CPaldrinView::OnZoomFitful()
{
    ApplyZoomCommand(nullptr);
}

// Brings views in line with the stored factor. In the all-pages mode the shared zoom is copied
// into each view of the frame; otherwise only this view is laid out again, at its own zoom.
void CPaldrinView::RefitZoom()
{
    if (model::Designer().m_zoomAllPages && m_frame != nullptr) {
        const double z = model::Designer().m_zoom;
        for (CPaldrinView* view : m_frame->Views()) {
            if (z < 0.0 || z > 1.0) {
                ShowMessage("输入参数不能操作允许最大值\r\nerror code: mk_119");
                continue;
            }
            view->SetZoom(z);
        }
        return;
    }
    SetZoom(m_zoom);
}

// Stores the factor before anything else, because controls read it back through Zoom(). It does
// not check the range; ApplyZoomCommand and RefitZoom do that before they get here.
void CPaldrinView::SetZoom(double zoom)
{
    m_zoom = zoom;
    for (size_t i = 1; i < m_controls.size(); ++i) {
        m_controls[i]->ApplyZoom();
    }
    if (CDFCControl* page = PageControl()) {
        page->UpdateZoomedRect();
        page->FitFrame();
    }
    update();
}

// The picture here is only a surface to draw on and is dropped at the end; the saved files come
// from the controls themselves. It uses the page's own rectangle, not the zoomed one, so the
// view's zoom has no effect on the export.
void CPaldrinView::ExportPageImages()
{
    CDFCControl* page = PageControl();
    if (page == nullptr) {
        return;
    }
    const Rect r = page->GetRect();
    // At least 1 on each side, since QImage is null for an empty size and could not be painted on.
    QImage picture(std::clamp(r.Width(), 1, platform::ui::MaxPictureSide),
                   std::clamp(r.Height(), 1, platform::ui::MaxPictureSide), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        platform::ui::QtCanvas canvas(picture);
        model::Designer().m_exportMode = true;
        // Emptied before and after the pass, so that areas gathered for one page do not carry over
        // into the next one or into normal painting.
        model::Designer().m_privateAreas.clear();
        for (auto& control : m_controls) {
            control->DrawForExport(canvas);
        }
        model::Designer().m_privateAreas.clear();
        model::Designer().m_exportMode = false;
    }
}

// ---- painting ----

void CPaldrinView::paintEvent(QPaintEvent*)
{
    // A fresh buffer for each paint, as large as the widget and not just the exposed part.
    QImage buffer(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    if (m_document != nullptr && !m_controls.empty()) {
        platform::ui::QtCanvas canvas(buffer);
        m_controls.front()->Draw(canvas);
        // Widgets follow the page in list order, each with its selection marks drawn right after
        // it, so a widget further in front can cover the marks of one behind it.
        for (size_t i = 1; i < m_controls.size(); ++i) {
            const int state = m_controls[i]->IsSelected();
            m_controls[i]->Draw(canvas);
            if (state == model::SelectedHandles) {
                m_controls[i]->DrawSizeHandles(canvas);
            } else if (state == model::SelectedMarks) {
                m_controls[i]->DrawSelection(canvas);
            }
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, buffer);
    PaintOverlay(painter);
}

// Draws nothing unless the button is down in a band, move or copy drag. The outlines use the
// displacement from press to current point; the controls' own rectangles stay untouched until the
// drag is applied.
void CPaldrinView::PaintOverlay(QPainter& painter) const
{
    if (!m_leftDown) {
        return;
    }
    QPen pen(Qt::black, 1, Qt::DotLine);
    // XOR with white inverts whatever lies beneath, so the outline shows on light and dark pages
    // alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    pen.setColor(Qt::white);
    painter.setBrush(Qt::NoBrush);
    if (m_dragMode == DragRubberBand || m_dragMode == DragToolBand) {
        painter.setPen(pen);
        // Normalized because the pointer may be above or left of the press, which would otherwise
        // give a negative width or height.
        const QRect band = QRect(QPoint(m_press.x, m_press.y), QPoint(m_last.x, m_last.y)).normalized();
        painter.drawRect(band);
    } else if (m_dragMode == DragMove || m_dragMode == DragCopy) {
        const int dx = m_last.x - m_press.x;
        const int dy = m_last.y - m_press.y;
        // At the press the outlines are the 2-pixel drag frames; once moving, 1-pixel frames.
        pen.setWidth(dx == 0 && dy == 0 ? 2 : 1);
        painter.setPen(pen);
        for (const CDFCControl* control : GetSelectedControls()) {
            const Rect& r = control->GetRect();
            // QPainter draws a one-pixel outline one pixel larger than the rectangle it is given,
            // hence the - 1: a widget from 10 to 110 is outlined over pixels 10 to 109.
            painter.drawRect(QRect(r.left + dx, r.top + dy, r.Width() - 1, r.Height() - 1));
        }
    }
}

}  // namespace pages::designer
