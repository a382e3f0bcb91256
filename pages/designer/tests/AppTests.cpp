// The designer's start-up settings, visual-style memory, menus, keys and command states.

#include "pages/designer/CAboutDlg.h"
#include "pages/designer/ToolbarIcons.h"
#include "pages/designer/tests/DesignerFixture.h"
#include "tests/support/IconLook.h"

#include <QApplication>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

namespace pages::designer::testing {
namespace {

// Starts the designer's application object and main window on a settings folder and checks what
// the user would meet: versions and brand, visual styles, menus, toolbar pictures, command states
// and shortcut keys. The tests share the folder, app and frame of DesignerTest, and several
// replace the frame because a frame has to be built under the strings, theme or saved layout in
// question. A settings file is written before InitInstance is called, and command states are
// refreshed with UpdateCommandUI before they are read. Tests that change the shared string table
// or the style put the usual one back at their end.
class AppTest : public DesignerTest {};

// Reads the top-level menu texts in bar order and keeps the ampersands, so a comparison tells
// "&File" of the menu without a page from "File" of the page menu.
QStringList MenuTitles(CMainFrame& frame)
{
    QStringList titles;
    for (QAction* action : frame.menuBar()->actions()) {
        titles << action->text();
    }
    return titles;
}

// The screen-size table takes the brand names once per process; each test runs in its own
// process under CTest, and this one comes first in the file for a run of the whole binary.
TEST_F(AppTest, TheBrandOfTheSettingsFileNamesTheTwoExtraScreenSizes)
{
    // The file has a Brand but no Version, so the same test also shows that a missing key falls
    // back on its own: the version is still the default V10.0X.
    folder.WriteFile("custom/Wispel.ini", "[INFO]\r\nBrand=Acme\r\n");
    // This second app has its own settings and layout files, apart from those of the fixture's
    // app.
    CPaldrinApp custom(folder.PathOf("custom/Wispel.ini"), QString::fromStdString(folder.PathOf("custom/layout.ini")));
    custom.InitInstance();
    const auto& names = model::CDeviceSize::get_instance().Names();
    // The size is asserted before indexing: with 18 names the two branded ones are the last, at 16
    // and 17.
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names[16], "AcmeA: 800×480");
    EXPECT_EQ(names[17], "AcmeB: 800×480");
    EXPECT_EQ(custom.Version(), "V10.0X");
}

TEST_F(AppTest, WithoutASettingsFileTheAboutBoxShowsTheDefaultVersion)
{
    // The default is tested by the absence of the file, so a fixture that began to write one would
    // stop the test here.
    ASSERT_FALSE(folder.Exists("settings/Wispel.ini"));
    app->InitInstance();
    // The brand ends in a space, and the window title carries it along: "About " followed by the
    // brand gives "About Wispel " with the space at its end.
    EXPECT_EQ(app->Brand(), "Wispel ");
    CAboutDlg about(app->Version(), false);
    EXPECT_EQ(about.VersionText(), QStringLiteral("V10.0X"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Wispel "));
}

TEST_F(AppTest, TheAboutBoxShowsTheVersionOfTheSettingsFile)
{
    // The file has to be in place before InitInstance, which is called again here for the
    // fixture's app so that the version comes from it.
    folder.WriteFile("settings/Wispel.ini", "[INFO]\r\nVersion=V11.2\r\n");
    app->InitInstance();
    CAboutDlg about(app->Version(), false);
    EXPECT_EQ(about.VersionText(), QStringLiteral("V11.2"));
}

TEST_F(AppTest, APickedStyleIsUsedOnceAndThenTheDefaultComesBack)
{
    // The command id and the style number are the same value, so triggering action 211 chooses
    // look 211.
    frame->Action(211)->trigger();
    EXPECT_EQ(app->m_nLook, 211);
    EXPECT_TRUE(frame->Action(211)->isChecked());
    EXPECT_EQ(app->LayoutSettings()->value("ApplicationLook").toInt(), 211);
    // The next start shows 211 and stores 215; the start after it shows 215.
    EXPECT_EQ(app->ReadLook(), 211);
    // ReadLook changes what it reads: the call above returned 211 and left 215 behind. The stored
    // value therefore has to be checked before the first call and again between the two, and an
    // extra call anywhere would shift the results.
    EXPECT_EQ(app->LayoutSettings()->value("ApplicationLook").toInt(), 215);
    EXPECT_EQ(app->ReadLook(), 215);
}

TEST_F(AppTest, TheFrameHasItsPanesToolbarsAndTheMenuWithoutAPage)
{
    EXPECT_EQ(frame->ProjectPane()->windowTitle(), QStringLiteral("UI"));
    EXPECT_EQ(frame->PropertyPane()->windowTitle(), QStringLiteral("Properties"));
    EXPECT_EQ(frame->dockWidgetArea(frame->ProjectPane()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(frame->dockWidgetArea(frame->PropertyPane()), Qt::RightDockWidgetArea);
    EXPECT_EQ(frame->LayoutToolBar()->windowTitle(), QStringLiteral("布局"));
    // 128 is the menu shown while no page is open; opening the fixture's pages changes it to 130.
    EXPECT_EQ(frame->CurrentMenuId(), 128);
    EXPECT_EQ(MenuTitles(*frame), (QStringList{"&File", "View", "Device ", "&Help"}));
    // Texts are compared exactly, spelling and spaces included. The same command reads "Exist" in
    // the page menu, so its text belongs to the menu in force.
    EXPECT_EQ(frame->Action(ID_APP_EXIT)->text(), QStringLiteral("Exis"));
    // Status tip and tooltip are two separate texts of one command, so both are checked.
    EXPECT_EQ(frame->Action(ID_ZOOM_ALL)->statusTip(), QStringLiteral("single windows zoom "));
    EXPECT_EQ(frame->Action(ID_ZOOM_ALL)->toolTip(), QStringLiteral("zoom all"));
}

// The frame of a first start, and of a start after one on a larger screen, stands within the
// screen's available area (1024 x 768 here): the panes at its edges are in sight.
TEST_F(AppTest, TheFrameFitsASmallScreenAtAFirstStartAndAfterALargerScreen)
{
    // Taken by value from the first frame, so the rectangle still serves after that frame has been
    // replaced below.
    const QRect available = frame->screen()->availableGeometry();
    // The lambda captures the fixture and not the frame, so after the restart it measures the new
    // window.
    const auto frameSize = [this] {
        return std::to_string(frame->frameGeometry().width()) + "x" + std::to_string(frame->frameGeometry().height());
    };
    EXPECT_TRUE(available.contains(frame->frameGeometry())) << "first start: " << frameSize();

    // A frame laid out on a larger screen is closed, and the program starts again here.
    frame->setGeometry(0, 0, 1600, 1000);
    // The old frame is closed and its events are handled before the next one is built, as at a
    // real exit; the new frame then starts from whatever the large one left.
    frame->close();
    QApplication::processEvents();
    // The new frame is constructed while the old, closed one still exists; the assignment destroys
    // the old one afterwards.
    frame = std::make_unique<CMainFrame>(*app);
    frame->show();
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(frame->frameGeometry())) << "after a larger screen: " << frameSize();
}

// Whether a picture shows anything: some pixel is not fully transparent.
bool ShowsSomething(const QIcon& icon)
{
    // A null icon gives an empty image, so the loops below do not run and the answer is false. The
    // loops take their limits from the image because it need not be exactly 24 by 24.
    const QImage image = icon.pixmap(24, 24).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A single faint pixel is enough; how visible a picture is on a painted button is
            // measured by other tests.
            if (qAlpha(image.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(AppTest, EveryToolbarButtonHasAPictureFromTheThemeOrDrawn)
{
    // The commands every desktop names take the theme's picture; the others are drawn.
    const std::map<int, QString> themed = {
        {ID_FILE_NEW, "document-new"},
        {ID_OPEN_NEW_PROJECT, "document-open"},
        {ID_FILE_SAVE, "document-save"},
        {ID_CUT, "edit-cut"},
        {ID_COPY, "edit-copy"},
        {ID_PASTE, "edit-paste"},
        {ID_UNDO, "edit-undo"},
        {ID_REDO, "edit-redo"},
        {ID_ZOOM_IN, "zoom-in"},
        {ID_ZOOM_OUT, "zoom-out"},
        {ID_ZOOM_FITFUL, "zoom-fit-best"},
        {ID_ALIGN_LEFT, "format-justify-left"},
        {ID_ALIGN_RIGHT, "format-justify-right"},
    };
    // The ids are collected first and checked afterwards, so a wrong number of buttons is reported
    // before the picture checks start.
    std::vector<int> ids;
    for (QToolBar* bar : {frame->StandardToolBar(), frame->LayoutToolBar()}) {
        for (QAction* action : bar->actions()) {
            // Separators are actions too, but they stand for no command and have no picture.
            if (action->isSeparator()) {
                continue;
            }
            int id = 0;
            // An action does not tell its command id here, so the id is found backwards by asking
            // the frame for the action of each number below 65536. The first match ends the loop,
            // and 0 is kept to mean "not found".
            for (int candidate = 0; candidate < 65536 && id == 0; ++candidate) {
                if (frame->Action(candidate) == action) {
                    id = candidate;
                }
            }
            ASSERT_NE(id, 0) << action->text().toStdString();
            ids.push_back(id);
        }
    }
    // Counts the buttons of both toolbars without separators. A button added or removed changes
    // this number and the one in the hostile theme test.
    ASSERT_EQ(ids.size(), 35u);
    for (int id : ids) {
        SCOPED_TRACE(id);
        QAction* action = frame->Action(id);
        // An icon can be non-null and still paint nothing, which is why the pixels are looked at
        // as well.
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_TRUE(ShowsSomething(action->icon()));
        const auto name = themed.find(id);
        // An id in the table has to report a theme name; an id outside it has to report none, so a
        // command that gains a theme name must be entered in the table.
        if (name != themed.end()) {
            // The theme's picture where the theme in force has one (the tests run without).
            EXPECT_EQ(action->icon().name(), QIcon::hasThemeIcon(name->second) ? name->second : QString());
            // The name is a plain C string, or null for a command that is drawn, and is checked
            // apart from the icon because it does not depend on the theme in force.
            EXPECT_EQ(QString::fromLatin1(CommandIconName(id)), name->second);
            // A desktop whose theme has the standard names (the set-up installs one).
            const testsupport::ScopedIconTheme theme(QStringLiteral("Adwaita"));
            // The icon is requested afresh here, since the action's own icon was made earlier,
            // under the theme of that moment.
            EXPECT_EQ(CommandIcon(id).name(), name->second);
            // Confirms that the theme was really in force while the icon was requested.
            EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
        } else {
            EXPECT_EQ(CommandIconName(id), nullptr);
            // A drawn picture carries no theme name, which is how the two kinds of icon are told
            // apart.
            EXPECT_TRUE(action->icon().name().isEmpty());
        }
        // Without any theme every button still has its drawn picture.
        EXPECT_TRUE(ShowsSomething(DrawnCommandIcon(id)));
    }
    // A command with neither a theme name nor a drawing gets a null icon and not a blank one.
    EXPECT_TRUE(CommandIcon(ID_APP_EXIT).isNull());
    // The pictures leave the tooltips and prompts as they were.
    EXPECT_EQ(frame->Action(ID_FORMAT_BRUSH)->toolTip(), QStringLiteral(" Format Brush "));
    // The spaces at the ends of these texts are part of what is compared.
    EXPECT_EQ(frame->Action(ID_TEXT_STAMP)->statusTip(), QStringLiteral("Quickly set button text "));
    EXPECT_EQ(frame->Action(ID_COPY)->toolTip(), QStringLiteral("Copy "));
}

TEST_F(AppTest, EveryEnabledToolbarButtonLooksPlainlyDifferentFromItsDisabledSelf)
{
    for (QToolBar* bar : {frame->StandardToolBar(), frame->LayoutToolBar()}) {
        for (QAction* action : bar->actions()) {
            // A separator has no enabled and disabled look to compare.
            if (action->isSeparator()) {
                continue;
            }
            // Names the button in a failure message, since the loop would otherwise not say which
            // one failed.
            SCOPED_TRACE(action->toolTip().toStdString());
            // The tool button as it is painted, enabled and disabled.
            EXPECT_GE(testsupport::ActionButtonLookDifference(bar, action), testsupport::kPlainlyDifferent);
        }
    }
}

TEST_F(AppTest, UnderAThemeThatCannotDrawThemEveryToolbarButtonShowsItsPicture)
{
    QStringList names;
    // Collects the theme names from the commands themselves, so the themes built below cover
    // exactly the names the toolbar code may ask for.
    for (int id = 0; id < 65536; ++id) {
        if (const char* name = CommandIconName(id); name != nullptr) {
            names << QString::fromLatin1(name);
        }
    }
    // The same 13 names as in the table of the theme test. It is an assertion because the themes
    // below are built from this list.
    ASSERT_EQ(names.size(), 13);
    for (const auto kind : testsupport::kHostileThemes) {
        // The theme has to exist before the frame is built, since the buttons are to get their
        // icons under it, and it stays in place until the end of this pass.
        const testsupport::HostileIconTheme theme(kind, names);
        // The frame as the program makes it, under that theme.
        frame.reset();
        frame = std::make_unique<CMainFrame>(*app);
        // This member belongs to the frame object, so it has to be set on each newly built frame.
        frame->newPageDialog = nullptr;
        frame->show();
        QApplication::processEvents();
        // Counted anew for each theme, so that the checks inside the loops cannot pass merely
        // because a toolbar was empty.
        int buttons = 0;
        for (QToolBar* bar : {frame->StandardToolBar(), frame->LayoutToolBar()}) {
            // The picture is judged by its painted pixels, so the icon size is fixed first.
            ASSERT_EQ(bar->iconSize(), QSize(24, 24));
            for (QAction* action : bar->actions()) {
                if (action->isSeparator()) {
                    continue;
                }
                ++buttons;
                SCOPED_TRACE(std::string(testsupport::HostileIconTheme::KindName(kind)) + " " +
                             action->toolTip().toStdString());
                // The button as it is painted, enabled and disabled, shows its picture.
                EXPECT_GE(testsupport::ActionPicturePixels(bar, action, true), testsupport::kVisiblePicture);
                EXPECT_GE(testsupport::ActionPicturePixels(bar, action, false), testsupport::kVisiblePicture);
                // No theme name means the drawn picture was taken, even where the theme claims to
                // have the icon.
                EXPECT_TRUE(action->icon().name().isEmpty());
            }
        }
        EXPECT_EQ(buttons, 35);
        for (const QString& name : names) {
            // With BrokenPictures the theme reports the names as present although its pictures
            // cannot be drawn, so hasThemeIcon alone does not tell whether a button will show
            // something. With the other kinds the names are missing altogether.
            EXPECT_EQ(QIcon::hasThemeIcon(name), kind == testsupport::HostileIconTheme::Kind::BrokenPictures)
                << name.toStdString();
        }
    }
}

// How plainly a menu item's text stands out from the menu's background where it is painted:
// the largest lightness difference between a pixel of the item and the item's background
// (its colour at the left edge, vertically centred).
int MenuItemContrast(const QImage& menu, const QRect& item)
{
    // One pixel in from the left edge at mid-height, where the item's background is expected
    // without text over it.
    const int background = menu.pixelColor(item.left() + 1, item.center().y()).lightness();
    int contrast = 0;
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x <= item.right(); ++x) {
            // The absolute difference serves light and dark skins alike: text of lightness 20 on
            // 240 and text of 240 on 20 both give 220. The loops include the last row and column
            // because QRect's right and bottom are inside the rectangle.
            contrast = std::max(contrast, std::abs(menu.pixelColor(x, y).lightness() - background));
        }
    }
    return contrast;
}

// On every skin a disabled menu item ("New Subpage", always disabled) is drawn fainter than an
// enabled one ("New Page"), never brighter.
TEST_F(AppTest, DisabledMenuItemsLookFainterThanEnabledOnesOnEverySkin)
{
    // A page has to be open because the loop below looks for "File"; the menu without a page
    // spells it "&File".
    OpenFixture();
    frame->UpdateCommandUI();
    QMenu* file = nullptr;
    for (QAction* action : frame->menuBar()->actions()) {
        if (action->menu() != nullptr && action->text() == QStringLiteral("File")) {
            file = action->menu();
        }
    }
    ASSERT_NE(file, nullptr);
    QAction* enabled = frame->Action(ID_FILE_NEW);
    QAction* disabled = frame->Action(ID_FILE_NEW_SUBPAGE);
    // Both states are asserted first, as the comparison means nothing if the two items are in the
    // same state.
    ASSERT_TRUE(enabled->isEnabled());
    ASSERT_FALSE(disabled->isEnabled());
    for (int look = 210; look <= 218; ++look) {
        SCOPED_TRACE(look);
        frame->OnApplicationLook(look);
        QApplication::processEvents();
        // The menu is popped up again for each skin, and grabbed once it is exposed, so that it is
        // painted in the style just chosen.
        file->popup(frame->mapToGlobal(QPoint(10, 10)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        const QImage shown = file->grab().toImage();
        file->close();
        // The item rectangles are in the menu's own coordinates, which are those of the grabbed
        // picture.
        const int plain = MenuItemContrast(shown, file->actionGeometry(enabled));
        const int faint = MenuItemContrast(shown, file->actionGeometry(disabled));
        // The difference keeps its sign: 200 against 150 gives 50 and passes, 200 against 170
        // gives 30 and fails, and a disabled item brighter than the enabled one gives a negative
        // number and fails too.
        EXPECT_GE(plain - faint, 40) << "enabled " << plain << ", disabled " << faint;
    }
    // Puts look 215 back, the default that ReadLook returns to, in place of 218 from the last
    // pass.
    frame->OnApplicationLook(215);
}

TEST_F(AppTest, OpeningAPageSwitchesToThePageMenu)
{
    OpenFixture();
    EXPECT_EQ(frame->CurrentMenuId(), 130);
    EXPECT_EQ(MenuTitles(*frame),
              (QStringList{"File", "Edit", "View", "Widget", "Windows ", "Layou", "Device ", "Help"}));
    // The action is found by the same id as before, but its text has changed with the menu.
    EXPECT_EQ(frame->Action(ID_APP_EXIT)->text(), QStringLiteral("Exist"));
}

TEST_F(AppTest, CommandStatesFollowTheProjectAndTheDevice)
{
    // States are refreshed by hand, so the test does not depend on when the program would do it.
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(ID_TOOL_POINTER)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_CLOSE_PROJECT)->isEnabled());
    EXPECT_TRUE(frame->Action(ID_NEW_PROJECT)->isEnabled());
    // New Project and Transfer are available without a project, while the tools and Close Project
    // are not.
    EXPECT_TRUE(frame->Action(ID_TRANSFER)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_REPORT)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_FILE_NEW_SUBPAGE)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_WEB)->isEnabled());  // no [INFO] Web
    OpenFixture();
    frame->UpdateCommandUI();
    // The pointer is the chosen tool after opening, before any tool command has been triggered.
    EXPECT_TRUE(frame->Action(ID_TOOL_POINTER)->isChecked());
    EXPECT_TRUE(frame->Action(ID_TOOL_VIDEO)->isEnabled());
    EXPECT_TRUE(frame->Action(ID_ZOOM_IN)->isEnabled());
    EXPECT_FALSE(frame->Action(ID_UNDO)->isEnabled());  // no history yet
    // The device is changed directly in the model, so the actions learn of it from the next
    // refresh.
    model::Project().DeviceIndex = 16;
    frame->UpdateCommandUI();
    EXPECT_FALSE(frame->Action(ID_TOOL_VIDEO)->isEnabled());
    frame->Action(ID_TOOL_BUTTON)->trigger();
    // Choosing a tool moves the check mark at once: no refresh comes between the trigger and these
    // checks.
    EXPECT_TRUE(frame->Action(ID_TOOL_BUTTON)->isChecked());
    EXPECT_FALSE(frame->Action(ID_TOOL_POINTER)->isChecked());
}

TEST_F(AppTest, TheWebCommandIsEnabledWhenTheSettingsNameAPage)
{
    // The counterpart of the check in the previous test, where the command is disabled without
    // this key.
    folder.WriteFile("settings/Wispel.ini", "[INFO]\r\nWeb=http://127.0.0.1/\r\n");
    app->InitInstance();
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->Action(ID_WEB)->isEnabled());
}

TEST_F(AppTest, EachKeyIsBoundOnceAndCtrlNMakesANewPage)
{
    OpenFixture();
    int newPages = 0;
    int newSubpages = 0;
    // Counting handlers replace the real commands, so nothing is created and a second call would
    // show in the number.
    frame->SetCommandHandler(ID_FILE_NEW, [&newPages] { ++newPages; });
    frame->SetCommandHandler(ID_FILE_NEW_SUBPAGE, [&newSubpages] { ++newSubpages; });
    std::map<QString, int> bound;
    for (QShortcut* shortcut : frame->findChildren<QShortcut*>()) {
        // A key seen for the first time starts at 0 in the map, so two shortcuts on one key give 2
        // and fail below.
        ++bound[shortcut->key().toString()];
        if (shortcut->key() == QKeySequence(QStringLiteral("Ctrl+N")) ||
            shortcut->key() == QKeySequence(QStringLiteral("Ctrl+O")) ||
            shortcut->key() == QKeySequence(QStringLiteral("Ctrl+P"))) {
            // The signal is emitted directly, so the outcome does not depend on which window has
            // the focus.
            emit shortcut->activated();
        }
    }
    for (const auto& [key, count] : bound) {
        EXPECT_EQ(count, 1) << key.toStdString();
    }
    // Twelve different keys with a count of 1 each also means twelve shortcuts in the frame.
    EXPECT_EQ(bound.size(), 12u);
    EXPECT_EQ(newPages, 1);
    EXPECT_EQ(newSubpages, 0);  // Ctrl+O is New Subpage, which stays disabled
    // The keys are not the menu actions' own, so a menu text shows only what it holds.
    EXPECT_TRUE(frame->Action(ID_FILE_NEW)->shortcut().isEmpty());
}

TEST_F(AppTest, ANewPageProposesFormWithTheNextIdAndItsPageTakesThatId)
{
    // No fixture is opened here, so the state a new page needs is set by hand. The device comes
    // before the screen size update, so that the page is made for that device's screen.
    model::Project().projectOpen = true;
    model::Project().DeviceIndex = 0;
    model::CDeviceSize::get_instance().update_screensize();
    // The counter holds the last id given out: from 11 the new page takes 12 and the title
    // "Form12".
    model::Project().controlIdCounter = 11;
    CPaldrinDoc* made = frame->CreatePageDocument();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTitle(), "Form12");
    // A new page holds one control, the page itself, which fills the whole screen rectangle.
    ASSERT_EQ(made->GetView()->ControlCount(), 1);
    EXPECT_EQ(made->GetView()->PageControl()->GetID(), "12");
    EXPECT_EQ(made->GetView()->PageControl()->GetName(), "Form12");
    EXPECT_EQ(made->GetView()->PageControl()->GetRect(), model::Project().screenRect);
}

TEST_F(AppTest, ADocumentsOwnSaveWritesNothingAndClearsItsFlag)
{
    OpenFixture();
    // The flag is set by hand so that DoSave has something to clear.
    Document(0)->SetModifiedFlag(true);
    EXPECT_TRUE(Document(0)->DoSave());
    EXPECT_FALSE(Document(0)->IsModified());
}

}  // namespace
}  // namespace pages::designer::testing

namespace pages::designer::testing {
namespace {

TEST_F(AppTest, AChineseLocaleGivesTheChineseMenusAndQuestions)
{
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // the default is changed.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // UseChinese is asked after the locale has changed, and the strings are in the table before
    // the frame is built, which takes its menu texts from them.
    AddDesignerStrings(platform::ui::AppStrings(), UseChinese());
    frame = std::make_unique<CMainFrame>(*app);
    // The locale is restored as soon as the frame exists; the checks below still find Chinese
    // texts, because they have already been chosen.
    QLocale::setDefault(saved);
    EXPECT_EQ(MenuTitles(*frame), (QStringList{"&文件", "&视图", "外围设备", "&帮助"}));
    // The key after the tab is part of the text and does not bind anything by itself.
    EXPECT_EQ(frame->Action(ID_NEW_PROJECT)->text(), QStringLiteral("新建项目\tCtrl+N"));
    EXPECT_EQ(platform::ui::AppStrings().Get(IdsNoHomePage), "警告： 未指定启动主页。\r\n 请在保存文件之前设定启动页");
    // The string table is shared by the whole process, so the other language is put back for later
    // tests.
    AddDesignerStrings(platform::ui::AppStrings(), false);
}

TEST_F(AppTest, OpenNewProjectClosesTheOpenProjectFirstAndStopsWhenThatIsCancelled)
{
    OpenFixture();
    int opened = 0;
    // The counter takes the place of the command's own work. Closing the open project happens
    // outside that handler, since it still takes place here.
    frame->SetCommandHandler(ID_OPEN_NEW_PROJECT, [&opened] { ++opened; });
    // Moving the widgets with a key modifies the page, so that closing has a question to ask.
    CPaldrinView* view = Activate(0);
    view->SelectAll();
    QTest::keyClick(view, Qt::Key_Right);
    testsupport::MessageBoxScript boxes;
    // The answer is queued before the trigger, because the box is answered while the command runs.
    boxes.Answer(platform::ui::IdCancel);
    frame->Action(ID_OPEN_NEW_PROJECT)->trigger();
    // Cancel stops the command before its handler, and both pages stay open.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(frame->DocumentList().size(), 2u);
    // No discards the change. One answer is enough for two pages, since just the first was
    // modified.
    boxes.Answer(platform::ui::IdNo);
    frame->Action(ID_OPEN_NEW_PROJECT)->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(frame->DocumentList().empty());
}

}  // namespace
}  // namespace pages::designer::testing
