// Two Quendral windows started from one program folder change the infrared library: each reads the
// library files as they are before it changes them, so neither loses the other's modules. The
// second window is a second process: this test program started again, running only the test
// that imports as that second Quendral. The import of a team's folder, where other members may
// put links and pipes, goes through the same window.

#include "UiTestFixture.h"

#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/SpinUntil.h"
#include "workbench/ui/IRLibWindow.h"
#include "workbench/ui/IRLibraryWait.h"
#include "workbench/ui/ImportIRWindow.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdlib>

namespace uitest {
namespace {

constexpr const char* kSecondProgramVariable = "QUENDRAL_TEST_SECOND_PROGRAM";
constexpr const char* kSecondImportVariable = "QUENDRAL_TEST_SECOND_IMPORT";

std::string DevRecord(int id, const std::string& name, int parent, int type, int module)
{
    return "<Record ID=\"" + std::to_string(id) + "\" Name=\"" + name + "\" ParentID=\"" + std::to_string(parent) +
           "\" TypeID=\"" + std::to_string(type) + "\" ModueID=\"" + std::to_string(module) +
           "\" ImageID=\"14\" SelectedImageID=\"14\"/>\r\n";
}

std::string Library(const std::string& root, const std::string& records)
{
    return "<?xml version=\"1.0\"?>\r\n<" + root + ">\r\n" + records + "</" + root + ">\r\n";
}

std::string IRRecord(int id, const std::string& irid)
{
    return "<Record ID=\"" + std::to_string(id) + "\" IRID=\"" + irid + "\"/>\r\n";
}

std::string Module(const std::string& irid, const std::string& caption)
{
    return "<Module ID=\"4\" IRUID=\"" + irid + "\" Caption=\"" + caption +
           "\" ImageID=\"14\" VER=\"2.0\">\r\n<IOS>\r\n<Inputs>\r\n<IO StartPos=\"0\" SignalType=\"0\" "
           "IsActiveIO=\"0\" ActiveType=\"0\" BaseStr=\"\" MaxCount=\"0\" crDate=\"\">\r\n<Parameter DataType=\"2\" "
           "Unit=\"\" MinValue=\"None\" MaxValue=\"\" DefaultValue=\"Power\" IsCanBeNull=\"0\" BaseStr=\"\" "
           "IsCanBeEdit=\"0\"/>\r\n</IO>\r\n</Inputs>\r\n</IOS>\r\n</Module>\r\n";
}

// Six palette pages; the imported devices (record 42's) are shown on the sixth.
const std::string kPages = DevRecord(1, "P1", 0, 0, 0) + DevRecord(2, "P2", 0, 0, 0) + DevRecord(3, "P3", 0, 0, 0) +
                           DevRecord(4, "P4", 0, 0, 0) + DevRecord(5, "P5", 0, 0, 0) + DevRecord(6, "P6", 0, 0, 0) +
                           DevRecord(42, "IR Devices", 6, 0, 0);

// What the wait window showed while it was up.
struct TWaitSeen {
    std::string text;
    bool visible = false;
    bool busyPointer = false;
};

class IRLibraryTwoWindows : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        folder.WriteFile("IRModules/IRModuleDVD1.irc", Module("DVD1", "DVD"));
        folder.WriteFile("in/xeno/Xeno.cir", Module("XENO1", "Xeno[TV-1]"));
        folder.WriteFile("in/yarrow/Yarrow.cir", Module("YARROW2", "Yarrow[AMP-2]"));
        folder.WriteFile("in/zed/Zed.cir", Module("ZED3", "Zed[DVD-3]"));
    }

    // The wait window, when the library lock is busy: what it shows is noted, then `waitAction`
    // runs on it and its result is the window's.
    std::vector<TWaitSeen> waitsSeen;
    std::function<void(TIRLibraryWaitForm&)> waitAction;

    bool RunWaitForm(QDialog& dialog)
    {
        auto* wait = dynamic_cast<TIRLibraryWaitForm*>(&dialog);
        if (wait == nullptr) {
            return false;
        }
        wait->show();
        waitsSeen.push_back(
            {wait->Label1->text().toStdString(), wait->Label1->isVisible(),
             QApplication::overrideCursor() != nullptr && QApplication::overrideCursor()->shape() == Qt::BusyCursor});
        if (waitAction) {
            waitAction(*wait);
        }
        return true;
    }

    static std::string Holder() { return "another Quendral (process " + std::to_string(::getpid()) + ")"; }

    // Imports the folder through the Tools menu's import window: its path typed into the folder
    // edit, then a click on OK; the count box is answered.
    void ImportThroughTheWindow(const std::string& dir)
    {
        form->SetModalRunner([this, dir](QDialog& dialog) {
            if (RunWaitForm(dialog)) {
                return dialog.result();
            }
            shownForms.push_back(dialog.objectName().toStdString());
            auto& window = dynamic_cast<TImportIRWindow&>(dialog);
            window.show();
            window.LblDir->clear();
            QTest::keyClicks(window.LblDir, QString::fromStdString(dir));
            QTest::mouseClick(window.BtnOk, Qt::LeftButton);
            window.hide();
            return 1;
        });
        boxes.Answer(platform::ui::IdOk);
        form->Action("ImportIRForm")->trigger();
    }

    // A second Quendral from this program folder imports the folder and ends: its run's output
    // when it failed, else "".
    std::string ImportInASecondProcess(const std::string& dir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSecondProgramVariable), QString::fromStdString(ProgramPath()));
        environment.insert(QString::fromLatin1(kSecondImportVariable), QString::fromStdString(dir));
        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=IRLibraryTwoWindows.DISABLED_SecondQuendralImports"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
        // Limits for a process that hangs, not measures: a run takes a second or two.
        const bool ended = second.waitForStarted(30000) && second.waitForFinished(120000);
        const std::string output = second.readAll().toStdString();
        if (!ended) {
            second.kill();
            second.waitForFinished(5000);
            return "the second process did not end:\n" + output;
        }
        if (second.exitStatus() != QProcess::NormalExit || second.exitCode() != 0) {
            return "the second process failed:\n" + output;
        }
        return output.find("[  PASSED  ] 1 test") != std::string::npos ? std::string() : "no test ran:\n" + output;
    }

    std::string Read(const std::string& relative) const { return folder.ReadFile(relative); }
};

// Run by ImportInASecondProcess only: the second Quendral, started from the first one's program
// folder, imports the folder it is given through its own import window.
TEST_F(IRLibraryTwoWindows, DISABLED_SecondQuendralImports)
{
    const char* program = std::getenv(kSecondProgramVariable);
    const char* dir = std::getenv(kSecondImportVariable);
    ASSERT_NE(program, nullptr);
    ASSERT_NE(dir, nullptr);
    SetProgramPath(program);
    MakeWindow();
    ImportThroughTheWindow(dir);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Import IR Module is completed,1 Number file is Import!");
}

TEST_F(IRLibraryTwoWindows, EachImportKeepsTheOtherWindowsModuleUnderItsOwnNumber)
{
    folder.WriteFile("QuarvDB/DevLib.txt", Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1)));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", IRRecord(1, "DVD1")));
    MakeWindow();  // the first window has read the libraries

    // The second window imports Xeno, then the first one Yarrow.
    ASSERT_EQ(ImportInASecondProcess(folder.PathOf("in/xeno")), "");
    ImportThroughTheWindow(folder.PathOf("in/yarrow"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Import IR Module is completed,1 Number file is Import!");

    EXPECT_EQ(Read("QuarvDB/IRLib.txt"),
              Library("IR", IRRecord(1, "DVD1") + IRRecord(2, "XENO1") + IRRecord(3, "YARROW2")));
    EXPECT_EQ(Read("QuarvDB/DevLib.txt"),
              Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1) + DevRecord(44, "Xeno[TV-1]", 42, 5, 2) +
                                  DevRecord(45, "Yarrow[AMP-2]", 42, 5, 3)));
    // A drop of either device looks its own module up.
    EXPECT_EQ(g_pProMgr->LookupIRID("2"), "XENO1");
    EXPECT_EQ(g_pProMgr->LookupIRID("3"), "YARROW2");
}

TEST_F(IRLibraryTwoWindows, TheManagerRemovesOnlyItsOwnModuleFromLibrariesChangedSinceItOpened)
{
    folder.WriteFile("QuarvDB/DevLib.txt",
                     Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1) + DevRecord(44, "Xeno[TV-1]", 42, 5, 2)));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", IRRecord(1, "DVD1") + IRRecord(2, "XENO1")));
    folder.WriteFile("IRModules/IRModuleXENO1.irc", Module("XENO1", "Xeno[TV-1]"));
    MakeWindow();

    // While the first window's manager is open, the second window imports Zed; then Xeno is
    // deleted in the manager and the change saved.
    std::vector<std::string> listed;
    std::string second = "not run";
    form->SetModalRunner([&](QDialog& dialog) {
        auto& window = dynamic_cast<TIRLibWindow&>(dialog);
        window.show();
        second = ImportInASecondProcess(folder.PathOf("in/zed"));
        for (int i = 0; i < window.IRListView->count(); ++i) {
            QListWidgetItem* item = window.IRListView->item(i);
            listed.push_back(item->text().toStdString());
            if (item->text() == QStringLiteral("Xeno[TV-1]")) {
                QTest::mouseClick(window.IRListView->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  window.IRListView->visualItemRect(item).center());
            }
        }
        QTest::keyClick(window.IRListView, Qt::Key_Delete);
        window.hide();
        return 1;
    });
    boxes.Answer(platform::ui::IdYes);
    form->Action("dxIRLib")->trigger();
    ASSERT_EQ(second, "");
    EXPECT_EQ(listed, (std::vector<std::string>{"DVD", "Xeno[TV-1]"}));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "IR Library has changed,save or not?");

    EXPECT_EQ(Read("QuarvDB/IRLib.txt"), Library("IR", IRRecord(1, "DVD1") + IRRecord(3, "ZED3")));
    EXPECT_EQ(Read("QuarvDB/DevLib.txt"),
              Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1) + DevRecord(45, "Zed[DVD-3]", 42, 5, 3)));
    EXPECT_FALSE(folder.Exists("IRModules/IRModuleXENO1.irc"));
    EXPECT_TRUE(folder.Exists("IRModules/IRModuleZED3.irc"));
    EXPECT_TRUE(folder.Exists("IRModules/IRModuleDVD1.irc"));
    EXPECT_EQ(g_pProMgr->LookupIRID("3"), "ZED3");
    EXPECT_EQ(g_pProMgr->LookupIRID("2"), "");
}

TEST_F(IRLibraryTwoWindows, AnImportWhileAnotherQuendralHoldsTheLibrarySaysItWaitsAndCanGiveUp)
{
    folder.WriteFile("QuarvDB/DevLib.txt", Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1)));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", IRRecord(1, "DVD1")));
    const std::string devLib = Read("QuarvDB/DevLib.txt");
    const std::string irLib = Read("QuarvDB/IRLib.txt");
    MakeWindow();
    // The library lock as another Quendral holds it: a lock of its own on the data folder.
    testsupport::HeldLock other(DataFolder());
    waitAction = [](TIRLibraryWaitForm& wait) { QTest::mouseClick(wait.BtnCancel, Qt::LeftButton); };
    boxes.Answer(platform::ui::IdOk);  // the give-up box; ImportThroughTheWindow answers the count
    ImportThroughTheWindow(folder.PathOf("in/xeno"));

    ASSERT_EQ(waitsSeen.size(), 1u);
    EXPECT_EQ(waitsSeen[0].text, "Waiting for " + Holder() +
                                     ", which is changing the IR library.\nThe change goes on as soon as it is done.");
    EXPECT_TRUE(waitsSeen[0].visible);
    EXPECT_TRUE(waitsSeen[0].busyPointer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Gave up waiting for " + Holder() + ", which is changing the IR library.\n" +
                                         folder.PathOf("in/xeno") +
                                         "/Xeno.cir was not imported; the IR library was not changed by it.");
    EXPECT_EQ(boxes.Calls()[1].text, "Import IR Module is completed,0 Number file is Import!");
    EXPECT_EQ(Read("QuarvDB/DevLib.txt"), devLib);
    EXPECT_EQ(Read("QuarvDB/IRLib.txt"), irLib);
    EXPECT_FALSE(folder.Exists("IRModules/IRModuleXENO1.irc"));
}

TEST_F(IRLibraryTwoWindows, AnImportGoesOnOnceTheOtherQuendralLetsGoOfTheLibrary)
{
    folder.WriteFile("QuarvDB/DevLib.txt", Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1)));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", IRRecord(1, "DVD1")));
    MakeWindow();
    // The library lock as another Quendral holds it: a lock of its own on the data folder.
    testsupport::HeldLock other(DataFolder());
    waitAction = [&](TIRLibraryWaitForm& wait) {
        // The other Quendral imports Zed meanwhile, then lets go.
        folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", IRRecord(1, "DVD1") + IRRecord(2, "ZED3")));
        other.Release();
        EXPECT_TRUE(testsupport::SpinUntil([&] { return wait.result() == QDialog::Accepted; }));
    };
    ImportThroughTheWindow(folder.PathOf("in/xeno"));
    ASSERT_EQ(waitsSeen.size(), 1u);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Import IR Module is completed,1 Number file is Import!");
    EXPECT_EQ(Read("QuarvDB/IRLib.txt"),
              Library("IR", IRRecord(1, "DVD1") + IRRecord(2, "ZED3") + IRRecord(3, "XENO1")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(IRLibraryTwoWindows, TheManagersSaveWhileAnotherQuendralHoldsTheLibrarySaysItWaitsAndCanGiveUp)
{
    folder.WriteFile("QuarvDB/DevLib.txt",
                     Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1) + DevRecord(44, "Xeno[TV-1]", 42, 5, 2)));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", IRRecord(1, "DVD1") + IRRecord(2, "XENO1")));
    folder.WriteFile("IRModules/IRModuleXENO1.irc", Module("XENO1", "Xeno[TV-1]"));
    const std::string devLib = Read("QuarvDB/DevLib.txt");
    const std::string irLib = Read("QuarvDB/IRLib.txt");
    MakeWindow();
    // The library lock as another Quendral holds it: a lock of its own on the data folder.
    testsupport::HeldLock other(DataFolder());
    waitAction = [](TIRLibraryWaitForm& wait) { QTest::keyClick(&wait, Qt::Key_Escape); };
    form->SetModalRunner([&](QDialog& dialog) {
        if (RunWaitForm(dialog)) {
            return dialog.result();
        }
        auto& window = dynamic_cast<TIRLibWindow&>(dialog);
        window.show();
        QListWidgetItem* item = window.IRListView->item(1);
        QTest::mouseClick(window.IRListView->viewport(), Qt::LeftButton, Qt::NoModifier,
                          window.IRListView->visualItemRect(item).center());
        QTest::keyClick(window.IRListView, Qt::Key_Delete);
        window.hide();
        return 1;
    });
    boxes.Answer(platform::ui::IdYes).Answer(platform::ui::IdOk);
    form->Action("dxIRLib")->trigger();

    ASSERT_EQ(waitsSeen.size(), 1u);
    EXPECT_NE(waitsSeen[0].text.find("Waiting for " + Holder()), std::string::npos) << waitsSeen[0].text;
    EXPECT_TRUE(waitsSeen[0].busyPointer);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "IR Library has changed,save or not?");
    EXPECT_EQ(boxes.Calls()[1].text, "Gave up waiting for " + Holder() +
                                         ", which is changing the IR library.\nThe IR library was not saved; its files "
                                         "were not changed.");
    EXPECT_EQ(Read("QuarvDB/DevLib.txt"), devLib);
    EXPECT_EQ(Read("QuarvDB/IRLib.txt"), irLib);
    EXPECT_TRUE(folder.Exists("IRModules/IRModuleXENO1.irc"));
}

// "Rebuild User And Project DataBases" over a team's folder that its group may write (0775), where
// another member put a link of his to a private device file of the user's and a named pipe of
// his: each file is read once, by the rule for links and only when it is a regular file, so the
// link is not followed, the pipe is never opened (the window would wait for a writer for good),
// and each box gives the reader's reason. The well-formed file beside them is imported.
TEST_F(IRLibraryTwoWindows, AnImportOfATeamFolderReadsNeitherAMembersLinkNorHisPipeAndSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link and a pipe to another user needs the superuser's rights";
    }
    folder.WriteFile("QuarvDB/DevLib.txt", Library("tree", kPages));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", ""));
    const std::string secret = folder.MakeFolder("private");
    ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    const std::string mine = folder.WriteFile("private/Mine.cir", Module("MINE9", "Mine[TV-9]"));
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    const std::string link = team + "/A-link.cir";
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(mine, link, testsupport::NobodyUid()));
    const std::string pipe = team + "/B-pipe.cir";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    ASSERT_EQ(::lchown(pipe.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    folder.WriteFile("team/C-zed.cir", Module("ZED3", "Zed[DVD-3]"));
    MakeWindow();

    testsupport::PipeWatch watch(pipe);
    boxes.Answer(platform::ui::IdOk).Answer(platform::ui::IdOk);  // the two error boxes
    ImportThroughTheWindow(team);
    EXPECT_FALSE(watch.Stop()) << "the import waited for a writer of the pipe";

    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[0].text, link +
                                         " is error!\nIt is a link that another user made in a shared folder; it is "
                                         "not followed, and the file was not read");
    EXPECT_EQ(boxes.Calls()[1].text, pipe + " is error!\nNot a regular file");
    EXPECT_EQ(boxes.Calls()[2].text, "Import IR Module is completed,1 Number file is Import!");
    EXPECT_EQ(Read("QuarvDB/IRLib.txt"), Library("IR", IRRecord(1, "ZED3")));
    EXPECT_EQ(Read("QuarvDB/DevLib.txt"), Library("tree", kPages + DevRecord(43, "Zed[DVD-3]", 42, 5, 1)));
    EXPECT_FALSE(folder.Exists("IRModules/IRModuleMINE9.irc"));
    EXPECT_EQ(Read("IRModules/IRModuleZED3.irc"), Module("ZED3", "Zed[DVD-3]"));
}

TEST_F(IRLibraryTwoWindows, TheManagerShowsAndRemovesARecordWithoutADevice)
{
    // A kill between the two files left Xeno's infrared record without its device.
    folder.WriteFile("QuarvDB/DevLib.txt", Library("tree", kPages + DevRecord(43, "DVD", 42, 5, 1)));
    folder.WriteFile("QuarvDB/IRLib.txt", Library("IR", IRRecord(1, "DVD1") + IRRecord(2, "XENO1")));
    folder.WriteFile("IRModules/IRModuleXENO1.irc", Module("XENO1", "Xeno[TV-1]"));
    MakeWindow();
    std::vector<std::string> listed;
    form->SetModalRunner([&](QDialog& dialog) {
        auto& window = dynamic_cast<TIRLibWindow&>(dialog);
        window.show();
        for (int i = 0; i < window.IRListView->count(); ++i) {
            listed.push_back(window.IRListView->item(i)->text().toStdString());
        }
        QListWidgetItem* item = window.IRListView->item(1);
        QTest::mouseClick(window.IRListView->viewport(), Qt::LeftButton, Qt::NoModifier,
                          window.IRListView->visualItemRect(item).center());
        QTest::keyClick(window.IRListView, Qt::Key_Delete);
        EXPECT_EQ(window.IRListView->count(), 1);
        window.hide();
        return 1;
    });
    boxes.Answer(platform::ui::IdYes);
    form->Action("dxIRLib")->trigger();
    EXPECT_EQ(listed, (std::vector<std::string>{"DVD", "Xeno[TV-1] (no device entry)"}));
    EXPECT_EQ(Read("QuarvDB/IRLib.txt"), Library("IR", IRRecord(1, "DVD1")));
    EXPECT_FALSE(folder.Exists("IRModules/IRModuleXENO1.irc"));
    EXPECT_TRUE(folder.Exists("IRModules/IRModuleDVD1.irc"));
}

}  // namespace
}  // namespace uitest
