#pragma once

// Quendral's main window. It is the model's main form (TMainFormModel: trees, inspectors, action
// states, caption, recent files, auto-save timer, dialogs, file commands) shown through Qt: the
// frame with its menus, tool bars and status bar; the configuration page (device palette, system
// panel, device inspector) and the program page (symbol palette, program inspector, the detail
// area); the compile result list. The window follows the model's notifications; its idle pass
// enables the edit commands.

#include "platform/file/FileStamp.h"
#include "platform/ui/Colors.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/ui/CompanionPrograms.h"
#include "workbench/ui/CompileResultList.h"
#include "workbench/ui/EditRouting.h"
#include "workbench/ui/IdleEnabling.h"
#include "workbench/ui/LibraryPalette.h"
#include "workbench/ui/SystemPanel.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPoint>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CIO_T;
class CRHost_T;
class CSignal_T;
class QAction;
class QActionGroup;
class QDialog;
class QDrag;
class QMimeData;
class QModelIndex;
class QLabel;
class QListWidget;
class QMdiSubWindow;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolBar;
class QTreeView;
class TFrame5;
class TOpenProgressForm;
class TProgramPopMenu;
class TLibraryDragData;

namespace platform::ui {
class InspectorView;
class TreeNode;
class TreeViewModel;
}  // namespace platform::ui

class TMainForm final : public QMainWindow, public TMainFormModel {
    Q_OBJECT

public:
    // Builds the window, makes it the global MainForm and runs FormCreate.
    explicit TMainForm(QWidget* parent = nullptr);
    // Runs FormClose when the window was not closed before; MainForm becomes null.
    ~TMainForm() override;

    // ---- state the other windows share ----

    platform::ui::TreeNode* m_pEditingNode = nullptr;
    QPoint m_ResultClickPos;
    QPoint m_ProViewClickPos;
    // The detail window activated last; null when none (or when it went).
    TDetailFormHandle* m_pActiveDetailForm = nullptr;
    // The path of the program file the last compile of the open project wrote; empty before,
    // after a compile that wrote none, and once a project is opened, created or closed.
    std::string m_CompiledFile;
    // A compile wrote the program file of the current project as it was after `changes` changes
    // (CProject_T::GetChangeCount when the compile began; without it, as it is now); `stamp` is
    // the file as the compile left it (without one, as it is now).
    void SetCompiledFile(const std::string& path, const platform::file::FileStamp& stamp, unsigned long long changes);
    void SetCompiledFile(const std::string& path, const platform::file::FileStamp& stamp);
    void SetCompiledFile(const std::string& path);
    // The compiled file is the open project's, the project has not changed since, and the file at
    // its name is still the one this window's compile wrote (no other program, window or member
    // wrote it or put another file there since; its file system may have been mounted again).
    bool CompiledFileIsCurrent() const;
    // The same, giving that file as it stands now (its identity may be another device or file
    // number than at the compile); nothing when it is not current.
    std::optional<platform::file::FileStamp> CurrentCompiledFile() const;
    // There is no compiled file any more.
    void ForgetCompiledFile();
    // Where the edit commands apply: 0 none, 1 the program view, 2 a symbol detail window.
    int m_EditFocus = 0;

    // ---- controls ----

    QTabWidget* PageControl = nullptr;
    QWidget* tabConfigure = nullptr;
    QWidget* tabProgram = nullptr;
    TLibraryPalette* DevLibPalette = nullptr;  // shows DevLibPageControl
    TLibraryPalette* SymLibPalette = nullptr;  // shows SymLibPageControl
    QScrollArea* HostPanelView = nullptr;
    TSystemPanel* PaintBoxView = nullptr;  // shows PaintBox
    QWidget* dxInspectPanel = nullptr;
    platform::ui::InspectorView* dxInspectorView = nullptr;         // shows dxInspector
    platform::ui::InspectorView* dxInspectorProViewView = nullptr;  // shows dxInspectorProView
    QTreeView* ProViewTreeView = nullptr;                           // hidden, shows ProViewTree
    QTreeView* SysTreeView = nullptr;                               // hidden, shows SysTree
    QWidget* Panel1 = nullptr;
    TFrame5* Frame51 = nullptr;  // the detail area
    TFrame5* Frame52 = nullptr;  // the system area's frame for module windows
    QListWidget* CompileResult = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};
    QToolBar* DevLibBar = nullptr;
    QToolBar* SymLibBar = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* RecentFilesMenu = nullptr;
    QTimer AutoSaveQtTimer;

    // The action of a command (MainFormCommands) by its name; null for an unknown name.
    QAction* Action(const char* name) const;
    // The current colour of the compile result list's text.
    platform::ui::WinColor CompileResultColorValue() const { return m_CompileResultColor; }

    // ---- hooks of the windows and parts built elsewhere ----

    // Shows a dialog modally and returns its result (QDialog::exec unless replaced).
    void SetModalRunner(std::function<int(QDialog&)> runner);
    // Shows the dialog through the modal runner.
    int RunModal(QDialog& dialog);
    // The compile dialog of the compile command: runs the compile and returns its modal result;
    // the diagnostics are listed for result 1.
    void SetCompileDialog(std::function<int()> dialog);
    // The text of a diagnostic line (FormatCompileLine unless replaced).
    void SetCompileLineFormatter(TCompileLineFormatter formatter);
    // Starts a companion program (StartDetachedProgram unless replaced).
    void SetProgramStarter(TProgramStarter starter);
    // The type number of a host (CRHost_T::GetID unless replaced); nothing: no flag.
    void SetHostIdReader(std::function<std::optional<int>(const CRHost_T&)> reader);
    // Opens the routing view of a signal (and input/output, or none).
    void SetRoutingViewOpener(std::function<void(CSignal_T*, CIO_T*)> opener);
    // The program view's Cut, Copy, Paste and Delete.
    void SetProgramViewEditKeys(std::function<void(TEditKey)> handler);

    // ---- start-up, idle, closing ----

    void FormCreate();
    // Enables Cut/Copy/Paste and "Edit Program Head.." by the state (ComputeIdleEnabling). Runs
    // whenever the event loop is about to wait.
    void ApplicationIdle();
    TIdleInput GatherIdleInput() const;
    // Brings caption, project actions, Save, the status bar, the recent-files menu and the
    // auto-save timer in line with what the model told. The model's notifications bring each of
    // them in line as it changes; this shows them all (start-up, after a command).
    void SyncWithModel();
    // Shuts the workbench down: the project manager (the project first), the detail-window list,
    // the clipboard. Runs once.
    void FormClose();

    // ---- file commands and forms by name ----

    bool mNewExecute();
    bool mOpenExecute();
    bool mSaveExecute();
    // Save As: asks a path; when confirmed the project takes it and is saved there. Cancelled:
    // nothing is saved. A failed save keeps the project's previous path.
    bool mSaveASExecute();
    bool RecentFileClick(std::size_t index);
    bool OpenFile(const std::string& path);
    void dxEditProgramHeadClick();
    // The action's form: a top-level dialog of that object name is shown modally; otherwise the
    // project manager opens the form by the name.
    void FileStartClick(const std::string& actionName);
    // The Find action: the one find window of the run, shown without waiting and on top.
    void ShowFindInProgram();
    // "IR Library Manager": closes an open project (after string 143 and the save question), runs
    // the infrared library window, then saves the libraries when the user agrees; the device
    // palette follows without a restart.
    void dxIRLibClick();
    // Opens the routing view of the signal (and the input/output it was opened from, or none).
    void ShowRouting(CSignal_T* signal, CIO_T* io);

    // ---- pages and panes ----

    // The page switch of TbConfige and TbProgram.
    void ShowConfigurePage(bool configure);
    // The system panel's view follows the model's surface: its size (at least the scroll range
    // the host set) and its picture.
    void SyncSystemPanel();

    // ---- edit keys ----

    // Cut, Copy, Paste or Delete, to the place the edit focus names (RouteEditKey).
    void RouteEditKey(TEditKey key);

    // ---- detail windows ----

    // A framed window in the detail area around the content; hidden until shown.
    QMdiSubWindow* AddDetailWindow(QWidget* content);
    // A detail window was activated; it becomes the active detail window and takes the focus.
    void SetActiveDetailForm(TDetailFormHandle* form);
    // A detail window goes: it is no longer the active one.
    void ForgetDetailForm(TDetailFormHandle* form);
    // The detail window's symbol in the current project; null when none holds it.
    CLogicModule_T* SymbolOfDetailForm(const TDetailFormHandle* form) const;
    // The overview was hidden: its button comes up.
    void WorldViewHidden();
    // The overview was shown: its button goes down.
    void WorldViewShown();

    // ---- compile result list ----

    // Lists the project manager's diagnostics, one line per record, coloured by the worst.
    void ShowCompileResult();
    // Empties the result list (its lines name a project that is going).
    void ClearCompileResult();
    // A project is about to go: the result list is emptied.
    void ProjectAboutToClose() override;
    void CompileResultMouseDown(QPoint point);
    // Opens the detail window of the line's symbol, or the routing view of its signal.
    void CompileResultDblClick();
    void mCompileResultClick(bool down);

    // ---- system view, device inspector and library palettes ----

    // The system panel's mouse: a press sends {0, 22, X, Y, button} to the host and repaints the
    // panel (an edit still pending in the device inspector is applied first); a move sends
    // {0, 30, X, Y, 0}. Nothing without a project with a host.
    void PaintBoxMouseDown(int x, int y, TMouseButton button);
    void PaintBoxMouseMove(int x, int y);
    // The host's popup menu (HostPopupMenu) at the point of the system panel's scroll box, in its
    // client coordinates: its visible items; the chosen one runs the handler the model installed.
    void HostPopupMenuPopup(int x, int y);
    // A library item over the system panel: a host item on an empty system, or what the host (or
    // its network rule) accepts. The drop offers the item to the host, adds a network object
    // nobody took, loads a host item's definition into an empty system, then repaints.
    bool PaintBoxDragOver(const TLibraryDragData& drag, int x, int y);
    void PaintBoxDragDrop(const TLibraryDragData& drag, int x, int y);
    // A symbol-library item over the detail area: a logic symbol (kind 3) once a host exists; the
    // drop adds that symbol to the program.
    bool Frame51PanelDragOver(const TLibraryDragData& drag);
    void Frame51PanelDragDrop(const TLibraryDragData& drag);
    // The system tree's drags, handed to the host-tree helper; a drop repaints the system panel.
    bool SysTreeDragOver(platform::ui::TreeNode* target, const TLibraryDragData& drag, int x, int y);
    void SysTreeDragDrop(platform::ui::TreeNode* target, const TLibraryDragData& drag, int x, int y);
    // The node's device object shows its properties (a node without one: nothing).
    void SysTreeDblClick(platform::ui::TreeNode* selected);
    // An applied device-inspector edit: with a project, a host and a selected object, the object
    // takes the rows back and the project is marked modified.
    void dxInspectorEdited(platform::ui::InspectorRow& row);
    // A pick in a pick-list row of the device inspector is applied at once.
    void dxPortChange(platform::ui::InspectorRow* row);
    // The library trees' mouse: a left press on the selected item starts dragging it; the symbol
    // tree's press also clears the edit focus, its mouse move shows the item's hint.
    void DevLibTreeMouseDown(TMouseButton button, int x, int y);
    void SymLibTreeMouseDown(TMouseButton button, int x, int y);
    void SymLibTreeMouseMove(int x, int y);
    // The mouse over a palette button: its hint in the status bar.
    void PaletteButtonMouseMove(const TPaletteButton& button);
    // The splitter beside a palette moved: the palette takes its new width and is laid out again.
    void Splitter4Moved();
    void Splitter6Moved();

    // ---- opening a project ----

    // While a project file is read the window paints between the reading's steps, at least every
    // `paintEveryMs` (50 unless set) and at each new phase; an open that has taken `showAfterMs`
    // (1000 unless set) shows its progress window.
    void SetOpenProgressTimes(int showAfterMs, int paintEveryMs)
    {
        m_OpenProgressDelay = showAfterMs;
        m_ReadPaintEvery = paintEveryMs;
    }
    // The progress window of the opens; null until an open first showed it. It is hidden when
    // the reading ends.
    TOpenProgressForm* OpenProgress() const { return m_OpenProgress; }

    // ---- companion programs ----

    void mTransferExecute();
    void mSeldrunExecute();
    void mGorvathExecute();

    // ---- program tree and program inspector ----
    // The hidden program tree ProViewTree is the model the program commands work on; the program
    // inspector dxInspectorProView shows it, one row per node, linked to it through the model's
    // objects (FindRowForNode, FindNodeForRow).

    // The program view's popup menu (and the bar button DisplaySignalList1).
    TProgramPopMenu* ProgramPopMenu = nullptr;
    // The program tree's selection moves to the node (null: none) and the program inspector's
    // current row to the node's row; ProViewTreeChange follows.
    void SelectProgramTreeNode(platform::ui::TreeNode* node);
    // The program inspector's current row moved (mouse, keys, code): its node (null for a row of
    // no node) becomes the selected node. An invalid index changes nothing.
    void ProgramViewCurrentChanged(const QModelIndex& current);
    // Makes the node's row the program inspector's current row (nothing for a node of no row).
    void ShowProgramNodeRow(platform::ui::TreeNode* node);
    // The selection changed: the program tree is read-only again, no node is being edited, and the
    // popup menu's items are enabled by the kind of the selected node.
    void ProViewTreeChange();
    // Commits an edit of an input/output (empty: unbind, else bind or rebind through
    // ApplySignalName) or a parameter (empty: back to the default, else ApplyParameterText), repaints
    // the symbol's visible detail window and puts the field's full caption into `text`. Other nodes:
    // `text` stays. In every case the tree is read-only again and m_pEditingNode is null.
    void ProViewTreeEdited(platform::ui::TreeNode* node, std::string& text);
    // "Insert Sub Group" on the selected node (InsertProgramSubGroup).
    void InsertGroup1Click();
    // The top-level position of the node's program item (GetTopLevelIndex).
    int GetTopLevelIndex(const platform::ui::TreeNode* node) const;
    // Deletes a sub-group with all it holds (DeleteProgramGroup); nothing is renumbered.
    void DeleteGroupNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
    // The program-tree node a program-inspector row shows; null for none.
    platform::ui::TreeNode* FindNodeForRow(const platform::ui::InspectorRow* row) const;
    // A mouse button went down at the point of the program inspector's viewport: the point is kept,
    // the edit focus goes to the program view, an edit still pending in the inspector is committed,
    // and the node of the row under the point (if any) becomes the selected node.
    void dxInspectorProViewMouseDown(QPoint point);
    // A committed inspector edit: the row's node is selected and the value goes through
    // ProViewTreeEdited.
    void dxInspectorProViewEdited(platform::ui::InspectorRow& row);
    // A double click at the last mouse-down point: the row's node is selected; a symbol's (program
    // or device symbol) detail window is opened and scrolled into view.
    void dxInspectorProViewDblClick();

    // ---- program view commands (ProgramPopMenu) ----
    // Each works on the program tree's selected node and does nothing for a node of another kind.
    // An edit open in the program inspector or the active detail window is committed first.

    void ShowDetail1Click();
    // Selects the field or parameter in its symbol's detail window, opened and scrolled to it.
    void FindDetail1Click();
    // Toggles the comment-out state of the symbol or of the input/output.
    void CommentOutSymbol1Click();
    // Program symbol: string 1004, then deleted and the program renumbered from max(p - 1, 0).
    // Sub-group: string 1010, then deleted with its members and renumbered. Input/output: unbound.
    // Parameter: back to its default. A change marks the project modified.
    void DeleteSymbol1Click();
    // Input/output nodes only; on a parameter node nothing happens.
    void InsertSignalParameterField1Click();
    void InsertMultipleSignalParameterField1Click();
    void RemoveSignalParameterField1Click();
    // Opens the program inspector's own editor on the row of the input/output or parameter.
    void EditParameter1Click();
    void RenameSignalGlobally1Click();
    void mViewEditDevNameClick();
    void SearchAndReplace1Click();
    void ShowRoutings1Click();
    // F3: the kept find window's Find Next; nothing before that window exists.
    void mFindNextSymbolExecute();
    void mSignListFormExecute();
    void aCommentOutFormExecute();

    // ---- dialog openers (nothing for a null symbol, signal or node) ----
    void EditSymbolName(CLogicModule_T* symbol);
    void EditSignalName(CSignal_T* signal);
    void EditGroupName(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
    void InsertMultipleFields(CLogicModule_T* symbol);
    void SearchAndReplace(CLogicModule_T* symbol);
    void ShowSignalList();
    void ShowCommentOutList();

    // ---- Cut, Copy, Paste, Auto Increment ----

    // The program view's Cut, Copy, Paste and Delete (the default of SetProgramViewEditKeys).
    void ProgramViewEditKey(TEditKey key);
    // F7: FillFromPrevious on the active detail window's symbol, then the window is repainted.
    void mAutoIncrementLastExecute();
    // Commits an edit open in the program inspector and closes the editor of every detail window
    // that has one open, the active window's first (their texts stored). Every command that reads
    // or writes the whole project runs it first.
    void CommitOpenEditors();
    // True while the program inspector or a detail window's editor holds text the user typed and
    // has not confirmed: Save is offered then, as it stores that edit first.
    bool HasOpenEdit() const;
    // Selects the node in the program tree and scrolls the program inspector to its row.
    void RevealProgramNode(platform::ui::TreeNode* node);

    // ---- detail window arrangement and font ----

    // Closes (hides) every detail window; the project is marked modified.
    void mCloseAllSymbolDetailsExecute();
    // Place the visible detail windows of m_DetailForms in list order, each 250 x 250, at panel
    // coordinates: (20k, 20k) brought to the front; in columns (tiled vertically) or rows (tiled
    // horizontally) of kTileCells cells. A maximised or minimised active window is set to normal
    // first. The project is marked modified.
    void mCasCadeExecute();
    void mTileVerticalExecute();
    void mTileHorizontalExecute();
    static constexpr int kArrangeCell = 250;
    // Cells along the detail area's panel: the first count whose cells pass the panel's edge.
    static int TileCells();
    // Repaints every listed detail window when a project is open.
    void RepaintDetailWindows();
    // "Detail Font...": the project's font in our font dialog; Apply and OK store it (and mark the
    // project modified: the font is saved in the project file), Cancel restores the font the
    // dialog started with. All detail windows are repainted.
    void mDetailFontExecute();

    // ---- program inspector drag and drop ----

    // A drag over the point of the program inspector's viewport: a logic symbol from the symbol
    // palette (with a project that has a host) onto a program symbol, a sub-group or "Logic"; or a
    // program item of the inspector itself (the row pressed last) onto such a row. Anything else
    // is refused.
    bool dxInspectorProViewDragOver(const QMimeData* data, QPoint point);
    // Whether the drag carries what the program inspector can take somewhere (a logic symbol of
    // the symbol palette with a host present, or a program item of the inspector itself), whatever
    // row it is over: the drag's enter is accepted for it so that its moves and its drop follow.
    bool ProgramViewTakesDrag(const QMimeData* data) const;
    // The drop: a palette symbol goes before the program symbol under the point, or last into the
    // sub-group or "Logic", and its window opens; a moved item goes the same way (never into
    // itself), the program is renumbered from the smaller of its old and new positions and the
    // project is marked modified.
    void dxInspectorProViewDragDrop(const QMimeData* data, QPoint point);
    // Starts a drag of the row pressed last (QDrag::exec unless replaced by SetProgramDragRunner).
    void StartProgramRowDrag();
    void SetProgramDragRunner(std::function<void(QDrag&)> runner);

protected:
    void closeEvent(QCloseEvent* event) override;
    // What the model told reaches the controls (once the window is built and until it closes).
    void ProjectStateChanged() override;
    void RecentFilesChanged() override;
    void AutoSaveTimerChanged() override;
    void StatusBarChanged() override;
    void ProjectReadProgress(const TReadProgress& progress) override;
    // A compile that starts forgets the compiled file: only the file this run writes, when it
    // writes one, may be transferred.
    void CompilingChanged(bool compiling) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommands();
    void BuildMenus();
    void BuildToolBars();
    void BuildPages();
    void BuildConfigurePage();
    void BuildProgramPage();
    void BuildStatusBar();
    void ConnectCommands();
    void ConnectSystemView();
    void PaletteSplitterMoved(TLibraryPalette& palette);
    void RegisterFormOpeners();
    // The program inspector's events, its edited handler and the popup menu.
    void BuildProgramView();
    void ProgramViewViewportEvent(QEvent* event);
    // Scrolls the detail area to the symbol's detail window.
    void BringDetailFormIntoView(CLogicModule_T& symbol);
    void RunCompile();
    bool ShowsModel() const;
    void ShowProjectState();
    // Save is on while the project has a change or an editor holds typed text (HasOpenEdit);
    // the change as the model's notifications last showed it.
    void ShowSaveState();
    void ShowStatusBar();
    void SyncRecentFiles();
    void SyncAutoSaveTimer();
    std::optional<int> CurrentHostId() const;
    // Transfer Program's check: the compiled file as it stands now when it may go to the
    // controller; otherwise nothing, and it has told the user, or compiled again on the user's word.
    std::optional<platform::file::FileStamp> CompiledFileReadyToSend();
    // A compile of the open project as it is now wrote a program file (whatever stands at its name).
    bool CompiledFromTheProjectAsItIs() const;
    bool ActiveDetailIsListed() const;
    // Places the visible detail windows: the k-th at place(k), 250 x 250.
    void ArrangeDetailWindows(const std::function<QPoint(int)>& place, bool raise);

    std::vector<QAction*> m_Actions;  // not owned: the form's children
    QActionGroup* m_PageGroup = nullptr;
    platform::ui::TreeViewModel* m_ProViewTreeModel = nullptr;
    platform::ui::TreeViewModel* m_SysTreeModel = nullptr;
    std::vector<std::string> m_RecentShown;
    platform::ui::WinColor m_CompileResultColor = platform::ui::clBlack;
    bool m_Built = false;
    bool m_Closed = false;
    // What the model's last notification said of Save (a project open with a change) and of the
    // project being open; the idle pass adds only the open edits to them.
    bool m_SaveForChange = false;
    bool m_SaveForEdit = false;
    bool m_Destroying = false;
    // The viewports whose events the window watches.
    QObject* m_CompileResultViewport = nullptr;
    QObject* m_ProgramViewViewport = nullptr;
    QWidget* m_HostPanelViewport = nullptr;

    std::function<int(QDialog&)> m_ModalRunner;
    std::function<int()> m_CompileDialog;
    TCompileLineFormatter m_CompileLineFormatter;
    TProgramStarter m_ProgramStarter;
    std::function<std::optional<int>(const CRHost_T&)> m_HostIdReader;
    std::function<void(CSignal_T*, CIO_T*)> m_RoutingViewOpener;
    std::function<void(TEditKey)> m_ProgramViewEditKeys;
    std::function<void(QDrag&)> m_ProgramDragRunner;
    // The open under way: its progress window (a child), when it began and when the window last
    // painted.
    TOpenProgressForm* m_OpenProgress = nullptr;
    int m_OpenProgressDelay = 1000;
    int m_ReadPaintEvery = 50;
    QElapsedTimer m_ReadClock;
    qint64 m_ReadPaintedAt = 0;
    TReadProgress::TPhase m_ReadPhase = TReadProgress::TPhase::Ended;
    // What m_CompiledFile was compiled from: the project (its serial) and its change count then;
    // and the file as the compile wrote it.
    unsigned long long m_CompiledProject = 0;
    unsigned long long m_CompiledChanges = 0;
    platform::file::FileStamp m_CompiledStamp;
    // A left press on a row of the program inspector that may start a drag.
    bool m_ProViewDragArmed = false;
    bool ProgramViewDragEvent(QEvent* event);
};
