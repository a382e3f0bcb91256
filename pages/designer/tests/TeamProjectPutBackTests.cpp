// Her project in a team's folder, as a user (not the superuser) makes it under umask 002: New Project
// in the team's folder (2775 of a group that holds another user), a button, Ctrl+S. Then her own
// copy of the project's folder is put back in its place, or the share the team's folder stands on
// is unmounted and mounted again under another device number: every folder and file has another
// identity, and the project's folder is known again by the very "Project.xml" saved here, its
// picture folders by the very pictures this window exported or copied there, or that they held when
// this window opened the project. The button moved, Ctrl+S and Resave All save the project there
// with no box, and a picture chosen then is copied there.

#include "pages/designer/tests/HerTeamProjectFixture.h"
#include "pages/model/CDFCStatic.h"
#include "pages/model/PictureCopy.h"
#include "pages/model/PictureExport.h"
#include "platform/file/FileReader.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BlankPng.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FuseMount.h"
#include "tests/support/UmaskWhileAlive.h"

#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;

using testsupport::UmaskWhileAlive;

// What she does once her project's folder came back under other identities.
enum class Command { CtrlS, ResaveAll, BrowseFile };

// Where her project's folder comes back under other identities, and what she does then.
struct PutBackCase {
    const char* name;
    bool share;                        // the share mounted again; else her copy put back
    std::vector<std::string> options;  // the share's bindfs options
    Command command;
};

void PrintTo(const PutBackCase& c, std::ostream* out)
{
    *out << c.name;
}

class TeamProjectPutBackTest : public HerTeamProjectTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(TeamProjectPutBackTest, HerProjectComingBackUnderOtherIdentitiesIsSavedWithNoBox)
{
    const PutBackCase c = GetParam();
    const UmaskWhileAlive umask(002);
    std::optional<testsupport::FuseMount> share;
    const std::string teamFolder = TeamFolderFor(c.share, c.options, share);
    if (share && !share->Mounted()) {
        GTEST_SKIP() << share->Name() << ": " << share->Reason();
    }
    const std::string proj = teamFolder + "/NewProj";
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_TRUE(NewProjectThroughTheMenu(teamFolder));
        ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
        ASSERT_NO_FATAL_FAILURE(AddAButton());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    }
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
    ASSERT_FALSE(frame->AnyPageModified());
    ASSERT_TRUE(fs::is_regular_file(proj + "/Widget_img/" + ButtonPicture()));
    ASSERT_NO_FATAL_FAILURE(ComeBack(proj, share));

    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(MoveTheButton());
        ASSERT_NO_FATAL_FAILURE(Save(c.command == Command::ResaveAll));
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_NE(ProjectXmlIn(proj).find(ButtonAsThePageHasIt()), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/" + ButtonPicture()));
    // Nothing renamed away in it: the save wrote into the project's own picture folder.
    EXPECT_EQ(testsupport::SortedNames(proj), (std::vector<std::string>{"Project.xml", "Resouce_img", "Widget_img"}));

    // The next save goes there too, still with no box.
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(MoveTheButton());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_NE(ProjectXmlIn(proj).find(ButtonAsThePageHasIt()), std::string::npos);
    ASSERT_TRUE(frame->CloseProject());
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeamProjectPutBackTest,
    ::testing::Values(
        PutBackCase{"her copy put back, Ctrl+S", false, {}, Command::CtrlS},
        PutBackCase{"her copy put back, Resave All", false, {}, Command::ResaveAll},
        PutBackCase{"bindfs share mounted again, Ctrl+S", true, {}, Command::CtrlS},
        PutBackCase{"bindfs share mounted again, Resave All", true, {}, Command::ResaveAll},
        PutBackCase{"bindfs share with forced modes mounted again, Ctrl+S", true, {"--perms=g+rwX"}, Command::CtrlS},
        PutBackCase{
            "bindfs share with forced modes mounted again, Resave All", true, {"--perms=g+rwX"}, Command::ResaveAll}));

// Her project in the team's folder: a button, the page's background chosen with Browse File, Ctrl+S.
// Then, round after round in the same window: File > Open of its project file, her copy of the
// project's folder put back in its place (every entry new, its times kept), the button moved,
// Ctrl+S. Each round saves with no box and no question: the window knows the project's folder by
// what stands there after its last open or save, whichever came last. On a disk folder and on a
// share.
class HerCopyRoundsTest : public HerTeamProjectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HerCopyRoundsTest, HerCopyPutBackAfterEachOpenIsSavedRoundAfterRound)
{
    const UmaskWhileAlive umask(002);
    const std::string wall = Art("wall.png", 16, 16);
    std::optional<testsupport::FuseMount> share;
    const std::string teamFolder = TeamFolderFor(GetParam(), {}, share);
    if (share && !share->Mounted()) {
        GTEST_SKIP() << share->Name() << ": " << share->Reason();
    }
    const std::string proj = teamFolder + "/NewProj";
    const testsupport::EffectivelyNobody she;
    ASSERT_TRUE(she.Dropped());
    ASSERT_TRUE(NewProjectThroughTheMenu(teamFolder));
    ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
    ASSERT_NO_FATAL_FAILURE(AddAButton());
    ASSERT_NO_FATAL_FAILURE(ShowThePagesProperties());
    ASSERT_NO_FATAL_FAILURE(BrowseForThePageBackground(wall));
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
    ASSERT_FALSE(frame->AnyPageModified());

    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Opened over the project open, the id pool keeps the numbers given out so far: it says so.
        const std::size_t before = boxes.Calls().size();
        boxes.Answer(platform::ui::IdOk);
        ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(proj + "/Project.xml"));
        ASSERT_EQ(frame->DocumentList().size(), 1u);
        ASSERT_EQ(boxes.Calls().size(), before + 1);
        ASSERT_NE(boxes.Calls().back().text.find("ID_manager::Set_IDpool"), std::string::npos);
        ASSERT_NO_FATAL_FAILURE(PutACopyBack(proj));
        // One step right, the next round one step back, so that it stays where it is clicked.
        CPaldrinView* page = Activate(0);
        Click(page, 110, 110);
        ASSERT_EQ(page->GetPrimaryIndex(), 1);
        page->setFocus();
        QTest::keyClick(page, round % 2 == 1 ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_TRUE(page->IsPageModified());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        ASSERT_EQ(boxes.Calls().size(), before + 1) << BoxTexts().back();
        ASSERT_FALSE(frame->AnyPageModified());
        EXPECT_NE(ProjectXmlIn(proj).find(ButtonAsThePageHasIt()), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/" + ButtonPicture()));
        EXPECT_TRUE(fs::is_regular_file(proj + "/Resouce_img/wall.png"));
        EXPECT_EQ(testsupport::SortedNames(proj),
                  (std::vector<std::string>{"Project.xml", "Resouce_img", "Widget_img"}));
    }
    ASSERT_TRUE(frame->CloseProject());
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Places, HerCopyRoundsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OnAShare") : std::string("OnADiskFolder");
                         });

// What stands at the name of a colleague's project folder when she saves.
enum class ColleaguesFolder {
    ShareMountedAgain,  // the share mounted again under another device number
    RestoredCopy,       // his folder restored from a copy that keeps owners, modes and times
    OtherOwnersCopy,    // a copy of it of a third member's, holding the very project file
    HerPrivateFolder,   // a private folder of hers that a member renamed to its name
};

struct ColleagueCase {
    const char* name;
    ColleaguesFolder folder;
    bool resaveAll;
};

void PrintTo(const ColleagueCase& c, std::ostream* out)
{
    *out << c.name;
}

class ColleaguesProjectPutBackTest : public HerTeamProjectTest, public ::testing::WithParamInterface<ColleagueCase> {
protected:
    // Which folder stands at `path`: its device, its inode and when it was made ("?" where the file
    // system does not tell); a folder made in place of a removed one may get the inode it freed.
    static std::string Identity(const std::string& path)
    {
        struct statx status {};
        if (::statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &status) != 0) {
            return "missing";
        }
        const std::string born = (status.stx_mask & STATX_BTIME) == 0 ? std::string("?")
                                                                      : std::to_string(status.stx_btime.tv_sec) + "." +
                                                                            std::to_string(status.stx_btime.tv_nsec);
        return std::to_string(status.stx_dev_major) + ":" + std::to_string(status.stx_dev_minor) + " " +
               std::to_string(status.stx_ino) + " " + born;
    }

    // A member of the team who is neither she nor the colleague (the superuser): the owner of a folder
    // neither of them made.
    static constexpr uid_t kThirdMember = 1;
};

// A colleague (the superuser) makes a project in the team's folder: New Project, a button, Ctrl+S.
// She opens it with File > Open and moves the button. Before her save, his project's folder comes
// back under another identity: the share mounted again, or his folder restored from a copy. Ctrl+S
// and Resave All save it there with no box: the folder is of the owner it had at the open and holds
// the very project file she opened. A folder of a third member's put there, even one holding that
// file, or a private folder of hers, is refused with the box, and nothing is written there.
TEST_P(ColleaguesProjectPutBackTest, AColleaguesProjectIsSavedOnceItsFolderComesBack)
{
    const ColleagueCase c = GetParam();
    const UmaskWhileAlive umask(002);
    std::optional<testsupport::FuseMount> share;
    const std::string teamFolder = TeamFolderFor(c.folder == ColleaguesFolder::ShareMountedAgain, {}, share);
    if (share && !share->Mounted()) {
        GTEST_SKIP() << share->Name() << ": " << share->Reason();
    }
    const std::string proj = teamFolder + "/NewProj";
    // The colleague's project.
    ASSERT_TRUE(NewProjectThroughTheMenu(teamFolder));
    ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
    ASSERT_NO_FATAL_FAILURE(AddAButton());
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
    ASSERT_NO_FATAL_FAILURE(StartWispelAgain());
    const std::string his = Identity(proj);
    struct stat status {};
    ASSERT_EQ(::stat(proj.c_str(), &status), 0);
    ASSERT_EQ(status.st_uid, 0u);
    ASSERT_EQ(status.st_mode & 0020, 0020u) << "his project's folder is one the team may write";
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(proj + "/Project.xml"));
        ASSERT_NO_FATAL_FAILURE(MoveTheButton());
    }
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
    const std::string opened = ProjectXmlIn(proj);

    bool saved = true;
    switch (c.folder) {
        case ColleaguesFolder::ShareMountedAgain:
            ASSERT_TRUE(share->RemountUnderAnotherNumber()) << share->Reason();
            break;
        case ColleaguesFolder::RestoredCopy:
            ASSERT_NO_FATAL_FAILURE(PutACopyBack(proj));
            break;
        case ColleaguesFolder::OtherOwnersCopy:
            saved = false;
            ASSERT_NO_FATAL_FAILURE(CopyAsCpA(proj, proj + ".x"));
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(proj + ".x")) {
                ASSERT_EQ(::lchown(entry.path().c_str(), kThirdMember, -1), 0);
            }
            ASSERT_EQ(::chown((proj + ".x").c_str(), kThirdMember, -1), 0);
            fs::rename(proj, proj + ".old");
            fs::rename(proj + ".x", proj);
            break;
        case ColleaguesFolder::HerPrivateFolder:
            saved = false;
            {
                const testsupport::EffectivelyNobody she;
                ASSERT_TRUE(she.Dropped());
                ASSERT_TRUE(fs::create_directory(proj + ".hers"));
                std::ofstream(proj + ".hers/thesis.txt") << "chapter one\r\n";
                ASSERT_EQ(::chmod((proj + ".hers").c_str(), 0700), 0);
            }
            fs::rename(proj, proj + ".old");
            fs::rename(proj + ".hers", proj);
            break;
    }
    ASSERT_NE(Identity(proj), his) << "his project's folder came back as the very folder it was: the test tells "
                                      "nothing";
    const auto before = testsupport::FolderSnapshot(proj);
    if (!saved) {
        boxes.Answer(platform::ui::IdOk);  // the project was not saved
    }
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));
    }
    if (saved) {
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_FALSE(frame->AnyPageModified());
        EXPECT_NE(ProjectXmlIn(proj).find(ButtonAsThePageHasIt()), std::string::npos);
        EXPECT_NE(ProjectXmlIn(proj), opened);
        EXPECT_TRUE(fs::is_regular_file(proj + "/Widget_img/" + ButtonPicture()));
        EXPECT_EQ(testsupport::SortedNames(proj),
                  (std::vector<std::string>{"Project.xml", "Resouce_img", "Widget_img"}));
        // The next save goes there too.
        {
            const testsupport::EffectivelyNobody she;
            ASSERT_TRUE(she.Dropped());
            ASSERT_NO_FATAL_FAILURE(MoveTheButton());
            ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        }
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_NE(ProjectXmlIn(proj).find(ButtonAsThePageHasIt()), std::string::npos);
    } else {
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_TRUE(BoxTexts().front().starts_with("The project was not saved: \"" + proj +
                                                   "\" is no longer the folder the project was made in or opened "
                                                   "from; another folder was put in its place."))
            << BoxTexts().front();
        EXPECT_TRUE(frame->AnyPageModified());
        EXPECT_EQ(testsupport::FolderSnapshot(proj), before);
        boxes.Answer(platform::ui::IdNo);  // close without saving
    }
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_TRUE(frame->CloseProject());
    }
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColleaguesProjectPutBackTest,
    ::testing::Values(ColleagueCase{"share mounted again, Ctrl+S", ColleaguesFolder::ShareMountedAgain, false},
                      ColleagueCase{"share mounted again, Resave All", ColleaguesFolder::ShareMountedAgain, true},
                      ColleagueCase{"his folder restored from a copy, Ctrl+S", ColleaguesFolder::RestoredCopy, false},
                      ColleagueCase{"his folder restored from a copy, Resave All", ColleaguesFolder::RestoredCopy,
                                    true},
                      ColleagueCase{"a third member's copy of it, Ctrl+S", ColleaguesFolder::OtherOwnersCopy, false},
                      ColleagueCase{"a third member's copy of it, Resave All", ColleaguesFolder::OtherOwnersCopy, true},
                      ColleagueCase{"her private folder, Ctrl+S", ColleaguesFolder::HerPrivateFolder, false}));

// Whether she chose a picture for the new project before her copy was put back.
struct ChosenBeforeCase {
    const char* name;
    bool chosenBefore;  // else its folder of chosen pictures is empty
};

void PrintTo(const ChosenBeforeCase& c, std::ostream* out)
{
    *out << c.name;
}

class ChoiceInHerCopyPutBackTest : public HerTeamProjectTest, public ::testing::WithParamInterface<ChosenBeforeCase> {};

// New Project in the team's folder, a picture chosen for the page or none, Ctrl+S; her own copy of
// the project's folder put back in its place. The next picture she chooses is copied into the
// folder of chosen pictures of the copy, with no box: that folder holds the very picture this window
// copied there, or nothing at all.
TEST_P(ChoiceInHerCopyPutBackTest, APictureChosenAfterHerCopyIsPutBackIsCopiedIntoIt)
{
    const ChosenBeforeCase c = GetParam();
    const UmaskWhileAlive umask(002);
    const std::string wall = Art("wall.png", 16, 16);
    const std::string logo = Art("logo.png", 20, 12);
    const std::string proj = team + "/NewProj";
    const testsupport::EffectivelyNobody she;
    ASSERT_TRUE(she.Dropped());
    ASSERT_TRUE(NewProjectThroughTheMenu());
    ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
    if (c.chosenBefore) {
        ASSERT_EQ(model::CopyIntoPictureFolder(wall), std::optional<std::string>(proj + "/Resouce_img/wall.png"));
    }
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
    PutHerCopyBack(proj);

    EXPECT_EQ(model::CopyIntoPictureFolder(logo), std::optional<std::string>(proj + "/Resouce_img/logo.png"));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(folder.ReadFile("team/NewProj/Resouce_img/logo.png"), testsupport::BlankPng(20, 12));
    EXPECT_FALSE(fs::exists(proj + ".old/Resouce_img/logo.png"));
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Cases, ChoiceInHerCopyPutBackTest,
                         ::testing::Values(ChosenBeforeCase{"a picture chosen before", true},
                                           ChosenBeforeCase{"none chosen before", false}));

// Her team's project, opened in a new window, comes back before her first save there.
class OpenedTeamProjectPutBackTest : public HerTeamProjectTest, public ::testing::WithParamInterface<PutBackCase> {};

// Her project made and saved in the team's folder (a button, a background chosen with Browse File),
// Wispel closed; Wispel started again and the project opened with File > Open. Before her first
// save there, her own copy of the project's folder is put back in its place, or the share is
// mounted again under another device number. The button moved, Ctrl+S or Resave All saves the
// project into the folders put back, with no box; a picture chosen with Browse File is copied into
// the "Resouce_img" put back, with no box, and Ctrl+S then saves the page. The pictures the folders
// held stay.
TEST_P(OpenedTeamProjectPutBackTest, HerTeamProjectOpenedInANewWindowIsSavedOnceItComesBack)
{
    const PutBackCase c = GetParam();
    const UmaskWhileAlive umask(002);
    std::optional<testsupport::FuseMount> share;
    const std::string teamFolder = TeamFolderFor(c.share, c.options, share);
    if (share && !share->Mounted()) {
        GTEST_SKIP() << share->Name() << ": " << share->Reason();
    }
    const std::string wall = Art("wall.png", 16, 16);
    const std::string logo = Art("logo.png", 20, 12);
    const std::string proj = teamFolder + "/NewProj";
    ASSERT_NO_FATAL_FAILURE(MakeHerProjectAndOpenItInANewWindow(teamFolder, wall));
    const auto opened = testsupport::FolderSnapshot(proj + "/Widget_img");
    ASSERT_NO_FATAL_FAILURE(ComeBack(proj, share));

    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        if (c.command == Command::BrowseFile) {
            ASSERT_NO_FATAL_FAILURE(ShowThePagesProperties());
            ASSERT_NO_FATAL_FAILURE(BrowseForThePageBackground(logo));
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
            EXPECT_TRUE(frame->AnyPageModified());
            std::string copied;
            EXPECT_TRUE(platform::file::ReadFileBytes(proj + "/Resouce_img/logo.png", 1 << 20, copied));
            EXPECT_EQ(copied, testsupport::BlankPng(20, 12));
            if (!share) {
                EXPECT_FALSE(fs::exists(proj + ".old/Resouce_img/logo.png"));
            }
            ASSERT_NO_FATAL_FAILURE(PressCtrlS());
        } else {
            ASSERT_NO_FATAL_FAILURE(MoveTheButton());
            ASSERT_NO_FATAL_FAILURE(Save(c.command == Command::ResaveAll));
        }
    }
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_FALSE(frame->AnyPageModified());
    const std::string saved = ProjectXmlIn(proj);
    EXPECT_NE(saved.find(ButtonAsThePageHasIt()), std::string::npos);
    EXPECT_NE(saved.find(c.command == Command::BrowseFile ? "logo.png" : "wall.png"), std::string::npos);
    // Nothing renamed away in it: the save wrote into the project's own picture folders.
    EXPECT_EQ(testsupport::SortedNames(proj), (std::vector<std::string>{"Project.xml", "Resouce_img", "Widget_img"}));
    EXPECT_TRUE(fs::is_regular_file(proj + "/Resouce_img/wall.png"));
    const auto now = testsupport::FolderSnapshot(proj + "/Widget_img");
    for (const auto& [name, bytes] : opened) {
        EXPECT_EQ(now.count(name), 1u) << name;
    }
    ASSERT_TRUE(frame->CloseProject());
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenedTeamProjectPutBackTest,
    ::testing::Values(
        PutBackCase{"her copy put back, Ctrl+S", false, {}, Command::CtrlS},
        PutBackCase{"her copy put back, Resave All", false, {}, Command::ResaveAll},
        PutBackCase{"her copy put back, Browse File", false, {}, Command::BrowseFile},
        PutBackCase{"bindfs share mounted again, Ctrl+S", true, {}, Command::CtrlS},
        PutBackCase{"bindfs share mounted again, Resave All", true, {}, Command::ResaveAll},
        PutBackCase{"bindfs share mounted again, Browse File", true, {}, Command::BrowseFile},
        PutBackCase{"bindfs share with forced modes mounted again, Ctrl+S", true, {"--perms=g+rwX"}, Command::CtrlS},
        PutBackCase{
            "bindfs share with forced modes mounted again, Resave All", true, {"--perms=g+rwX"}, Command::ResaveAll},
        PutBackCase{"bindfs share with forced modes mounted again, Browse File",
                    true,
                    {"--perms=g+rwX"},
                    Command::BrowseFile}));

// How she saves.
struct SaveCase {
    const char* name;
    bool resaveAll;
};

void PrintTo(const SaveCase& c, std::ostream* out)
{
    *out << c.name;
}

class PicturesHeldAtOpenTest : public HerTeamProjectTest, public ::testing::WithParamInterface<SaveCase> {};

// Her team's project opened in a new window, her copy of its folder put back; she deletes the button
// and saves. The project is saved with no box and no longer names the button, and the button's
// pictures stay in the team's picture folder: the folder held them when the project was opened, and
// no save of this window put them there.
TEST_P(PicturesHeldAtOpenTest, ASaveRemovesNoPictureThePictureFolderHeldWhenTheProjectWasOpened)
{
    const SaveCase c = GetParam();
    const UmaskWhileAlive umask(002);
    const std::string wall = Art("wall.png", 16, 16);
    const std::string proj = team + "/NewProj";
    ASSERT_NO_FATAL_FAILURE(MakeHerProjectAndOpenItInANewWindow(team, wall));
    const std::string button = Control(1).GetName() + "_" + Control(1).GetID() + "_";
    std::map<std::string, std::string> pictures;
    for (const auto& [name, bytes] : testsupport::FolderSnapshot(proj + "/Widget_img")) {
        if (name.starts_with(button)) {
            pictures.emplace(name, bytes);
        }
    }
    ASSERT_FALSE(pictures.empty());
    std::optional<testsupport::FuseMount> none;
    ASSERT_NO_FATAL_FAILURE(ComeBack(proj, none));

    size_t asked = 0;
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(DeleteTheButton());
        asked = boxes.Calls().size();
        ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));
    }
    EXPECT_EQ(boxes.Calls().size(), asked) << BoxTexts().back();
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_EQ(ProjectXmlIn(proj).find(button), std::string::npos);
    const auto now = testsupport::FolderSnapshot(proj + "/Widget_img");
    for (const auto& [name, bytes] : pictures) {
        EXPECT_EQ(now.count(name) != 0 ? now.at(name) : std::string("(gone)"), bytes) << name;
    }
    ASSERT_TRUE(frame->CloseProject());
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(Saves, PicturesHeldAtOpenTest,
                         ::testing::Values(SaveCase{"Ctrl+S", false}, SaveCase{"Resave All", true}));

// What stands at the button picture's name in her folder that a member renamed to "Widget_img".
enum class AtThePicturesName { Nothing, OtherBytes, OtherSize, LinkToThePicture, MembersCopy };

struct RenamedFolderCase {
    const char* name;
    mode_t mode;  // her folder's mode
    AtThePicturesName at;
};

void PrintTo(const RenamedFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderRenamedInHerCopyTest : public HerTeamProjectTest,
                                   public ::testing::WithParamInterface<RenamedFolderCase> {};

// Her team's project opened in a new window. She keeps a copy of its folder that the team may write,
// and a folder of hers in the copy beside her thesis; another member renames the copy's "Widget_img"
// away and her folder to "Widget_img"; the copy is put back in the project's place (it holds the
// very project file she opened). Her folder holds none of the pictures the picture folder held when
// she opened the project: no file of hers of that name with those very bytes. Her save writes and
// removes nothing there, saves nothing, and the box says why.
TEST_P(FolderRenamedInHerCopyTest, ASaveRefusesHerFolderThatHoldsNoneOfThePicturesHeldAtTheOpen)
{
    const RenamedFolderCase c = GetParam();
    const UmaskWhileAlive umask(002);
    const std::string wall = Art("wall.png", 16, 16);
    const std::string proj = team + "/NewProj";
    ASSERT_NO_FATAL_FAILURE(MakeHerProjectAndOpenItInANewWindow(team, wall));
    const std::string picture = ButtonPicture();
    const std::string bytes = folder.ReadFile("team/NewProj/Widget_img/" + picture);
    const std::string hers = proj + ".copy/hers";
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        fs::copy(proj, proj + ".copy", fs::copy_options::recursive);
        ASSERT_TRUE(fs::create_directory(hers));
        std::ofstream(hers + "/thesis.txt") << "chapter one\r\n";
        switch (c.at) {
            case AtThePicturesName::Nothing:
            case AtThePicturesName::MembersCopy:
                break;
            case AtThePicturesName::OtherBytes:
                std::ofstream(hers + "/" + picture, std::ios::binary) << std::string(bytes.size(), 'x');
                break;
            case AtThePicturesName::OtherSize:
                std::ofstream(hers + "/" + picture, std::ios::binary) << bytes << "x";
                break;
            case AtThePicturesName::LinkToThePicture:
                fs::create_symlink("../Widget_img.x/" + picture, hers + "/" + picture);
                break;
        }
        ASSERT_EQ(::chmod(hers.c_str(), c.mode), 0);
    }
    if (c.at == AtThePicturesName::MembersCopy) {
        // The member's own copy of her picture, in her folder the team may write.
        fs::copy_file(proj + "/Widget_img/" + picture, hers + "/" + picture);
        ASSERT_EQ(::chown((hers + "/" + picture).c_str(), 0, 0), 0);
    }
    // The member's renames, then her copy put back.
    fs::rename(proj + ".copy/Widget_img", proj + ".copy/Widget_img.x");
    fs::rename(hers, proj + ".copy/Widget_img");
    const auto kept = testsupport::FolderSnapshot(proj + ".copy/Widget_img");
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        fs::rename(proj, proj + ".old");
        fs::rename(proj + ".copy", proj);
    }
    const std::string text = ProjectXmlIn(proj);
    boxes.Answer(platform::ui::IdOk);  // the project was not saved
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(MoveTheButton());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    }

    EXPECT_EQ(testsupport::FolderSnapshot(proj + "/Widget_img"), kept);
    EXPECT_EQ(ProjectXmlIn(proj), text);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "The project was not saved: its picture folder \"" + proj +
                              "/Widget_img\" is no longer the folder the project was made in or opened from; another "
                              "folder was put in its place.\r\nNothing was written or deleted there, and the changes "
                              "are still open here.\r\nPut the project's picture folder back in its place, or rename "
                              "the folder that now has its name, and save again: a save makes the picture folder "
                              "anew where none is."});
    EXPECT_TRUE(frame->AnyPageModified());
    boxes.Answer(platform::ui::IdNo);  // close without saving
    ASSERT_TRUE(frame->CloseProject());
    boxes.ExpectAllAnswersUsed();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderRenamedInHerCopyTest,
    ::testing::Values(RenamedFolderCase{"her private folder, no file of the picture's name", 0700,
                                        AtThePicturesName::Nothing},
                      RenamedFolderCase{"her private folder, her file of the picture's name and size, other bytes",
                                        0700, AtThePicturesName::OtherBytes},
                      RenamedFolderCase{"her private folder, her file of the picture's name, other size", 0700,
                                        AtThePicturesName::OtherSize},
                      RenamedFolderCase{"her private folder, her link of the picture's name to the picture", 0700,
                                        AtThePicturesName::LinkToThePicture},
                      RenamedFolderCase{"her folder the team may write, the member's copy of the picture", 02775,
                                        AtThePicturesName::MembersCopy}));

}  // namespace
}  // namespace pages::designer::testing
