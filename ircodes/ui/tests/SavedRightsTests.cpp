// Who may read and write a device file once Ctrl+S in Gorvath's window wrote it: the mode she gave
// the open file herself, and nothing a member may read where he put a folder of his own in place of
// her private one.

#include "GorvathWindowFixture.h"

#include "tests/support/AccessList.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FuseMount.h"
#include "tests/support/MessageBoxScript.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace gorvathtest {
namespace {

using testsupport::MessageBoxScript;
namespace mb = platform::ui;

struct stat StatusOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path << ": " << std::strerror(errno);
    EXPECT_TRUE(S_ISREG(status.st_mode)) << path;
    return status;
}

void PressCtrlS(GorvathWindow& window)
{
    window.Activate(window.form.get());
    QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
}

// She changes the mode of the open device file herself (chmod), then adds a function and presses
// Ctrl+S: her chmod is no change on disk (nothing is asked), and the file saved keeps the mode she
// gave it.
TEST(SavedRightsTest, HerOwnChmodOfTheOpenFileIsNotAskedAboutAndIsKept)
{
    const struct {
        const char* name;
        mode_t opened;
        mode_t chmodded;
    } cases[] = {
        {"private.cir", 0644, 0600},
        {"group.cir", 0600, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder folder;
        const std::string codes = WriteDevice(folder, c.name, CodedFunctions(2));
        ASSERT_EQ(::chmod(codes.c_str(), c.opened), 0);
        GorvathWindow window;
        window.Open(codes);
        ASSERT_EQ(window.form->FileName(), codes);
        ASSERT_EQ(::chmod(codes.c_str(), c.chmodded), 0);
        ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));

        MessageBoxScript boxes;
        PressCtrlS(window);

        EXPECT_TRUE(boxes.Calls().empty());
        EXPECT_FALSE(window.form->Modified());
        EXPECT_EQ(NamesIn(codes), (std::vector<std::string>{"F0", "F1", "Mute"}));
        EXPECT_EQ(StatusOf(codes).st_mode & 07777, c.chmodded);
    }
}

// Her codes "team/Proj/codes.cir" (0600) in her private folder "team/Proj" (0700) of a team's
// folder (0775). A member renames "Proj" away and makes a folder of his own (0777) in its place,
// holding his "codes.cir" (0666). A function added, Ctrl+S and Yes to the question whether to
// overwrite the file changed on disk: the file written in his folder is hers, and he may not read
// it.
TEST(SavedRightsTest, TheFileSavedIntoAFolderAMemberPutInPlaceOfHersIsNotReadableByHim)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder to another user needs the superuser's rights";
    }
    testsupport::TempDataFolder folder;
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string team = folder.MakeFolder("team");
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 0775));
    const std::string proj = folder.MakeFolder("team/Proj");
    ASSERT_EQ(::chmod(proj.c_str(), 0700), 0);
    const std::string codes = WriteDevice(folder, "team/Proj/codes.cir", CodedFunctions(2));
    ASSERT_EQ(::chmod(codes.c_str(), 0600), 0);
    GorvathWindow window;
    window.Open(codes);
    ASSERT_EQ(window.form->FileName(), codes);
    ASSERT_TRUE(testsupport::PutFolderOfAnotherMemberInPlace(proj, 0777)) << std::strerror(errno);
    folder.WriteFile("team/Proj/codes.cir", "his codes");
    ASSERT_EQ(::chown(codes.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    ASSERT_EQ(::chmod(codes.c_str(), 0666), 0);
    ASSERT_NO_FATAL_FAILURE(AddFunction(window, "Mute"));

    MessageBoxScript boxes;
    boxes.Answer(mb::IdYes);
    PressCtrlS(window);

    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].text.find("was changed on disk"), std::string::npos) << calls[0].text;
    EXPECT_FALSE(window.form->Modified());
    EXPECT_EQ(NamesIn(codes), (std::vector<std::string>{"F0", "F1", "Mute"}));
    const struct stat saved = StatusOf(codes);
    EXPECT_EQ(saved.st_uid, ::geteuid());
    EXPECT_EQ(saved.st_mode & 077, 0u) << std::oct << saved.st_mode;
    EXPECT_EQ(testsupport::AccessListBytes(codes), "");
    EXPECT_EQ(testsupport::NobodyMayNotRead(codes), "");
}

// Her codes on a share that answers a change of mode with success and keeps none: the file saved
// there shows only her rights (0600), not those it had (0664), so her team may not open it: the
// first save says so in a box, with the step; the next save gives the file what it shows now and
// says nothing more.
TEST(SavedRightsTest, ASaveOnAShareThatKeepsNoModesSaysOnceThatTheRightsWereNotKept)
{
    const testsupport::FuseMount share(testsupport::FuseMount::Bindfs, {"--chmod-ignore"});
    if (!share.Mounted()) {
        GTEST_SKIP() << share.Name() << ": " << share.Reason();
    }
    // Made where the share is kept, with the rights her team reads it by.
    testsupport::TempDataFolder made;
    const std::string kept = share.Shown() + "/codes.cir";
    ASSERT_TRUE(std::filesystem::copy_file(WriteDevice(made, "codes.cir", CodedFunctions(2)), kept));
    ASSERT_EQ(::chmod(kept.c_str(), 0664), 0);
    const std::string codes = share.PathOf("codes.cir");
    GorvathWindow window;
    window.Open(codes);
    ASSERT_EQ(window.form->FileName(), codes);

    for (const int save : {1, 2}) {
        SCOPED_TRACE("save " + std::to_string(save));
        ASSERT_NO_FATAL_FAILURE(AddFunction(window, save == 1 ? "Mute" : "Power"));
        MessageBoxScript boxes;
        if (save == 1) {
            boxes.Answer(mb::IdOk);
        }
        PressCtrlS(window);
        EXPECT_FALSE(window.form->Modified());
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), save == 1 ? 1u : 0u);
        if (save == 1) {
            EXPECT_EQ(calls[0].text, "The file system of " + codes +
                                         " keeps no rights of a file's own: it was saved, but shows the rights 0600, "
                                         "not 0664, so others may not open it as they could before. Give it its "
                                         "rights where the share is kept (or have the share mounted with the rights "
                                         "its files should have), or save it on another file system.");
            EXPECT_EQ(calls[0].flags, mb::MbOk | mb::MbIconWarning);
        }
        boxes.ExpectAllAnswersUsed();
    }
    EXPECT_EQ(StatusOf(codes).st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace gorvathtest
