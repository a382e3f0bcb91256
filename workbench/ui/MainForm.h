#pragma once

// Quendral's main window. It is the model's main form (TMainFormModel: trees, inspectors, action
// states, caption, recent files, auto-save timer, dialogs, file commands) shown through Qt: the
// frame with its menus, tool bars and status bar; the configuration page (device palette, system
// panel, device inspector) and the program page (symbol palette, program inspector, the detail
// area); the compile result list. The window follows the model on every pass of its event loop
// and after each command.

#include "platform/ui/Colors.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/ui/CompanionPrograms.h"
#include "workbench/ui/CompileResultList.h"
#include "workbench/ui/EditRouting.h"
#include "workbench/ui/IdleEnabling.h"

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
class TPaintBox;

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
    // The path of the last compiled program file; kept when another project is opened.
    std::string m_CompiledFile;
    // Where the edit commands apply: 0 none, 1 the program view, 2 a symbol detail window.
    int m_EditFocus = 0;

    // ---- controls ----

    QTabWidget* PageControl = nullptr;
    QWidget* tabConfigure = nullptr;
    QWidget* tabProgram = nullptr;
    QTabWidget* DevLibPalette = nullptr;
    QTabWidget* SymLibPalette = nullptr;
    QScrollArea* HostPanelView = nullptr;
    TPaintBox* PaintBoxView = nullptr;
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
    // Enables Cut/Copy/Paste and "Edit Program Head.." by the state (ComputeIdleEnabling), then
    // follows the model (SyncWithModel). Runs whenever the event loop is about to wait.
    void ApplicationIdle();
    TIdleInput GatherIdleInput() const;
    // Brings caption, project actions, Save, the recent-files menu and the auto-save timer in
    // line with the model and the current project.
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

    // ---- compile result list ----

    // Lists the project manager's diagnostics, one line per record, coloured by the worst.
    void ShowCompileResult();
    void CompileResultMouseDown(QPoint point);
    // Opens the detail window of the line's symbol, or the routing view of its signal.
    void CompileResultDblClick();
    void mCompileResultClick(bool down);

    // ---- companion programs ----

    void mTransferExecute();
    void mSeldrunExecute();
    void mGorvathExecute();

protected:
    void closeEvent(QCloseEvent* event) override;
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
    void RegisterFormOpeners();
    void RunPlaceholderForm(const char* formName, const char* caption);
    int RunModal(QDialog& dialog);
    void RunCompile();
    void SyncRecentFiles();
    void SyncAutoSaveTimer();
    std::optional<int> CurrentHostId() const;
    bool ActiveDetailIsListed() const;

    std::vector<QAction*> m_Actions;
    QActionGroup* m_PageGroup = nullptr;
    platform::ui::TreeViewModel* m_ProViewTreeModel = nullptr;
    platform::ui::TreeViewModel* m_SysTreeModel = nullptr;
    std::vector<std::string> m_RecentShown;
    platform::ui::WinColor m_CompileResultColor = platform::ui::clBlack;
    bool m_Closed = false;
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
};
