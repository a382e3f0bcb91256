#pragma once

// The designer's main window: the multiple-page area with one child window per open page or
// sub-page, the menus (one set while no page is open, the page set while one is active, in
// English or Chinese), the standard and layout toolbars, the status bar and the two panes
// "UI" and "Properties". It owns the project-level commands: save-all, resave-all, closing the
// project and the program, the transfer command, the canvas tool and the visual style.
// Commands of the designer's other parts (project pane, dialogs, editing, transfer) reach
// their handlers through SetCommandHandler; until one is set they do nothing.

#include "pages/designer/Myprocess.h"
#include "pages/model/DesignerShell.h"
#include "platform/file/HeldFolder.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace platform::xml {
struct XmlElement;
}

namespace pages::designer {

class CFileView;
class CPaldrinApp;
class CPaldrinDoc;
class CPropertiesWnd;
class CPaldrinView;

// Command ids of the menus and toolbars.
enum CommandId : int {
    ID_NEW_PROJECT = 32772,
    ID_OPEN_PROJECT = 32777,
    ID_FILE_CLOSE = 57602,
    ID_APP_EXIT = 57665,
    ID_VIEW_STATUS_BAR = 59393,
    ID_TRANSFER = 32883,
    ID_HELP_DOCUMENT = 32888,
    ID_REPORT = 32887,
    ID_APP_ABOUT = 57664,
    ID_FILE_NEW = 57600,
    ID_FILE_NEW_SUBPAGE = 57601,
    ID_CLOSE_PROJECT = 32892,
    ID_OPEN_NEW_PROJECT = 105,
    ID_SIMULATOR = 9037,
    ID_FILE_SAVE = 57603,
    ID_RESAVE_ALL = 32915,
    ID_REDO = 9031,
    ID_UNDO = 9030,
    ID_CUT = 9020,
    ID_COPY = 9021,
    ID_PASTE = 9022,
    ID_SELECT_ALL = 32859,
    ID_DELETE = 32860,
    ID_ZOOM_IN = 8201,
    ID_ZOOM_OUT = 8202,
    ID_ZOOM_FITFUL = 8203,
    ID_ZOOM_ALL = 8204,
    ID_JOINNUMBER_SETTING = 8205,
    ID_FOREGROUND = 8206,
    ID_TEXT_STAMP = 8207,
    ID_FORMAT_BRUSH = 9026,
    ID_BACKGROUND = 9036,
    ID_TOOL_POINTER = 9500,
    ID_TOOL_BUTTON = 9501,
    ID_TOOL_PROCESS = 9502,
    ID_TOOL_TEXT = 9503,
    ID_TOOL_VIDEO = 9504,
    ID_WINDOW_NEW = 57648,
    ID_ALIGN_LEFT = 9531,
    ID_ALIGN_TOP = 9532,
    ID_ALIGN_RIGHT = 9533,
    ID_ALIGN_BOTTOM = 9534,
    ID_SAME_WIDTH = 9535,
    ID_SAME_HEIGHT = 9536,
    ID_SAME_SIZE = 9537,
    ID_HORZ_SPACE = 9538,
    ID_VERT_SPACE = 9539,
    ID_BRING_FRONT = 9540,
    ID_SEND_BACK = 9541,
    ID_WEB = 32886,
    ID_PRINT = 57607,
    ID_NEXT_PANE = 57680,
};

class CMainFrame : public QMainWindow, public model::IDesignerShell {
    Q_OBJECT
public:
    explicit CMainFrame(CPaldrinApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The canvas tool: 100 pointer, 101 button, 102 text, 106 progress bar, 112 video area.
    int m_nCurrentTool = 100;
    // Pages the running save-all walks, and those it has finished.
    int m_nSavePageTotal = 1;
    int m_nSavePagesDone = 0;

    // The save-all progress window while it is up, else null.
    Myprocess* ProgressWindow() const { return m_progressWindow; }

    CPaldrinApp& App() const { return m_app; }
    QAction* Action(int id) const;
    QMdiArea* MdiArea() const { return m_mdiArea; }
    QDockWidget* ProjectPane() const { return m_projectPane; }
    QDockWidget* PropertyPane() const { return m_propertyPane; }
    QToolBar* StandardToolBar() const { return m_standardBar; }
    QToolBar* LayoutToolBar() const { return m_layoutBar; }
    // 128 while no page window is active, 130 while one is.
    int CurrentMenuId() const { return m_menuId; }

    // Enables, disables and marks the commands by the designer's state.
    void UpdateCommandUI();
    // The handler of a command that another part of the designer provides.
    void SetCommandHandler(int id, std::function<void()> handler);
    // When a handled command is enabled (without one: whenever it has a handler).
    void SetCommandEnabler(int id, std::function<bool()> enabled);
    // The widget the property pane shows (null when none or after it was destroyed).
    model::CDFCControl* ShownControl() const { return m_shownControl; }

    // Page documents, in the order of the document list.
    const std::vector<std::unique_ptr<CPaldrinDoc>>& DocumentList() const { return m_documents; }
    std::vector<CPaldrinView*> Views() const;
    CPaldrinView* ActiveCanvas() const;
    CPaldrinDoc* ActiveDocument() const;
    // A new page document with its canvas in a hidden child window; the document is named
    // (OnNewDocument) and the canvas gets its first update. Null when naming was cancelled.
    CPaldrinDoc* CreatePageDocument();
    // A document for one page element of the project, read with LoadPage and shown; null
    // (and no window left) when the element is not a page or sub-page.
    CPaldrinDoc* OpenPage(const platform::xml::XmlElement& element, bool show = true);
    // Closes the page's window and deletes its document.
    void ClosePageDocument(CPaldrinDoc* document);
    // Where a new page window of this size goes: cascaded by one title-bar height from the
    // page window made before, at (0, 0) for the first one of the run or after a project
    // was closed.
    QPoint NextPageWindowPlace(const QSize& windowSize);
    bool AnyPageModified() const;

    // Save-all: exports the pages' pictures and writes "Project.xml", then removes the pictures
    // of "Widget_img/" that the file no longer names. False when no start page is set, when
    // the user keeps a "Project.xml" changed on disk, or when a picture or the file could not
    // be written (then the modified marks, histories and pictures stay).
    bool SaveAll();
    // SaveAll exporting every page; once the file is written, every regular file directly
    // inside "Widget_img/" that it does not name is deleted (where others may write the project
    // folder or "Widget_img/", only the pictures this window's saves put there).
    bool ResaveAll();
    // Closes the project after asking to save; false when cancelled or saving failed.
    bool CloseProject();
    // The transfer command.
    void OnTransfer();
    // A property edit: the active page document is marked modified.
    void OnPropertyEdited();
    // What is typed and not yet confirmed with Enter is stored as Enter would store it: the
    // property pane's open edit and the page tree's rename. Every command that saves,
    // exports, sends or closes the project runs it first, so its question and the file both
    // see the value.
    void StoreOpenEdits();

    // New Project has just made this folder (and its picture folders) in this run: it is held
    // open from now on, known by its device and inode, not by its path. A folder that holds
    // anything else is not taken for one New Project made.
    void NoteProjectCreated(const std::string& folder);
    // Closing while that project was never saved: what New Project made is removed, inside the
    // folders held, and only while the folder is still at its name and holds no ".xml" file
    // directly inside. A folder moved or replaced since is left as it is, and a box says so.
    void RemoveUnsavedProjectFolder();

    // Hooks of the parts still to come: whether a transfer window is open and how to raise or
    // close it; what empties the page tree and the property grid when a project closes.
    std::function<bool()> transferWindowOpen;
    std::function<void()> raiseTransferWindow;
    // Whether the open transfer window refused its transfer: the command closes it and opens anew.
    std::function<bool()> transferWindowRefused;
    std::function<void()> closeTransferWindow;
    std::function<void()> onProjectClosed;
    std::function<void(model::CDFCControl*)> showProperties;
    // The New Form dialog a new page document asks for its name (see CPaldrinDoc).
    std::function<std::optional<std::string>(const std::string& proposal)> newPageDialog;

    // New Project: the dialog (or newProjectDialog: the name and the path it made the folder
    // in), then the project pane starts the project with its first page.
    bool OnNewProject();
    std::function<std::optional<std::pair<std::string, std::string>>()> newProjectDialog;

    // The project pane and the property pane.
    CFileView* FileView() const { return m_fileView; }
    CPropertiesWnd* PropertiesWnd() const { return m_propertiesWnd; }

    // The style 210-218: applies its look, stores it.
    void OnApplicationLook(int id);
    // The about box text of the version (control 1048).
    std::string AboutVersionText() const;
    void OnAppAbout();

    // IDesignerShell
    model::IControlView* ActiveView() override;
    void ShowProperties(model::CDFCControl* control) override;
    std::vector<model::DocumentEntry> Documents() const override;
    std::optional<std::string> ChooseOpenFile(const std::string& initialPath, const std::string& filter) override;
    void MarkStartPage(model::CDFCControl* page) override;
    void UnmarkStartPage(const std::string& pageName) override;
    // The lock-group manager over the designer's lock groups, modal.
    bool RunLockGroupDialog() override;
    // The page selection list over the names, modal; the selected name after OK.
    std::optional<std::string> ChoosePage(const std::vector<std::string>& names) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateToolBars();
    void CreateDockPanes();
    void CreateStatusBar();
    // The editing commands of the active canvas: undo, clipboard, layout, modes, player.
    void InstallEditCommands();
    // The project pane's and the property pane's commands and hooks.
    void InstallPaneCommands();
    void BuildMenus();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void Dispatch(int id);
    void ApplyLook(int id);
    void SetTool(int value);
    void SaveLayout();
    void RestoreLayout();
    // Save-all; exportEveryPage: every page is exported whatever the picture folder holds.
    bool SaveProject(bool exportEveryPage);
    // Asks whether "Project.xml", changed on disk by another program since it was read or saved
    // here, is overwritten; No is the default.
    bool AskToOverwriteChangedProjectFile();
    // The progress window of a save, shown and painted once; its progress painted again.
    void OpenProgressWindow();
    void ShowSaveProgress();
    bool ProjectOpen() const;

    CPaldrinApp& m_app;
    QMdiArea* m_mdiArea = nullptr;
    QToolBar* m_standardBar = nullptr;
    QToolBar* m_layoutBar = nullptr;
    QDockWidget* m_projectPane = nullptr;
    QDockWidget* m_propertyPane = nullptr;
    CFileView* m_fileView = nullptr;            // owned (Qt parent)
    CPropertiesWnd* m_propertiesWnd = nullptr;  // owned (Qt parent)
    std::map<int, QAction*> m_actions;          // owned by the frame (Qt parent)
    std::map<int, std::function<void()>> m_handlers;
    std::map<int, std::function<bool()>> m_enablers;
    model::CDFCControl* m_shownControl = nullptr;  // not owned: the property pane's widget
    int m_destroyedListener = 0;
    std::vector<std::unique_ptr<CPaldrinDoc>> m_documents;  // owned
    int m_menuId = 128;
    std::optional<QPoint> m_lastPageWindowPlace;
    // What New Project made in this run, held open from then on (see CMainFrameNewFolder.cpp).
    struct MadeProjectFolder {
        platform::file::HeldFolder parent;  // the folder it was made in
        platform::file::HeldFolder folder;
        std::string name;  // its name in `parent`
        // The picture folders made in it ("Resouce_img", then "Widget_img"; -1 where none was).
        platform::file::HeldFolder pictures[2];
    };
    // Null when New Project made none, once it was removed or left, or once the project was saved.
    std::unique_ptr<MadeProjectFolder> m_madeProjectFolder;
    bool m_createdProjectSaved = false;
    // The project folder a save made anew after the project's folder was renamed away while the
    // project was open: its identity (model::FolderIdentity), and the path at which the folder
    // renamed away was found then (empty: not found). Its pictures chosen for widgets stayed there.
    struct ProjectFolderMadeAnew {
        std::string identity;
        std::string renamedAway;
    };
    ProjectFolderMadeAnew m_projectFolderMadeAnew;
    // The project file whose save was last told to keep narrower rights than it was given (once each).
    std::string m_rightsNotKeptTold;
    QPointer<Myprocess> m_progressWindow;
    bool m_chinese = false;
    // Whether the frame was fitted to its screen at its first show.
    bool m_fittedToScreen = false;
};

}  // namespace pages::designer
