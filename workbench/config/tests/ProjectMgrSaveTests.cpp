// Saving: the temporary file, the ".BAK" copy, failures that must not lose the old file, the
// Save command's file dialog and the auto-save timer.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "platform/file/AtomicWriter.h"
#include "platform/ini/IniFile.h"
#include "tests/support/AsNobody.h"
#include "tests/support/BytesEqual.h"
#include "tests/support/FuseMount.h"
#include "tests/support/RenameWatch.h"
#include "tests/support/StandingIn.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

using namespace configtest;
using platform::ui::IdOk;

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

class SaveTest : public ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartWorkbench();
    }

    // The project at p/plant.QVZ, open, with an edit not yet saved.
    void EditedPlant(const std::string& oldContent = "PROJECT Old")
    {
        folder.WriteFile("p/plant.QVZ", oldContent);
        OpenProjectAt(folder.PathOf("p/plant.QVZ"));
        g_pProject->Header.SysName = "New";
        g_pProject->SetModified(true);
    }

    // Starts the project manager again with the program folder `work` (set by SetProgramPath before,
    // its settings written): its libraries written there, the file manager the fake.
    void InitIn(testsupport::TempDataFolder& work)
    {
        work.WriteFile("QuarvDB/DevLib.txt", "<tree/>");
        work.WriteFile("QuarvDB/SymLibTree.txt", "<tree/>");
        work.WriteFile("QuarvDB/IRLib.txt", "<IR/>");
        ASSERT_TRUE(g_pProMgr->Init());
        delete g_pFileMgr;
        files = new FakeFileMgr;
        g_pFileMgr = files;
    }

    std::vector<std::string> FilesIn(const std::string& relative) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.PathOf(relative))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(SaveTest, SaveWritesATemporaryFileBesideTheTargetAndRenamesIt)
{
    EditedPlant();
    ASSERT_TRUE(g_pProMgr->Save());

    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT New");
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_FALSE(Form().mSave.Enabled);
    ASSERT_EQ(files->saved.size(), 1u);
    ASSERT_EQ(files->savedIn.size(), 1u);
    EXPECT_EQ(files->savedIn[0], fs::canonical(folder.PathOf("p")).string());
    EXPECT_TRUE(platform::file::IsTemporaryFileNameOf("plant.QVZ", fs::path(files->saved[0]).filename().string()))
        << files->saved[0];
    // The backup is on by default; nothing else is left behind.
    EXPECT_EQ(FilesIn("p"), (std::vector<std::string>{"plant.BAK", "plant.QVZ"}));
    EXPECT_EQ(folder.ReadFile("p/plant.BAK"), "PROJECT Old");
}

TEST_F(SaveTest, BackupFollowsThePreferences)
{
    const struct {
        const char* name;
        const char* backup;
        const char* backupFolder;  // relative to the test folder; "" none
        bool makeFolder;
        const char* expectedBackup;  // relative; "" none anywhere
    } cases[] = {
        {"no backup folder", "1", "", false, "p/plant.BAK"},
        {"existing backup folder", "1", "bak", true, "bak/plant.BAK"},
        {"backup folder with slash", "1", "bak/", true, "bak/plant.BAK"},
        {"backup folder missing", "1", "gone", false, "p/plant.BAK"},
        {"backup off", "0", "", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pProMgr->Shutdown();
        testsupport::TempDataFolder work;
        SetProgramPath(work.PathOf("Quendral"));
        platform::ini::IniFile ini(SettingsFilePath());
        ini.WriteString("AutoSave", "Backup", c.backup);
        if (*c.backupFolder != '\0') {
            ini.WriteString("Folders", "LastProjectFolder", work.PathOf("") + "/" + c.backupFolder);
        }
        if (c.makeFolder) {
            work.MakeFolder("bak");
        }
        ASSERT_NO_FATAL_FAILURE(InitIn(work));

        work.WriteFile("p/plant.BAK", "an older backup");
        work.WriteFile("p/plant.QVZ", "PROJECT Old");
        ASSERT_TRUE(g_pProMgr->OpenProject(work.PathOf("p/plant.QVZ")));
        g_pProject->Header.SysName = "New";
        ASSERT_TRUE(g_pProMgr->Save());

        EXPECT_EQ(work.ReadFile("p/plant.QVZ"), "PROJECT New");
        if (*c.expectedBackup != '\0') {
            EXPECT_EQ(work.ReadFile(c.expectedBackup), "PROJECT Old");
        }
        if (std::string(c.expectedBackup) != "p/plant.BAK") {
            EXPECT_EQ(work.ReadFile("p/plant.BAK"), "an older backup");
        }
        g_pProMgr->Shutdown();
    }
}

TEST_F(SaveTest, AnUnusableBackupFolderIsSaidOnceInTheStatusBarAndTheBackupGoesBesideTheProject)
{
    const struct {
        const char* name;
        const char* backupFolder;  // relative to the work folder
        bool plainFile;            // a file of that name instead of a folder
        int error;
    } cases[] = {
        {"removed", "gone", false, ENOENT},
        {"a file, not a folder", "file", true, ENOTDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pProMgr->Shutdown();
        testsupport::TempDataFolder work;
        SetProgramPath(work.PathOf("Quendral"));
        const std::string backupFolder = work.PathOf(c.backupFolder);
        platform::ini::IniFile(SettingsFilePath()).WriteString("Folders", "LastProjectFolder", backupFolder);
        if (c.plainFile) {
            work.WriteFile(c.backupFolder, "not a folder");
        }
        ASSERT_NO_FATAL_FAILURE(InitIn(work));
        Form().StatusBar.Panels[1].clear();

        work.WriteFile("p/plant.QVZ", "PROJECT Old");
        ASSERT_TRUE(g_pProMgr->OpenProject(work.PathOf("p/plant.QVZ")));
        g_pProject->Header.SysName = "New";
        ASSERT_TRUE(g_pProMgr->Save());
        EXPECT_EQ(work.ReadFile("p/plant.BAK"), "PROJECT Old");
        EXPECT_EQ(Form().StatusBar.Panels[1], "The backup folder " + backupFolder + " cannot be used (" +
                                                  std::strerror(c.error) +
                                                  "): the backup (.BAK) is kept beside the project.");
        EXPECT_TRUE(boxes.Calls().empty());

        // Said once: the next save leaves the status bar alone.
        Form().StatusBar.Panels[1].clear();
        g_pProject->Header.SysName = "Newer";
        ASSERT_TRUE(g_pProMgr->Save());
        EXPECT_EQ(work.ReadFile("p/plant.BAK"), "PROJECT New");
        EXPECT_EQ(Form().StatusBar.Panels[1], "");
        g_pProMgr->Shutdown();
    }
}

// Save As into a shared folder (mode 1777, as /tmp) where another user made the chosen name a link
// to a private file of the user's: the save is refused, that file keeps its text, and no backup
// of it appears anywhere. A link the user made in a folder of their own is followed as before,
// and the backup lies beside the file it keeps, not beside the link.
TEST_F(SaveTest, SaveThroughALinkReplacesOnlyWhatTheSystemWouldFollowAndBacksItUpBesideItself)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a link to another user needs the superuser's rights";
    }
    const uid_t nobodyUid = testsupport::NobodyUid();
    ::chmod(folder.Root().c_str(), 0755);
    const std::string shared = folder.MakeFolder("shared");
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string secret = folder.MakeFolder("private");
    ::chmod(secret.c_str(), 0700);
    const std::string important = folder.WriteFile("private/important.txt", "the user's own text");
    ::chmod(important.c_str(), 0644);
    const std::string planted = shared + "/Notes.QVZ";
    ASSERT_EQ(::symlink(important.c_str(), planted.c_str()), 0);
    ASSERT_EQ(::lchown(planted.c_str(), nobodyUid, 0), 0);

    EditedPlant();
    g_pProject->SetFileName(planted);
    boxes.Answer(IdOk);
    EXPECT_FALSE(g_pProMgr->Save());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Saving file is Error\n\n" + planted +
                                         ": It is a link that another user made in a shared folder; it is not "
                                         "followed, and nothing was written\nThe file on disk was not changed.");
    EXPECT_EQ(folder.ReadFile("private/important.txt"), "the user's own text");
    EXPECT_EQ(FilesIn("shared"), std::vector<std::string>{"Notes.QVZ"});
    EXPECT_EQ(FilesIn("private"), std::vector<std::string>{"important.txt"});
    EXPECT_TRUE(g_pProject->IsModified());
    ::chmod(shared.c_str(), 0755);

    // The user's own link in the project folder: the file behind it is saved and backed up there.
    folder.WriteFile("private/Room.QVZ", "PROJECT Room");
    fs::create_symlink("../private/Room.QVZ", folder.PathOf("p/Link.QVZ"));
    g_pProject->SetFileName(folder.PathOf("p/Link.QVZ"));
    ASSERT_TRUE(g_pProMgr->Save());
    EXPECT_EQ(folder.ReadFile("private/Room.QVZ"), "PROJECT New");
    EXPECT_EQ(folder.ReadFile("private/Room.BAK"), "PROJECT Room");
    EXPECT_TRUE(fs::is_symlink(folder.PathOf("p/Link.QVZ")));
    EXPECT_EQ(FilesIn("p"), (std::vector<std::string>{"Link.QVZ", "plant.QVZ"}));
}

TEST_F(SaveTest, FirstSaveMakesNoBackup)
{
    ASSERT_TRUE(g_pProMgr->NewProject());
    g_pProject->SetFileName(folder.PathOf("p/new.QVZ"));
    folder.MakeFolder("p");
    ASSERT_TRUE(g_pProMgr->Save());
    EXPECT_EQ(FilesIn("p"), (std::vector<std::string>{"new.QVZ"}));
}

TEST_F(SaveTest, FailedWriteKeepsTheOldFileTheBackupAndTheModifiedMark)
{
    folder.WriteFile("p/plant.BAK", "an older backup");
    EditedPlant();
    files->failWrites = true;
    boxes.Answer(IdOk);

    EXPECT_FALSE(g_pProMgr->Save());

    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Saving file is Error\n\n" + folder.PathOf("p/plant.QVZ") +
                                         ": the project's text could not be written\nThe file on disk was not "
                                         "changed.");
    EXPECT_EQ(boxes.Calls()[0].caption, "error");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconError);
    testsupport::ExpectBytesEqual("PROJECT Old", folder.ReadFile("p/plant.QVZ"));
    EXPECT_EQ(folder.ReadFile("p/plant.BAK"), "an older backup");
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_TRUE(Form().mSave.Enabled);
    EXPECT_EQ(FilesIn("p"), (std::vector<std::string>{"plant.BAK", "plant.QVZ"}));
}

TEST_F(SaveTest, ReadOnlyFolderLeavesTheOldFileByteIdentical)
{
    const std::string oldBytes = "PROJECT Old\r\nwith\0bytes"s;
    EditedPlant(oldBytes);
    ::chmod(folder.PathOf("").c_str(), 0755);
    ::chmod(folder.PathOf("p").c_str(), 0555);
    boxes.Answer(IdOk);
    bool saved = true;
    {
        const testsupport::EffectivelyNobody user;
        saved = g_pProMgr->Save();
    }
    ::chmod(folder.PathOf("p").c_str(), 0755);

    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Saving file is Error\n\n" + folder.PathOf("p/plant.QVZ") + ": " +
                                         std::strerror(EACCES) + "\nThe file on disk was not changed.");
    testsupport::ExpectBytesEqual(oldBytes, folder.ReadFile("p/plant.QVZ"));
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(FilesIn("p"), (std::vector<std::string>{"plant.QVZ"}));
}

TEST_F(SaveTest, SavedFileKeepsItsPermissions)
{
    // The mode is set before the project is opened: a change of mode afterwards is a change of the
    // file on disk, which a save asks about.
    ::chmod(folder.WriteFile("p/plant.QVZ", "PROJECT Old").c_str(), 0640);
    OpenProjectAt(folder.PathOf("p/plant.QVZ"));
    g_pProject->Header.SysName = "New";
    g_pProject->SetModified(true);
    ASSERT_TRUE(g_pProMgr->Save());
    struct stat saved {};
    ASSERT_EQ(::stat(folder.PathOf("p/plant.QVZ").c_str(), &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
}

// A backup folder on another file system takes the backup as a copy (no second name for the file can
// be made there): the copy is the user's alone as the project is, also where an older backup of
// wider mode stood at its name and whatever the umask lets a new file have.
TEST_F(SaveTest, ABackupCopiedToAnotherFileSystemKeepsTheProjectsMode)
{
    const testsupport::FuseMount other(testsupport::FuseMount::Bindfs);
    if (!other.Mounted()) {
        GTEST_SKIP() << other.Reason();
    }
    const struct {
        const char* name;
        bool olderBackup;  // a backup of mode 0644 there already
        unsigned projectMode;
    } cases[] = {
        {"first backup there", false, 0600},
        {"older backup 0644 there", true, 0600},
        {"a project the group may read", false, 0640},
    };
    const mode_t umaskBefore = ::umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_pProMgr->Shutdown();
        testsupport::TempDataFolder work;
        SetProgramPath(work.PathOf("Quendral"));
        const std::string backupFolder = other.PathOf(c.name);
        ASSERT_EQ(::mkdir(backupFolder.c_str(), 0755), 0) << std::strerror(errno);
        platform::ini::IniFile(SettingsFilePath()).WriteString("Folders", "LastProjectFolder", backupFolder);
        ASSERT_NO_FATAL_FAILURE(InitIn(work));

        const std::string backup = backupFolder + "/plant.BAK";
        if (c.olderBackup) {
            std::ofstream(backup) << "an older backup";
            ASSERT_EQ(::chmod(backup.c_str(), 0644), 0);
        }
        ASSERT_EQ(::chmod(work.WriteFile("p/plant.QVZ", "PROJECT Old").c_str(), c.projectMode), 0);
        ASSERT_TRUE(g_pProMgr->OpenProject(work.PathOf("p/plant.QVZ")));
        g_pProject->Header.SysName = "New";
        ASSERT_TRUE(g_pProMgr->Save());

        struct stat project {};
        struct stat kept {};
        ASSERT_EQ(::stat(work.PathOf("p/plant.QVZ").c_str(), &project), 0);
        ASSERT_EQ(::stat(backup.c_str(), &kept), 0) << std::strerror(errno);
        ASSERT_NE(kept.st_dev, project.st_dev) << "the backup folder is to be on another file system";
        std::ifstream in(backup);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PROJECT Old");
        EXPECT_EQ(kept.st_mode & 07777, c.projectMode);
        EXPECT_EQ(project.st_mode & 07777, c.projectMode);
        g_pProMgr->Shutdown();
    }
    ::umask(umaskBefore);
}

TEST_F(SaveTest, SaveCommandAsksAPathForANewProject)
{
    g_pProMgr->Shutdown();  // writes the settings file: the change below comes after it
    platform::ini::IniFile(SettingsFilePath()).WriteString("Folders", "Projects", "/projects");
    StartWorkbench();
    ASSERT_TRUE(g_pProMgr->NewProject());
    g_pProject->SetModified(true);

    // Cancelled: nothing written, nothing said, still modified.
    EXPECT_FALSE(Form().mSaveExecute());
    EXPECT_TRUE(files->saved.empty());
    EXPECT_EQ(g_pProject->GetFileName(), "");
    EXPECT_TRUE(g_pProject->IsModified());

    folder.MakeFolder("p");
    saveDialog->answers.push_back(folder.PathOf("p/new.QVZ"));
    EXPECT_TRUE(Form().mSaveExecute());
    EXPECT_EQ(g_pProject->GetFileName(), folder.PathOf("p/new.QVZ"));
    EXPECT_EQ(folder.ReadFile("p/new.QVZ"), "PROJECT ");
    EXPECT_FALSE(g_pProject->IsModified());

    ASSERT_EQ(saveDialog->requests.size(), 2u);
    const TFileDialogRequest& request = saveDialog->requests[1];
    EXPECT_EQ(request.DefaultExt, "QVZ");
    EXPECT_EQ(request.Filter, "Quendral files|*.QVZ");
    EXPECT_EQ(request.InitialDir, "/projects");
    EXPECT_TRUE(request.PromptOverwrite);
    // With a path there is no question any more.
    EXPECT_TRUE(Form().mSaveExecute());
    EXPECT_EQ(saveDialog->requests.size(), 2u);
}

TEST_F(SaveTest, AutoSaveSavesOnlyAModifiedProjectWithAPathAndNeverDuringACompile)
{
    EditedPlant();
    bool sawCompiling = false;
    g_pProMgr->SetCompileRunner([&] {
        sawCompiling = g_pProMgr->IsCompiling();
        Form().AutoSaveTimerTimer();
        EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT Old");
    });
    g_pProMgr->Compile();
    EXPECT_TRUE(sawCompiling);
    EXPECT_FALSE(g_pProMgr->IsCompiling());
    EXPECT_TRUE(g_pProject->IsModified());

    Form().AutoSaveTimerTimer();
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT New");
    EXPECT_FALSE(g_pProject->IsModified());

    // Unmodified: not written again, so the backup keeps the previous version.
    Form().AutoSaveTimerTimer();
    EXPECT_EQ(folder.ReadFile("p/plant.BAK"), "PROJECT Old");

    // A project without a path is not saved and no file name is asked.
    ASSERT_TRUE(g_pProMgr->NewProject());
    g_pProject->SetModified(true);
    Form().AutoSaveTimerTimer();
    EXPECT_TRUE(saveDialog->requests.empty());
    EXPECT_EQ(files->saved.size(), 1u);
    g_pProject->SetModified(false);
}

TEST_F(SaveTest, AFailingAutoSaveShowsItsBoxOnceThenSaysItInTheStatusBarUntilASaveSucceeds)
{
    EditedPlant();
    files->failWrites = true;
    const std::string box = "Saving file is Error\n\n" + folder.PathOf("p/plant.QVZ") +
                            ": the project's text could not be written\nThe file on disk was not changed.";
    const std::string status =
        "Not saved automatically: the project's text could not be written. The file on disk "
        "was not changed; Save to try again.";

    boxes.Answer(IdOk);
    Form().AutoSaveTimerTimer();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, box);
    EXPECT_EQ(Form().StatusBar.Panels[1], status);

    // The next ticks fail the same way: no box, the status bar keeps saying it.
    Form().AutoSaveTimerTimer();
    Form().AutoSaveTimerTimer();
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(Form().StatusBar.Panels[1], status);
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT Old");
    EXPECT_TRUE(g_pProject->IsModified());

    // The user's own Save is answered with the box.
    boxes.Answer(IdOk);
    EXPECT_FALSE(Form().mSaveExecute());
    EXPECT_EQ(boxes.Calls().size(), 2u);

    // Once a save succeeds the status bar no longer says it, and a new failure shows its box again.
    files->failWrites = false;
    Form().AutoSaveTimerTimer();
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT New");
    EXPECT_EQ(Form().StatusBar.Panels[1], "");
    g_pProject->Header.SysName = "Newer";
    g_pProject->SetModified(true);
    files->failWrites = true;
    boxes.Answer(IdOk);
    Form().AutoSaveTimerTimer();
    EXPECT_EQ(boxes.Calls().size(), 3u);
    files->failWrites = false;
    g_pProject->SetModified(false);
}

// ---- a file changed on disk since it was read or written ----

class ChangedOnDiskTest : public SaveTest {
protected:
    // Another Quendral saves the same project: a new file put in place in one step, of the same
    // size as what this one would write.
    void SavedElsewhere(const std::string& content = "PROJECT Wen")
    {
        ASSERT_TRUE(platform::file::WriteFileReplacing(folder.PathOf("p/plant.QVZ"), content));
    }

    std::string QuestionText() const
    {
        return "The project file\n" + folder.PathOf("p/plant.QVZ") +
               "\nwas changed on disk since it was opened or saved here (by another program, or by Quendral in "
               "another window).\n\nYes: overwrite it with this project (the other change is lost)\nNo: save "
               "this project under another name\nCancel: do not save";
    }
};

TEST_F(ChangedOnDiskTest, SaveAsksWhatToDoAndEachAnswerKeepsWhatItSays)
{
    const struct {
        const char* what;
        int answer;
        std::optional<std::string> otherName;  // the save dialog's answer after No
        bool saved;
        std::string plant;  // p/plant.QVZ afterwards
        std::string fileName;
    } cases[] = {
        {"Cancel", platform::ui::IdCancel, std::nullopt, false, "PROJECT Wen", "p/plant.QVZ"},
        {"Yes: overwrite", platform::ui::IdYes, std::nullopt, true, "PROJECT New", "p/plant.QVZ"},
        {"No: another name", platform::ui::IdNo, "p/copy.QVZ", true, "PROJECT Wen", "p/copy.QVZ"},
        {"No, then the dialog cancelled", platform::ui::IdNo, std::nullopt, false, "PROJECT Wen", "p/plant.QVZ"},
    };
    std::size_t asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditedPlant();
        SavedElsewhere();
        files->saved.clear();
        saveDialog->requests.clear();
        boxes.Answer(c.answer);
        if (c.answer == platform::ui::IdNo) {
            saveDialog->answers.push_back(c.otherName ? std::optional(folder.PathOf(*c.otherName)) : std::nullopt);
        }
        EXPECT_EQ(Form().mSaveExecute(), c.saved);

        ASSERT_EQ(boxes.Calls().size(), ++asked);
        EXPECT_EQ(boxes.Calls().back().text, QuestionText());
        EXPECT_EQ(boxes.Calls().back().caption, "Confirmation");
        EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), c.plant);
        EXPECT_EQ(g_pProject->GetFileName(), folder.PathOf(c.fileName));
        EXPECT_EQ(g_pProject->IsModified(), !c.saved);
        EXPECT_EQ(files->saved.size(), c.saved ? 1u : 0u);
        EXPECT_EQ(saveDialog->requests.size(), c.answer == platform::ui::IdNo ? 1u : 0u);
        if (c.otherName) {
            EXPECT_EQ(folder.ReadFile(*c.otherName), "PROJECT New");
            EXPECT_TRUE(saveDialog->requests[0].PromptOverwrite);
        }
        g_pProject->SetModified(false);
        ASSERT_TRUE(g_pProMgr->NewProject());
    }
}

TEST_F(ChangedOnDiskTest, ASaveUnderAnotherNameThatFailsKeepsTheProjectsFile)
{
    EditedPlant();
    SavedElsewhere();
    files->failWrites = true;
    boxes.Answer({platform::ui::IdNo, IdOk});
    saveDialog->answers.push_back(folder.PathOf("p/copy.QVZ"));
    EXPECT_FALSE(g_pProMgr->Save());
    EXPECT_EQ(g_pProject->GetFileName(), folder.PathOf("p/plant.QVZ"));
    EXPECT_FALSE(folder.Exists("p/copy.QVZ"));
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT Wen");
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, Text(kStrSavingFileError) + "\n\n" + folder.PathOf("p/copy.QVZ") +
                                         ": the project's text could not be written\nNo file was written.");
    EXPECT_TRUE(g_pProject->IsModified());
    files->failWrites = false;
}

TEST_F(ChangedOnDiskTest, AfterAnOverwriteTheNextSavesAskNothing)
{
    EditedPlant();
    SavedElsewhere();
    boxes.Answer(platform::ui::IdYes);
    ASSERT_TRUE(g_pProMgr->Save());
    g_pProject->Header.SysName = "Newer";
    g_pProject->SetModified(true);
    ASSERT_TRUE(g_pProMgr->Save());
    ASSERT_TRUE(g_pProMgr->Save());
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT Newer");
}

TEST_F(ChangedOnDiskTest, ACopyPutOverTheFileInPlaceCountsAsAChange)
{
    // A colleague's copy written into the same file (same inode), longer than this one's.
    EditedPlant();
    {
        std::ofstream out(folder.PathOf("p/plant.QVZ"), std::ios::binary | std::ios::trunc);
        out << "PROJECT From a colleague";
    }
    boxes.Answer(platform::ui::IdCancel);
    EXPECT_FALSE(g_pProMgr->Save());
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT From a colleague");
    EXPECT_TRUE(g_pProject->IsModified());
}

// The project in a team's folder (2775): right after a save's new file took the project file's
// name, another member renames a file of his to that name. The save is over; the next one takes his
// file for a change on disk since this window saved (it is not the file the save wrote), and asks:
// Cancel keeps his file.
TEST_F(ChangedOnDiskTest, AFileAMemberPutsAtTheNameRightAfterASaveIsAskedAbout)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's folder with another member in it needs the superuser's rights";
    }
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    EditedPlant();
    ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("p"), 02775));
    const std::string plant = folder.PathOf("p/plant.QVZ");
    const std::string his = folder.WriteFile("p/his.QVZ", "PROJECT His");
    ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    std::string renamed = "no save put its new file in place";
    {
        const testsupport::RenameWatch member(nullptr, [&](int, const char* oldName, int, const char* newName) {
            if (!renamed.empty() && std::string_view(newName) == "plant.QVZ" &&
                platform::file::IsTemporaryFileNameOf("plant.QVZ", oldName)) {
                renamed = testsupport::RenameAsNobody(his, plant);
            }
        });
        ASSERT_TRUE(g_pProMgr->Save());
    }
    ASSERT_EQ(renamed, "");
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT His");
    EXPECT_TRUE(boxes.Calls().empty());

    g_pProject->Header.SysName = "Newer";
    g_pProject->SetModified(true);
    boxes.Answer(platform::ui::IdCancel);
    EXPECT_FALSE(g_pProMgr->Save());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, QuestionText());
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT His");
    EXPECT_TRUE(g_pProject->IsModified());
    g_pProject->SetModified(false);
}

TEST_F(ChangedOnDiskTest, AFileGoneSinceIsWrittenWithoutAQuestion)
{
    EditedPlant();
    fs::remove(folder.PathOf("p/plant.QVZ"));
    ASSERT_TRUE(g_pProMgr->Save());
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT New");
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ChangedOnDiskTest, AutoSaveWritesNothingAndSaysSoInTheStatusBar)
{
    EditedPlant();
    SavedElsewhere();
    Form().AutoSaveTimerTimer();
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT Wen");
    EXPECT_TRUE(files->saved.empty());
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(Form().StatusBar.Panels[1], TMainFormModel::kAutoSaveSkippedText);
    // Every tick leaves the file alone until the user chose.
    Form().AutoSaveTimerTimer();
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT Wen");

    // The Save command asks; once the project is written the status bar no longer says it.
    boxes.Answer(platform::ui::IdYes);
    ASSERT_TRUE(Form().mSaveExecute());
    EXPECT_EQ(folder.ReadFile("p/plant.QVZ"), "PROJECT New");
    EXPECT_EQ(Form().StatusBar.Panels[1], "");
    g_pProject->SetModified(true);
    Form().AutoSaveTimerTimer();
    EXPECT_EQ(files->saved.size(), 2u);
}
}  // namespace
