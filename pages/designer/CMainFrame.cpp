/*
 * Builds and runs the designer's main window: an MDI area of page canvases, two toolbars, two dock
 * panes and a menu bar that changes with whether a page window exists. Commands are QActions keyed
 * by id in m_actions; a click goes to Dispatch, which stores open edits, runs a built-in case or
 * the function in m_handlers, and then has UpdateCommandUI set the enabled and checked states
 * again. m_documents owns the page documents, while their windows belong to the MDI area. The
 * constructor's order matters, since toolbars, menus and layout each use what earlier steps made.
 */
#include "pages/designer/CMainFrame.h"

#include "pages/designer/CFileView.h"
#include "pages/designer/CPropertiesWnd.h"
#include "pages/designer/CViewTree.h"
#include "pages/designer/ProjectDialogs.h"

#include "pages/designer/CAboutDlg.h"
#include "pages/designer/CChildFrame.h"
#include "pages/designer/CPaldrinApp.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/ToolbarIcons.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/model/ControlLifetime.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/ProjectState.h"
#include "pages/ui/BtnLockDialog.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/StringTable.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolBar>

namespace pages::designer {

namespace {

// One row makes one QAction in CreateActions. What follows the tab is only shown in the menu's
// shortcut column; the keys themselves are bound through the Keys table there, so a change to one
// needs the same change to the other.
struct CommandText {
    int id;
    const char* english;
    const char* chinese;
};

// Texts shared by both menus; where the two menus differ the menu builder overrides them.
constexpr CommandText Texts[] = {
    {ID_NEW_PROJECT, "New\tCtrl+N", "新建项目\tCtrl+N"},
    {ID_OPEN_PROJECT, "Open...\tCtrl+O", "打开项目...\tCtrl+O"},
    {ID_FILE_CLOSE, "Close", "关闭"},
    {ID_APP_EXIT, "Exis", "退出"},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "&状态栏"},
    {ID_TRANSFER, "Transfer File", "连接设备"},
    {ID_HELP_DOCUMENT, "Help document ", "帮助文档"},
    {ID_REPORT, "Report", "反馈问题"},
    {ID_APP_ABOUT, "&About", "&About"},
    {ID_FILE_NEW, "New Page", "新建主页"},
    {ID_FILE_NEW_SUBPAGE, "New Subpage", "新建子页"},
    {ID_CLOSE_PROJECT, "Close Project", "关闭当前项目"},
    {ID_OPEN_NEW_PROJECT, "Open New Project ", "打开新的项目"},
    {ID_SIMULATOR, "Simulator ", "仿真测试"},
    {ID_FILE_SAVE, "&Save\tCtrl+S", "&保存\tCtrl+S"},
    {ID_RESAVE_ALL, "Resave All", "重新保存"},
    {ID_REDO, "Redo\tESC", "恢复\tESC"},
    {ID_UNDO, "&Undo\tCtrl+Z", "&撤销\tCtrl+Z"},
    {ID_CUT, "Cut \tCtrl+X", "剪切 \tCtrl+X"},
    {ID_COPY, "&Copy \tCtrl+C", "&复制 \tCtrl+C"},
    {ID_PASTE, "&Paste\tCtrl+V", "&粘贴\tCtrl+V"},
    {ID_SELECT_ALL, "Select All\tCtrl+A", "全选\tCtrl+A"},
    {ID_DELETE, "Delete \tDelete", "删除\tDelete"},
    {ID_ZOOM_IN, "Zoom Larger ", "放大"},
    {ID_ZOOM_OUT, "Zoom Smaller ", "缩小"},
    {ID_ZOOM_FITFUL, "Zoom Fitful ", "适中"},
    {ID_ZOOM_ALL, "zoom all", "zoom all"},
    {ID_JOINNUMBER_SETTING, "Joinnumb Setting", "Joinnumb 快捷设置"},
    {ID_FOREGROUND, "Foreground", "前景预览"},
    {ID_TEXT_STAMP, "Text stamp ", "Text stamp "},
    {ID_FORMAT_BRUSH, " Format Brush ", " Format Brush "},
    {ID_BACKGROUND, "Background", "背景预览"},
    {ID_TOOL_POINTER, "Pointer", "选择工具"},
    {ID_TOOL_BUTTON, "Button ", "按钮"},
    {ID_TOOL_PROCESS, "Process", "进度条"},
    {ID_TOOL_TEXT, "Text", "文本"},
    {ID_TOOL_VIDEO, "Video", "视频"},
    {ID_WINDOW_NEW, "New Window", "新建窗口"},
    {ID_ALIGN_LEFT, "Align Lefts", "左对齐"},
    {ID_ALIGN_TOP, "Align Tops", "顶端对齐"},
    {ID_ALIGN_RIGHT, "Align Rights", "右对齐"},
    {ID_ALIGN_BOTTOM, "Align Bottoms", "底部对齐"},
    {ID_SAME_WIDTH, "Make Same Width", "水平等大小"},
    {ID_SAME_HEIGHT, "Make Same Height", "竖直等大小"},
    {ID_SAME_SIZE, "Make Same Size ", "等大小"},
    {ID_HORZ_SPACE, "Horizontal Equal Space", "水平等间距"},
    {ID_VERT_SPACE, "Vertical Equal Space", "竖直等间距"},
    {ID_BRING_FRONT, " Bring to front", " Bring to front"},
    {ID_SEND_BACK, "Send to back", "Send to back"},
    {ID_WEB, "Web", "访问官网"},
};

// The status-bar prompt and tooltip of the toolbar-only commands.
struct Prompt {
    int id;
    const char* prompt;
    const char* tooltip;
};
constexpr Prompt Prompts[] = {
    {ID_ZOOM_ALL, "single windows zoom ", "zoom all"},
    {ID_TEXT_STAMP, "Quickly set button text ", "Text stamp "},
    {ID_FORMAT_BRUSH, "Format Brush ", " Format Brush "},
    {ID_BRING_FRONT, "Front", " Bring to front"},
    {ID_SEND_BACK, "Back", "Send to back"},
};

// The nine looks of the style commands 210 to 218, named by what they look like.
struct Look {
    int id;
    const char* label;
    const char* style;
    QRgb window;     // 0: the style's own palette
    QRgb highlight;  // 0: the style's own
    bool dark;
};
constexpr Look Looks[] = {
    {210, "Classic", "Windows", 0, 0, false},
    {211, "Fusion Light", "Fusion", 0, 0, false},
    {212, "Fusion Sky", "Fusion", 0xFFECF2F8, 0xFF3A78C8, false},
    {213, "Fusion Sand", "Fusion", 0xFFF3EEE2, 0xFFB8860B, false},
    {214, "Fusion Slate", "Fusion", 0xFFE4E7EC, 0xFF4A5A78, false},
    {215, "Fusion Blue", "Fusion", 0xFFDCE6F4, 0xFF2F62A8, false},
    {216, "Fusion Dark", "Fusion", 0xFF3A3A3E, 0xFF5A8AD0, true},
    {217, "Fusion Silver", "Fusion", 0xFFEBEBEE, 0xFF7A7F8C, false},
    {218, "Fusion Aqua", "Fusion", 0xFFE0F2F4, 0xFF1E9AA8, false},
};

// Accelerators: one key, one command.
struct Accelerator {
    QKeySequence::StandardKey standard;
    const char* key;
    int id;
};

// Commands whose enabled state the frame decides whatever handler is installed.
bool FrameDecides(int id)
{
    switch (id) {
        case ID_NEW_PROJECT:
        case ID_OPEN_PROJECT:
        case ID_FILE_CLOSE:
        case ID_APP_EXIT:
        case ID_VIEW_STATUS_BAR:
        case ID_TRANSFER:
        case ID_HELP_DOCUMENT:
        case ID_REPORT:
        case ID_APP_ABOUT:
        case ID_FILE_NEW:
        case ID_FILE_NEW_SUBPAGE:
        case ID_CLOSE_PROJECT:
        case ID_OPEN_NEW_PROJECT:
        case ID_SIMULATOR:
        case ID_FILE_SAVE:
        case ID_RESAVE_ALL:
        case ID_SELECT_ALL:
        case ID_ZOOM_IN:
        case ID_ZOOM_OUT:
        case ID_ZOOM_FITFUL:
        case ID_ZOOM_ALL:
        case ID_JOINNUMBER_SETTING:
        case ID_FOREGROUND:
        case ID_TEXT_STAMP:
        case ID_FORMAT_BRUSH:
        case ID_BACKGROUND:
        case ID_TOOL_POINTER:
        case ID_TOOL_BUTTON:
        case ID_TOOL_PROCESS:
        case ID_TOOL_TEXT:
        case ID_TOOL_VIDEO:
        case ID_WEB:
            return true;
        default:
            return id >= FirstLookId && id <= LastLookId;
    }
}

}  // namespace

// Actions come first because toolbars and menus look them up; toolbars and panes come before the
// menus, which take their toggle actions, and before RestoreLayout, which can only place bars and
// panes that exist. The app object is held by reference and has to outlive the frame.
CMainFrame::CMainFrame(CPaldrinApp& app, QWidget* parent) : QMainWindow(parent), m_app(app), m_chinese(UseChinese())
{
    setWindowTitle(QString::fromStdString(platform::ui::AppStrings().Get(IdsFrameTitle)));
    const int look = m_app.ReadLook();
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    CreateActions();
    CreateToolBars();
    CreateStatusBar();
    CreateDockPanes();
    BuildMenus();
    ApplyLook(look);
    RestoreLayout();
    model::SetDesignerShell(this);
    InstallEditCommands();
    // The control is being destroyed, so only its address is compared and nothing in it is read.
    // Without this the property pane would go on pointing at a control that is gone.
    // showProperties is tested because it is filled in only later, by InstallPaneCommands.
    m_destroyedListener = model::AddControlDestroyedListener([this](const model::CDFCControl* control) {
        if (control != nullptr && control == m_shownControl) {
            m_shownControl = nullptr;
            if (showProperties) {
                showProperties(nullptr);
            }
        }
    });
    // Selection, undo stack and modes change without telling the frame, so the command states are
    // polled; a change shows after 300 ms at the latest while the event loop runs.
    auto* idle = new QTimer(this);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    idle->start(300);
    InstallPaneCommands();
    UpdateCommandUI();
}

// Needs the panes from CreateDockPanes, because the functions stored here use m_fileView and
// m_propertiesWnd without a test. It needs the actions as well: each SetCommandHandler call ends
// in a full UpdateCommandUI.
void CMainFrame::InstallPaneCommands()
{
    SetCommandHandler(ID_NEW_PROJECT, [this] { OnNewProject(); });
    SetCommandHandler(ID_OPEN_PROJECT, [this] { m_fileView->OnOpenProject(); });
    SetCommandHandler(ID_OPEN_NEW_PROJECT, [this] { m_fileView->OnOpenProject(); });
    SetCommandHandler(ID_FILE_NEW, [this] { m_fileView->NewPage(); });
    SetCommandHandler(ID_FILE_NEW_SUBPAGE, [this] { m_fileView->NewSubpage(); });
    // Emptying the property pane along with the tree keeps it from showing a control of the
    // project that was just closed.
    onProjectClosed = [this] {
        m_fileView->ClearTree();
        m_propertiesWnd->SetObject(nullptr);
    };
    showProperties = [this](model::CDFCControl* control) { m_propertiesWnd->SetObject(control); };
    newPageDialog = [this](const std::string& proposal) { return RunNewPageDialog(this, proposal); };
}

// Returns false, with nothing created, when the user cancels. A function in newProjectDialog takes
// the place of the built-in dialog, and both deliver a pair of name and path.
bool CMainFrame::OnNewProject()
{
    std::optional<std::pair<std::string, std::string>> chosen;
    if (newProjectDialog) {
        chosen = newProjectDialog();
    } else {
        CNewProjectDlg dialog(m_app.IniFile(), this);
        if (dialog.exec() == QDialog::Accepted) {
            chosen = std::make_pair(dialog.m_strProjectName, dialog.m_strProjectPath);
        }
    }
    if (!chosen) {
        return false;
    }
    // The path has to end in a separator, since none is put between it and the name: name "Hall"
    // and path "C:/work/" give "C:/work/Hall/", whereas "C:/work" would give "C:/workHall/".
    const std::string folder = chosen->second + chosen->first + "/";
    NoteProjectCreated(folder);
    m_fileView->StartNewProject(chosen->first, folder);
    return true;
}

// Takes the frame apart from the outside in: first the model's ways of calling back into it, then
// the pane's hold on a control, then the windows with their canvases, and last the documents those
// canvases refer to.
CMainFrame::~CMainFrame()
{
    model::RemoveControlDestroyedListener(m_destroyedListener);
    // The pointer is cleared only if it is still this frame, so that a shell installed in the
    // meantime keeps its place.
    if (model::DesignerShell() == this) {
        model::SetDesignerShell(nullptr);
    }
    // The pane lets go of its widget, and of a value typed for it and not stored, before the
    // widgets go: the focus leaving the editor while the windows close would store the value
    // into a widget that is gone.
    if (m_propertiesWnd != nullptr) {
        m_propertiesWnd->SetObject(nullptr);
    }
    // The canvases go with their windows; the documents after them.
    for (auto& document : m_documents) {
        if (QMdiSubWindow* window = document->GetFrame()) {
            delete window;
        }
    }
    m_documents.clear();
}

// Looks up without inserting and gives null for an unknown id. Writing m_actions[id] for such an
// id would instead add a null entry, which the loops over m_actions would then dereference.
QAction* CMainFrame::Action(int id) const
{
    const auto it = m_actions.find(id);
    return it != m_actions.end() ? it->second : nullptr;
}

// Texts are taken in the language held by m_chinese once, here; BuildMenus later replaces only
// those that differ between the two menus. The frame is the parent of each action, so one action
// can sit in a toolbar and a menu at once and share its state.
void CMainFrame::CreateActions()
{
    for (const CommandText& text : Texts) {
        auto* action = new QAction(QString::fromUtf8(m_chinese ? text.chinese : text.english), this);
        const int id = text.id;
        connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
        m_actions[id] = action;
    }
    for (const Look& look : Looks) {
        auto* action = new QAction(QString::fromLatin1(look.label), this);
        action->setCheckable(true);
        const int id = look.id;
        connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
        m_actions[id] = action;
    }
    // Qt flips the mark of a checkable action on a click by itself; the UpdateCommandUI at the end
    // of Dispatch then sets it to the real state. Each id here must have a row in Texts, or the
    // lookup gives null.
    for (int id : {ID_VIEW_STATUS_BAR, ID_ZOOM_ALL, ID_JOINNUMBER_SETTING, ID_FOREGROUND, ID_TEXT_STAMP,
                   ID_FORMAT_BRUSH, ID_BACKGROUND, ID_TOOL_POINTER, ID_TOOL_BUTTON, ID_TOOL_PROCESS, ID_TOOL_TEXT}) {
        m_actions[id]->setCheckable(true);
    }
    // For "&Save\tCtrl+S" the part before the tab is "&Save", and dropping the ampersand leaves
    // "Save" as both prompt and tooltip. They are fixed here, so a later setText in BuildMenus
    // changes neither of them.
    for (const auto& [id, action] : m_actions) {
        // Prompt and tooltip: the toolbar-only commands have their own; the others show their
        // menu text without the key.
        QString prompt = action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
        QString tip = prompt;
        for (const Prompt& p : Prompts) {
            if (p.id == id) {
                prompt = QString::fromUtf8(p.prompt);
                tip = QString::fromUtf8(p.tooltip);
            }
        }
        action->setStatusTip(prompt);
        action->setToolTip(tip);
    }
    for (const auto& [id, action] : m_actions) {
        if (const QIcon icon = CommandIcon(id); !icon.isNull()) {
            action->setIcon(icon);
        }
    }
    static const std::pair<const char*, int> Keys[] = {
        {"Ctrl+Z", ID_UNDO},  {"Ctrl+N", ID_FILE_NEW},  {"Ctrl+O", ID_FILE_NEW_SUBPAGE},
        {"Ctrl+P", ID_PRINT}, {"Ctrl+S", ID_FILE_SAVE}, {"Ctrl+A", ID_SELECT_ALL},
        {"Ctrl+C", ID_COPY},  {"Ctrl+X", ID_CUT},       {"Delete", ID_DELETE},
        {"Ctrl+V", ID_PASTE}, {"F6", ID_NEXT_PANE},     {"Ctrl+Y", ID_REDO},
    };
    for (const auto& [key, id] : Keys) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(key)), this);
        const int command = id;
        // The states may be up to one timer tick old when the key arrives, so they are worked out
        // anew before isEnabled is asked. Otherwise a Ctrl+C right after selecting a widget could
        // be lost.
        connect(shortcut, &QShortcut::activated, this, [this, command] {
            UpdateCommandUI();
            // Moving to the next window has no QAction and does not pass through Dispatch, so it
            // is handled here and has to store the open edits on its own.
            if (command == ID_NEXT_PANE) {
                // The pane goes over to the next page's widget: an open edit is stored first.
                StoreOpenEdits();
                m_mdiArea->activateNextSubWindow();
                return;
            }
            // Print (Ctrl+P) has no command: the key does nothing.
            if (QAction* action = Action(command); action != nullptr && action->isEnabled()) {
                action->trigger();
            }
        });
    }
}

// In both id lists 0 stands for a separator. Every other id must already be in m_actions, so this
// runs after CreateActions.
void CMainFrame::CreateToolBars()
{
    m_standardBar = addToolBar(QStringLiteral("Standard"));
    // saveState and restoreState recognise a bar by its object name, not its title. Changing the
    // name makes the stored position of the bar useless, while the visible title can change
    // freely.
    m_standardBar->setObjectName(QStringLiteral("Standard"));
    m_standardBar->setIconSize(QSize(24, 24));
    const int standard[] = {ID_FILE_NEW,
                            ID_FILE_NEW_SUBPAGE,
                            ID_FILE_SAVE,
                            ID_OPEN_NEW_PROJECT,
                            0,
                            ID_COPY,
                            ID_CUT,
                            ID_PASTE,
                            ID_FORMAT_BRUSH,
                            0,
                            ID_UNDO,
                            ID_REDO,
                            ID_BACKGROUND,
                            ID_SIMULATOR,
                            0,
                            ID_ZOOM_IN,
                            ID_ZOOM_OUT,
                            ID_ZOOM_FITFUL,
                            ID_ZOOM_ALL,
                            0,
                            ID_JOINNUMBER_SETTING,
                            ID_FOREGROUND,
                            ID_TEXT_STAMP};
    for (int id : standard) {
        if (id == 0) {
            m_standardBar->addSeparator();
        } else {
            m_standardBar->addAction(m_actions[id]);
        }
    }
    // Starts a new row, so the layout bar stands below the standard bar until a stored layout says
    // otherwise.
    addToolBarBreak();
    m_layoutBar = addToolBar(QStringLiteral("布局"));
    m_layoutBar->setObjectName(QStringLiteral("Layout"));
    m_layoutBar->setIconSize(QSize(24, 24));
    const int layout[] = {ID_TOOL_POINTER,
                          ID_TOOL_BUTTON,
                          ID_TOOL_TEXT,
                          ID_TOOL_PROCESS,
                          ID_TOOL_VIDEO,
                          0,
                          ID_ALIGN_LEFT,
                          ID_ALIGN_TOP,
                          ID_ALIGN_RIGHT,
                          ID_ALIGN_BOTTOM,
                          0,
                          ID_SAME_WIDTH,
                          ID_SAME_HEIGHT,
                          ID_SAME_SIZE,
                          ID_VERT_SPACE,
                          ID_HORZ_SPACE,
                          0,
                          ID_BRING_FRONT,
                          ID_SEND_BACK};
    for (int id : layout) {
        if (id == 0) {
            m_layoutBar->addSeparator();
        } else {
            m_layoutBar->addAction(m_actions[id]);
        }
    }
}

void CMainFrame::CreateStatusBar()
{
    statusBar()->showMessage(QStringLiteral("Ready"));
    for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
        // Permanent widgets stay in sight at the right end while messages and the prompts of the
        // actions come and go at the left.
        statusBar()->addPermanentWidget(new QLabel(QString::fromLatin1(indicator), statusBar()));
    }
}

// Creates the two panes that the rest of the frame reaches through m_fileView and m_propertiesWnd.
// As with the toolbars, the object names are the keys of the stored layout, apart from the titles,
// which come from the string table.
void CMainFrame::CreateDockPanes()
{
    const auto& strings = platform::ui::AppStrings();
    m_projectPane = new QDockWidget(QString::fromStdString(strings.Get(IdsUiPane)), this);
    m_projectPane->setObjectName(QStringLiteral("UI"));
    m_fileView = new CFileView(*this, m_projectPane);
    m_projectPane->setWidget(m_fileView);
    m_projectPane->setMinimumWidth(180);
    addDockWidget(Qt::LeftDockWidgetArea, m_projectPane);
    m_propertyPane = new QDockWidget(QString::fromStdString(strings.Get(IdsPropertiesPane)), this);
    m_propertyPane->setObjectName(QStringLiteral("Properties"));
    m_propertiesWnd = new CPropertiesWnd(*this, m_propertyPane);
    m_propertyPane->setWidget(m_propertiesWnd);
    m_propertyPane->setMinimumWidth(200);
    addDockWidget(Qt::RightDockWidgetArea, m_propertyPane);
}

// Fills the bar for the current m_menuId: 128 is the short menu without a page window, 130 the
// full one. It runs again at each change between the two. The actions belong to the frame, so
// clearing the bar does not delete them, and their enabled and checked states carry over.
void CMainFrame::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->clear();
    const bool zh = m_chinese;
    auto text = [zh](const char* english, const char* chinese) { return QString::fromUtf8(zh ? chinese : english); };
    // A text given here is written into the shared action and stays there after the menu is
    // rebuilt. An item worded differently in the two menus must therefore pass its text in both
    // branches, as ID_APP_EXIT and ID_REPORT do. Whoever passes the English text has to pass the
    // Chinese one too, since a null would leave the item blank.
    auto add = [this](QMenu* menu, int id, const char* english = nullptr, const char* chinese = nullptr) {
        QAction* action = m_actions[id];
        if (english != nullptr) {
            action->setText(QString::fromUtf8(m_chinese ? chinese : english));
        }
        menu->addAction(action);
    };
    // Splits the looks over two levels: 210 to 214 directly in the menu, 215 to 218 in a submenu.
    // A look added to the Looks table appears only if these bounds are widened as well.
    auto skin = [this](QMenu* parent, const QString& title) {
        QMenu* menu = parent->addMenu(title);
        for (int id = 210; id <= 214; ++id) {
            menu->addAction(m_actions[id]);
        }
        QMenu* office = menu->addMenu(QStringLiteral("Fusion Variants"));
        for (int id = 215; id <= 218; ++id) {
            office->addAction(m_actions[id]);
        }
    };
    // Uses the show and hide actions that Qt supplies with each bar and pane. Their check marks
    // follow the real visibility without help from UpdateCommandUI, and they do not go through
    // Dispatch.
    auto panes = [this](QMenu* parent, const QString& title) {
        QMenu* menu = parent->addMenu(title);
        menu->addAction(m_standardBar->toggleViewAction());
        menu->addAction(m_layoutBar->toggleViewAction());
        menu->addAction(m_projectPane->toggleViewAction());
        menu->addAction(m_propertyPane->toggleViewAction());
    };
    if (m_menuId == 128) {
        QMenu* file = bar->addMenu(text("&File", "&文件"));
        add(file, ID_NEW_PROJECT);
        add(file, ID_OPEN_PROJECT);
        add(file, ID_FILE_CLOSE);
        file->addSeparator();
        add(file, ID_APP_EXIT, "Exis", "退出");
        QMenu* view = bar->addMenu(text("View", "&视图"));
        add(view, ID_VIEW_STATUS_BAR, "&Status Bar", "&状态栏");
        skin(view, text("&Skin", "&皮肤"));
        panes(view, text("&Toolbars and Docking Windows", "&工具栏以及停靠窗口"));
        QMenu* device = bar->addMenu(text("Device ", "外围设备"));
        add(device, ID_TRANSFER);
        QMenu* help = bar->addMenu(text("&Help", "&帮助"));
        add(help, ID_HELP_DOCUMENT, "Help document ", "帮助文档");
        help->addSeparator();
        add(help, ID_REPORT, "Report", "反馈问题");
        add(help, ID_APP_ABOUT, "&About", "&About");
        return;
    }
    QMenu* file = bar->addMenu(text("File", "文件"));
    add(file, ID_FILE_NEW);
    add(file, ID_FILE_NEW_SUBPAGE);
    file->addSeparator();
    add(file, ID_CLOSE_PROJECT);
    add(file, ID_OPEN_NEW_PROJECT);
    add(file, ID_SIMULATOR);
    add(file, ID_FILE_SAVE);
    add(file, ID_RESAVE_ALL);
    file->addSeparator();
    add(file, ID_APP_EXIT, "Exist", "退出");
    QMenu* edit = bar->addMenu(text("Edit", "编辑"));
    add(edit, ID_REDO);
    add(edit, ID_UNDO);
    edit->addSeparator();
    add(edit, ID_CUT);
    add(edit, ID_COPY);
    add(edit, ID_PASTE);
    edit->addSeparator();
    add(edit, ID_SELECT_ALL);
    add(edit, ID_DELETE);
    QMenu* view = bar->addMenu(text("View", "视图"));
    panes(view, text("&Toolbars and Docking Windows", "工具栏选项"));
    add(view, ID_VIEW_STATUS_BAR, "&Status Bar", "状态栏");
    skin(view, text("Skin", "皮肤设置"));
    view->addSeparator();
    add(view, ID_ZOOM_IN);
    add(view, ID_ZOOM_OUT);
    add(view, ID_ZOOM_FITFUL);
    view->addSeparator();
    add(view, ID_JOINNUMBER_SETTING);
    QMenu* preview = view->addMenu(text("Preview ", "预览"));
    add(preview, ID_FOREGROUND);
    add(preview, ID_BACKGROUND);
    QMenu* widget = bar->addMenu(text("Widget", "工具"));
    add(widget, ID_TOOL_POINTER);
    widget->addSeparator();
    add(widget, ID_TOOL_BUTTON);
    add(widget, ID_TOOL_PROCESS);
    add(widget, ID_TOOL_TEXT);
    add(widget, ID_TOOL_VIDEO);
    QMenu* windows = bar->addMenu(text("Windows ", "窗口"));
    add(windows, ID_WINDOW_NEW);
    QMenu* layout = bar->addMenu(text("Layou", "布局"));
    for (int id : {ID_ALIGN_LEFT, ID_ALIGN_TOP, ID_ALIGN_RIGHT, ID_ALIGN_BOTTOM}) {
        add(layout, id);
    }
    layout->addSeparator();
    for (int id : {ID_SAME_WIDTH, ID_SAME_HEIGHT, ID_SAME_SIZE}) {
        add(layout, id);
    }
    layout->addSeparator();
    add(layout, ID_HORZ_SPACE);
    add(layout, ID_VERT_SPACE);
    QMenu* device = bar->addMenu(text("Device ", "外围设备"));
    add(device, ID_TRANSFER);
    QMenu* help = bar->addMenu(text("Help", "帮助"));
    help->addSeparator();
    add(help, ID_WEB);
    add(help, ID_REPORT, "Report ", "反馈问题");
    help->addSeparator();
    add(help, ID_HELP_DOCUMENT, "Help Document ", "帮助文档");
    add(help, ID_APP_ABOUT, "About", "关于软件...");
}

// The window passed in is not used; what counts is whether the area holds any window, hidden ones
// included. Because of this it can be called by hand after a page is opened or closed, and
// repeated calls cost only a state update, as the menus are rebuilt only when the id changes.
void CMainFrame::OnSubWindowActivated(QMdiSubWindow*)
{
    const int menu = m_mdiArea->subWindowList().isEmpty() ? 128 : 130;
    if (menu != m_menuId) {
        m_menuId = menu;
        BuildMenus();
    }
    UpdateCommandUI();
}

bool CMainFrame::ProjectOpen() const
{
    return model::Project().projectOpen;
}

// Derives the enabled and checked state of the commands from the project, the designer modes and
// the active canvas, and keeps nothing of its own. It runs from the timer, before each shortcut
// and after each command, so whatever it calls should be quick and change nothing.
void CMainFrame::UpdateCommandUI()
{
    const bool open = ProjectOpen();
    const model::DesignerState& state = model::Designer();
    CPaldrinView* canvas = ActiveCanvas();
    for (const auto& [id, action] : m_actions) {
        if (!FrameDecides(id)) {
            // Without a handler the action is off, even if it has an enabler. With a handler and
            // no enabler it is on; with both, the enabler decides. ID_WINDOW_NEW, for example,
            // stays grey until something installs a handler for it.
            const auto enabler = m_enablers.find(id);
            action->setEnabled(m_handlers.count(id) != 0 && (enabler == m_enablers.end() || enabler->second()));
        }
    }
    // The default of -1 leaves the check mark alone, for actions that have none; a bool passed as
    // the third argument becomes 0 or 1. setChecked does not emit triggered, so setting a mark
    // here cannot start the command.
    auto set = [this](int id, bool enabled, int checked = -1) {
        QAction* action = m_actions[id];
        action->setEnabled(enabled);
        if (checked >= 0) {
            action->setChecked(checked != 0);
        }
    };
    for (int id : {ID_NEW_PROJECT, ID_OPEN_PROJECT, ID_APP_EXIT, ID_TRANSFER, ID_HELP_DOCUMENT, ID_APP_ABOUT,
                   ID_OPEN_NEW_PROJECT}) {
        set(id, true);
    }
    set(ID_VIEW_STATUS_BAR, true, statusBar()->isVisibleTo(this) ? 1 : 0);
    set(ID_FILE_CLOSE, false);
    set(ID_REPORT, false);
    set(ID_FILE_NEW_SUBPAGE, false);
    set(ID_WEB, !m_app.WebAddress().empty());
    // These need only an open project, not a page window. The simulator can thus be started with
    // no canvas, a case its handler in InstallEditCommands provides for.
    for (int id : {ID_FILE_NEW, ID_SIMULATOR, ID_ZOOM_FITFUL, ID_CLOSE_PROJECT, ID_RESAVE_ALL}) {
        set(id, open);
    }
    set(ID_FILE_SAVE, ActiveDocument() != nullptr);
    set(ID_ZOOM_IN, canvas != nullptr && canvas->CanZoomIn());
    set(ID_ZOOM_OUT, canvas != nullptr && canvas->CanZoomOut());
    set(ID_SELECT_ALL, canvas != nullptr && canvas->CanSelectAll());
    set(ID_ZOOM_ALL, open, state.m_zoomAllPages);
    set(ID_JOINNUMBER_SETTING, open, state.m_joinNumberSetting);
    set(ID_FOREGROUND, open, state.m_joinNumberView);
    set(ID_TEXT_STAMP, open, state.m_textStamp);
    set(ID_FORMAT_BRUSH, open, state.m_formatBrush);
    set(ID_BACKGROUND, open, state.m_backgroundPreview);
    set(ID_TOOL_POINTER, open, m_nCurrentTool == ToolPointer);
    set(ID_TOOL_BUTTON, open, m_nCurrentTool == ToolButton);
    set(ID_TOOL_TEXT, open, m_nCurrentTool == ToolText);
    set(ID_TOOL_PROCESS, open, m_nCurrentTool == ToolProgress);
    set(ID_TOOL_VIDEO, open && model::Project().DeviceIndex != 16);
    // Every id in this range needs an action, since the lambda dereferences what it finds. The
    // mark follows m_nLook of the app, so one look at most is checked.
    for (int id = FirstLookId; id <= LastLookId; ++id) {
        set(id, true, m_app.m_nLook == id);
    }
}

// Installs, replaces or, with an empty function, removes the handler of a command. Dispatch runs
// it for ids without a case of their own and for the new and open project commands; for an id it
// handles itself, such as ID_FILE_SAVE, a handler is stored but not called.
void CMainFrame::SetCommandHandler(int id, std::function<void()> handler)
{
    if (handler) {
        m_handlers[id] = std::move(handler);
    } else {
        m_handlers.erase(id);
    }
    UpdateCommandUI();
}

// Unlike SetCommandHandler this does not refresh the states; a new condition takes effect at the
// next UpdateCommandUI. An empty function removes the condition, after which having a handler is
// enough.
void CMainFrame::SetCommandEnabler(int id, std::function<bool()> enabled)
{
    if (enabled) {
        m_enablers[id] = std::move(enabled);
    } else {
        m_enablers.erase(id);
    }
}

// Writes to the two maps directly instead of through SetCommandHandler, which saves a full state
// update per command. The constructor runs that update once at its end.
void CMainFrame::InstallEditCommands()
{
    // Makes a handler that looks up the active canvas when it is called, not when it is made. It
    // therefore follows the user from page to page, holds no pointer to a closed canvas and does
    // nothing when there is none.
    auto onCanvas = [this](void (CPaldrinView::*command)()) {
        return [this, command] {
            if (CPaldrinView* canvas = ActiveCanvas()) {
                (canvas->*command)();
            }
        };
    };
    // The counterpart for enablers: the question goes to the canvas that is active at that moment,
    // and with no canvas the answer is false, which greys the command.
    auto canvasIs = [this](bool (CPaldrinView::*query)() const) {
        return [this, query] {
            const CPaldrinView* canvas = ActiveCanvas();
            return canvas != nullptr && (canvas->*query)();
        };
    };
    // The view's command range: each id marks the document modified (the player aside).
    for (int id : {ID_UNDO, ID_REDO, ID_ALIGN_LEFT, ID_ALIGN_TOP, ID_ALIGN_RIGHT, ID_ALIGN_BOTTOM, ID_SAME_WIDTH,
                   ID_SAME_HEIGHT, ID_SAME_SIZE, ID_HORZ_SPACE, ID_VERT_SPACE, ID_BRING_FRONT, ID_SEND_BACK,
                   ID_FORMAT_BRUSH, ID_BACKGROUND, ID_SIMULATOR}) {
        m_handlers[id] = [this, id] {
            if (CPaldrinView* canvas = ActiveCanvas()) {
                canvas->OnCommandRange(id);
            } else if (id == ID_SIMULATOR && SaveAll()) {
                CPaldrinView::RunPlayer();
            }
        };
    }
    m_enablers[ID_UNDO] = canvasIs(&CPaldrinView::CanUndo);
    m_enablers[ID_REDO] = canvasIs(&CPaldrinView::CanRedo);
    for (int id :
         {ID_ALIGN_LEFT, ID_ALIGN_TOP, ID_ALIGN_RIGHT, ID_ALIGN_BOTTOM, ID_SAME_WIDTH, ID_SAME_HEIGHT, ID_SAME_SIZE}) {
        m_enablers[id] = canvasIs(&CPaldrinView::CanAlign);
    }
    m_enablers[ID_HORZ_SPACE] = canvasIs(&CPaldrinView::CanSpace);
    m_enablers[ID_VERT_SPACE] = canvasIs(&CPaldrinView::CanSpace);
    m_enablers[ID_BRING_FRONT] = canvasIs(&CPaldrinView::CanFrontBack);
    m_enablers[ID_SEND_BACK] = canvasIs(&CPaldrinView::CanFrontBack);
    m_handlers[ID_CUT] = onCanvas(&CPaldrinView::OnEditCut);
    m_handlers[ID_COPY] = onCanvas(&CPaldrinView::OnEditCopy);
    m_handlers[ID_PASTE] = onCanvas(&CPaldrinView::OnEditPaste);
    m_handlers[ID_DELETE] = onCanvas(&CPaldrinView::OnEditDelete);
    m_enablers[ID_CUT] = canvasIs(&CPaldrinView::CanCutCopy);
    m_enablers[ID_COPY] = canvasIs(&CPaldrinView::CanCutCopy);
    m_enablers[ID_PASTE] = canvasIs(&CPaldrinView::CanPaste);
    m_enablers[ID_DELETE] = canvasIs(&CPaldrinView::CanDelete);
    m_handlers[ID_JOINNUMBER_SETTING] = onCanvas(&CPaldrinView::OnJoinNumberCommand);
    m_handlers[ID_TEXT_STAMP] = onCanvas(&CPaldrinView::OnTextStampCommand);
    m_handlers[ID_FOREGROUND] = onCanvas(&CPaldrinView::OnForeground);
}

// Choosing any tool, even the current one, ends the join number mode. m_joinNumberView is cleared
// only together with that mode: if the view was switched on by itself, it stays on.
void CMainFrame::SetTool(int value)
{
    m_nCurrentTool = value;
    model::DesignerState& state = model::Designer();
    if (state.m_joinNumberSetting) {
        state.m_joinNumberSetting = false;
        state.m_joinNumberView = false;
    }
}

// The single entry for the actions made in CreateActions, whether they come from a menu, a toolbar
// or a key. The order is fixed: store open edits, look up the canvas, run the command, refresh the
// states.
void CMainFrame::Dispatch(int id)
{
    // A command without a handler is passed over silently, so the switch below need not test for
    // one.
    auto runHandler = [this](int command) {
        const auto it = m_handlers.find(command);
        if (it != m_handlers.end()) {
            it->second();
        }
    };
    // A value typed into the property pane or the page tree and not yet confirmed is stored
    // before every command that reads or changes the pages, whichever way it is given: a menu
    // takes the focus from the editor and so stores it, a toolbar button or a key does not.
    // Stored later, it would miss the command (Copy would carry the old value) or be dropped
    // when the command shows another widget in the pane.
    switch (id) {
        case ID_NEW_PROJECT:
        case ID_OPEN_PROJECT:
        case ID_APP_EXIT:
        case ID_TRANSFER:
        case ID_CLOSE_PROJECT:
        case ID_OPEN_NEW_PROJECT:
        case ID_FILE_SAVE:
        case ID_RESAVE_ALL:
        case ID_SIMULATOR:
        case ID_FILE_NEW:
        case ID_FILE_NEW_SUBPAGE:
        case ID_UNDO:
        case ID_REDO:
        case ID_CUT:
        case ID_COPY:
        case ID_PASTE:
        case ID_DELETE:
        case ID_SELECT_ALL:
        case ID_FORMAT_BRUSH:
        case ID_BACKGROUND:
        case ID_FOREGROUND:
        case ID_JOINNUMBER_SETTING:
        case ID_TEXT_STAMP:
        case ID_ZOOM_IN:
        case ID_ZOOM_OUT:
        case ID_ZOOM_FITFUL:
        case ID_ALIGN_LEFT:
        case ID_ALIGN_TOP:
        case ID_ALIGN_RIGHT:
        case ID_ALIGN_BOTTOM:
        case ID_SAME_WIDTH:
        case ID_SAME_HEIGHT:
        case ID_SAME_SIZE:
        case ID_HORZ_SPACE:
        case ID_VERT_SPACE:
        case ID_BRING_FRONT:
        case ID_SEND_BACK:
            StoreOpenEdits();
            break;
        default:
            break;
    }
    // Looked up only after the edits are stored, so that the command works with the canvas that is
    // active once storing them has had its effect.
    CPaldrinView* canvas = ActiveCanvas();
    switch (id) {
        case ID_NEW_PROJECT:
        case ID_OPEN_PROJECT:
            if (closeTransferWindow) {
                closeTransferWindow();
            }
            runHandler(id);
            break;
        case ID_APP_EXIT:
            close();
            break;
        case ID_VIEW_STATUS_BAR:
            // isVisibleTo asks whether the bar would show if the frame did. Plain isVisible would
            // report a bar that is switched on as hidden whenever the frame itself is hidden.
            statusBar()->setVisible(!statusBar()->isVisibleTo(this));
            break;
        case ID_TRANSFER:
            OnTransfer();
            break;
        case ID_HELP_DOCUMENT:
            m_app.OpenHelp();
            break;
        case ID_WEB:
            m_app.OpenWeb();
            break;
        case ID_APP_ABOUT:
            OnAppAbout();
            break;
        case ID_CLOSE_PROJECT:
            CloseProject();
            break;
        case ID_OPEN_NEW_PROJECT:
            // A project that is open has to be closed first. If CloseProject returns false, the
            // command ends here: the transfer window stays as it is and the open handler is not
            // run.
            if (ProjectOpen() && !CloseProject()) {
                break;
            }
            if (closeTransferWindow) {
                closeTransferWindow();
            }
            runHandler(id);
            break;
        case ID_FILE_SAVE:
            if (CPaldrinDoc* document = ActiveDocument()) {
                document->OnFileSave();
            }
            break;
        case ID_RESAVE_ALL:
            ResaveAll();
            break;
        case ID_SELECT_ALL:
            if (canvas != nullptr) {
                canvas->SelectAll();
            }
            break;
        case ID_ZOOM_IN:
            if (canvas != nullptr) {
                canvas->OnZoomIn();
            }
            break;
        case ID_ZOOM_OUT:
            if (canvas != nullptr) {
                canvas->OnZoomOut();
            }
            break;
        case ID_ZOOM_FITFUL:
            if (canvas != nullptr) {
                canvas->OnZoomFitful();
            }
            break;
        case ID_ZOOM_ALL:
            model::Designer().m_zoomAllPages = !model::Designer().m_zoomAllPages;
            break;
        case ID_TOOL_POINTER:
            SetTool(ToolPointer);
            break;
        case ID_TOOL_BUTTON:
            SetTool(ToolButton);
            break;
        case ID_TOOL_TEXT:
            SetTool(ToolText);
            break;
        case ID_TOOL_PROCESS:
            SetTool(ToolProgress);
            break;
        case ID_TOOL_VIDEO:
            SetTool(ToolVideo);
            break;
        default:
            if (id >= FirstLookId && id <= LastLookId) {
                OnApplicationLook(id);
            } else {
                runHandler(id);
            }
            break;
    }
    // Brings the marks back in line with the state. A click on the tool already in use, for
    // example, makes Qt clear its mark, and this call sets it again.
    UpdateCommandUI();
}

// Changes style and palette of the whole application but stores nothing, so the constructor can
// use it for the look it has read. An id that is not in Looks leaves everything as it is.
void CMainFrame::ApplyLook(int id)
{
    for (const Look& look : Looks) {
        if (look.id != id) {
            continue;
        }
        // The factory returns null for a style that this installation does not offer; Fusion then
        // stands in, still with the colours of the chosen row. If that fails too, the present look
        // remains.
        QStyle* style = QStyleFactory::create(QString::fromLatin1(look.style));
        if (style == nullptr) {
            style = QStyleFactory::create(QStringLiteral("Fusion"));
        }
        if (style == nullptr) {
            return;
        }
        // Starting from the palette of the style itself, and not from the one in use, keeps
        // colours of the previous look from carrying over, for instance when going from the dark
        // look to a light one.
        QPalette palette = style->standardPalette();
        if (look.window != 0) {
            const QColor window = QColor::fromRgb(look.window);
            palette.setColor(QPalette::Window, window);
            palette.setColor(QPalette::Button, window);
            palette.setColor(QPalette::Highlight, QColor::fromRgb(look.highlight));
            if (look.dark) {
                palette.setColor(QPalette::WindowText, Qt::white);
                palette.setColor(QPalette::ButtonText, Qt::white);
                palette.setColor(QPalette::Base, QColor(45, 45, 48));
                palette.setColor(QPalette::Text, Qt::white);
                // The roles above were set for every state, disabled too: a disabled item is
                // drawn in a grey between the text and the background, and without the light
                // etching beneath it, which on a dark background would stand out brighter.
                const QColor greyed(128, 128, 132);
                for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
                    palette.setColor(QPalette::Disabled, role, greyed);
                }
                palette.setColor(QPalette::Disabled, QPalette::Light, window);
            }
        }
        // The look is the program's own; nothing of the desktop changes.
        QApplication::setStyle(style);
        QApplication::setPalette(palette);
        update();
        return;
    }
}

// The way for a choice made by the user: unlike the call in the constructor it also hands the id
// to the app to be stored. Restyling touches every widget, hence the wait cursor.
void CMainFrame::OnApplicationLook(int id)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyLook(id);
    m_app.StoreLook(id);
    QApplication::restoreOverrideCursor();
}

std::string CMainFrame::AboutVersionText() const
{
    return m_app.Version();
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(m_app.Version(), m_chinese, this);
    about.exec();
}

// Writes the two keys that RestoreLayout reads, so a change of their names has to be made in both
// methods. Geometry is the place and size of the frame, WindowState the arrangement of its bars
// and panes.
void CMainFrame::SaveLayout()
{
    auto settings = m_app.LayoutSettings();
    settings->setValue(QStringLiteral("Geometry"), saveGeometry());
    settings->setValue(QStringLiteral("WindowState"), saveState());
}

void CMainFrame::RestoreLayout()
{
    auto settings = m_app.LayoutSettings();
    const QByteArray geometry = settings->value(QStringLiteral("Geometry")).toByteArray();
    // With nothing stored, or with data Qt rejects, the frame starts at 1200 by 800. An empty
    // WindowState needs no such case: restoreState refuses it and the arrangement made by the
    // constructor stays.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(1200, 800);
    }
    restoreState(settings->value(QStringLiteral("WindowState")).toByteArray());
}

// The size of a first start, or one kept from a larger screen, is fitted to the screen the frame
// is shown on, so that the panes at its edges are in sight.
void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Done once only, so that a place the user chooses later is kept when the frame is shown
    // again. A first show that is maximized or full screen does not count, and the fitting waits
    // for the next normal one.
    if (!m_fittedToScreen && !isMaximized() && !isFullScreen()) {
        m_fittedToScreen = true;
        platform::ui::KeepFrameOnScreen(*this);
    }
}

// ---- documents ----

std::vector<CPaldrinView*> CMainFrame::Views() const
{
    std::vector<CPaldrinView*> views;
    for (const auto& document : m_documents) {
        if (document->GetView() != nullptr) {
            views.push_back(document->GetView());
        }
    }
    return views;
}

// currentSubWindow still gives the page while the program is in the background, where
// activeSubWindow may give null. The result is null with no window, and also for a window whose
// widget is not a CPaldrinView, so callers must test it.
CPaldrinView* CMainFrame::ActiveCanvas() const
{
    QMdiSubWindow* window = m_mdiArea->currentSubWindow();
    if (window == nullptr) {
        window = m_mdiArea->activeSubWindow();
    }
    return window != nullptr ? qobject_cast<CPaldrinView*>(window->widget()) : nullptr;
}

CPaldrinDoc* CMainFrame::ActiveDocument() const
{
    CPaldrinView* canvas = ActiveCanvas();
    return canvas != nullptr ? canvas->GetDocument() : nullptr;
}

// Creates document, window and view, and returns the document, which stays owned by m_documents,
// or null. The window is left hidden; showing it is up to the caller. The returned pointer stays
// good while the vector grows, since only the unique_ptr moves.
CPaldrinDoc* CMainFrame::CreatePageDocument()
{
    auto document = std::make_unique<CPaldrinDoc>(this);
    // The function is copied, and it has to be there before OnNewDocument runs. Replacing the
    // frame's own newPageDialog later does not reach documents that exist already.
    document->newPageDialog = newPageDialog;
    // Nothing but the document exists yet, so on failure the unique_ptr clears up alone and no
    // window has to be taken back.
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    auto* window = new CChildFrame;
    auto* view = new CPaldrinView(document.get(), this, window);
    window->setWidget(view);
    m_mdiArea->addSubWindow(window);
    window->hide();
    // From here on GetFrame and GetView of the document lead to this pair. Attach comes before the
    // place is set and before OnInitialUpdate, so that both find the document joined to its
    // window.
    document->Attach(view, window);
    if (!model::Project().newSubpage) {
        // A sub-page's window stands where the sub-page shows on the screen; a page's window
        // takes the next place of the cascade.
        document->SetWindowPlace(NextPageWindowPlace(window->size()));
    }
    view->OnInitialUpdate();
    m_documents.push_back(std::move(document));
    return m_documents.back().get();
}

// Each call uses up a place, so it should be called once per window. It also clears the model's
// top-left flag, after which the next window goes one step on from (0, 0).
QPoint CMainFrame::NextPageWindowPlace(const QSize& windowSize)
{
    model::ProjectState& project = model::Project();
    QPoint place(0, 0);
    if (project.placeNextPageWindowTopLeft) {
        // The first page window after a project was closed starts the cascade again.
        project.placeNextPageWindowTopLeft = false;
    } else if (m_lastPageWindowPlace) {
        // One title bar down and right from the window before, so that each title stays in
        // sight; back to the top-left when the window would pass the area's right or bottom
        // edge. A window larger than the area goes on while its top-left stays in the area's
        // top-left half.
        const int step = m_mdiArea->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_mdiArea);
        const QSize area = m_mdiArea->viewport()->size();
        place = *m_lastPageWindowPlace + QPoint(step, step);
        // Take an area of 1000 by 700, a window of 400 by 300 and a step of 30: the limits are 600
        // and 400, so places run down to (390, 390), and the next, 420, passes 400 and starts
        // again at (0, 0). The half of the area takes over as the limit as soon as the window is
        // larger than that half.
        const int limitX = std::max(area.width() - windowSize.width(), area.width() / 2);
        const int limitY = std::max(area.height() - windowSize.height(), area.height() / 2);
        if (place.x() > limitX || place.y() > limitY) {
            place = QPoint(0, 0);
        }
    }
    m_lastPageWindowPlace = place;
    return place;
}

// Builds a page from its stored element and returns null, with nothing left behind, if creating or
// loading it fails. With show false the window stays hidden, so many pages can be loaded without
// each coming to the front.
CPaldrinDoc* CMainFrame::OpenPage(const platform::xml::XmlElement& element, bool show)
{
    model::ProjectState& project = model::Project();
    // The earlier value is kept and put back, rather than false being written, so a caller that
    // set the flag around several pages finds it unchanged. It is restored before the null test,
    // which covers the failing path too.
    const bool wasReading = project.readingProject;
    project.readingProject = true;
    CPaldrinDoc* document = CreatePageDocument();
    project.readingProject = wasReading;
    if (document == nullptr) {
        return nullptr;
    }
    if (!document->LoadPage(&element)) {
        ClosePageDocument(document);
        return nullptr;
    }
    if (show) {
        document->GetFrame()->show();
        m_mdiArea->setActiveSubWindow(document->GetFrame());
        // Called by hand so that menu and states match the new page on return, whether or not the
        // activation signal has been sent. A second run through the signal does no harm.
        OnSubWindowActivated(document->GetFrame());
    }
    return document;
}

// Closes without asking and without saving; a caller that must not lose changes has to see to that
// first. After it the document pointer is dead. A document that is not in the list changes nothing
// but the refresh at the end.
void CMainFrame::ClosePageDocument(CPaldrinDoc* document)
{
    for (auto it = m_documents.begin(); it != m_documents.end(); ++it) {
        if (it->get() != document) {
            continue;
        }
        // The window goes first, and the view inside it, while the document they refer to still
        // exists. Taking it out of the area before the delete keeps the area from holding on to a
        // window that is gone.
        if (QMdiSubWindow* window = document->GetFrame()) {
            m_mdiArea->removeSubWindow(window);
            delete window;
        }
        m_documents.erase(it);
        break;
    }
    // Closing the last page has to bring back the short menu, and the commands must stop counting
    // on a canvas that was just deleted.
    OnSubWindowActivated(m_mdiArea->currentSubWindow());
}

bool CMainFrame::AnyPageModified() const
{
    for (const auto& document : m_documents) {
        if (document->GetView() != nullptr && document->GetView()->IsPageModified()) {
            return true;
        }
    }
    return false;
}

// Finishes an edit in the property grid and then one of a label in the page tree. Whatever changes
// the page or reads the model outside Dispatch has to call this first, as the F6 key does.
void CMainFrame::StoreOpenEdits()
{
    if (m_propertiesWnd != nullptr) {
        m_propertiesWnd->Grid().CommitPendingEdit();
    }
    if (m_fileView != nullptr && m_fileView->TreeView() != nullptr) {
        m_fileView->TreeView()->EndLabelEdit();
    }
}

// The change is booked on the active page, so an edit has to be stored before another page becomes
// active, or the wrong document would be marked as modified.
void CMainFrame::OnPropertyEdited()
{
    if (CPaldrinDoc* document = ActiveDocument()) {
        document->SetModifiedFlag(true);
    }
}

// ---- IDesignerShell ----

model::IControlView* CMainFrame::ActiveView()
{
    return ActiveCanvas();
}

// The control is remembered even if no showProperties is installed, since the listener set up in
// the constructor compares against it when a control is destroyed. Null empties the pane.
void CMainFrame::ShowProperties(model::CDFCControl* control)
{
    m_shownControl = control;
    if (showProperties) {
        showProperties(control);
    }
}

// The tree knows the start page by name, so marking reads the name from the control, and
// UnmarkStartPage takes it directly and needs no control.
void CMainFrame::MarkStartPage(model::CDFCControl* page)
{
    if (page != nullptr && m_fileView != nullptr) {
        m_fileView->StartPage().Mark(page->GetName());
    }
}

void CMainFrame::UnmarkStartPage(const std::string& pageName)
{
    if (m_fileView != nullptr) {
        m_fileView->StartPage().Unmark(pageName);
    }
}

// Gives title and kind of each document as copies, in the order of m_documents, so the list does
// not follow later changes.
std::vector<model::DocumentEntry> CMainFrame::Documents() const
{
    std::vector<model::DocumentEntry> entries;
    for (const auto& document : m_documents) {
        entries.push_back({document->GetTitle(), document->IsPage()});
    }
    return entries;
}

bool CMainFrame::RunLockGroupDialog()
{
    pages::ui::BtnLockDialog dialog(model::BtnLock(), this);
    return dialog.exec() == QDialog::Accepted;
}

// Waits for the dialog and returns nullopt on cancel, which callers must tell apart from a chosen
// name.
std::optional<std::string> CMainFrame::ChoosePage(const std::vector<std::string>& names)
{
    CPropSelDlg dialog(names, this);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.m_chosen;
}

// Turns a filter with bars into the form Qt expects and returns nullopt if the user cancels, which
// Qt reports as an empty path.
std::optional<std::string> CMainFrame::ChooseOpenFile(const std::string& initialPath, const std::string& filter)
{
    // "Text|pattern|Text|pattern||" becomes "Text (pattern);;Text (pattern)".
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    // "Images|*.png;*.jpg|All|*.*||" gives four parts and so "Images (*.png *.jpg);;All (*.*)"; Qt
    // wants blanks between patterns where the input has semicolons. A last text without a pattern
    // is dropped. Empty parts are skipped in the split, so an empty text in the middle would shift
    // the pairs after it.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QStringLiteral(")");
    }
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(initialPath),
                                                        filters.join(QStringLiteral(";;")));
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen.toStdString();
}

}  // namespace pages::designer
