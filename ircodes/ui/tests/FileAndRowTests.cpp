// What Gorvath's file commands and its detail window do as the user uses them: two windows on one
// file, a file of more functions than the table holds, the count after Add, a refused save, and
// the detail window that stays on the function it was opened on and closes with its device.

#include "GorvathWindowFixture.h"

#include "ircodes/model/IRDeviceFile.h"

#include "platform/file/AtomicWriter.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesRead.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FolderModeNotKept.h"
#include "tests/support/FreshFolderExchange.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/RenameWatch.h"
#include "tests/support/StandingIn.h"

#include <QLabel>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace gorvathtest {
namespace {

using testsupport::MessageBoxScript;
namespace mb = platform::ui;

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opens Function Detail on grid row `row` and types `name` as the function's name.
void TypeNameInDetailOfRow(GorvathWindow& window, int row, const char* name)
{
    window.ClickRow(row);
    window.Click("mDetail");
    ASSERT_TRUE(window.form->DetailDialog().isVisible());
    GorvathWindow::Type(window.form->DetailDialog().edFuncName, name);
}

// Renames the function of grid row `row` through Function Detail.
void RenameRow(GorvathWindow& window, int row, const char* name)
{
    ASSERT_NO_FATAL_FAILURE(TypeNameInDetailOfRow(window, row, name));
    GorvathWindow::ClickOk(window.form->DetailDialog());
}

TEST(SharedFileTest, TheSecondWindowsSaveAsksAndItsDefaultKeepsTheOtherWindowsChanges)
{
    testsupport::TempDataFolder folder;
    const std::string path = WriteDevice(folder, "tv.cir", CodedFunctions(3));
    GorvathWindow first;
    GorvathWindow second;
    first.Open(path);
    second.Open(path);
    ASSERT_EQ(first.form->FileName(), path);
    ASSERT_EQ(second.form->FileName(), path);

    MessageBoxScript boxes;
    AddFunction(first, "Added");
    first.Click("mSave");
    ASSERT_EQ(NamesIn(path), (std::vector<std::string>{"F0", "F1", "F2", "Added"}));

    RenameRow(second, 2, "Renamed");
    const std::string firstWindowsFile = FileBytes(path);
    boxes.Answer(mb::IdNo);
    second.Click("mSave");
    // The file keeps the first window's save, byte for byte.
    EXPECT_EQ(FileBytes(path), firstWindowsFile);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const mb::MessageBoxCall asked = boxes.Calls()[0];
    EXPECT_NE(asked.text.find(path), std::string::npos) << asked.text;
    EXPECT_NE(asked.text.find("was changed on disk"), std::string::npos) << asked.text;
    // Enter and Escape both keep the file.
    EXPECT_EQ(mb::MessageBoxLayoutFor(asked.flags).defaultButton, mb::IdNo);
    EXPECT_EQ(mb::MessageBoxLayoutFor(asked.flags).escapeButton, mb::IdNo);
    EXPECT_TRUE(second.form->Modified());
    EXPECT_TRUE(second.form->Action("mSave")->isEnabled());

    // Yes overwrites; the window's own save is then no change made elsewhere.
    boxes.Answer(mb::IdYes);
    second.Click("mSave");
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"F0", "Renamed", "F2"}));
    EXPECT_FALSE(second.form->Modified());
    RenameRow(second, 3, "Again");
    second.Click("mSave");
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"F0", "Renamed", "Again"}));
}

TEST(SharedFileTest, ClosingWithYesAsksTooAndNoKeepsTheWindowOpen)
{
    testsupport::TempDataFolder folder;
    const std::string path = WriteDevice(folder, "tv.cir", CodedFunctions(2));
    GorvathWindow first;
    GorvathWindow second;
    first.Open(path);
    second.Open(path);
    MessageBoxScript boxes;
    RenameRow(first, 1, "First");
    first.Click("mSave");
    RenameRow(second, 2, "Second");
    const std::string firstWindowsFile = FileBytes(path);
    // "Save to file before closing?" Yes, then the changed file: No.
    boxes.Answer({mb::IdYes, mb::IdNo});
    second.form->close();
    // The file keeps the first window's save, byte for byte.
    EXPECT_EQ(FileBytes(path), firstWindowsFile);
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"First", "F1"}));
    EXPECT_TRUE(second.form->isVisible());
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, "Save to file before closing?");
}

TEST(FileCommandTest, AFileOfMoreFunctionsThanGorvathHoldsSaysHowMany)
{
    testsupport::TempDataFolder folder;
    std::string text =
        "<Module ID=\"4\" IRUID=\"77\" Caption=\"A[B]\" ImageID=\"14\" VER=\"2.0\" MFG_NAME=\"A\" DEVICE=\"D\" "
        "MODEL=\"B\" FUNC_QTY=\"250\" COMMON=\"\" LASTUPDATE=\"x\">\r\n<IOS>\r\n<Inputs>\r\n";
    for (int i = 0; i < 250; ++i) {
        text += "<IO StartPos=\"" + std::to_string(i) +
                "\" SignalType=\"0\" IsActiveIO=\"0\" ActiveType=\"0\" BaseStr=\"\" MaxCount=\"0\" crDate=\"\">\r\n"
                "<Parameter DataType=\"2\" Unit=\"\" MinValue=\"None\" MaxValue=\"\" DefaultValue=\"K" +
                std::to_string(i) + "\" IsCanBeNull=\"0\" BaseStr=\"\" IsCanBeEdit=\"0\"/>\r\n</IO>\r\n";
    }
    text += "</Inputs>\r\n</IOS>\r\n</Module>\r\n";
    const std::string large = folder.WriteFile("large.cir", text);
    const std::string small = WriteDevice(folder, "small.cir", CodedFunctions(2));

    GorvathWindow window;
    window.Open(small);
    MessageBoxScript boxes;
    boxes.Answer(mb::IdOk);
    window.Open(large);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, std::string(ircodes::model::kNotIRFileMessage) +
                                         "The file holds 250 functions; Gorvath holds at most 200.");
    EXPECT_EQ(boxes.Calls()[0].caption, ircodes::model::kFileErrorCaption);
    EXPECT_EQ(window.form->FileName(), small);
    EXPECT_EQ(window.form->IRList()->rowCount(), 2);
}

TEST(FileCommandTest, TheStatusLineCountsTheFunctionAddedAndTheOneRemoved)
{
    testsupport::TempDataFolder folder;
    GorvathWindow window;
    window.Open(WriteDevice(folder, "five.cir", CodedFunctions(5)));
    window.ClickRow(2);
    EXPECT_EQ(window.form->StatusPanel(2)->text(), QStringLiteral("Functions 2/5"));
    AddFunction(window, "Sixth");
    EXPECT_EQ(window.form->IRList()->rowCount(), 6);
    EXPECT_EQ(window.form->StatusPanel(2)->text(), QStringLiteral("Functions 2/6"));
    MessageBoxScript boxes;
    boxes.Answer(mb::IdYes);
    window.Click("mDelFunc");
    EXPECT_EQ(window.form->StatusPanel(2)->text(), QStringLiteral("Functions 2/5"));
}

TEST(DetailRowTest, FunctionDetailRenamesTheFunctionItWasOpenedOnWhereverTheRowWent)
{
    testsupport::TempDataFolder folder;
    GorvathWindow window;
    window.Open(WriteDevice(folder, "six.cir", CodedFunctions(6)));
    auto& detail = window.form->DetailDialog();

    // Another row selected while the detail window is open.
    window.ClickRow(4);
    window.Click("mDetail");
    ASSERT_TRUE(detail.isVisible());
    EXPECT_EQ(detail.lbIndex->text(), QStringLiteral("3"));
    window.ClickRow(6);
    ASSERT_EQ(window.form->CurFunc(), 5);
    GorvathWindow::Type(detail.edFuncName, "Renamed3");
    GorvathWindow::ClickOk(detail);
    EXPECT_EQ(window.Name(3), "Renamed3");
    EXPECT_EQ(window.Name(5), "F5");
    EXPECT_EQ(window.form->IRList()->item(3, 0)->text(), QStringLiteral("Renamed3"));

    // The function moved down while the detail window is open: the window follows it.
    window.ClickRow(2);
    window.Click("mDetail");
    ASSERT_TRUE(detail.isVisible());
    window.Click("mMoveDN");
    ASSERT_EQ(window.Name(2), "F1");
    EXPECT_EQ(detail.lbIndex->text(), QStringLiteral("2"));
    GorvathWindow::Type(detail.edFuncName, "Moved");
    GorvathWindow::ClickOk(detail);
    EXPECT_EQ(window.Name(2), "Moved");
    EXPECT_EQ(window.Name(1), "F2");

    // Its function removed: the detail window closes and renames nothing.
    MessageBoxScript boxes;
    window.ClickRow(5);
    window.Click("mDetail");
    ASSERT_TRUE(detail.isVisible());
    boxes.Answer(mb::IdYes);
    window.Click("mDelFunc");
    EXPECT_FALSE(detail.isVisible());
    EXPECT_EQ(window.form->Device().FuncCount, 5);
}

// What replaces the device while a detail window is open on one of its functions.
struct ReplaceCase {
    const char* what;
    std::function<void(GorvathWindow&, const std::string& otherFile)> replace;
    bool newFile;  // a new file counts as changed: Save writes it
};

TEST(DetailRowTest, ADetailWindowClosesWithItsDeviceAndRenamesNothingInTheNextOne)
{
    const ReplaceCase cases[] = {
        {"Open (toolbar) of another file", [](GorvathWindow& window, const std::string& other) { window.Open(other); },
         false},
        {"New (toolbar)", [](GorvathWindow& window, const std::string&) { window.NewRadioFile(); }, true},
        {"New (toolbar), its header cancelled",
         [](GorvathWindow& window, const std::string&) {
             window.Click("mNew");
             ASSERT_TRUE(window.form->HeaderDialog().isVisible());
             GorvathWindow::ClickCancel(window.form->HeaderDialog());
         },
         false},
        {"the window closed", [](GorvathWindow& window, const std::string&) { window.form->close(); }, false},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataFolder folder;
        const std::string first = WriteDevice(folder, "a.cir", CodedFunctions(6));
        std::vector<IRRecord> others = CodedFunctions(6);
        others[3].FuncName = "HDMI 1";
        const std::string second = WriteDevice(folder, "b.cir", others);
        const std::string secondBytes = FileBytes(second);
        GorvathWindow window;
        window.Open(first);
        ASSERT_NO_FATAL_FAILURE(TypeNameInDetailOfRow(window, 4, "VolUp2"));
        auto& detail = window.form->DetailDialog();

        c.replace(window, second);
        EXPECT_FALSE(detail.isVisible());
        if (detail.isVisible()) {
            // Were it still open, the user would press Return in it.
            QTest::keyClick(detail.edFuncName, Qt::Key_Return);
            QApplication::processEvents();
        }
        EXPECT_EQ(window.form->Modified(), c.newFile);
        EXPECT_EQ(window.form->Action("mSave")->isEnabled(), c.newFile);
        for (int i = 0; i < window.form->Device().FuncCount; ++i) {
            EXPECT_NE(window.Name(i), "VolUp2");
        }
        // Save: the other file keeps its bytes, and so does the first; a new file is written
        // without the name.
        window.saveAnswer = folder.PathOf("saved.cir");
        window.Click("mSave");
        EXPECT_EQ(FileBytes(second), secondBytes);
        EXPECT_EQ(folder.Exists("saved.cir"), c.newFile);
        if (c.newFile) {
            EXPECT_EQ(NamesIn(folder.PathOf("saved.cir")), std::vector<std::string>{"None"});
        }
        EXPECT_EQ(NamesIn(first), (std::vector<std::string>{"F0", "F1", "F2", "F3", "F4", "F5"}));
    }
}

TEST(DetailRowTest, AddOrADoubleClickWhileADetailWindowIsOpenLeaveItOnItsFunction)
{
    struct Case {
        const char* what;
        std::function<void(GorvathWindow&)> command;
    };
    const Case cases[] = {
        {"Add (toolbar)", [](GorvathWindow& window) { window.Click("mAddFunc"); }},
        {"Add (Ins)", [](GorvathWindow& window) { window.Press(Qt::Key_Insert); }},
        {"a double click on row 2",
         [](GorvathWindow& window) {
             QTableWidget* list = window.form->IRList();
             const QPoint cell = list->visualItemRect(list->item(1, 0)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
             QApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataFolder folder;
        const std::string path = WriteDevice(folder, "six.cir", CodedFunctions(6));
        GorvathWindow window;
        window.Open(path);
        ASSERT_NO_FATAL_FAILURE(TypeNameInDetailOfRow(window, 4, "VolUp2"));
        auto& detail = window.form->DetailDialog();

        c.command(window);
        // Still F3's window, with the name typed in it.
        ASSERT_TRUE(detail.isVisible());
        EXPECT_FALSE(detail.AddMode);
        EXPECT_EQ(detail.lbIndex->text(), QStringLiteral("3"));
        EXPECT_EQ(detail.edFuncName->text(), QStringLiteral("VolUp2"));
        GorvathWindow::ClickOk(detail);
        ASSERT_FALSE(detail.isVisible());
        window.Click("mSave");
        EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"F0", "F1", "F2", "VolUp2", "F4", "F5"}));
    }
}

TEST(DetailRowTest, ADetailWindowFollowsItsFunctionUpARow)
{
    testsupport::TempDataFolder folder;
    const std::string path = WriteDevice(folder, "six.cir", CodedFunctions(6));
    GorvathWindow window;
    window.Open(path);
    auto& detail = window.form->DetailDialog();
    window.ClickRow(4);
    window.Click("mDetail");
    ASSERT_TRUE(detail.isVisible());
    EXPECT_EQ(detail.lbIndex->text(), QStringLiteral("3"));
    // Move UP in the main window: F3 goes to row 3, the detail window with it.
    window.Click("mMoveUP");
    ASSERT_EQ(window.Name(2), "F3");
    EXPECT_EQ(detail.lbIndex->text(), QStringLiteral("2"));
    GorvathWindow::Type(detail.edFuncName, "Up3");
    QTest::keyClick(detail.edFuncName, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(detail.isVisible());
    EXPECT_EQ(window.Name(2), "Up3");
    EXPECT_EQ(window.Name(3), "F2");
    window.Click("mSave");
    EXPECT_EQ(NamesIn(path), (std::vector<std::string>{"F0", "F1", "Up3", "F2", "F4", "F5"}));
}

// Save as onto a name in a shared folder (mode 1777, as /tmp) that another user made a link to a
// file of the user's: the writer refuses it, and the box says why after its own words.
TEST(FileCommandTest, ARefusedSaveSaysWhyAfterItsOwnWords)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const uid_t nobodyUid = testsupport::NobodyUid();
    testsupport::TempDataFolder folder;
    folder.MakeFolder("private");
    const std::string shared = folder.MakeFolder("shared");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string mine = WriteDevice(folder, "private/mine.cir", CodedFunctions(2));
    const std::string mineBytes = FileBytes(mine);
    const std::string planted = shared + "/codes.cir";
    ASSERT_EQ(::symlink(mine.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), nobodyUid, 0), 0);

    GorvathWindow window;
    window.Open(WriteDevice(folder, "tv.cir", CodedFunctions(3)));
    window.saveAnswer = planted;
    MessageBoxScript boxes;
    boxes.Answer(mb::IdOk);
    window.ChooseMenu(QStringLiteral("File"), QStringLiteral("Save as"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The writer's own reason for this target (it refuses again and changes nothing).
    const platform::file::WriteResult refused = platform::file::WriteFileReplacing(planted, "x");
    ASSERT_FALSE(refused.ok);
    EXPECT_NE(refused.reason.find("link"), std::string::npos) << refused.reason;
    // The box's own words stand first, unchanged; the reason follows.
    EXPECT_EQ(boxes.Calls()[0].text,
              "Can not save the file " + planted + " ! \n\n" + refused.reason + "\nThe file on disk was not changed.");
    EXPECT_EQ(boxes.Calls()[0].caption, ircodes::model::kFileErrorCaption);
    EXPECT_EQ(FileBytes(mine), mineBytes);
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    EXPECT_EQ(window.form->FileName(), folder.PathOf("tv.cir"));
    ::chmod(shared.c_str(), 0755);
}

// A team's folder its group may write (mode 0775, no sticky bit): the user works on "codes.cir"
// there, and a member replaces it with a link of his to the user's private thesis. A change, Ctrl+S
// and Yes to the question whether to overwrite the file changed on disk: the link is not followed,
// the thesis keeps every byte, the box says why, and the file stays modified.
TEST(FileCommandTest, SaveOverAFileAMemberReplacedByALinkInATeamFolderWritesNothingAndSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    testsupport::TempDataFolder folder;
    ::chmod(folder.Root().c_str(), 0755);
    const std::string secret = folder.MakeFolder("private");
    ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
    const std::string thesis = folder.WriteFile("private/thesis.txt", "the user's thesis, chapter 1\r\n");
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    const std::string codes = WriteDevice(folder, "team/codes.cir", CodedFunctions(2));

    GorvathWindow window;
    window.Open(codes);
    ASSERT_EQ(window.form->FileName(), codes);
    ASSERT_EQ(::unlink(codes.c_str()), 0);
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(thesis, codes, testsupport::NobodyUid()));
    ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));
    ASSERT_TRUE(window.form->Modified());

    MessageBoxScript boxes;
    boxes.Answer({mb::IdYes, mb::IdOk});
    window.Activate(window.form.get());
    QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();

    EXPECT_EQ(FileBytes(thesis), "the user's thesis, chapter 1\r\n");
    EXPECT_EQ(testsupport::SortedNames(secret), std::vector<std::string>{"thesis.txt"});
    EXPECT_EQ(testsupport::SortedNames(team), std::vector<std::string>{"codes.cir"});
    EXPECT_TRUE(std::filesystem::is_symlink(codes));
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
    EXPECT_EQ(calls[1].text, "Can not save the file " + codes +
                                 " ! \n\nIt is a link that another user made in a shared folder; it is not followed, "
                                 "and nothing was written\nThe file on disk was not changed.");
    EXPECT_EQ(calls[1].caption, ircodes::model::kFileErrorCaption);
    EXPECT_TRUE(window.form->Modified());
    EXPECT_TRUE(window.form->Action("mSave")->isEnabled());
    EXPECT_EQ(window.form->FileName(), codes);
}

// A team's folder its group may write (mode 0775, no sticky bit) holding the user's folder
// "team/Proj", and a private folder of the user's (0700) holding "thesis.txt". A member of the team
// is the user "nobody", since the tests run as the superuser.
struct TeamFolder {
    TeamFolder()
    {
        ::chmod(folder.Root().c_str(), 0755);
        ::chmod(secret.c_str(), 0700);
        testsupport::MakeTeamFolder(team, 0775);
    }

    // What any member may do there: `mv Proj Proj.hers; mkdir Proj`, the new "Proj" his own folder
    // of the mode `mode`.
    void PutMembersFolderInPlaceOfProj(mode_t mode) const
    {
        ASSERT_TRUE(testsupport::PutFolderOfAnotherMemberInPlace(proj, mode)) << std::strerror(errno);
    }

    testsupport::TempDataFolder folder;
    const std::string secret = folder.MakeFolder("private");
    const std::string thesis = folder.WriteFile("private/thesis.txt", "the user's thesis, chapter 1\r\n");
    const std::string team = folder.MakeFolder("team");
    const std::string proj = folder.MakeFolder("team/Proj");
};

// The modes of the member's folder: only he may write it, or his group too.
const mode_t kMembersFolderModes[] = {0755, 02775};

// The user works on "team/Proj/codes.cir"; the member puts his folder in place of "Proj", with a
// link "codes.cir" of his to the user's private thesis. A change, Ctrl+S and Yes to the question
// whether to overwrite the file changed on disk: the thesis keeps every byte, the box says why,
// and the file stays modified.
TEST(FileCommandTest, SaveThroughALinkInAFolderAMemberPutInPlaceOfTheUsersWritesNothingAndSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    for (const mode_t mode : kMembersFolderModes) {
        SCOPED_TRACE(mode);
        const TeamFolder shared;
        const std::string codes = WriteDevice(shared.folder, "team/Proj/codes.cir", CodedFunctions(2));
        GorvathWindow window;
        window.Open(codes);
        ASSERT_EQ(window.form->FileName(), codes);
        ASSERT_NO_FATAL_FAILURE(shared.PutMembersFolderInPlaceOfProj(mode));
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(shared.thesis, codes, testsupport::NobodyUid()));
        ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));
        ASSERT_TRUE(window.form->Modified());

        MessageBoxScript boxes;
        boxes.Answer({mb::IdYes, mb::IdOk});
        window.Activate(window.form.get());
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();

        EXPECT_EQ(FileBytes(shared.thesis), "the user's thesis, chapter 1\r\n");
        EXPECT_EQ(testsupport::SortedNames(shared.secret), std::vector<std::string>{"thesis.txt"});
        EXPECT_EQ(testsupport::SortedNames(shared.proj), std::vector<std::string>{"codes.cir"});
        EXPECT_TRUE(std::filesystem::is_symlink(codes));
        EXPECT_EQ(NamesIn(shared.proj + ".hers/codes.cir"), (std::vector<std::string>{"F0", "F1"}));
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
        EXPECT_EQ(calls[1].text, "Can not save the file " + codes +
                                     " ! \n\nIt is a link that another user made in a folder of another user's inside "
                                     "a shared folder; it is not followed, and nothing was written\nThe file on disk "
                                     "was not changed.");
        EXPECT_EQ(calls[1].caption, ircodes::model::kFileErrorCaption);
        EXPECT_TRUE(window.form->Modified());
        EXPECT_TRUE(window.form->Action("mSave")->isEnabled());
        EXPECT_EQ(window.form->FileName(), codes);
    }
}

// Open of a device file that is a member's link to a private device file of the user's, straight in
// the team's folder or in the member's folder put in place of the user's: nothing is read, the
// device open before stays, and the box says why.
TEST(FileCommandTest, OpenOfAMembersLinkToAPrivateFileOpensNothingAndSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    const struct {
        const char* what;
        const char* link;
        mode_t hisFolder;  // 0: none
        const char* where;
    } cases[] = {
        {"straight in the team's folder", "team/codes.cir", 0, "shared folder"},
        {"in his folder of mode 0755", "team/Proj/codes.cir", 0755, "folder of another user's inside a shared folder"},
        {"in his folder of mode 2775", "team/Proj/codes.cir", 02775, "folder of another user's inside a shared folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TeamFolder shared;
        const std::string tv = WriteDevice(shared.folder, "team/tv.cir", CodedFunctions(2));
        const std::string mine = WriteDevice(shared.folder, "private/mine.cir", CodedFunctions(5));
        GorvathWindow window;
        window.Open(tv);
        ASSERT_EQ(window.form->FileName(), tv);
        if (c.hisFolder != 0) {
            ASSERT_NO_FATAL_FAILURE(shared.PutMembersFolderInPlaceOfProj(c.hisFolder));
        }
        const std::string link = shared.folder.PathOf(c.link);
        ASSERT_TRUE(testsupport::MakeLinkOwnedBy(mine, link, testsupport::NobodyUid()));

        MessageBoxScript boxes;
        boxes.Answer(mb::IdOk);
        window.Open(link);

        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, std::string(ircodes::model::kNotIRFileMessage) + "\n\n" + link +
                                             ": It is a link that another user made in a " + c.where +
                                             "; it is not followed, and the file was not read");
        EXPECT_EQ(boxes.Calls()[0].caption, ircodes::model::kFileErrorCaption);
        EXPECT_EQ(window.form->FileName(), tv);
        EXPECT_EQ(window.form->Device().FuncCount, 2);
        EXPECT_EQ(window.Name(0), "F0");
        EXPECT_FALSE(window.form->Modified());
    }
}

// The user works on "team/codes.cir" in a team's folder (2775: its group may write it, no sticky
// bit) that holds her folder "docs". A change, Ctrl+S; right after the save makes its fresh private
// folder for "codes.cir", another member renames it away and puts "docs" under its name. "docs"
// keeps every file and sub-folder with its bytes under that name, and either "codes.cir" holds the
// change or a box says it was not saved.
TEST(FileCommandTest, AFolderOfTheUsersPutInPlaceOfTheSavesFreshFolderKeepsAllItHolds)
{
    namespace fs = std::filesystem;
    testsupport::TempDataFolder folder;
    const std::string team = folder.MakeFolder("team");
    const std::string codes = WriteDevice(folder, "team/codes.cir", CodedFunctions(2));
    const std::string original = FileBytes(codes);
    folder.WriteFile("team/docs/thesis.txt", "chapter one\r\n");
    folder.WriteFile("team/docs/tax-2026.ods", "numbers");
    folder.WriteFile("team/docs/letter.txt", "dear team");
    folder.WriteFile("team/docs/photos/holiday.png", "the beach");
    const auto docs = testsupport::FolderSnapshot(folder.PathOf("team/docs"));
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    GorvathWindow window;
    window.Open(codes);
    ASSERT_EQ(window.form->FileName(), codes);
    ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));
    ASSERT_TRUE(window.form->Modified());

    // Only a box that says the file was not saved is answered.
    MessageBoxScript boxes;
    boxes.WhileShown([&boxes, codes](const std::string& text) {
        if (text.starts_with("Can not save the file " + codes + " ! ")) {
            boxes.Answer(mb::IdOk);
        }
    });
    const testsupport::FreshFolderExchange member(".codes.cir~", folder.PathOf("team/docs"));
    window.Activate(window.form.get());
    QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();

    ASSERT_EQ(member.Failure(), "");
    EXPECT_EQ(testsupport::FolderSnapshotIfAny(member.PutAt()), docs) << member.PutAt();
    const auto calls = boxes.Calls();
    if (calls.empty()) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(codes)));
        EXPECT_EQ(NamesIn(codes), (std::vector<std::string>{"F0", "F1", "Mute"}));
        EXPECT_FALSE(window.form->Modified());
    } else {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].text.starts_with("Can not save the file " + codes + " ! ")) << calls[0].text;
        EXPECT_EQ(FileBytes(codes), original);
        EXPECT_TRUE(window.form->Modified());
    }
}

// Her codes ("team/codes.cir") in a team's folder (2775) of `folder`, with a file of another
// member's beside them ("team/his.cir"); the paths, in that order, of the folder and the two files.
struct TeamCodes {
    std::string team;
    std::string codes;
    std::string his;
};
TeamCodes MakeTeamCodes(const testsupport::TempDataFolder& folder)
{
    TeamCodes made{folder.MakeFolder("team"), WriteDevice(folder, "team/codes.cir", CodedFunctions(2)),
                   folder.WriteFile("team/his.cir", "his codes")};
    EXPECT_EQ(::chown(made.his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    EXPECT_TRUE(testsupport::MakeTeamFolder(made.team, 02775));
    return made;
}

// The user works on "team/codes.cir" in a team's folder (2775) on a share that keeps no folder mode,
// where the save's new file stands beside the file it replaces. At the very moment that file is
// renamed into place, another member renames a file of his ("his.cir") over its name, so that his
// file takes the name of hers. The save is refused, and its box says that the file on disk was
// replaced, not that it was not changed.
TEST(FileCommandTest, ASaveWhoseNewFileAMemberReplacesAsItTakesItsPlaceSaysTheFileOnDiskWasReplaced)
{
    testsupport::TempDataFolder folder;
    const auto [team, codes, his] = MakeTeamCodes(folder);
    GorvathWindow window;
    window.Open(codes);
    ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));

    MessageBoxScript boxes;
    boxes.Answer(mb::IdOk);
    const testsupport::FolderModeNotKept fileSystem(team);
    std::string failure = "no new file was renamed to the file's name";
    const testsupport::RenameWatch member([&](int, const char* oldName, int, const char* newName) {
        if (std::string_view(newName) == "codes.cir" && platform::file::IsTemporaryFileNameOf("codes.cir", oldName)) {
            failure = ::rename(his.c_str(), (team + "/" + oldName).c_str()) == 0 ? "" : std::strerror(errno);
        }
    });
    window.Activate(window.form.get());
    QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();

    ASSERT_EQ(failure, "");
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].text.starts_with("Can not save the file " + codes + " ! ")) << calls[0].text;
    EXPECT_TRUE(calls[0].text.ends_with("\nThe file on disk was replaced.")) << calls[0].text;
    EXPECT_EQ(FileBytes(codes), "his codes");
    EXPECT_TRUE(window.form->Modified());
}

// The user works on "team/codes.cir" in a team's folder (2775). Right after Ctrl+S put the new file
// in place, another member renames a file of his ("his.cir") to its name. The save is over; the
// next Ctrl+S takes his file for a change on disk since this window saved (it is not the file the
// save wrote), and asks: No keeps his file and the change unsaved.
TEST(FileCommandTest, AFileAMemberPutsAtTheNameRightAfterASaveIsAskedAbout)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's folder with another member in it needs the superuser's rights";
    }
    testsupport::TempDataFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const auto [team, codes, his] = MakeTeamCodes(folder);
    GorvathWindow window;
    window.Open(codes);
    ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));

    MessageBoxScript boxes;
    std::string renamed = "no save put its new file in place";
    {
        const testsupport::RenameWatch member(nullptr, [&](int, const char* oldName, int, const char* newName) {
            if (!renamed.empty() && std::string_view(newName) == "codes.cir" &&
                platform::file::IsTemporaryFileNameOf("codes.cir", oldName)) {
                renamed = testsupport::RenameAsNobody(his, codes);
            }
        });
        window.Activate(window.form.get());
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    ASSERT_EQ(renamed, "");
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(window.form->Modified());
    EXPECT_EQ(FileBytes(codes), "his codes");

    ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Power"));
    boxes.Answer(mb::IdNo);
    window.Activate(window.form.get());
    QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "The file\r\n" + codes +
                                 "\r\nwas changed on disk since it was opened or saved here (by another program, or "
                                 "by Gorvath in another window).\r\nYes: overwrite it with this device (the other "
                                 "change is lost)\r\nNo: do not save");
    EXPECT_EQ(FileBytes(codes), "his codes");
    EXPECT_TRUE(window.form->Modified());
}

// A sparse file of gigabytes put at the name of the open file (it costs whoever puts it there no
// disk): Ctrl+S asks at once whether to overwrite the file changed on disk, with none of its bytes
// read; No keeps it, Yes writes the device in its place.
TEST(FileCommandTest, ALargeFilePutAtTheNameIsAskedAboutWithoutReadingIt)
{
    const struct {
        int answer;
        bool saved;
    } cases[] = {{mb::IdNo, false}, {mb::IdYes, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        testsupport::TempDataFolder folder;
        const std::string codes = WriteDevice(folder, "codes.cir", CodedFunctions(2));
        GorvathWindow window;
        window.Open(codes);
        ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));
        const std::string large = folder.PathOf("large.cir");
        ASSERT_TRUE(testsupport::MakeSparseFile(large, testsupport::kLargeSparseFile));
        ASSERT_EQ(::rename(large.c_str(), codes.c_str()), 0);

        MessageBoxScript boxes;
        boxes.Answer(c.answer);
        const unsigned long long before = testsupport::BytesReadSoFar();
        window.Activate(window.form.get());
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();

        EXPECT_LT(testsupport::BytesReadSoFar() - before, testsupport::kLookingReadsLess);
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
        EXPECT_EQ(window.form->Modified(), !c.saved);
        if (c.saved) {
            EXPECT_EQ(NamesIn(codes), (std::vector<std::string>{"F0", "F1", "Mute"}));
        } else {
            EXPECT_EQ(std::filesystem::file_size(codes), testsupport::kLargeSparseFile);
        }
    }
}

}  // namespace
}  // namespace gorvathtest
