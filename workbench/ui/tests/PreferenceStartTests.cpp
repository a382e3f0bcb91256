// The preferences dialog, the start dialog, the about box, the suffix dialog and the infrared
// import window.

#include "UiTestFixture.h"

#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/ui/AboutForm.h"
#include "workbench/ui/AddSuffixForm.h"
#include "workbench/ui/ImportIRWindow.h"
#include "workbench/ui/PrefereForm.h"
#include "workbench/ui/StartForm.h"
#include "workbench/ui/WaitForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>
#include <utility>

namespace uitest {
namespace {

// Runs the preferences, start, about, suffix and infrared import windows against a real main
// window and checks what they leave behind in the options, the settings file, the timer and the
// project globals. A test normally seeds Quendral.INI first and makes the window second, because
// the options take their values from that file. Modal dialogs never block: the form passes each
// one to a runner set by the test, which works the controls and returns the dialog result. The
// globals g_pOptionMgr and g_pProMgr tie the steps together, and g_pProMgr is gone once the window
// has closed.
constexpr const char* kPreferences =
    "[Folders]\r\nProjects=/data/proj\r\nLastProjectFolder=/data/back\r\n"
    "[Suffix]\r\nSuffix1=_a\r\nSuffix2=_b\r\nSuffix3=_c\r\nSuffix4=_d\r\nSuffix5=_e\r\n"
    "[Prompt]\r\nPromptOverWirte=0\r\nDispSignInProg=0\r\nCompileSave=0\r\n"
    "VirtualWorkspaceEnable=0\r\nVirtualWorkspaceSize=7\r\nPrintCoverPage=0\r\n"
    "[AutoSave]\r\nstartRun=0\r\nAuto=1\r\nPeriod=5\r\nBackup=0\r\n";

// Starts each test from the full set of keys above. It also gives the window a TQtPrefereDialog,
// so that ShowPreferences builds a TPrefereForm and hands it to the modal runner, where a test can
// inspect or change it.
class PreferenceTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // This has to come before MakeWindow, or the window would start without these values and
        // the expected texts below would not be found.
        folder.WriteFile("Quendral.INI", kPreferences);
        MakeWindow();
        form->PrefereDialog = std::make_shared<TQtPrefereDialog>(form.get());
    }
};

TEST_F(PreferenceTest, EveryKeyRoundTripsAndTheGeneralPageIsHidden)
{
    // The runner only looks and then accepts, so whatever the form loaded goes back to the options
    // unchanged. A control that loaded or stored its key wrongly would show up here or in the file
    // afterwards.
    form->SetModalRunner([](QDialog& dialog) {
        auto& prefs = dynamic_cast<TPrefereForm&>(dialog);
        EXPECT_EQ(prefs.PageControl->currentWidget(), prefs.TabAutosave);
        // Page 0 is hidden rather than removed, so the pages keep their indexes and the dialog has
        // to open on another one, TabAutosave.
        EXPECT_FALSE(prefs.PageControl->isTabVisible(0));
        EXPECT_EQ(prefs.LblDefPro->text().toStdString(), "/data/proj");
        EXPECT_EQ(prefs.LBlEdtModulePath->text().toStdString(), "/data/back");
        EXPECT_FALSE(prefs.ChkPromptOver->isChecked());
        // The button ids of the group are the numbers stored in the file, so CompileSave=0 checks
        // the button with id 0. RGBackup works the same way.
        EXPECT_EQ(prefs.RDCompileSave->checkedId(), 0);
        EXPECT_EQ(prefs.ChkWorkspaceSize->text().toStdString(), "7");
        // The edits count from 0 and the keys from 1, so index 4 shows Suffix5.
        EXPECT_EQ(prefs.LblEdtSuffix[4]->text().toStdString(), "_e");
        EXPECT_TRUE(prefs.ChkAutoSave->isChecked());
        EXPECT_EQ(prefs.SpinNum->value(), 5);
        EXPECT_TRUE(prefs.SpinNum->isEnabled());
        EXPECT_EQ(prefs.RGBackup->checkedId(), 0);
        return QDialog::Accepted;
    });
    g_pOptionMgr->ShowPreferences();
    EXPECT_TRUE(form->AutoSaveQtTimer.isActive());
    // The period is in minutes and the timer in milliseconds: 5 * 60 * 1000 = 300000.
    EXPECT_EQ(form->AutoSaveQtTimer.interval(), 300000);
    ASSERT_TRUE(g_pOptionMgr->Save());
    const std::string written = folder.ReadFile("Quendral.INI");
    for (const char* line : {"Projects=/data/proj", "LastProjectFolder=/data/back", "Suffix1=_a", "Suffix5=_e",
                             "PromptOverWirte=0", "DispSignInProg=0", "CompileSave=0", "VirtualWorkspaceEnable=0",
                             "VirtualWorkspaceSize=7", "PrintCoverPage=0", "Auto=1", "Period=5", "Backup=0"}) {
        // The line end belongs to the search text. Without it, "Period=5" would also be found in a
        // line such as "Period=50".
        EXPECT_NE(written.find(std::string(line) + "\r\n"), std::string::npos) << line;
    }
}

// Auto stays at 1 throughout, so it is the period of 0 alone that keeps the timer from running. A
// zero interval must not reach the timer, since Qt would then fire it on every pass of the event
// loop.
TEST_F(PreferenceTest, ChangedValuesComeBackAndAZeroPeriodStopsTheTimer)
{
    form->SetModalRunner([](QDialog& dialog) {
        auto& prefs = dynamic_cast<TPrefereForm&>(dialog);
        prefs.ChkPromptOver->setChecked(true);
        // QButtonGroup::button looks a button up by id, not by position, so this picks the choice
        // that is written as CompileSave=1.
        prefs.RDCompileSave->button(1)->setChecked(true);
        prefs.LblEdtSuffix[0]->setText(QStringLiteral("_x"));
        prefs.SpinNum->setValue(0);
        prefs.RGBackup->button(1)->setChecked(true);
        return QDialog::Accepted;
    });
    g_pOptionMgr->ShowPreferences();
    EXPECT_FALSE(form->AutoSaveQtTimer.isActive());
    ASSERT_TRUE(g_pOptionMgr->Save());
    const std::string written = folder.ReadFile("Quendral.INI");
    for (const char* line : {"PromptOverWirte=1", "CompileSave=1", "Suffix1=_x", "Period=0", "Backup=1"}) {
        EXPECT_NE(written.find(std::string(line) + "\r\n"), std::string::npos) << line;
    }
}

// Uses the base fixture because the settings file needs its own content before the window exists.
// The same conversion from minutes is checked on two paths, at start-up and after OK.
TEST_F(MainWindowTest, AutoSavePeriodCountsInMinutesAtStartUpAndAfterThePreferencesOk)
{
    folder.WriteFile("Quendral.INI", "[AutoSave]\r\nstartRun=0\r\nAuto=1\r\nPeriod=1\r\nBackup=0\r\n");
    MakeWindow();
    // No event loop runs here, so the idle step is called by hand before the timer is looked at.
    form->ApplicationIdle();
    EXPECT_TRUE(form->AutoSaveQtTimer.isActive());
    EXPECT_EQ(form->AutoSaveQtTimer.interval(), 60000);

    // Three minutes typed into the spin box, then one again, each confirmed with OK.
    form->PrefereDialog = std::make_shared<TQtPrefereDialog>(form.get());
    // Going up to 3 and back down to 1 shows that a running timer takes each new interval: 3 *
    // 60000 = 180000, then 60000 again.
    for (const auto& [typed, interval] : {std::pair{"3", 180000}, std::pair{"1", 60000}}) {
        SCOPED_TRACE(typed);
        form->SetModalRunner([typed](QDialog& dialog) {
            auto& prefs = dynamic_cast<TPrefereForm&>(dialog);
            prefs.SpinNum->setFocus();
            // Ctrl+A selects the old number so that the typed digit replaces it. Without it the
            // new digit would be added to the one already there.
            QTest::keyClick(prefs.SpinNum, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(prefs.SpinNum, QString::fromLatin1(typed));
            QTest::mouseClick(prefs.BtnOk, Qt::LeftButton);
            // Returns the result that the click on OK set, so the test also depends on the button
            // really accepting the dialog.
            return dialog.result();
        });
        g_pOptionMgr->ShowPreferences();
        form->ApplicationIdle();
        EXPECT_EQ(g_pOptionMgr->GetAutoSavePeriod(), std::stoi(typed));
        EXPECT_TRUE(form->AutoSaveQtTimer.isActive());
        EXPECT_EQ(form->AutoSaveQtTimer.interval(), interval);
    }
}

// Two Quendral windows started from one program folder share its settings file. Window B is a
// second preferences object on the same file, made before window A: it reads the file, changes
// nothing, and writes it when it ends, after A.
TEST_F(MainWindowTest, ASecondWindowKeepsThePreferencesTheFirstTookAtOk)
{
    folder.WriteFile("Quendral.INI", "[AutoSave]\r\nstartRun=0\r\nAuto=1\r\nPeriod=0\r\n");
    // B is made while the file still says Period=0, so it holds that old value until the end of
    // the test.
    auto windowB = std::make_unique<COptionMgr_T>();
    MakeWindow();
    form->PrefereDialog = std::make_shared<TQtPrefereDialog>(form.get());
    form->SetModalRunner([](QDialog& dialog) {
        auto& prefs = dynamic_cast<TPrefereForm&>(dialog);
        prefs.SpinNum->setFocus();
        QTest::keyClick(prefs.SpinNum, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(prefs.SpinNum, QStringLiteral("1"));
        prefs.LBlEdtModulePath->setFocus();
        QTest::keyClick(prefs.LBlEdtModulePath, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(prefs.LBlEdtModulePath, QStringLiteral("/backups"));
        QTest::mouseClick(prefs.BtnOk, Qt::LeftButton);
        return dialog.result();
    });
    // Goes through the form's action instead of calling ShowPreferences, so the path from the
    // command to the saved file is covered as well.
    form->Action("PrefereForm")->trigger();

    // Written at OK, so that nothing is lost should the program end without its exit.
    const platform::ini::IniFile settings(folder.PathOf("Quendral.INI"));
    EXPECT_EQ(settings.ReadString("AutoSave", "Period", ""), "1");
    EXPECT_EQ(settings.ReadString("Folders", "LastProjectFolder", ""), "/backups");

    // A ends, then B.
    form->close();
    form.reset();
    // B still has Period=0 from its start and is the last to write. If it wrote back everything it
    // had read, the 1 and "/backups" stored by A would be lost here.
    windowB.reset();
    EXPECT_EQ(settings.ReadString("AutoSave", "Period", ""), "1");
    EXPECT_EQ(settings.ReadString("Folders", "LastProjectFolder", ""), "/backups");
    // A key that neither window changed must also survive both exits.
    EXPECT_EQ(settings.ReadString("AutoSave", "startRun", ""), "0");
}

// At exit the window must add its own entries to the list then in the file, not replace that list
// with the one it read at start.
TEST_F(MainWindowTest, TheRecentFilesOfTwoWindowsAreMergedAtExit)
{
    folder.WriteFile("Quendral.INI", "[AutoSave]\r\nstartRun=0\r\n[RecentFiles]\r\nCount=1\r\n0=/old/A.QVZ\r\n");
    MakeWindow();
    // Another window ends meanwhile, having closed B.QVZ: it wrote the list with B added.
    platform::ini::IniFile settings(folder.PathOf("Quendral.INI"));
    // Written after MakeWindow, so this window knows only A. Writing its own list over the file
    // would drop B.
    ASSERT_TRUE(settings.WriteStrings({{"RecentFiles", "Count", "2"}, {"RecentFiles", "1", "/old/B.QVZ"}}));
    // This window opens C, then D (C joins its menu); D joins it when the window ends.
    const std::string c = WriteProjectFile("C.QVZ", "C");
    const std::string d = WriteProjectFile("D.QVZ", "D");
    OpenProject(c);
    OpenProject(d);

    form->close();
    form.reset();
    // Two entries on disk plus C and D give 4. The settings object itself wrote Count=2, so the
    // check relies on ReadString going back to the file.
    EXPECT_EQ(settings.ReadString("RecentFiles", "Count", ""), "4");
    EXPECT_EQ(settings.ReadString("RecentFiles", "0", ""), "/old/A.QVZ");
    EXPECT_EQ(settings.ReadString("RecentFiles", "1", ""), "/old/B.QVZ");
    EXPECT_EQ(settings.ReadString("RecentFiles", "2", ""), c);
    EXPECT_EQ(settings.ReadString("RecentFiles", "3", ""), d);
}

// Builds the form directly, without the runner, because only the behaviour of its controls is of
// interest and nothing is stored.
TEST_F(PreferenceTest, AutoSaveTickEnablesTheMinutesAndBrowseKeepsTextOnCancel)
{
    TPrefereForm prefs(form.get());
    prefs.ChkAutoSave->setChecked(true);
    EXPECT_TRUE(prefs.SpinNum->isEnabled());
    EXPECT_TRUE(prefs.Label3->isEnabled());
    prefs.ChkAutoSave->setChecked(false);
    EXPECT_FALSE(prefs.SpinNum->isEnabled());
    EXPECT_FALSE(prefs.Label3->isEnabled());
    // The minutes run from 0 to 30, and 0 is a valid entry because it is what stops the timer.
    EXPECT_EQ(prefs.SpinNum->maximum(), 30);
    EXPECT_EQ(prefs.SpinNum->minimum(), 0);

    std::vector<std::string> titles;
    // Empty stands for a cancelled folder choice. The chooser captures it by reference, so
    // assigning it later changes the reply to the next browse.
    std::optional<std::string> answer;
    prefs.SetFolderChooser([&](const QString& title) {
        titles.push_back(title.toStdString());
        return answer;
    });
    prefs.LblDefPro->setText(QStringLiteral("/old"));
    prefs.BtnDefProgramClick();
    EXPECT_EQ(prefs.LblDefPro->text().toStdString(), "/old");
    answer = "/new";
    prefs.BtnUserModuleClick();
    EXPECT_EQ(prefs.LBlEdtModulePath->text().toStdString(), "/new");
    // Two entries, because the cancelled browse asked for a folder too, and both buttons use the
    // same title.
    EXPECT_EQ(titles, (std::vector<std::string>{"Select Dir\xEF\xBC\x9A", "Select Dir\xEF\xBC\x9A"}));
}

// The quit request is read and cleared through free functions and is not tied to one window. It is
// therefore cleared before each test and again after it, so that the exit test cannot influence
// its neighbours.
class StartDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        ResetStartQuitRequest();
    }
    void TearDown() override
    {
        ResetStartQuitRequest();
        MainWindowTest::TearDown();
    }
};

// The tick is the inverse of the option: StartRun true shows an unticked box, and ticking it sets
// StartRun to false. The second dialog is made after the first is gone, to prove that the state
// comes from the option.
TEST_F(StartDialogTest, DontShowIsTickedWhileTheDialogIsNotShownAtStart)
{
    g_pOptionMgr->SetStartRun(true);
    {
        TStartForm start(form.get());
        EXPECT_FALSE(start.ChkShow->isChecked());
        // The option changes on the click itself; the dialog does not have to be accepted first.
        start.ChkShow->click();
        EXPECT_FALSE(g_pOptionMgr->GetStartRun());
    }
    TStartForm again(form.get());
    EXPECT_TRUE(again.ChkShow->isChecked());
    again.ChkShow->click();
    EXPECT_TRUE(g_pOptionMgr->GetStartRun());
}

TEST_F(StartDialogTest, NewAndOpenRunTheirCommands)
{
    {
        TStartForm start(form.get());
        // Has to be queued before the click, because the box opens and is answered while the click
        // is still being handled.
        boxes.Answer(platform::ui::IdNo);  // "configure the hardware?"
        start.BtnNew->click();
        EXPECT_NE(g_pProject, nullptr);
        EXPECT_EQ(headerDialog->shown, 1);
        EXPECT_EQ(start.result(), QDialog::Accepted);
    }
    TStartForm start(form.get());
    start.BtnOpen->click();
    EXPECT_EQ(openDialog->requests.size(), 1u);
    EXPECT_EQ(start.result(), QDialog::Accepted);

    // Forgets the forms noted by the earlier commands, so that the comparison below sees just the
    // one opened by the import button.
    shownForms.clear();
    TStartForm import(form.get());
    import.BtnImport->click();
    EXPECT_EQ(shownForms, std::vector<std::string>{"ImportIRForm"});
    EXPECT_EQ(import.result(), QDialog::Accepted);
}

// Closing the window at once would destroy the project manager while its ShowFormByName is still
// on the call stack. The button therefore only requests the quit, and the close waits for the
// event loop.
TEST_F(StartDialogTest, ExitRequestsQuitAndClosesTheWindowFromTheEventLoop)
{
    form->show();
    form->SetModalRunner([](QDialog& dialog) {
        dynamic_cast<TStartForm&>(dialog).BtnExit->click();
        return dialog.result();
    });
    g_pProMgr->ShowFormByName("StartForm");
    EXPECT_TRUE(StartQuitRequested());
    // The project manager is still there while its command runs; the loop closes the window.
    EXPECT_NE(g_pProMgr, nullptr);
    // Runs the pending close; until this call the window and g_pProMgr are both still there.
    QApplication::processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(g_pProMgr, nullptr);
}

TEST_F(StartDialogTest, AboutSuffixAndWaitForms)
{
    TAboutForm about(form.get());
    EXPECT_EQ(about.ProductName->text().toStdString(), "Quendral Builder");
    EXPECT_EQ(about.Version->text().toStdString(), "Version 1.0");
    about.OKButton->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);

    TAddSuffixForm suffix(form.get());
    EXPECT_EQ(suffix.windowTitle().toStdString(), "Enter new signal suffix");
    EXPECT_EQ(suffix.EdtStr->text().toStdString(), "EdtStr");

    TWaitForm wait(form.get());
    EXPECT_EQ(wait.Label1->text().toStdString(), "Importing IR File ,Please Waiting...");
    EXPECT_EQ(wait.Animate->maximum(), 0);  // a busy indicator
    EXPECT_TRUE(wait.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    shownForms.clear();
    for (const char* name : {"AboutForm", "AddSuffixForm", "AddPrefixForm", "FindInLibForm"}) {
        g_pProMgr->ShowFormByName(name);
    }
    // "AddPrefixForm" has no form of its own here: it opens AddSuffixForm, which is why that name
    // appears twice for four requests.
    EXPECT_EQ(shownForms, (std::vector<std::string>{"AboutForm", "AddSuffixForm", "AddSuffixForm", "FindInLibForm"}));
}

TEST_F(StartDialogTest, ImportWindowImportsAFolderAndListsThePaths)
{
    // The file's content does not matter; it is there so that the IRModules folder exists.
    folder.WriteFile("IRModules/keep.txt", "");
    folder.WriteFile("in/tv.cir", "<?xml version=\"1.0\"?>\r\n<Module IRUID=\"TV1\" Caption=\"TV\"/>\r\n");
    folder.WriteFile("in/dvd.cir", "<?xml version=\"1.0\"?>\r\n<Module IRUID=\"DVD1\" Caption=\"DVD\"/>\r\n");
    std::vector<std::string> titles;
    // The chooser notes the title and returns nothing, which counts as a cancel, so Button1Click
    // must leave the folder text alone.
    TImportIRWindow window(form.get(), [&](const std::string& title) -> std::optional<std::string> {
        titles.push_back(title);
        return std::nullopt;
    });
    window.LblDir->setText(QStringLiteral("/kept"));
    window.Button1Click();
    EXPECT_EQ(window.LblDir->text().toStdString(), "/kept");
    EXPECT_EQ(titles, std::vector<std::string>{"Select Dir\xEF\xBC\x9A"});

    window.LblDir->setText(QString::fromStdString(folder.PathOf("in")));
    boxes.Answer(platform::ui::IdOk);
    window.BtnOkClick();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Import IR Module is completed,2 Number file is Import!");
    ASSERT_EQ(window.ListBox->count(), 2);
    // tv.cir was created first but dvd.cir is listed first, so the paths come in name order.
    EXPECT_EQ(window.ListBox->item(0)->text().toStdString(), folder.PathOf("in") + "/dvd.cir");
    EXPECT_EQ(window.ListBox->item(1)->text().toStdString(), folder.PathOf("in") + "/tv.cir");
    EXPECT_EQ(window.WaitShownCount(), 1);
    // The wait window is gone after the import, while the count of times it was shown remains.
    EXPECT_EQ(window.WaitForm(), nullptr);
    EXPECT_NE(folder.ReadFile("QuarvDB/DevLib.txt").find("Name=\"TV\""), std::string::npos);

    // A folder without such files: string 133, no wait window.
    folder.WriteFile("empty/readme.txt", "");
    window.LblDir->setText(QString::fromStdString(folder.PathOf("empty")));
    boxes.Answer(platform::ui::IdOk);
    window.BtnOkClick();
    EXPECT_EQ(boxes.Calls().back().text, "Can not Find IR File!");
    EXPECT_EQ(window.WaitShownCount(), 1);
    // The second run clears the two paths of the first, even though it finds nothing to import.
    EXPECT_EQ(window.ListBox->count(), 0);
}

// Answers OK and notes, for every box, whether the import's wait window was on screen.
class WaitWindowProbe : public platform::ui::MessageBoxHandler {
public:
    explicit WaitWindowProbe(const TImportIRWindow& window) : m_window(window) {}

    int Show(const std::string& text, const std::string& /*caption*/, unsigned /*flags*/) override
    {
        const TWaitForm* wait = m_window.WaitForm();
        // The pointer is null when no import is running, so it has to be tested before isVisible
        // is called.
        shown.push_back({text, wait != nullptr && wait->isVisible()});
        return platform::ui::IdOk;
    }

    std::vector<std::pair<std::string, bool>> shown;  // the box's text, the wait window visible

private:
    // Held by reference, so the window must outlive the probe. The test declares the window first,
    // which makes it the last to be destroyed.
    const TImportIRWindow& m_window;
};

// One folder holds each outcome: a.cir does not parse, b.cir parses but lacks the expected
// element, c.cir is good. The two failures must not stop the import, and the wait window must be
// hidden while their boxes wait for an answer.
TEST_F(StartDialogTest, ErrorBoxesOfAnImportAreNotCoveredByTheWaitWindow)
{
    folder.WriteFile("IRModules/keep.txt", "");
    folder.WriteFile("in/a.cir", "not a module");
    folder.WriteFile("in/b.cir", "<?xml version=\"1.0\"?>\r\n<Other/>\r\n");
    folder.WriteFile("in/c.cir", "<?xml version=\"1.0\"?>\r\n<Module IRUID=\"TV1\" Caption=\"TV\"/>\r\n");
    TImportIRWindow window(form.get(), [](const std::string&) { return std::nullopt; });
    window.show();
    window.LblDir->setText(QString::fromStdString(folder.PathOf("in")));
    auto probe = std::make_shared<WaitWindowProbe>(window);
    {
        // The probe receives the boxes only while the guard lives, so the scope is kept to the
        // import itself.
        const platform::ui::MessageBoxHandlerGuard guard = platform::ui::InstallMessageBoxHandler(probe);
        window.BtnOkClick();
    }
    const std::string in = folder.PathOf("in") + "/";
    ASSERT_EQ(probe->shown.size(), 3u);
    EXPECT_EQ(probe->shown[0], std::make_pair(in + "a.cir is error!\nIt is not a well-formed XML file.", false));
    EXPECT_EQ(probe->shown[1], std::make_pair(in + "b.cir is error!\nIt has no \"Module\" element.", false));
    EXPECT_EQ(probe->shown[2].first, "Import IR Module is completed,1 Number file is Import!");
    // One wait window for the whole import, gone at its end.
    EXPECT_EQ(window.WaitShownCount(), 1);
    EXPECT_EQ(window.WaitForm(), nullptr);
    // Three files were read but just the imported one is listed, which matches the 1 in the
    // closing message.
    ASSERT_EQ(window.ListBox->count(), 1);
    EXPECT_EQ(window.ListBox->item(0)->text().toStdString(), in + "c.cir");
}

}  // namespace
}  // namespace uitest
