// The main window's actions, menus and tool bars, and which handler each live command runs.

#include "workbench/ui/MainForm.h"

#include "platform/ui/InspectorView.h"
#include "workbench/ui/MainFormCommands.h"
#include "workbench/ui/MainToolBarIcons.h"
#include "workbench/ui/WorldViewForm.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

const char* MenuTitle(TCommandMenu menu)
{
    switch (menu) {
        case TCommandMenu::File:
            return "&File";
        case TCommandMenu::Edit:
            return "&Edit";
        case TCommandMenu::View:
            return "&View";
        case TCommandMenu::Project:
            return "&Project";
        case TCommandMenu::Tools:
            return "&Tools";
        case TCommandMenu::Window:
            return "&Window";
        case TCommandMenu::Help:
            return "&Help";
        case TCommandMenu::None:
            break;
    }
    return "";
}

}  // namespace

QAction* TMainForm::Action(const char* name) const
{
    for (QAction* action : m_Actions) {
        if (action->objectName() == QLatin1String(name)) {
            return action;
        }
    }
    return nullptr;
}

void TMainForm::BuildCommands()
{
    for (const TCommandSpec& command : MainFormCommands()) {
        auto* action = new QAction(QString::fromUtf8(command.Caption), this);
        action->setObjectName(QLatin1String(command.Name));
        if (command.Shortcut[0] != '\0') {
            action->setShortcut(QKeySequence(QString::fromLatin1(command.Shortcut), QKeySequence::PortableText));
            action->setShortcutContext(Qt::WindowShortcut);
        }
        action->setCheckable(command.Checkable);
        if (const QIcon icon = MainToolBarIcon(command.Name); !icon.isNull()) {
            action->setIcon(icon);
            // The program's own pictures are the tool bar's: their menu items look as before
            // (a ticked command keeps its tick).
            action->setIconVisibleInMenu(!MainToolBarThemeName(command.Name).isEmpty());
        }
        // Every action belongs to the window, so its shortcut works even when no menu shows it.
        addAction(action);
        m_Actions.push_back(action);
    }
    m_PageGroup = new QActionGroup(this);
    m_PageGroup->addAction(Action("mConfigureSystem"));
    m_PageGroup->addAction(Action("mProgramsystem"));
    m_PageGroup->setExclusive(true);
    // The Edit commands and the project commands start disabled; the idle pass enables them.
    for (const char* name : {"mCut", "mCopy", "mPaste", "HeaderForm", "mConfigureSystem", "mProgramsystem",
                             "mCompileForm", "mSaveAS", "mSave"}) {
        Action(name)->setEnabled(false);
    }
}

void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMum"));
    std::map<TCommandMenu, QMenu*> menus;
    for (TCommandMenu menu : {TCommandMenu::File, TCommandMenu::Edit, TCommandMenu::View, TCommandMenu::Project,
                              TCommandMenu::Tools, TCommandMenu::Window, TCommandMenu::Help}) {
        menus[menu] = bar->addMenu(QString::fromLatin1(MenuTitle(menu)));
    }
    for (const TCommandSpec& command : MainFormCommands()) {
        if (command.Menu == TCommandMenu::None) {
            continue;
        }
        QMenu* menu = menus[command.Menu];
        if (std::strcmp(command.Name, "mExit") == 0 || std::strcmp(command.Name, "mImportArchivedProgram") == 0) {
            menu->addSeparator();
        }
        menu->addAction(Action(command.Name));
        if (std::strcmp(command.Name, "mSaveAS") == 0) {
            RecentFilesMenu = menu->addMenu(QStringLiteral("Recent F&iles"));
            RecentFilesMenu->setObjectName(QStringLiteral("RecentFiles"));
            RecentFilesMenu->menuAction()->setObjectName(QStringLiteral("mRecentFiles"));
        }
    }
}

void TMainForm::BuildToolBars()
{
    DevLibBar = addToolBar(QStringLiteral("DevLib"));
    DevLibBar->setObjectName(QStringLiteral("DevLib"));
    SymLibBar = addToolBar(QStringLiteral("SymLib"));
    SymLibBar->setObjectName(QStringLiteral("SymLib"));
    ToolBar = addToolBar(QStringLiteral("ToolBar"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    // Every button shows its picture with the caption beside it.
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const char* name : MainToolBarLayout()) {
        if (name == nullptr) {
            ToolBar->addSeparator();
            continue;
        }
        QAction* action = Action(name);
        ToolBar->addAction(action);
        for (const TCommandSpec& command : MainFormCommands()) {
            if (std::strcmp(command.Name, name) == 0 && command.ButtonName != nullptr) {
                ToolBar->widgetForAction(action)->setObjectName(QLatin1String(command.ButtonName));
            }
        }
    }
}

void TMainForm::ConnectCommands()
{
    const auto formByName = [this](const char* name) { return [this, name] { FileStartClick(name); }; };
    const std::map<std::string, std::function<void()>> handlers{
        {"StartForm", formByName("StartForm")},
        {"mNew", [this] { mNewExecute(); }},
        {"mOpen", [this] { mOpenExecute(); }},
        // Save is offered while an edit is open; once it is stored (below) and changed nothing,
        // there is nothing to save, as with Save greyed.
        {"mSave",
         [this] {
             if (mSave.Enabled) {
                 mSaveExecute();
             }
         }},
        {"mSaveAS", [this] { mSaveASExecute(); }},
        {"mExit", [this] { close(); }},
        {"mCut", [this] { RouteEditKey(TEditKey::Cut); }},
        {"mCopy", [this] { RouteEditKey(TEditKey::Copy); }},
        {"mPaste", [this] { RouteEditKey(TEditKey::Paste); }},
        {"mDelete", [this] { RouteEditKey(TEditKey::Delete); }},
        {"aFindInProgramForm", [this] { ShowFindInProgram(); }},
        {"FindInLibForm", formByName("FindInLibForm")},
        {"PrefereForm", formByName("PrefereForm")},
        {"PortSetForm", formByName("PortSetForm")},
        {"mWorldViewForm", formByName("mWorldViewForm")},
        {"HeaderForm", formByName("HeaderForm")},
        {"mCompileForm", formByName("mCompileForm")},
        {"aCommentOutForm", [this] { aCommentOutFormExecute(); }},
        {"mSignListForm", [this] { mSignListFormExecute(); }},
        {"mFindNextSymbol", [this] { mFindNextSymbolExecute(); }},
        {"mCloseAllSymbolDetails", [this] { mCloseAllSymbolDetailsExecute(); }},
        {"mCasCade", [this] { mCasCadeExecute(); }},
        {"mTileVertical", [this] { mTileVerticalExecute(); }},
        {"mTileHorizontal", [this] { mTileHorizontalExecute(); }},
        {"mDetailFont", [this] { mDetailFontExecute(); }},
        {"mAutoIncrementLast", [this] { mAutoIncrementLastExecute(); }},
        {"ImportIRForm", formByName("ImportIRForm")},
        {"AboutForm", formByName("AboutForm")},
        {"AddSuffixForm", formByName("AddSuffixForm")},
        {"AddPrefixForm", formByName("AddPrefixForm")},
        {"mTransfer", [this] { mTransferExecute(); }},
        {"mSeldrun", [this] { mSeldrunExecute(); }},
        {"mGorvath", [this] { mGorvathExecute(); }},
        {"dxIRLib", [this] { dxIRLibClick(); }},
        {"mConfigureSystem", [this] { ShowConfigurePage(true); }},
        {"mProgramsystem", [this] { ShowConfigurePage(false); }},
    };
    // The commands that read or write the whole project store the edits still open in the program
    // view and the detail windows first, before any question they ask and before a compile starts
    // reading the project: a tool-bar button takes no focus, so an editor stays open through its
    // click. The menu, the tool bar and the keys all trigger the same action.
    const std::set<std::string> wholeProject{"StartForm",    "mNew",         "mOpen",     "mSave",   "mSaveAS",
                                             "mExit",        "mCompileForm", "mTransfer", "dxIRLib", "aCommentOutForm",
                                             "mSignListForm"};
    for (const auto& [name, handler] : handlers) {
        if (wholeProject.count(name) > 0) {
            connect(Action(name.c_str()), &QAction::triggered, this, [this, handler] {
                CommitOpenEditors();
                handler();
            });
        } else {
            connect(Action(name.c_str()), &QAction::triggered, this, handler);
        }
    }

    // Check buttons whose state is a pane's visibility.
    const auto follow = [this](const char* name, QWidget* pane) {
        QAction* action = Action(name);
        action->setChecked(true);
        connect(action, &QAction::toggled, pane, &QWidget::setVisible);
    };
    follow("mDevicLibrary", DevLibPalette);
    follow("mSytemTreeView", dxInspectPanel);
    follow("mSymbolLibrary", SymLibPalette);
    follow("mProgramView", dxInspectorProViewView);

    QAction* toolBarAction = Action("mToolBar");
    toolBarAction->setChecked(true);
    connect(toolBarAction, &QAction::triggered, ToolBar, &QWidget::setVisible);
    connect(ToolBar, &QToolBar::visibilityChanged, toolBarAction, &QAction::setChecked);
    QAction* stateBarAction = Action("mStateBar");
    stateBarAction->setChecked(true);
    connect(stateBarAction, &QAction::triggered, statusBar(), &QWidget::setVisible);

    connect(Action("mCompileResult"), &QAction::triggered, this, [this](bool down) { mCompileResultClick(down); });
}
