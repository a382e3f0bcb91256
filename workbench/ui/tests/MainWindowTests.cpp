// The main window's start-up, frame, closing, forms by action name, shortcuts, auto-save timer,
// system panel and edit-key routing.

#include "UiTestFixture.h"

#include "workbench/ui/FindInProgramForm.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Colors.h"
#include "tests/support/IconLook.h"
#include "workbench/ui/MainFormCommands.h"
#include "workbench/ui/MainToolBarIcons.h"
#include "workbench/ui/WorldViewForm.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <map>
#include <set>

namespace uitest {
namespace {

// Commands that need an open project: disabled after a start without one, enabled once a project
// is open.
const char* const kProjectActions[] = {"HeaderForm", "mConfigureSystem", "mProgramsystem", "mCompileForm", "mSaveAS"};

TEST_F(MainWindowTest, StartWithoutArgumentShowsNoNameAndNoProjectCommands)
{
    g_pProMgr = new CProjectMgr_T;
    // The manager makes the main window through this callback, so it has to be set before Start().
    // The fakes go in right after the form is built, so that dialogs asked for later in the start
    // are recorded and do not block the test.
    g_pProMgr->SetMainWindowMaker([this] {
        form = std::make_unique<TMainForm>();
        InstallFakes();
    });
    g_pProMgr->Start(std::string());
    ASSERT_NE(form, nullptr);
    // Brings title and commands in line with the model before they are read.
    form->SyncWithModel();

    EXPECT_EQ(MainForm, form.get());
    EXPECT_EQ(Title(), "Quendral Builder - No Name");
    for (const char* action : kProjectActions) {
        EXPECT_FALSE(Enabled(action)) << action;
    }
    EXPECT_FALSE(Enabled("mSave"));
    EXPECT_TRUE(shownForms.empty()) << "startRun is off: no start dialog";
    EXPECT_NE(g_pClipboard, nullptr);
    EXPECT_EQ(form->PageControl->currentWidget(), form->tabProgram);
    EXPECT_EQ(form->dxInspectorProViewRow1->Caption(), "Ostrabel Modules");
    EXPECT_TRUE(form->dxInspectorProViewRow1->IsCategory());
}

TEST_F(MainWindowTest, StartWithProjectArgumentOpensItAndEnablesTheProjectCommands)
{
    const std::string path = WriteProjectFile("projects/Hall.QVZ", "Hall");
    g_pProMgr = new CProjectMgr_T;
    g_pProMgr->SetMainWindowMaker([this] {
        form = std::make_unique<TMainForm>();
        InstallFakes();
        // The form is reached through the global WorldViewForm, which the last check of this test
        // looks at.
        new TWorldViewForm(*form);
    });
    g_pProMgr->Start(path);
    form->SyncWithModel();

    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->Header.SysName, "Hall");
    // Checked twice on purpose: against the prefix constant, and below against the written text,
    // so a change of the constant is noticed too.
    EXPECT_EQ(Title(), Text(kStrCaptionPrefix) + path);
    EXPECT_EQ(Title(), "Quendral Builder - " + path);
    for (const char* action : kProjectActions) {
        EXPECT_TRUE(Enabled(action)) << action;
    }
    EXPECT_NE(WorldViewForm, nullptr);
}

TEST_F(MainWindowTest, StartRunShowsTheStartDialog)
{
    // The settings file has to be there before Start(), which decides about the start dialog.
    // Without it, as in the first test, no form is shown.
    folder.WriteFile("Quendral.INI", "[AutoSave]\r\nstartRun=1\r\n");
    g_pProMgr = new CProjectMgr_T;
    g_pProMgr->SetMainWindowMaker([this] {
        form = std::make_unique<TMainForm>();
        InstallFakes();
    });
    g_pProMgr->Start(std::string());
    EXPECT_EQ(shownForms, std::vector<std::string>{"StartForm"});
}

// The tool bar's standard commands: the freedesktop name of their picture and their caption.
const struct {
    // The name by which form->Action() finds the command.
    const char* action;
    const char* themeName;
    const char* caption;
} kStandardCommands[] = {
    {"mNew", "document-new", "&New Program"},
    {"mOpen", "document-open", "&Open..."},
    {"mSave", "document-save", "&Save"},
    {"mCut", "edit-cut", "Cut"},
    {"mCopy", "edit-copy", "Copy"},
    {"mPaste", "edit-paste", "Paste"},
    {"mCloseAllSymbolDetails", "window-close", "Close All Symbol Details"},
};

// The program's own commands on the tool bar: always drawn.
const char* const kOwnToolBarCommands[] = {"mConfigureSystem", "mProgramsystem", "mCompileForm",   "mTransfer",
                                           "mSeldrun",         "mGorvath",       "mWorldViewForm", "mCompileResult"};

TEST_F(MainWindowTest, StandardCommandsShowTheDesktopsIconsBesideTheirCaptions)
{
    MakeWindow();
    for (const auto& c : kStandardCommands) {
        SCOPED_TRACE(c.action);
        QAction* action = form->Action(c.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), c.caption);
        EXPECT_FALSE(action->icon().isNull());
        // The theme name depends on the command alone, so it can be checked under whatever theme
        // the test machine has.
        EXPECT_EQ(MainToolBarThemeName(c.action), QString::fromLatin1(c.themeName));
        // The theme's picture where the theme in force draws it, else ours.
        EXPECT_TRUE(action->icon().name().isEmpty() || action->icon().name() == QString::fromLatin1(c.themeName));
        EXPECT_TRUE(action->isIconVisibleInMenu());
    }
    // The program's own commands have drawn pictures, shown on the tool bar only: their menu
    // items keep their look (and a ticked one its tick).
    for (const char* name : kOwnToolBarCommands) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(form->Action(name)->icon().isNull());
        EXPECT_TRUE(form->Action(name)->icon().name().isEmpty());
        // Without a theme name the command's picture cannot come from the desktop's theme.
        EXPECT_TRUE(MainToolBarThemeName(name).isEmpty());
        EXPECT_FALSE(form->Action(name)->isIconVisibleInMenu());
    }
    // A command that is not on the tool bar keeps no picture.
    EXPECT_TRUE(form->Action("mSaveAS")->icon().isNull());
    // Neither text alone nor icons alone, so picture and caption are both on the button.
    EXPECT_NE(form->ToolBar->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_NE(form->ToolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(MainWindowTest, TheDesktopsThemeGivesTheStandardCommandsTheirPictures)
{
    // A desktop whose theme has the standard names (the set-up installs one).
    const testsupport::ScopedIconTheme theme(QStringLiteral("Adwaita"));
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("document-open"))) << "the set-up installs the icon theme";
    // The window is made after the theme is set, so that its commands choose their pictures under
    // that theme.
    MakeWindow();
    for (const auto& c : kStandardCommands) {
        SCOPED_TRACE(c.action);
        const QIcon icon = form->Action(c.action)->icon();
        // A theme need not have all of the names. Where one is missing, the command falls back to
        // its drawn picture, whose name is empty.
        EXPECT_EQ(icon.name(), QIcon::hasThemeIcon(QString::fromLatin1(c.themeName)) ? c.themeName : "");
        // As the theme draws it.
        if (!icon.name().isEmpty()) {
            // Both images are brought to one pixel format first, so the comparison is about the
            // pixels and not about how they are stored.
            EXPECT_EQ(
                icon.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32),
                QIcon::fromTheme(icon.name()).pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }
    // Making the window must leave the theme of the application as it was.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
}

class MainToolBarUnderAHostileTheme : public MainWindowTest,
                                      public ::testing::WithParamInterface<testsupport::HostileIconTheme::Kind> {};

// Runs once for each hostile theme: one that lacks the standard names, and one that has them with
// broken pictures. In both cases the commands have to end up with the drawn pictures.
TEST_P(MainToolBarUnderAHostileTheme, EveryButtonShowsItsPicture)
{
    QStringList names;
    for (const auto& c : kStandardCommands) {
        names << QString::fromLatin1(c.themeName);
    }
    const testsupport::HostileIconTheme theme(GetParam(), names);
    for (const QString& name : names) {
        // Proves that the set-up does what its kind says. With broken pictures Qt still reports
        // the name as present, so hasThemeIcon() alone is not enough to choose a picture.
        EXPECT_EQ(QIcon::hasThemeIcon(name), GetParam() == testsupport::HostileIconTheme::Kind::BrokenPictures)
            << name.toStdString();
    }
    MakeWindow();
    form->show();
    QApplication::processEvents();
    ASSERT_EQ(form->ToolBar->iconSize(), QSize(24, 24));
    int buttons = 0;
    for (const char* name : MainToolBarLayout()) {
        // A null entry in the layout is not a command and is not counted.
        if (name == nullptr) {
            continue;
        }
        ++buttons;
        SCOPED_TRACE(name);
        QAction* action = form->Action(name);
        // The button as it is painted, enabled and disabled, shows its picture beside its caption.
        EXPECT_GE(testsupport::ActionPicturePixels(form->ToolBar, action, true), testsupport::kVisiblePicture);
        // The disabled look is painted separately, so it is measured as well.
        EXPECT_GE(testsupport::ActionPicturePixels(form->ToolBar, action, false), testsupport::kVisiblePicture);
        // An empty name means that the drawn picture is in use, even where the theme claims to
        // have the name.
        EXPECT_TRUE(action->icon().name().isEmpty());
    }
    // The 7 standard commands and the 8 of the program. The count also keeps the loop from passing
    // on an empty layout.
    EXPECT_EQ(buttons, 15);
}

INSTANTIATE_TEST_SUITE_P(Themes, MainToolBarUnderAHostileTheme, ::testing::ValuesIn(testsupport::kHostileThemes),
                         [](const auto& info) {
                             // Gives the two runs readable names; GoogleTest allows just letters,
                             // digits and underscores there.
                             return info.param == testsupport::HostileIconTheme::Kind::BrokenPictures
                                        ? std::string("BrokenPictures")
                                        : std::string("LacksTheNames");
                         });

TEST_F(MainWindowTest, FrameHasItsMenusBarsPanesAndStatusPanels)
{
    MakeWindow();
    std::vector<std::string> menus;
    for (QAction* action : form->menuBar()->actions()) {
        menus.push_back(action->text().toStdString());
    }
    // The order counts as well as the texts, and the ampersands mark the access keys.
    EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&View", "&Project", "&Tools", "&Window", "&Help"}));

    // isHidden() asks for the widget's own state. isVisible() would be false for all of these as
    // long as the window itself is not on the screen.
    EXPECT_TRUE(form->DevLibBar->isHidden());
    EXPECT_FALSE(form->ToolBar->isHidden());
    EXPECT_NE(form->ToolBar->findChild<QToolButton*>("TbTrans"), nullptr);
    EXPECT_NE(form->ToolBar->findChild<QToolButton*>("TbConfige"), nullptr);
    EXPECT_TRUE(form->PageControl->tabBar()->isHidden());
    EXPECT_TRUE(form->CompileResult->isHidden());
    EXPECT_TRUE(form->ProViewTreeView->isHidden());
    EXPECT_TRUE(form->SysTreeView->isHidden());

    EXPECT_EQ(form->StatusPanels[0]->width(), 300);
    EXPECT_EQ(form->StatusPanels[1]->width(), 300);
    EXPECT_EQ(form->StatusPanels[2]->text().toStdString(), "Professional Control /Ravezi System");
    form->StatusBar.Panels[0] = "Logic AND";
    // Panels holds the text in the model; the label takes it over when the form is synchronised.
    form->SyncWithModel();
    EXPECT_EQ(form->StatusPanels[0]->text().toStdString(), "Logic AND");

    // Exact captions of the commands.
    const std::map<const char*, const char*> captions{
        {"StartForm", "S&tart"},
        {"mNew", "&New Program"},
        {"mSaveAS", "Save AS..."},
        {"mCompileForm", "Convert/Complile"},
        {"mTransfer", "Transfer Program"},
        {"aCommentOutForm", "Show Commited Out Symbol..."},
        {"PortSetForm", "Communications..."},
        {"mDevicLibrary", "Devic Library"},
        {"HeaderForm", "Edit Program Head.."},
        {"ImportIRForm", "Rebuild User And Project DataBases"},
    };
    for (const auto& [name, caption] : captions) {
        EXPECT_EQ(form->Action(name)->text().toStdString(), caption) << name;
    }
}

TEST_F(MainWindowTest, EveryShortcutBelongsToOneActionOnly)
{
    MakeWindow();
    std::map<QString, std::string> owners;
    for (QAction* action : form->findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            const QString text = key.toString(QKeySequence::PortableText);
            // emplace() leaves an existing entry alone. When a key is found a second time,
            // `inserted` is false and `it` points to the first owner, so the message can name both
            // commands.
            const auto [it, inserted] = owners.emplace(text, action->objectName().toStdString());
            EXPECT_TRUE(inserted) << text.toStdString() << " on " << it->second << " and "
                                  << action->objectName().toStdString();
        }
    }
    for (const char* key : {"Ctrl+X", "Ctrl+C", "Ctrl+V", "Del", "Ctrl+N", "Ctrl+O", "Ctrl+S", "F3", "F6", "F7",
                            "Alt+C", "Alt+6", "Shift+Alt+6"}) {
        // The text goes through QKeySequence and back, so that it is spelled as in the map:
        // "Shift+Alt+6" comes out as "Alt+Shift+6" and would not be found as written.
        const QKeySequence sequence(QString::fromLatin1(key), QKeySequence::PortableText);
        EXPECT_EQ(owners.count(sequence.toString(QKeySequence::PortableText)), 1u) << key;
    }
    EXPECT_EQ(owners[QStringLiteral("Ctrl+C")], "mCopy");
    EXPECT_EQ(owners[QStringLiteral("Del")], "mDelete");
    // Hidden commands keep working shortcuts: they sit on the window itself.
    EXPECT_TRUE(form->actions().contains(form->Action("AddPrefixForm")));
    EXPECT_TRUE(form->Action("AddPrefixForm")->isVisible());
}

TEST_F(MainWindowTest, EditKeysGoToTheProgramViewOnlyWhileItHasTheFocus)
{
    MakeWindow();
    std::vector<TEditKey> programKeys;
    form->SetProgramViewEditKeys([&programKeys](TEditKey key) { programKeys.push_back(key); });

    // m_EditFocus 1 stands for the program view having the focus, 0 for it not having it.
    form->m_EditFocus = 1;
    form->Action("mDelete")->trigger();
    // Enabled by hand, so that the command's state without a selection cannot keep trigger() from
    // working.
    form->Action("mCopy")->setEnabled(true);
    form->Action("mCopy")->trigger();
    form->m_EditFocus = 0;
    form->Action("mDelete")->trigger();
    // Three triggers, two keys: the Delete sent at m_EditFocus 0 does not reach the program view.
    EXPECT_EQ(programKeys, (std::vector<TEditKey>{TEditKey::Delete, TEditKey::Copy}));
}

TEST_F(MainWindowTest, FormsByActionNameAllDispatch)
{
    MakeWindow();
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    const struct {
        const char* action;
        const char* form;
    } placeholders[] = {
        {"StartForm", "StartForm"},
        {"FindInLibForm", "FindInLibForm"},
        {"ImportIRForm", "ImportIRForm"},
        {"AboutForm", "AboutForm"},
        {"AddSuffixForm", "AddSuffixForm"},
        {"AddPrefixForm", "AddSuffixForm"},
        {"aCommentOutForm", "CommentOutForm"},
        {"mSignListForm", "SignListForm"},
    };
    for (const auto& entry : placeholders) {
        // Emptied on each turn. The comparison with a list of one then also proves that no second
        // form came up.
        shownForms.clear();
        form->Action(entry.action)->trigger();
        // Names of action and form differ in places: AddPrefixForm and AddSuffixForm share one
        // form, and mSignListForm shows SignListForm.
        EXPECT_EQ(shownForms, std::vector<std::string>{entry.form}) << entry.action;
    }

    // Find does not wait: the one find window of the run is shown, on top.
    shownForms.clear();
    form->Action("aFindInProgramForm")->trigger();
    TFindInProgramForm* find = FindInProgramForm;
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    EXPECT_TRUE(find->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Closing by the form's own button hides the window and does not destroy it, so the second
    // trigger below finds the same object again.
    find->Button2Click();
    EXPECT_FALSE(find->isVisible());
    form->Action("aFindInProgramForm")->trigger();
    EXPECT_EQ(FindInProgramForm, find);
    // The find window does not go through the modal path, so the list of shown forms stays empty.
    EXPECT_TRUE(shownForms.empty());

    // The header dialog of the project, and the compile dialog.
    form->Action("HeaderForm")->trigger();
    // The header dialog is the fixture's fake and counts how often it is shown; it does not appear
    // in shownForms.
    EXPECT_EQ(headerDialog->shown, 1);
    shownForms.clear();
    form->Action("mCompileForm")->trigger();
    EXPECT_EQ(shownForms, std::vector<std::string>{"TCompileForm"});

    // "Communications..." has no form: nothing happens.
    shownForms.clear();
    form->Action("PortSetForm")->trigger();
    EXPECT_TRUE(shownForms.empty());
}

TEST_F(MainWindowTest, AFormOfTheActionsNameIsShownBeforeAskingTheProjectManager)
{
    MakeWindow();
    // The dialog is a child of the form and is found by its object name. It lives on the stack and
    // goes before the form does, which takes it off the form's list of children, so it is not
    // deleted twice.
    QDialog own(form.get());
    own.setObjectName(QStringLiteral("AboutForm"));
    QDialog* shown = nullptr;
    // Takes the place of the runner for modal dialogs. It notes which dialog arrives and returns
    // at once, so nothing waits for a user.
    form->SetModalRunner([&shown](QDialog& dialog) {
        shown = &dialog;
        return 1;
    });
    form->FileStartClick("AboutForm");
    // The address is compared, since a form from the project manager could carry the same name.
    EXPECT_EQ(shown, &own);
}

TEST_F(MainWindowTest, WorldViewActionShowsTheOverviewAndHidingReleasesItsButton)
{
    MakeWindow();
    auto* overview = new TWorldViewForm(*form);
    form->Action("mWorldViewForm")->trigger();
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(form->Action("mWorldViewForm")->isChecked());
    // The window is hidden directly and not through the command, so the command has to learn of it
    // from the window.
    overview->hide();
    EXPECT_FALSE(form->Action("mWorldViewForm")->isChecked());
}

TEST_F(MainWindowTest, ClosingAModifiedProjectWithCancelKeepsEverything)
{
    MakeWindow();
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    g_pProject->SetModified(true);
    // Kept to prove below that the very same project object is still there after the cancelled
    // close.
    CProject_T* project = g_pProject;

    // The answer is laid ready before the question is asked; close() would otherwise find none.
    boxes.Answer(platform::ui::IdCancel);
    // close() returns false when the window refuses to close.
    EXPECT_FALSE(form->close());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Do you want to save the current program?");
    EXPECT_EQ(boxes.Calls()[0].caption, "Confirmation");
    EXPECT_EQ(g_pProject, project);
    EXPECT_NE(g_pProMgr, nullptr);
    EXPECT_NE(g_pClipboard, nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(MainWindowTest, ClosingShutsTheWorkbenchDownOnce)
{
    MakeWindow();
    const std::string path = WriteProjectFile("a.QVZ", "A");
    OpenProject(path);
    // A changed name, so that the file read back below shows that the current state was written
    // and not the one that was loaded.
    g_pProject->Header.SysName = "Changed";
    g_pProject->SetModified(true);

    boxes.Answer(platform::ui::IdYes);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(folder.ReadFile("a.QVZ"), "PROJECT Changed");
    // Closing takes down the manager, the project and the clipboard, and the globals are null
    // afterwards. Code that runs after the close has to expect that.
    EXPECT_EQ(g_pProMgr, nullptr);
    EXPECT_EQ(g_pProject, nullptr);
    EXPECT_EQ(g_pClipboard, nullptr);
    // The settings were written with the project as the last recent file.
    EXPECT_NE(folder.ReadFile("Quendral.INI").find(path), std::string::npos);
    // The window object outlives the shutdown. MainForm is cleared when the object is destroyed,
    // not when the window closes.
    form.reset();
    EXPECT_EQ(MainForm, nullptr);
}

TEST_F(MainWindowTest, ExitClosesTheWindow)
{
    MakeWindow();
    // Shown first, so that the check for an invisible window below means something.
    form->show();
    form->Action("mExit")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(g_pProMgr, nullptr);
}

TEST_F(MainWindowTest, AutoSaveTimerNeverRunsAtIntervalZero)
{
    MakeWindow();
    form->SetAutoSaveTimer(true, 0);
    // The idle pass follows each change of the setting, and the state of the timer is read after
    // it. Switched on with interval 0, the timer stays off; a Qt timer with interval 0 would fire
    // on every turn of the event loop.
    form->ApplicationIdle();
    EXPECT_FALSE(form->AutoSaveQtTimer.isActive());

    form->SetAutoSaveTimer(true, 2);
    form->ApplicationIdle();
    EXPECT_TRUE(form->AutoSaveQtTimer.isActive());
    // The setting is in minutes and the Qt timer in milliseconds: 2 * 60 * 1000 = 120000.
    EXPECT_EQ(form->AutoSaveQtTimer.interval(), 120000);

    form->SetAutoSaveTimer(false, 2);
    form->ApplicationIdle();
    EXPECT_FALSE(form->AutoSaveQtTimer.isActive());
}

TEST_F(MainWindowTest, AutoSaveTimerStopsWhileACompileRuns)
{
    MakeWindow();
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    form->SetAutoSaveTimer(true, 1);
    form->ApplicationIdle();
    ASSERT_TRUE(form->AutoSaveQtTimer.isActive());

    // Starts as true, so that the test fails if the compile dialog is never run.
    bool activeDuringCompile = true;
    // The fake dialog runs the idle pass from inside, as happens when the application goes idle
    // behind an open dialog.
    form->SetCompileDialog([this, &activeDuringCompile] {
        form->ApplicationIdle();
        activeDuringCompile = form->AutoSaveQtTimer.isActive();
        return 1;
    });
    form->Action("mCompileForm")->trigger();
    EXPECT_FALSE(activeDuringCompile);
    // The timer runs again once the dialog has returned, with no idle pass made by the test.
    EXPECT_TRUE(form->AutoSaveQtTimer.isActive());
}

TEST_F(MainWindowTest, AutoSaveTickSavesAModifiedProjectWithAFileOnly)
{
    MakeWindow();
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    g_pProject->SetModified(true);
    form->SetAutoSaveTimer(true, 1);
    form->ApplicationIdle();
    // Emits the timer's signal by name, so the test need not wait a minute for it. The slot has
    // run when the call returns.
    QMetaObject::invokeMethod(&form->AutoSaveQtTimer, "timeout");
    EXPECT_EQ(files->saved.size(), 1u);
    // The save by the timer clears the modified mark, so a further tick would find nothing to do.
    EXPECT_FALSE(g_pProject->IsModified());

    // A project that has no file yet is never asked for one by the timer.
    boxes.Answer(platform::ui::IdNo);
    ASSERT_TRUE(form->mNewExecute());
    g_pProject->SetModified(true);
    QMetaObject::invokeMethod(&form->AutoSaveQtTimer, "timeout");
    // Still the one save from the first half: the tick skipped the new project although it is
    // modified.
    EXPECT_EQ(files->saved.size(), 1u);
    EXPECT_TRUE(saveDialog->requests.empty());
}

TEST_F(MainWindowTest, SystemPanelShowsTheModelsSurfaceOnTheButtonFace)
{
    MakeWindow();
    form->ShowConfigurePage(true);
    form->show();
    QApplication::processEvents();
    // The panel takes the height of the box around it.
    EXPECT_EQ(form->PaintBox.Height(), form->HostPanelView->viewport()->height());
    // The platform colour is turned into a QColor so that it can be compared with pixels of the
    // grabbed image.
    const QColor buttonFace = platform::ui::ToQColor(platform::ui::clBtnFace);
    form->PaintBox.SetSize(200, 120);
    // The view follows the size of the model's paint box.
    EXPECT_EQ(form->PaintBoxView->size(), QSize(200, 120));

    // What the model draws at any time shows in the view.
    platform::ui::Canvas& canvas = form->PaintBox.Canvas();
    canvas.Brush() = {platform::ui::clRed, platform::ui::BrushStyle::Solid};
    // The red covers x 0 to 39. Pixel 5 lies inside it, and pixel 45 lies just to the right, where
    // the button face has to remain.
    canvas.FillRect({0, 0, 40, 30});
    QImage shown = form->PaintBoxView->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(45, 5), buttonFace);

    // Without a host the panel is drawn as the empty button face.
    form->PaintBoxPaint();
    // The paint pass covers the whole surface, so the red drawn before is gone.
    shown = form->PaintBoxView->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), buttonFace);

    // The host's scroll range widens the view.
    form->HostPanel.HorzRange = 900;
    form->PaintBoxPaint();
    // The range of 900 is wider than the 200 set above, and the view takes it on at the next paint
    // pass.
    EXPECT_EQ(form->PaintBoxView->width(), 900);
}

TEST_F(MainWindowTest, PageSwitchShowsThePagesAndTheirPalettes)
{
    MakeWindow();
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    // Set to 1 so that the switch of page can be seen to clear it: edit keys must not go to a
    // program view that is no longer shown.
    form->m_EditFocus = 1;
    form->Action("mConfigureSystem")->trigger();
    EXPECT_EQ(form->PageControl->currentWidget(), form->tabConfigure);
    EXPECT_FALSE(form->DevLibPalette->isHidden());
    EXPECT_TRUE(form->SymLibPalette->isHidden());
    EXPECT_EQ(form->m_EditFocus, 0);
    // The two page commands exclude each other; choosing one releases the other.
    EXPECT_FALSE(form->Action("mProgramsystem")->isChecked());

    form->Action("mProgramsystem")->trigger();
    EXPECT_EQ(form->PageControl->currentWidget(), form->tabProgram);
    // The palettes change places with the pages: devices belong to the configure page, symbols to
    // the program page.
    EXPECT_TRUE(form->DevLibPalette->isHidden());
    EXPECT_FALSE(form->SymLibPalette->isHidden());
}

TEST_F(MainWindowTest, IdlePassDisablesPasteAndHeaderWithoutAProject)
{
    MakeWindow();
    // The clipboard claims to hold a symbol, so that the lack of a project is what keeps Paste
    // disabled.
    g_pClipboard->Kind = CClipboard_T::KindSymbol;
    form->ApplicationIdle();
    EXPECT_FALSE(Enabled("mPaste"));
    EXPECT_FALSE(Enabled("HeaderForm"));

    OpenProject(WriteProjectFile("a.QVZ", "A"));
    // The same clipboard, now with a project open: the idle pass enables both commands.
    form->ApplicationIdle();
    EXPECT_TRUE(Enabled("mPaste"));
    EXPECT_TRUE(Enabled("HeaderForm"));
    // The kind was set by hand, so it is set back before the fixture takes the window down.
    g_pClipboard->Kind = CClipboard_T::KindNothing;
}

}  // namespace
}  // namespace uitest
