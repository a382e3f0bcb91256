#pragma once

// A symbol's detail window: a framed window in the main window's detail area that shows the
// symbol's sheet, scrolls over it, moves the current field with the keyboard and the mouse, edits
// a signal name or a parameter value in place (edtInput) and drags signal names from one window to
// another. Closing it hides it; the symbol owns it and deletes it with itself.

#include "workbench/symbols/DetailFormHandle.h"
#include "workbench/symbols/DetailFormPlacement.h"
#include "workbench/symbols/DetailSheetView.h"
#include "workbench/ui/DetailSheetWidget.h"
#include "workbench/ui/DetailWindow.h"

#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CData_T;
class CIO_T;
class QAction;
class QDrag;
class QMenu;
class CLogicModule_T;
class QVBoxLayout;
class TMainForm;

class TChildForm : public QObject,
                   public TDetailFormHandle,
                   public TDetailWindowWidget,
                   public TDetailEditKeys,
                   public TDetailFormPlacement,
                   public TDetailSheetView {
    Q_OBJECT

public:
    static constexpr int kInitialWidth = 375;
    static constexpr int kInitialHeight = 368;
    static constexpr int kMinimumWidth = 100;

    TChildForm(TMainForm& form, CLogicModule_T& symbol);
    // A window without a symbol: its sheet stays white and keys do nothing.
    explicit TChildForm(TMainForm& form);
    // Cancels an open edit without storing it (the symbol is going).
    ~TChildForm() override;

    // ---- TDetailFormHandle ----
    void SetCaption(const std::string& caption) override;
    void Show() override;
    void RestoreNormal() override;
    void MoveTo(int left, int top) override;
    // Closes without storing an open edit (the model closes the window of a symbol that goes).
    void Close() override;
    int DisplayMode() const override { return 0; }
    void HideToolButton(int button) override;

    // ---- TDetailWindowWidget, TDetailEditKeys ----
    QMdiSubWindow* FrameWindow() const override { return m_Window.data(); }
    void EditKey(TEditKey key) override;

    // ---- TDetailFormPlacement: the place is the frame's place in the detail area's panel ----
    bool IsShowing() const override;
    TDetailFormBounds SavedBounds() const override;
    void ApplySavedBounds(const TDetailFormBounds& bounds) override;

    // ---- TDetailSheetView ----
    int SheetClientWidth() const override;
    platform::ui::Canvas& SheetCanvas() override;
    void SetSheetHeight(int height) override;

    // ---- the window's operations ----

    // Repaints the sheet.
    void FormPaint();
    // Scrolls so that the current field's row is visible; always true.
    bool ScrollToCurrentField();
    // The section jump: inputs -> input/output parameters -> symbol parameters -> outputs -> inputs.
    void NextSection();
    // Opens the editor on the current field; false when it does not open.
    bool OpenEditor();
    // Opens the editor with the typed character (a letter or a digit key) as its text.
    void OpenEditorWith(int key);
    // Hides the editor; an open edit is stored into the field the editor was opened on first.
    void CloseEditor();
    // Hides the editor without storing its text.
    void CancelEditor();
    bool IsEditorOpen() const { return m_EditorOpen; }
    // True while the open editor holds text the user typed, not only the text the field showed.
    bool HoldsTypedText() const;
    // A key as the window receives it while the editor is closed.
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // ---- the context menu ProDetailPopupMenu ----

    // Enables the items that make sense for the current field; runs after creation, every key and
    // every press.
    virtual void UpdatePopupMenu();
    QMenu* ProDetailPopupMenu = nullptr;
    // The item of that name; null for an unknown name.
    QAction* MenuItem(const char* name) const;
    // The items' commands. Each first stores an open edit; a command whose field, signal or
    // project is missing does nothing, also when its key reaches it while it is disabled.
    void pmEditSymbolNameClick();
    // Selects the current field's node in the program tree and shows its row in the program
    // inspector, which takes the focus.
    void pmFindTreeNodeClick();
    void pmSearchAndReplaceClick();
    void pmCommentOutSymbolClick();
    void pmCommentOutSignal1Click();
    // String 1004; on Yes the symbol is deleted, the program renumbered from max(p - 1, 0), and
    // this window is deleted once the command has returned.
    void pmDeleteSymbolClick();
    void pmClearSignalClick();
    void pmCloseDetail1Click();
    void pmInsertOneClick();
    void pmInsertMultipleClick();
    void pmRemoveOneClick();
    void pmRenameSignalClick();
    void pmShowRoutingClick();
    void pmSelectAllSignalsClick();
    void pmSelectAllIOParametersClick();
    void pmSelectAllLogicParametersClick();

    // The position that shows a field row at sheet y, from the position, the client height and the
    // row pitch p.
    static int ScrollPositionShowing(int position, int clientHeight, int p, int y);

    CLogicModule_T* Symbol() const { return m_pSymbol; }
    TDetailSheetWidget* Sheet() const { return m_Sheet.data(); }
    QLineEdit* Editor() const { return m_Editor.data(); }

    // The mouse, in the sheet's view coordinates (the view scrolls over the sheet).
    void PaintBoxMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void PaintBoxMouseMove(QPoint at);
    void PaintBoxMouseUp(Qt::MouseButton button);
    void PaintBoxDblClick();

    // The input or output a signal drag over the sheet would bind first; null when none.
    CIO_T* DropHighlight() const { return m_DropTarget; }
    // Drops the source window's selected signal names onto the field at the sheet point.
    void DropSignalNames(TChildForm& source, int x, int y);
    // Runs a started signal drag in place of QDrag::exec (null: exec). Tests drive the drag's
    // events with it, as the platform's drag loop would deliver them.
    using TDragRunner = std::function<void(QDrag& drag)>;
    static void SetDragRunner(TDragRunner runner);

    // Whether the window is maximised within the visible part of the detail area.
    bool IsMaximized() const override { return m_Maximized; }
    void Maximize();
    void Restore();

protected:
    TChildForm(TMainForm& form, CLogicModule_T* symbol);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's content from top to bottom: the sheet (the paged window puts its toolbar above).
    QVBoxLayout* ContentLayout() const { return m_Layout; }

private:
    void Build();
    void BuildPopupMenu();
    void FormActivate();
    void FormClose();
    void ScrollBy(int delta);
    void ScrollTo(int position);
    int ScrollPosition() const;
    int ClientHeight() const;
    int Pitch() const;
    void SelectHomeOrEnd(bool home);
    void ReduceToCurrentIO();
    // Stores the edited text into the field or parameter when the symbol still holds it.
    void Commit(CIO_T* io, CData_T* parameter, const std::string& text);
    // The sheet position of the field being edited; false without one or off the page shown.
    bool EditedFieldOrigin(platform::ui::CanvasPoint& origin) const;
    // Places the open editor over the field it edits, as the sheet scrolls and its columns follow
    // the window's width.
    void FollowEditedField();
    void StartSignalDrag();
    // Drags over and drops onto the sheet's view: signal names of detail windows, library items.
    bool HandleDragEvent(QEvent* event);
    void SetDropTarget(CIO_T* target);
    void FollowViewport();
    void SetFrameScrollBarsShown(bool shown);

    QPointer<TMainForm> m_Form;
    CLogicModule_T* m_pSymbol;  // not owned: the symbol owns this window
    QPointer<QMdiSubWindow> m_Window;
    QPointer<QWidget> m_Content;
    QVBoxLayout* m_Layout = nullptr;  // owned by m_Content
    QPointer<TDetailSheetWidget> m_Sheet;
    QPointer<QLineEdit> m_Editor;
    // The watched widgets as plain objects: the event filter tells them apart by address alone,
    // also while one of them is being destroyed.
    const QObject* m_WindowObject = nullptr;
    const QObject* m_SheetObject = nullptr;
    const QObject* m_ViewportObject = nullptr;
    const QObject* m_EditorObject = nullptr;
    std::unique_ptr<QImage> m_FallbackImage;
    std::unique_ptr<platform::ui::Canvas> m_FallbackCanvas;

    bool m_EditorOpen = false;
    // The field the open editor was opened on (one of the two, or none); not owned.
    CIO_T* m_EditedIO = nullptr;
    CData_T* m_EditedParameter = nullptr;
    bool m_TearingDown = false;  // the widgets are going: their events are left alone
    bool m_bFieldHit = false;
    bool m_bLeftDown = false;
    unsigned m_nMoveCount = 0;
    bool m_bDragging = false;
    bool m_bModifierPress = false;
    bool m_Maximized = false;
    QRect m_NormalGeometry;
    CIO_T* m_DropTarget = nullptr;  // not owned: a field of this window's symbol
};
