// Her project in a team's folder, as a user (not the superuser) makes it under umask 002: New Project
// in the team's folder (2775 of a group that holds another user), a button, Ctrl+S. Then her own
// copy of the project's folder is put back in its place, or the share the team's folder stands on
// is unmounted and mounted again under another device number: every folder and file has another
// identity, and the project's folder is known again by the very "Project.xml" saved here, its
// picture folders by the very pictures this window exported or copied there. The button moved,
// Ctrl+S and Resave All save the project there with no box, and a picture chosen then is copied
// there.

#include "pages/designer/tests/TeamFolderFixture.h"
#include "pages/model/PictureCopy.h"
#include "pages/model/PictureExport.h"
#include "platform/file/FileReader.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BlankPng.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FuseMount.h"
#include "tests/support/UmaskWhileAlive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;

using testsupport::UmaskWhileAlive;

// Where her project's folder comes back under other identities, and how she saves it then.
struct PutBackCase {
    const char* name;
    bool share;                        // the share mounted again; else her copy put back
    std::vector<std::string> options;  // the share's bindfs options
    bool resaveAll;                    // else Ctrl+S
};

void PrintTo(const PutBackCase& c, std::ostream* out)
{
    *out << c.name;
}

// The user is "nobody" for the steps she takes (testsupport::EffectivelyNobody); the team's group
// is the superuser's group, which holds another user than she (the superuser), and which she writes
// with. The team's folder "team" is 2775 of that group.
class HerTeamProjectTest : public TeamFolderTest {
protected:
    void SetUp() override
    {
        TeamFolderTest::SetUp();
        if (::geteuid() != 0) {
            GTEST_SKIP() << "the user as another user than the team's other member needs the superuser's rights";
        }
        model::CDeviceSize::get_instance().AddBrandNames("Brand");
        // Her settings are hers.
        ASSERT_EQ(::chown(folder.PathOf("settings").c_str(), testsupport::NobodyUid(), 0), 0);
        ASSERT_EQ(::chown(team.c_str(), 0, 0), 0);
        ASSERT_EQ(::chmod(team.c_str(), 02775), 0);
    }

    // Her own copy of the project's folder `proj` takes its place, as she makes it:
    // cp -r NewProj NewProj.copy; mv NewProj NewProj.old; mv NewProj.copy NewProj.
    static void PutHerCopyBack(const std::string& proj)
    {
        fs::copy(proj, proj + ".copy", fs::copy_options::recursive);
        fs::rename(proj, proj + ".old");
        fs::rename(proj + ".copy", proj);
    }

    // The team's folder "team" inside `where` (2775 of the superuser's group), made as the superuser.
    static std::string MakeTeamFolderIn(const std::string& where)
    {
        const std::string path = where + "/team";
        EXPECT_TRUE(fs::create_directory(path));
        EXPECT_EQ(::chown(path.c_str(), 0, 0), 0);
        EXPECT_EQ(::chmod(path.c_str(), 02775), 0);
        return path;
    }

    // A button made with the button tool on the new project's page; the page's window is active.
    void AddAButton()
    {
        CPaldrinView* page = Activate(0);
        const int before = page->ControlCount();
        frame->Action(ID_TOOL_BUTTON)->trigger();
        Click(page, 100, 100);
        ASSERT_EQ(page->ControlCount(), before + 1);
    }

    // The button moves one step right: the page is modified.
    void MoveTheButton()
    {
        CPaldrinView* page = Activate(0);
        Click(page, 110, 110);
        ASSERT_EQ(page->GetPrimaryIndex(), 1);
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Right);
        ASSERT_TRUE(page->IsPageModified());
    }

    // How the project file names the button where the page has it now.
    std::string ButtonAsThePageHasIt() const
    {
        const model::CDFCControl& button = Control(1);
        return "Name=\"" + button.GetName() + "\" Type=\"DFCButton\" ID=\"" + button.GetID() + "\" X=\"" +
               std::to_string(button.GetDesignRect().left) + "\"";
    }

    // The button's exported picture.
    std::string ButtonPicture() const
    {
        const model::CDFCControl& button = Control(1);
        return model::ButtonPictureName(button.GetName(), button.GetID(), false);
    }

    // "Project.xml" of the project's folder `proj`.
    static std::string ProjectXmlIn(const std::string& proj)
    {
        std::string text;
        EXPECT_TRUE(platform::file::ReadFileBytes(proj + "/Project.xml", 1 << 20, text)) << proj;
        return text;
    }

    // The texts of the boxes shown.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const platform::ui::MessageBoxCall& call : boxes.Calls()) {
            texts.push_back(call.text);
        }
        return texts;
    }
};

class TeamProjectPutBackTest : public HerTeamProjectTest, public ::testing::WithParamInterface<PutBackCase> {};

TEST_P(TeamProjectPutBackTest, HerProjectComingBackUnderOtherIdentitiesIsSavedWithNoBox)
{
    const PutBackCase c = GetParam();
    const UmaskWhileAlive umask(002);
    std::optional<testsupport::FuseMount> share;
    std::string teamFolder = team;
    if (c.share) {
        share.emplace(testsupport::FuseMount::Bindfs, c.options);
        if (!share->Mounted()) {
            GTEST_SKIP() << share->Name() << ": " << share->Reason();
        }
        // The share is mounted where she may reach it.
        ASSERT_EQ(::chmod(fs::path(share->Root()).parent_path().c_str(), 0755), 0);
        teamFolder = MakeTeamFolderIn(share->Root());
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
    struct stat saved {};
    ASSERT_EQ(::stat(proj.c_str(), &saved), 0);

    if (c.share) {
        ASSERT_TRUE(share->RemountUnderAnotherNumber()) << share->Reason();
    } else {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        PutHerCopyBack(proj);
    }
    struct stat back {};
    ASSERT_EQ(::stat(proj.c_str(), &back), 0);
    ASSERT_TRUE(back.st_dev != saved.st_dev || back.st_ino != saved.st_ino)
        << "the project's folder came back as the very folder it was: the test tells nothing";
    ASSERT_EQ(back.st_uid, testsupport::NobodyUid());
    ASSERT_EQ(back.st_mode & 0020, 0020u) << "her project's folder is one the team may write";

    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(MoveTheButton());
        ASSERT_NO_FATAL_FAILURE(Save(c.resaveAll));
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
        PutBackCase{"her copy put back, Ctrl+S", false, {}, false},
        PutBackCase{"her copy put back, Resave All", false, {}, true},
        PutBackCase{"bindfs share mounted again, Ctrl+S", true, {}, false},
        PutBackCase{"bindfs share mounted again, Resave All", true, {}, true},
        PutBackCase{"bindfs share with forced modes mounted again, Ctrl+S", true, {"--perms=g+rwX"}, false},
        PutBackCase{"bindfs share with forced modes mounted again, Resave All", true, {"--perms=g+rwX"}, true}));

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
    const std::string wall = folder.WriteFile("art/wall.png", testsupport::BlankPng(16, 16));
    const std::string logo = folder.WriteFile("art/logo.png", testsupport::BlankPng(20, 12));
    ASSERT_EQ(::chmod(folder.PathOf("art").c_str(), 0755), 0);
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

}  // namespace
}  // namespace pages::designer::testing
