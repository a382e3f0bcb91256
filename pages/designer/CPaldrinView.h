#pragma once

// The design canvas of one page or sub-page: it owns the page's control list (the page or
// sub-page at index 0, its widgets after it in drawing order), paints them double-buffered at
// its zoom, and turns mouse and keys into selecting, moving, resizing, copying and placing
// widgets. Outlines of a drag are drawn as an overlay of the next paint; the pointer is held
// inside the area a drag may reach by clamping the points the handlers use.

#include "pages/designer/CUndoHistory.h"
#include "pages/model/CDFCControl.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace pages::model {
class CDFCButton;
}

namespace pages::designer {

class CPaldrinDoc;
class CMainFrame;

using model::CDFCControl;
using model::Point;
using model::Rect;

// Drag modes of the canvas.
enum DragMode : int {
    DragNone = 0,
    DragMove = 1,
    DragRubberBand = 2,
    DragToolBand = 3,
    DragResize = 4,
    DragCopy = 5,
};

// The tool values of the main frame (CMainFrame::m_nCurrentTool).
inline constexpr int ToolPointer = 100;
inline constexpr int ToolButton = 101;
inline constexpr int ToolText = 102;
inline constexpr int ToolProgress = 106;
inline constexpr int ToolVideo = 112;

class CPaldrinView : public QWidget, public model::IControlView {
    Q_OBJECT
public:
    // frame: the main frame whose current tool the canvas reads (may be null in tests).
    CPaldrinView(CPaldrinDoc* document, CMainFrame* frame, QWidget* parent = nullptr);
    ~CPaldrinView() override;

    // IControlView
    double Zoom() const override { return m_zoom; }
    CDFCControl* PageControl() const override;
    void PushUndo() override;
    bool IsRestoring() const override { return m_restoring; }
    void SetRestoring(bool restoring) { m_restoring = restoring; }
    void MoveFrame(int x, int y, int width, int height) override;
    void SetModified() override;

    CPaldrinDoc* GetDocument() const { return m_document; }
    // The control list; the view owns the controls.
    const std::vector<std::unique_ptr<CDFCControl>>& Controls() const { return m_controls; }
    std::vector<CDFCControl*> ControlPointers() const;
    int ControlCount() const { return static_cast<int>(m_controls.size()); }
    // The list itself, for the history and the widget operations that add and take out.
    std::vector<std::unique_ptr<CDFCControl>>& MutableControls() { return m_controls; }
    // Takes the control out of the list and destroys it; false when it is not in the list.
    bool RemoveControl(const CDFCControl* control);
    int IndexOf(const CDFCControl* control) const;
    // Takes a page read from the project file: every control gets this canvas and its
    // display rectangle at the canvas's zoom.
    void TakeControls(std::vector<std::unique_ptr<CDFCControl>> controls);
    void AppendControl(std::unique_ptr<CDFCControl> control);

    // The first update of a new page view: a new page or sub-page control unless a project is
    // being read.
    void OnInitialUpdate();
    void CreatePageControl();
    void CreateSubpageControl();

    // Queries.
    CDFCControl* GetPage() const;
    int HitTestControls(Point point) const;
    CDFCControl* ControlAtPoint(Point point) const;
    std::vector<CDFCControl*> GetSelectedControls() const;
    int CountSelectedControls() const;
    void DeselectAll();
    int GetPrimaryIndex() const;
    CDFCControl* GetPrimaryControl() const;
    void SetPrimaryState(int state);
    Rect GetSelectionBounds() const;
    int FindTopmostControl() const;
    int FindLowestControl() const;
    int FindLeftmostControl() const;
    int FindRightmostControl() const;
    // Where the pointer may go during a move so that the whole selection stays on the page.
    Rect GetMoveClipRect(Point press) const;

    // Commands.
    void SelectAll();
    bool CanSelectAll() const { return m_controls.size() > 1; }
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomFitful();
    bool CanZoomIn() const;
    bool CanZoomOut() const;
    void RefitZoom();
    void SetZoom(double zoom);
    // Draws every control of the page for export at panel size; the controls save their
    // pictures while the designer's export flag is set.
    void ExportPageImages();

    // State.
    int ToolCode() const { return m_toolCode; }
    int GetDragMode() const { return m_dragMode; }
    int ActiveIndex() const { return m_nActive; }
    bool IsPageModified() const { return m_pageModified; }
    void SetPageModified(bool modified) { m_pageModified = modified; }
    // The client rectangle the canvas works in.
    Rect ClientRect() const { return {0, 0, width(), height()}; }
    QSize sizeHint() const override;

    // Hooks that the editing parts of the designer fill: the undo history, the button text
    // dialog of a double click, the right-button menu and the click modes.
    std::function<void(CPaldrinView&)> onPushUndo;
    std::function<void(CPaldrinView&)> onClearHistory;
    std::function<void(CPaldrinView&, model::CDFCButton&)> onEditButtonText;
    std::function<void(CPaldrinView&, const std::vector<CDFCControl*>&, Point)> onRightMenu;
    std::function<void(CPaldrinView&, Point)> onModeClick;

    // Empties the undo history (after a save).
    void ClearHistory();

    // Undo and redo (commands 9030 and 9031).
    CUndoHistory& History() { return m_history; }
    void OnUndo();
    void OnRedo();
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    // The first control with state 1 becomes the primary and is shown in the property pane;
    // without one the page is shown.
    void RestorePrimary();
    // Replaces the cut positions with the indexes of the selected widgets.
    void CollectSelectedIndices();
    void SetActiveIndex(int index) { m_nActive = index; }

    // Layout (commands 9531 to 9541). The alignment and sizing commands work on the targets
    // (state 2) against the primary (the last control with state 1).
    void AlignLefts();
    void AlignTops();
    void AlignRights();
    void AlignBottoms();
    void MakeSameWidth();
    void MakeSameHeight();
    void MakeSameSize();
    void SpaceAcross();
    void SpaceDown();
    void BringToFront();
    void SendToBack();
    bool CanAlign() const;
    bool CanSpace() const;
    bool CanFrontBack() const;

    // The view's command range 9026 to 9037 and 9531 to 9541: the document is marked modified
    // after each id but 9037.
    void OnCommandRange(int id);
    // Edit menu.
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditDelete();
    bool CanCutCopy() const;
    bool CanPaste() const;
    bool CanDelete() const;
    // Right-button menu commands (32797 to 32902) on the context the menu recorded.
    void OnMenuCommand(int id);

    // Click modes.
    void CancelModes();
    void PickFormatBrush();
    void PaintFormatBrush(Point point);
    void StampJoinNumber(Point point);
    void StampText(Point point);
    void OnJoinNumberCommand();
    void OnTextStampCommand();
    void OnForeground();
    void OnBackground();
    // Whether the press keeps the active click mode on (a suitable control under the point).
    void ModePress(Point point);
    void ModeRelease(Point point);
    // The right-button menu 333 at the point; the chosen command runs.
    void PopupRightMenu(Point point);
    // The button text dialog of a double click.
    void EditButtonText(model::CDFCButton& button);

    // Saves the project (save-all) and starts the player on it.
    void OnSimulator();
    // Starts the player beside the designer on the project's "Project.xml"; false when it
    // could not start (the message names the program).
    static bool RunPlayer();
    // The page control takes the name; the start-page name follows when it is the start page.
    void RenamePage(const std::string& name);
    void SetHomePage();
    bool IsHomePage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab belongs to the canvas, not to the focus chain.
    bool focusNextPrevChild(bool next) override;

private:
    bool ModeIsOn() const;
    int CurrentToolValue() const;
    void SetCurrentToolValue(int value);
    void ClickSelect(int index, bool ctrl);
    void BeginDrag(Point point);
    // Forgets the drag under way (pointer down, band, outline) without applying it.
    void EndDrag();
    Point Clamped(Point point) const;
    void MoveSelection(Point releasePoint, Point point);
    void CopySelectionBy(int dx, int dy);
    void FinishRubberBand(bool ctrl);
    void DropTool(Point point);
    void ApplyToolPreset(model::CDFCButton& button);
    void FitRectToClient(Rect& rect) const;
    // Null, after a box, when the copy's name would make its picture file names too long.
    std::unique_ptr<CDFCControl> CopyControl(const CDFCControl& source, int x, int y);
    bool HandleArrow(int key, bool ctrl);
    double EffectiveZoom() const;
    void ApplyZoomCommand(double (*step)(double));
    void PaintOverlay(QPainter& painter) const;
    // The alignment scheme: each target's new rectangle from its own and the reference's.
    void AlignTargets(Rect (*rule)(const Rect& target, const Rect& reference));
    void Space(bool across);
    void UpdateModeCursor();

    CPaldrinDoc* m_document;                               // not owned: the document owns its view's window
    CMainFrame* m_frame;                                   // not owned
    std::vector<std::unique_ptr<CDFCControl>> m_controls;  // owned
    int m_toolCode = -1;
    int m_nActive = -1;
    Point m_press{};
    Point m_last{};
    int m_dragMode = DragNone;
    int m_handle = -1;
    double m_zoom = 0.6;
    bool m_pageModified = false;
    bool m_leftDown = false;
    bool m_clipOn = false;
    Rect m_clip{};
    QSize m_clientSize{480, 288};
    int m_ownTool = ToolPointer;  // the tool value when there is no frame
    bool m_restoring = false;
    int m_changeCounter = 0;
    CUndoHistory m_history;
};

// Zoom steps over the exact factors 0.2 to 1.0; a factor at the limit shows its message.
double ZoomInStep(double factor);
double ZoomOutStep(double factor);

}  // namespace pages::designer
