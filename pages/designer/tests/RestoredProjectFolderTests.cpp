// An older copy of the user's project folder restored at its name while the project is open, the
// folder itself gone (a backup copied back after the folder was lost): a copy whose "Project.xml"
// is not the one the window last read or wrote. In a folder only she may write, no one but she
// could have put it there, so Ctrl+S and Resave All save into it; in a team's folder any member
// could have, so the save refuses it, and the step its box names saves the project.

#include "pages/designer/tests/TeamFolderFixture.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/OtherUsers.h"
#include "tests/support/FolderListing.h"

#include <fcntl.h>

#include <filesystem>
#include <map>
#include <string>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;
using platform::ui::IdOk;
using platform::ui::IdYes;

// How the user saves the project.
struct RestoredCopyCase {
    const char* name;
    bool resaveAll;  // else Ctrl+S
};

void PrintTo(const RestoredCopyCase& c, std::ostream* out)
{
    *out << c.name;
}

const RestoredCopyCase kSaves[] = {{"Ctrl+S", false}, {"Resave All", true}};

class RestoredProjectFolderTest : public TeamFolderTest, public ::testing::WithParamInterface<RestoredCopyCase> {
protected:
    // Opens the fixture project in "<where>/Proj" (a folder of the mode `mode`), keeps a copy of its
    // folder as it was opened ("Proj.backup", of the same mode), saves a change with Ctrl+S and makes
    // another; then the project's folder is lost and the copy is put back at its name. `restored`
    // holds the folder restored, as it is then.
    void RestoreAnOlderCopy(const std::string& where, mode_t mode = 0755)
    {
        proj = OpenProjectIn(where, mode);
        fs::copy(proj, proj + ".backup", fs::copy_options::recursive);
        ASSERT_EQ(::chmod((proj + ".backup").c_str(), mode), 0);
        ASSERT_NO_FATAL_FAILURE(MoveBig());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        ASSERT_FALSE(frame->AnyPageModified());
        ASSERT_NE(folder.ReadFile(where + "/Proj/Project.xml"), FixtureProject);
        ASSERT_NO_FATAL_FAILURE(MoveBig());
        fs::remove_all(proj);
        fs::rename(proj + ".backup", proj);
        ASSERT_EQ(folder.ReadFile(where + "/Proj/Project.xml"), FixtureProject);
        restored = testsupport::FolderSnapshot(proj);
    }

    // How the project file names "Big" where the page has it now: moved twice since the copy was
    // made, once since the last save.
    std::string BigAsThePageHasIt() const
    {
        return "Name=\"Big\" Type=\"DFCButton\" ID=\"2\" X=\"" + std::to_string(Control(1).GetDesignRect().left) + "\"";
    }

    std::string proj;
    std::map<std::string, std::string> restored;
};

class RestoredInHerOwnFolderTest : public RestoredProjectFolderTest {
protected:
    void SavesIntoTheCopy(mode_t mode);
};

// In "mine" (0755, every folder from the root down to it the superuser's or hers, /tmp's sticky bit
// allowed; or 0775 with the project's folder 0775, as under umask 002 where her group is hers alone,
// root's for the tests): the copy is taken as the project's folder. Its "Project.xml" is not the
// file saved here, so the save asks before it replaces it, as for any file changed on disk; Yes
// saves the project into the copy, and the next save goes there with no box.
void RestoredInHerOwnFolderTest::SavesIntoTheCopy(mode_t mode)
{
    const RestoredCopyCase c = GetParam();
    ASSERT_EQ(::chmod(mine.c_str(), mode), 0);
    {
        // The test's folder stands where only the superuser and the user could have put it.
        const platform::file::FileDescriptor held(::open(mine.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(platform::file::OnlyTheUserOrRootCouldPutItThere(mine, held.Get()))
            << mine << ": a folder on the way from the root may be written by others (TMPDIR?)";
    }
    ASSERT_NO_FATAL_FAILURE(RestoreAnOlderCopy("mine", mode));
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdYes);  // the project file was changed on disk: overwrite it
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));

    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_TRUE(boxes.Calls().back().text.starts_with(
        "The project file was changed on disk since it was opened or saved here:\r\n" + proj + "/Project.xml\r\n"))
        << boxes.Calls().back().text;
    EXPECT_NE(folder.ReadFile("mine/Proj/Project.xml").find(BigAsThePageHasIt()), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
    EXPECT_FALSE(frame->AnyPageModified());

    ASSERT_NO_FATAL_FAILURE(MoveBig());
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    EXPECT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_NE(folder.ReadFile("mine/Proj/Project.xml").find(BigAsThePageHasIt()), std::string::npos);
    boxes.ExpectAllAnswersUsed();
}

TEST_P(RestoredInHerOwnFolderTest, ASaveWritesIntoTheCopy)
{
    SavesIntoTheCopy(0755);
}

TEST_P(RestoredInHerOwnFolderTest, UnderUmask002WhereHerGroupIsHersAloneASaveWritesIntoTheCopy)
{
    SavesIntoTheCopy(0775);
}

INSTANTIATE_TEST_SUITE_P(Saves, RestoredInHerOwnFolderTest, ::testing::ValuesIn(kSaves));

using RestoredInATeamFolderTest = RestoredProjectFolderTest;

// In "team" (2775): the copy is not taken (a member may have renamed any folder of hers to that
// name). Nothing in it changes, the changes stay open, and the box names a step that works: the
// copy renamed away, the same save makes the project's folder anew and saves the project there,
// with no box, leaving the copy as it was.
TEST_P(RestoredInATeamFolderTest, ASaveRefusesTheCopyAndTheStepItsBoxNamesSaves)
{
    const RestoredCopyCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(RestoreAnOlderCopy("team"));
    const size_t asked = boxes.Calls().size();
    boxes.Answer(IdOk);  // the project was not saved
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));

    ASSERT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_EQ(boxes.Calls().back().text,
              "The project was not saved: \"" + proj +
                  "\" is no longer the folder the project was made in or opened from; another folder was put in its "
                  "place.\r\nNothing was written or deleted there, and the changes are still open here.\r\nPut the "
                  "project's folder back in its place, or rename the folder that now has its name, and save "
                  "again: a save makes the project's folder anew where none is.");
    EXPECT_EQ(testsupport::FolderSnapshot(proj), restored);
    EXPECT_TRUE(frame->AnyPageModified());

    fs::rename(proj, proj + ".restored");
    ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));

    EXPECT_EQ(boxes.Calls().size(), asked + 1);
    EXPECT_NE(folder.ReadFile("team/Proj/Project.xml").find(BigAsThePageHasIt()), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Big_2_normal.png"));
    EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/Lone_6_normal.png"));
    EXPECT_EQ(testsupport::FolderSnapshot(proj + ".restored"), restored);
    EXPECT_FALSE(frame->AnyPageModified());
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Saves, RestoredInATeamFolderTest, ::testing::ValuesIn(kSaves));

}  // namespace
}  // namespace pages::designer::testing
