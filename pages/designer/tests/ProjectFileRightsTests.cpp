// The rights a save gives "Project.xml": those of the project file she opened or last saved, not
// those of a file another member of the team exchanged in at its name since; and where the share
// the project stands on keeps narrower rights than the file was given, the status bar says so once.

#include "pages/designer/tests/HerTeamProjectFixture.h"
#include "platform/file/FileReader.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FuseMount.h"
#include "tests/support/UmaskWhileAlive.h"

#include <QStatusBar>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pages::designer::testing {
namespace {

namespace fs = std::filesystem;

using testsupport::UmaskWhileAlive;

// She works as "nobody" on her project in the team's folder (HerTeamProjectTest).
class ProjectFileRightsTest : public HerTeamProjectTest {
protected:
    // She makes her project "NewProj" in the folder `where` with a button, and saves it with Ctrl+S.
    void MakeHerProject(const std::string& where)
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_TRUE(NewProjectThroughTheMenu(where));
        ASSERT_NO_FATAL_FAILURE(SetTheNewPageAsStartForm());
        ASSERT_NO_FATAL_FAILURE(AddAButton());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    }

    // She moves the button one step right and saves with Ctrl+S.
    void MoveTheButtonAndSave()
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(MoveTheButton());
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    }
};

// Her project's file, which she keeps at 0640 (the team may read it, not write it), opened in a new
// window. Another member exchanges in a copy of his with the very same bytes at its name, 0666: no
// change to ask about. Her save gives the new file her file's rights, not his copy's.
TEST_F(ProjectFileRightsTest, ASaveGivesTheProjectFileTheRightsOfTheFileSheOpened)
{
    const UmaskWhileAlive umask(002);
    const std::string proj = team + "/NewProj";
    const std::string file = proj + "/Project.xml";
    ASSERT_NO_FATAL_FAILURE(MakeHerProject(team));
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_NO_FATAL_FAILURE(StartWispelAgain());
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_NO_FATAL_FAILURE(OpenThroughThePane(file));
    }
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{});

    // The member's copy, with the very bytes of hers.
    fs::copy_file(file, proj + "/Project.xml.his");
    ASSERT_EQ(::chmod((proj + "/Project.xml.his").c_str(), 0666), 0);
    fs::rename(proj + "/Project.xml.his", file);

    ASSERT_NO_FATAL_FAILURE(MoveTheButtonAndSave());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_FALSE(frame->AnyPageModified());
    struct stat saved {};
    ASSERT_EQ(::stat(file.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_uid, testsupport::NobodyUid());
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    boxes.ExpectAllAnswersUsed();
}

// Her new project on a share that shows every file without the rights of others (bindfs
// "--perms=o-rwx"): its first save gives "Project.xml" the rights of a new file (0664 under umask
// 002), which the share does not keep. The save succeeds with no box, and the status bar says what
// the share kept; a later save of the same file does not say it again.
TEST_F(ProjectFileRightsTest, AShareThatKeepsNarrowerRightsIsToldOnceInTheStatusBar)
{
    const UmaskWhileAlive umask(002);
    testsupport::FuseMount share(testsupport::FuseMount::Bindfs, {"--perms=o-rwx"});
    if (!share.Mounted()) {
        GTEST_SKIP() << share.Name() << ": " << share.Reason();
    }
    ASSERT_EQ(::chmod(fs::path(share.Root()).parent_path().c_str(), 0755), 0);
    const std::string teamFolder = share.Root() + "/team";
    ASSERT_TRUE(fs::create_directory(teamFolder));
    ASSERT_EQ(::chown(teamFolder.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(teamFolder.c_str(), 02775), 0);
    const std::string file = teamFolder + "/NewProj/Project.xml";

    ASSERT_NO_FATAL_FAILURE(MakeHerProject(teamFolder));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_FALSE(frame->AnyPageModified());
    ASSERT_TRUE(fs::is_regular_file(file));
    const QString told = frame->statusBar()->currentMessage();
    EXPECT_TRUE(told.startsWith(QString::fromStdString("The file system of " + file +
                                                       " keeps no rights of a file's own: it was saved, but shows the "
                                                       "rights 0660, not 0664")))
        << told.toStdString();

    frame->statusBar()->clearMessage();
    ASSERT_NO_FATAL_FAILURE(MoveTheButtonAndSave());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_FALSE(frame->AnyPageModified());
    EXPECT_EQ(frame->statusBar()->currentMessage(), QString());
    {
        const testsupport::EffectivelyNobody she;
        ASSERT_TRUE(she.Dropped());
        ASSERT_TRUE(frame->CloseProject());
    }
    boxes.ExpectAllAnswersUsed();
}

}  // namespace
}  // namespace pages::designer::testing
