// Ctrl+S in Quendral's main window on the shipped demo, saved for real: a file another window
// changed meanwhile, a project opened through a symbolic link, a write-protected project file, and
// a folder of the user's that another member of a team put in place of the save's fresh folder.

#include "data/tests/DemoMainWindowFixture.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileReader.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FolderModeNotKept.h"
#include "tests/support/FreshFolderExchange.h"
#include "tests/support/FuseMount.h"
#include "tests/support/PressWhenEnabled.h"
#include "tests/support/RenameWatch.h"
#include "workbench/ui/OpenProgressForm.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace datatest {
namespace {

namespace fs = std::filesystem;

class DemoSaveTest : public DemoMainWindowTest {
protected:
    // The open project changed as the user would leave it: a new comment, not saved yet.
    void ChangeTheProject(const std::string& comment)
    {
        g_pProject->Header.Comment = comment;
        g_pProject->SetModified(true);
    }

    // Ctrl+S, as the user presses it in the window once it is the active window and shows Save
    // enabled for the change.
    void PressCtrlS()
    {
        ASSERT_NO_FATAL_FAILURE(
            testsupport::PressWhenEnabled(*form->Action("mSave"), form.get(), Qt::Key_S, Qt::ControlModifier));
        QApplication::processEvents();
    }
};

TEST_F(DemoSaveTest, EnterOnTheChangedOnDiskQuestionKeepsTheFileTheOtherWindowWrote)
{
    const std::string demo = g_pProject->GetFileName();
    ChangeTheProject("changed in this window");
    // Another window saves the same project meanwhile.
    const std::string other = folder.ReadFile("Projects/Demo.QVZ") + "<!-- saved by the other window -->\r\n";
    ASSERT_TRUE(platform::file::WriteFileReplacing(demo, other));

    boxes.Answer(platform::ui::IdCancel);
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text.rfind("The project file\n" + demo + "\nwas changed on disk", 0), 0u)
        << boxes.Calls()[0].text;
    // Enter and Escape give the answer that keeps the file on disk.
    const platform::ui::MessageBoxLayout layout = platform::ui::MessageBoxLayoutFor(boxes.Calls()[0].flags);
    EXPECT_EQ(layout.defaultButton, platform::ui::IdCancel);
    EXPECT_EQ(layout.escapeButton, platform::ui::IdCancel);
    EXPECT_EQ(folder.ReadFile("Projects/Demo.QVZ"), other);
    EXPECT_TRUE(g_pProject->IsModified());
    g_pProject->SetModified(false);
}

TEST_F(DemoSaveTest, AProjectOpenedThroughALinkIsSavedIntoTheLinkedFileWhichIsBackedUp)
{
    const std::string original = folder.ReadFile("Projects/Demo.QVZ");
    folder.WriteFile("shared/Room.QVZ", original);
    fs::create_symlink("../shared/Room.QVZ", folder.PathOf("Projects/Link.QVZ"));
    g_pProject->SetModified(false);
    ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Link.QVZ")));
    ChangeTheProject("saved through the link");

    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_TRUE(fs::is_symlink(folder.PathOf("Projects/Link.QVZ")));
    const std::string saved = folder.ReadFile("shared/Room.QVZ");
    EXPECT_NE(saved.find("saved through the link"), std::string::npos);
    EXPECT_EQ(folder.ReadFile("Projects/Link.QVZ"), saved);
    // The backup is the linked file's previous content, a file of its own beside that file; none
    // lies beside the link.
    EXPECT_FALSE(fs::is_symlink(folder.PathOf("shared/Room.BAK")));
    EXPECT_EQ(folder.ReadFile("shared/Room.BAK"), original);
    EXPECT_FALSE(fs::exists(folder.PathOf("Projects/Link.BAK")));
}

TEST_F(DemoSaveTest, AWriteProtectedProjectFileIsRefusedWithItsReasonAndKeptAsItWas)
{
    const std::string original = folder.ReadFile("Projects/Demo.QVZ");
    const std::string locked = folder.WriteFile("Projects/Locked.QVZ", original);
    // The folder lets anyone make files in it; the project file itself is read-only.
    ::chmod(folder.Root().c_str(), 0755);
    ::chmod(folder.PathOf("Projects").c_str(), 0777);
    ::chmod(locked.c_str(), 0444);
    g_pProject->SetModified(false);
    ASSERT_TRUE(form->OpenFile(locked));
    ChangeTheProject("not to be written");

    boxes.Answer(platform::ui::IdOk);
    {
        const testsupport::EffectivelyNobody user;
        ASSERT_NO_FATAL_FAILURE(PressCtrlS());
    }
    ::chmod(folder.PathOf("Projects").c_str(), 0755);

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Saving file is Error\n\n" + locked + ": " + std::strerror(EACCES) +
                                         "\nThe file on disk was not changed.");
    EXPECT_EQ(boxes.Calls()[0].caption, "error");
    EXPECT_EQ(folder.ReadFile("Projects/Locked.QVZ"), original);
    EXPECT_FALSE(folder.Exists("Projects/Locked.BAK"));
    struct stat info {};
    ASSERT_EQ(::stat(locked.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_TRUE(g_pProject->IsModified());
    g_pProject->SetModified(false);
}

// An open that takes long enough shows the progress window, which takes the activation and is
// hidden at the open's end (as on a busy machine, here from the first step on): Ctrl+S in the main
// window saves the change all the same.
TEST_F(DemoSaveTest, CtrlSAfterAnOpenThatShowedTheProgressWindowSaves)
{
    const std::string slow = folder.WriteFile("Projects/Slow.QVZ", folder.ReadFile("Projects/Demo.QVZ"));
    g_pProject->SetModified(false);
    form->SetOpenProgressTimes(0, 50);
    ASSERT_TRUE(form->OpenFile(slow));
    ASSERT_NE(form->OpenProgress(), nullptr) << "the open showed no progress window";
    EXPECT_FALSE(form->OpenProgress()->isVisible());
    ChangeTheProject("saved after a slow open");

    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_NE(folder.ReadFile("Projects/Slow.QVZ").find("saved after a slow open"), std::string::npos);
}

// The project folder is a team's folder (2775: its group may write it, no sticky bit), and holds
// the user's folder "docs". A change, Ctrl+S; right after the save makes its fresh private folder
// for "Demo.QVZ", another member renames it away and puts "docs" under its name. "docs" keeps every
// file and sub-folder with its bytes under that name, and either the project file holds the change
// or a box says it was not saved.
TEST_F(DemoSaveTest, AFolderOfTheUsersPutInPlaceOfTheSavesFreshFolderKeepsAllItHolds)
{
    const std::string demo = g_pProject->GetFileName();
    const std::string original = folder.ReadFile("Projects/Demo.QVZ");
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("Projects"), 02775));
    folder.WriteFile("Projects/docs/thesis.txt", "chapter one\r\n");
    folder.WriteFile("Projects/docs/tax-2026.ods", "numbers");
    folder.WriteFile("Projects/docs/letter.txt", "dear team");
    folder.WriteFile("Projects/docs/photos/holiday.png", "the beach");
    const auto docs = testsupport::FolderSnapshot(folder.PathOf("Projects/docs"));
    ChangeTheProject("saved in the team folder");

    // Only a box that says the project file was not saved is answered.
    boxes.WhileShown([this, demo](const std::string& text) {
        if (text.starts_with("Saving file is Error\n\n" + demo + ": ")) {
            boxes.Answer(platform::ui::IdOk);
        }
    });
    const testsupport::FreshFolderExchange member(".Demo.QVZ~", folder.PathOf("Projects/docs"));
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    ASSERT_EQ(member.Failure(), "");
    EXPECT_EQ(testsupport::FolderSnapshotIfAny(member.PutAt()), docs) << member.PutAt();
    const auto calls = boxes.Calls();
    if (calls.empty()) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(demo)));
        EXPECT_NE(folder.ReadFile("Projects/Demo.QVZ").find("saved in the team folder"), std::string::npos);
        EXPECT_FALSE(g_pProject->IsModified());
    } else {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].text.starts_with("Saving file is Error\n\n" + demo + ": ")) << calls[0].text;
        EXPECT_EQ(folder.ReadFile("Projects/Demo.QVZ"), original);
        EXPECT_TRUE(g_pProject->IsModified());
        g_pProject->SetModified(false);
    }
}

// The project folder is a team's folder (2775) on a file system that keeps no folder mode of its
// own (a share mounted with one folder mode for all): every folder made there shows 0775, whatever
// it is given. A change, Ctrl+S: the project file holds it, no box blames another user (none is
// shown), and the save leaves nothing of its own in the folder.
TEST_F(DemoSaveTest, ASaveInATeamsFolderOnAFileSystemThatKeepsNoFolderModeGoesThrough)
{
    const std::string demo = g_pProject->GetFileName();
    const std::string projects = folder.PathOf("Projects");
    ASSERT_TRUE(testsupport::MakeTeamFolder(projects, 02775));
    const std::vector<std::string> before = testsupport::SortedNames(projects);
    ChangeTheProject("saved where no folder keeps its mode");
    const testsupport::FolderModeNotKept fileSystem(projects);

    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    EXPECT_GT(fileSystem.FoldersMade(), 0) << "the save made no folder";
    for (const auto& call : boxes.Calls()) {
        ADD_FAILURE() << "a box was shown: " << call.text;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(demo)));
    EXPECT_NE(folder.ReadFile("Projects/Demo.QVZ").find("saved where no folder keeps its mode"), std::string::npos);
    EXPECT_FALSE(g_pProject->IsModified());
    for (const std::string& name : testsupport::SortedNames(projects)) {
        EXPECT_TRUE(std::find(before.begin(), before.end(), name) != before.end() || name == "Demo.BAK")
            << name << " was left in the folder";
    }
}

// The project in a team's folder (2775) on a real FUSE mount, where a file unlinked while it is
// open stays under a hidden name until it is closed: a plain bindfs view, one that shows every
// folder with one mode ("--perms=g+rwX"), and a FAT stick. A change and Ctrl+S, twice: no box, the
// project file holds the change, and the folder holds the project and its backup only, no folder
// of the save's and no hidden entry.
TEST_F(DemoSaveTest, OnARealFuseMountASaveLeavesNothingOfItsOwnInTheFolder)
{
    const std::vector<testsupport::FuseShare> mounts = testsupport::TeamShares(true);
    const std::string original = folder.ReadFile("Projects/Demo.QVZ");
    int ran = 0;
    std::string notRun;
    for (const auto& m : mounts) {
        const testsupport::FuseMount share(m.kind, m.options);
        SCOPED_TRACE(share.Name());
        if (!share.Mounted()) {
            std::cout << share.Name() << " not run: " << share.Reason() << "\n";
            notRun += share.Name() + ": " + share.Reason() + "\n";
            continue;
        }
        ++ran;
        const std::string projects = share.PathOf("Projects");
        ASSERT_EQ(::mkdir(projects.c_str(), 0755), 0) << std::strerror(errno);
        (void)testsupport::MakeTeamFolder(projects, 02775);  // FAT keeps no mode
        const std::string demo = projects + "/Demo.QVZ";
        ASSERT_TRUE(platform::file::WriteWholeFile(demo, original));
        g_pProject->SetModified(false);
        ASSERT_TRUE(form->OpenFile(demo));
        for (const char* comment : {"saved on the mount", "saved on the mount again"}) {
            SCOPED_TRACE(comment);
            ChangeTheProject(comment);
            ASSERT_NO_FATAL_FAILURE(PressCtrlS());
            for (const auto& call : boxes.Calls()) {
                ADD_FAILURE() << "a box was shown: " << call.text;
            }
            EXPECT_FALSE(g_pProject->IsModified());
            std::string saved;
            ASSERT_TRUE(platform::file::ReadFileBytes(demo, 1 << 24, saved));
            EXPECT_NE(saved.find(comment), std::string::npos);
            const std::vector<std::string> left = testsupport::SortedNames(projects);
            EXPECT_TRUE(left == std::vector<std::string>{"Demo.QVZ"} ||
                        left == (std::vector<std::string>{"Demo.BAK", "Demo.QVZ"}))
                << ::testing::PrintToString(left);
        }
        g_pProject->SetModified(false);
        ASSERT_TRUE(form->OpenFile(folder.PathOf("Projects/Demo.QVZ")));
    }
    if (ran == 0 && !HasFailure()) {
        GTEST_SKIP() << notRun;
    }
}

// Another member in a team's folder ("Projects", 2775) on a file system that keeps no folder mode
// of its own, where a save's new file stands beside the project: at the very moment that file is
// renamed into place, he renames a file of his over its name, so that his file takes the project's
// name.
class MemberAtTheRename {
public:
    explicit MemberAtTheRename(const std::string& projects)
        : m_projects(projects),
          m_fileSystem(projects),
          m_watch([this](int, const char* oldName, int, const char* newName) { Rename(oldName, newName); })
    {}

    // "" once his file took the new file's name; else why not.
    std::string Failure() const { return m_renamedOver.empty() ? "no new file beside the project" : m_failure; }

private:
    void Rename(const char* oldName, const char* newName)
    {
        if (m_renamedOver.empty() && std::string_view(newName) == "Demo.QVZ" &&
            platform::file::IsTemporaryFileNameOf("Demo.QVZ", oldName)) {
            m_renamedOver = oldName;
            if (::rename((m_projects + "/his.QVZ").c_str(), (m_projects + "/" + oldName).c_str()) != 0) {
                m_failure = std::strerror(errno);
            }
        }
    }

    std::string m_projects;
    std::string m_renamedOver;
    std::string m_failure;
    testsupport::FolderModeNotKept m_fileSystem;
    testsupport::RenameWatch m_watch;
};

class DemoSaveReplacedTest : public DemoSaveTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DemoSaveTest::SetUp());
        demo = g_pProject->GetFileName();
        original = folder.ReadFile("Projects/Demo.QVZ");
        ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("Projects"), 02775));
        const std::string his = folder.WriteFile("Projects/his.QVZ", "his project");
        ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
        ChangeTheProject("replaced as it was saved");
    }

    // The box of the save, whose project file his file replaced.
    std::string ReplacedBox() const
    {
        return "Saving file is Error\n\n" + demo + ": " + kReplacedReason +
               "\nThe file on disk was replaced. Its previous version is kept in " +
               folder.PathOf("Projects/Demo.BAK") + ".";
    }

    // His file has the project's name; the project's previous version is its backup; the change is
    // not saved.
    void ExpectReplaced()
    {
        EXPECT_EQ(folder.ReadFile("Projects/Demo.QVZ"), "his project");
        EXPECT_EQ(folder.ReadFile("Projects/Demo.BAK"), original);
        EXPECT_TRUE(g_pProject->IsModified());
        g_pProject->SetModified(false);
    }

    static constexpr const char* kReplacedReason =
        "Another user replaced the new file as it took its place: the file that had this name was replaced, and "
        "what has the name now is not what this save wrote";
    std::string demo;
    std::string original;
};

// Ctrl+S: the box says the save failed and what became of the file on disk (it was replaced, and
// its previous version is kept as the backup), not that the file on disk was not changed.
TEST_F(DemoSaveReplacedTest, ASaveWhoseNewFileAMemberReplacesAsItTakesItsPlaceSaysTheFileOnDiskWasReplaced)
{
    const MemberAtTheRename member(folder.PathOf("Projects"));
    boxes.Answer(platform::ui::IdOk);
    ASSERT_NO_FATAL_FAILURE(PressCtrlS());

    ASSERT_EQ(member.Failure(), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, ReplacedBox());
    ExpectReplaced();
}

// The auto-save's tick: its box says the same, and the status bar says that the file on disk was
// replaced.
TEST_F(DemoSaveReplacedTest, AnAutoSaveWhoseNewFileAMemberReplacesSaysTheFileOnDiskWasReplacedInTheStatusBarToo)
{
    const MemberAtTheRename member(folder.PathOf("Projects"));
    boxes.Answer(platform::ui::IdOk);
    form->AutoSaveTimerTimer();

    ASSERT_EQ(member.Failure(), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, ReplacedBox());
    EXPECT_EQ(form->StatusBar.Panels[1], std::string("Not saved automatically: ") + kReplacedReason +
                                             ". The file on disk was replaced; Save to try again.");
    ExpectReplaced();
}

}  // namespace
}  // namespace datatest
