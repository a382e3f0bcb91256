#pragma once

// What the Quendral model needs of the main window, without any window: the program tree, the
// program inspector, the system tree, the device property inspector, the list of open symbol
// detail windows, the project actions, the caption, the recent-files menu, the auto-save timer, the
// dialogs the model opens, the node tests and the numbering of program items. The Qt main window
// builds on it; tests use it as it stands. The model reaches it through the global MainForm.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/ImageList.h"
#include "workbench/config/LibraryTreeView.h"
#include "workbench/config/MainFormDialogs.h"
#include "workbench/config/ModelListener.h"
#include "workbench/config/PaintSurface.h"
#include "workbench/config/PaletteControl.h"
#include "workbench/config/PopupMenuModel.h"
#include "workbench/symbols/DetailFormHandle.h"
#include "workbench/symbols/ProgramNodes.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBase_T;
class CLogicModule_T;
class TErrors;

class TMainFormModel : public TModelListener {
public:
    using DetailFormFactory =
        std::function<std::unique_ptr<TDetailFormHandle>(CLogicModule_T& symbol, TDetailFormKind kind)>;

    // The program tree gets its fixed first node, the program inspector its first row
    // (dxInspectorProViewRow1), a category captioned string 140.
    TMainFormModel();
    TMainFormModel(const TMainFormModel&) = delete;
    TMainFormModel& operator=(const TMainFormModel&) = delete;
    virtual ~TMainFormModel();

    platform::ui::Tree ProViewTree;
    platform::ui::Inspector dxInspectorProView;
    platform::ui::InspectorRow* dxInspectorProViewRow1 = nullptr;
    platform::ui::Tree SysTree;

    // Open symbol detail windows, in the order they were made (not owned: each symbol owns its own).
    std::vector<TDetailFormHandle*> m_DetailForms;

    // The device property inspector and its rows (all but dxInspectorRow15 are the device rows
    // that the project hides).
    platform::ui::Inspector dxInspector;
    platform::ui::InspectorRow* dxName = nullptr;
    platform::ui::InspectorRow* dxPort = nullptr;
    platform::ui::InspectorRow* dxBaud = nullptr;
    platform::ui::InspectorRow* dxData = nullptr;
    platform::ui::InspectorRow* dxStop = nullptr;
    platform::ui::InspectorRow* dxParit = nullptr;
    platform::ui::InspectorRow* dxComm = nullptr;
    platform::ui::InspectorRow* dxHandTitle = nullptr;
    platform::ui::InspectorRow* dxHW = nullptr;
    platform::ui::InspectorRow* dxSW = nullptr;
    platform::ui::InspectorRow* dxNetID = nullptr;
    platform::ui::InspectorRow* dxSerialTitle = nullptr;
    platform::ui::InspectorRow* dxRF = nullptr;
    platform::ui::InspectorRow* dxNetObjectTitle = nullptr;
    platform::ui::InspectorRow* dxInspectorRow15 = nullptr;
    platform::ui::InspectorRow* dxPortSet = nullptr;

    struct ActionState {
        bool Enabled = false;
    };
    // The Save action, enabled while the project is modified.
    ActionState mSave;
    // The project actions, enabled once a project is open (EnableProjectActions).
    ActionState HeaderForm;
    ActionState mConfigureSystem;
    ActionState mProgramsystem;
    ActionState mCompileForm;

    // The window caption.
    std::string Caption;

    // The auto-save timer. Like the platform's timers, one whose interval is 0 never fires.
    struct TimerState {
        bool Enabled = false;
        int Interval = 0;  // milliseconds
        bool Fires() const { return Enabled && Interval > 0; }
    } AutoSaveTimer;

    // One entry of the recent-files submenu: the caption shows the path with every "&" doubled (a
    // single "&" would mark a shortcut letter); the path itself is kept as the entry's data.
    struct RecentFileItem {
        std::string Caption;
        std::string Path;
    };
    // The recent-files submenu, oldest entry first.
    std::vector<RecentFileItem> RecentFiles;
    static constexpr std::size_t kMaxRecentFiles = 10;

    // The dialogs the model opens; without one, the dialog counts as cancelled.
    std::shared_ptr<TFileChooser> OpenDialog;
    std::shared_ptr<TFileChooser> SaveDialog;
    std::shared_ptr<THeaderDialog> HeaderDialog;
    std::shared_ptr<TPrefereDialog> PrefereDialog;

    // Told when the system panel must be drawn again.
    std::function<void()> OnPaintBoxPaint;

    // ---- what the model tells (TModelListener) ----

    // The project state (ProjectOpen, ProjectFileName) follows; the window is told
    // (ProjectStateChanged).
    void ProjectOpened() override;
    void ProjectFileNameChanged(const std::string& fileName) override;
    // The Save action follows the modified mark.
    void ProjectModifiedChanged(bool modified) override;
    // Nothing here; the window drops the lines that name the project's symbols and signals.
    void ProjectAboutToClose() override {}
    // A project with a file joins the recent-files menu; there is no project any more.
    void ProjectClosed(const std::string& fileName) override;
    // A recent file named by the options joins the recent-files menu (AddRecentFile).
    void RecentFileListed(const std::string& path) override;
    // The auto-save timer follows the options (SetAutoSaveTimer).
    void AutoSaveChanged(bool autoSave, int period) override;
    // The window is told (AutoSaveTimerChanged): no timer fires while a compile runs.
    void CompilingChanged(bool compiling) override;
    // The diagnostics the window lists (ErrorList).
    void ErrorListChanged(const std::vector<TErrors*>& records) override;
    // The device inspector's pending edit is committed (applied to the object that goes) or
    // cancelled.
    void SelectedObjectLeaving(bool applyPendingEdit) override;
    // The object the device inspector's edits go to (SelectedObject).
    void SelectedObjectChanged(CBase_T* object) override;
    // The system panel takes its size without a host; the popup menu's handlers go.
    void HostRemoved() override;
    // The scroll box's horizontal range (HostPanel.HorzRange).
    void SystemPanelScrollRange(int horzRange) override;
    // The device rows show the change: pick list, value, read-only, visible.
    void DeviceRowsChanged(const TDeviceRowChanges& changes) override;

    // What the model told last: a project is open, its file name (empty: never saved), a compile
    // runs, the diagnostics (not owned), the selected device object (not owned).
    bool ProjectOpen() const { return m_ProjectOpen; }
    const std::string& ProjectFileName() const { return m_ProjectFileName; }
    bool Compiling() const { return m_Compiling; }
    const std::vector<TErrors*>& ErrorList() const { return m_ErrorList; }
    CBase_T* SelectedObject() const { return m_pSelectedObject; }

    // The device row of the inspector; the texts of all device rows.
    platform::ui::InspectorRow* DeviceRow(TDeviceRow row) const;
    TDeviceRowValues DeviceRowValues() const;

    // ---- system panel ----

    // The system panel's size without a host.
    static constexpr int kPaintBoxWidth = 671;
    static constexpr int kPaintBoxHeight = 245;
    // The system panel: the host draws itself, its cards and its network objects here; the host
    // and the network objects set its size.
    TPaintSurface PaintBox{kPaintBoxWidth, kPaintBoxHeight};
    // The scroll box around the system panel: the horizontal scroll range the host sets, and the
    // scroll positions (the window layer keeps them current).
    struct ScrollBoxState {
        int HorzRange = 0;
        int HorzPosition = 0;
        int VertPosition = 0;
    } HostPanel;
    // The host pictures (32 x 32; picture 0 marks the network area) and the module windows' icons.
    TImageList Host32bmpImageList;
    TImageList DeviceImageList;
    // The popup menu of the host, its cards and network objects on the system panel: "Configure"
    // (tag 0, hidden) and "Delete" (tag 1). Its point is in client coordinates of HostPanel.
    TPopupMenu HostPopupMenu;

    // ---- library trees and palettes ----
    // The device and symbol library trees (hidden; the palettes show their items) and the two
    // palettes that CTreeMgr_T fills.
    TLibraryTreeView DevLibTree;
    TLibraryTreeView SymLibTree;
    TPaletteControl DevLibPageControl;
    TPaletteControl SymLibPageControl;
    // The status bar's three panels; panel 0 shows the hints of the palette buttons.
    struct StatusBarState {
        std::array<std::string, 3> Panels;
    } StatusBar;
    // A palette's change: lays out the buttons of its active page (LayOutPalette) and clears the
    // hint of a button on the page that went (ClearLibraryHint).
    void DevLibPageControlChange(TPaletteControl& pageControl);
    // Panel 0 loses the library hint it shows.
    void ClearLibraryHint();
    // The mouse moved over a palette button: panel 0 shows its hint when it shows another text.
    void SymLibMouseMove(const TPaletteButton& sender);

    // The window layer installs the maker of detail windows; without one no window is made.
    void SetDetailFormFactory(DetailFormFactory factory);
    // Makes a detail window for the symbol and lists it in m_DetailForms; null without a factory.
    std::unique_ptr<TDetailFormHandle> CreateDetailForm(CLogicModule_T& symbol, TDetailFormKind kind);
    // Takes a window out of m_DetailForms (nothing when it is not listed).
    void RemoveDetailForm(TDetailFormHandle* form);

    // The "Logic" node of the program tree (the root of the program) and its inspector row; null
    // when there is none.
    platform::ui::TreeNode* LogicRootNode() const;
    platform::ui::InspectorRow* LogicRootRow() const;

    // Refreshes a symbol's caption, or a group's ("<number>:<name>") on the node and the row and
    // then its children with the row's children, position by position. Other nodes: nothing.
    // Children made from `madeBefore` on (see TreeNode::MadeSerial) are left as they are.
    void RenumberNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row,
                      unsigned long long madeBefore = ~0ULL);
    // Renumbers the program items (the children of "Logic") from the 0-based index to the last.
    void RenumberProgramItems(int index);

    // The program tree's selected node (null: none). A node that leaves the tree is unselected.
    platform::ui::TreeNode* SelectedProgramNode() const { return m_SelectedProgramNode; }
    void SelectProgramNode(platform::ui::TreeNode* node);

    // Enables HeaderForm, mConfigureSystem, mProgramsystem and mCompileForm.
    void EnableProjectActions();
    // Enabled = auto save; Interval = period x 6000 ms (0 for a period of 0 or less, never more
    // than an int holds).
    void SetAutoSaveTimer(bool autoSave, int period);
    static int AutoSaveInterval(int period);

    // Appends a recent-files entry for the path: an entry of the same path moves to the end, and
    // beyond kMaxRecentFiles the oldest entries go. An empty path does nothing.
    void AddRecentFile(const std::string& path);

    // ---- file commands ----

    // Save: nothing without a project; a project without a file path asks one through SaveDialog
    // (a cancelled dialog saves nothing); then the project manager saves. True when the project
    // was written.
    bool mSaveExecute();
    // Asks through SaveDialog where the project is to be saved (it asks before replacing a
    // file); nothing when cancelled or without a dialog.
    std::optional<std::string> AskProjectSavePath();
    // Open: asks a file through OpenDialog and opens it (OpenFile). False when cancelled.
    bool mOpenExecute();
    // A recent-files entry: opens the entry's path (OpenFile). False for an index out of range.
    bool RecentFileClick(std::size_t index);
    // Opens the project file; on success the project actions are enabled and the caption becomes
    // string 123 followed by the project's path. The project manager's result.
    bool OpenFile(const std::string& path);
    // The auto-save timer's tick: saves an open, modified project that has a file path, never
    // while a compile is running or a project is being read; it never asks anything. A project
    // file that was changed on disk since it was read or written is not overwritten: status
    // panel 1 says so (kAutoSaveSkippedText) until a save succeeds.
    void AutoSaveTimerTimer();
    // A write that failed shows its box at the first tick only; status panel 1 then says it
    // (kAutoSaveFailedText, the reason, kAutoSaveFailedAfter or kAutoSaveFailedReplacedAfter) until
    // a save succeeds.
    static constexpr const char* kAutoSaveSkippedText =
        "Not saved automatically: the project file was changed on disk. Save to choose what to keep.";
    static constexpr const char* kAutoSaveFailedText = "Not saved automatically: ";
    static constexpr const char* kAutoSaveFailedAfter = ". The file on disk was not changed; Save to try again.";
    // The same end when the write failed after another user's entry took the file's name.
    static constexpr const char* kAutoSaveFailedReplacedAfter = ". The file on disk was replaced; Save to try again.";
    // Status panel 1 shows a note of the project manager's (a backup folder that cannot be used).
    void ShowStatusNote(const std::string& text);
    // Draws the system panel again: the button face, then the host of the current project (when
    // there is one) paints itself; then the window is told (OnPaintBoxPaint).
    void PaintBoxPaint();

protected:
    // What the window shows of the model changed: caption, project actions and Save; the
    // recent-files menu; the auto-save timer; the status bar's panels.
    virtual void ProjectStateChanged() {}
    virtual void RecentFilesChanged() {}
    virtual void AutoSaveTimerChanged() {}
    virtual void StatusBarChanged() {}

private:
    // Status panel 1 shows the auto-save's text; an empty text takes the auto-save's text away
    // again (a note shown since stays).
    void ShowAutoSaveStatus(const std::string& text);
    std::string m_AutoSaveStatus;
    // Forgets the selected program node when it leaves the tree.
    class SelectionKeeper : public platform::ui::TreeListener {
    public:
        explicit SelectionKeeper(TMainFormModel& form) : m_Form(form) {}
        void NodeAboutToBeRemoved(platform::ui::TreeNode& node) override;
        void AboutToBeCleared() override;

    private:
        TMainFormModel& m_Form;
    };

    void MakePropertyRows();
    void MakeSystemTreeAndHostMenu();

    DetailFormFactory m_DetailFormFactory;
    platform::ui::TreeNode* m_SelectedProgramNode = nullptr;
    SelectionKeeper m_SelectionKeeper{*this};
    platform::ui::Subscription m_SelectionSubscription;
    bool m_ProjectOpen = false;
    std::string m_ProjectFileName;
    bool m_Compiling = false;
    std::vector<TErrors*> m_ErrorList;     // not owned: the project manager's
    CBase_T* m_pSelectedObject = nullptr;  // not owned: the project's
    platform::ui::Subscription m_ModelSubscription;
};

// The main window's model, 0 when there is none.
extern TMainFormModel* MainForm;
