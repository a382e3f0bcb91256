// Two Quendral windows started from one program folder change the infrared library: each reads the
// library files as they are before it changes them, so neither loses the other's modules. The
// second window is a second process: this test program started again, running only the test
// that imports as that second Quendral.

#include "UiTestFixture.h"

#include "workbench/ui/IRLibWindow.h"
#include "workbench/ui/ImportIRWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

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

    // Imports the folder through the Tools menu's import window: its path typed into the folder
    // edit, then a click on OK; the count box is answered.
    void ImportThroughTheWindow(const std::string& dir)
    {
        form->SetModalRunner([this, dir](QDialog& dialog) {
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

}  // namespace
}  // namespace uitest
