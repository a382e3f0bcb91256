// The package's write while other writes end in the tool folder: the package being written is
// never taken for a leftover of a killed run, comes out byte for byte as it would alone, and its
// private folder exchanged for another steers nothing; the settings file read is the only one
// deleted. And the project's files while they are packed: what the listing checked is what goes in.

#include "pages/packer/Packer.h"
#include "pages/packer/PackerContract.h"
#include "pages/packer/tests/ZipReader.h"
#include "platform/file/AtomicWriter.h"
#include "tests/support/AsNobody.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/FolderModeNotKept.h"
#include "tests/support/FreshFolderExchange.h"
#include "tests/support/TempDataFolder.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Runs once, the next time libzip has closed a package and before the packer goes on.
std::function<void()> g_afterPackageClosed;

// Runs once, the next time the packer asks libzip to write a package: the project folder has been
// listed, and libzip reads the files only now.
std::function<void()> g_beforePackageWritten;

}  // namespace

// This test program is linked with "--wrap=zip_close": the packer's calls of zip_close come
// here, so a test can run another write at the moment libzip has written the package and before
// the packer's write has renamed it into place, without waiting on any timing; or change the
// project folder once it is listed and before its files are read.
extern "C" int __real_zip_close(zip_t* archive);
extern "C" int __wrap_zip_close(zip_t* archive)
{
    if (g_beforePackageWritten) {
        const std::function<void()> run = std::move(g_beforePackageWritten);
        g_beforePackageWritten = nullptr;
        run();
    }
    const int closed = __real_zip_close(archive);
    if (closed == 0 && g_afterPackageClosed) {
        const std::function<void()> run = std::move(g_afterPackageClosed);
        g_afterPackageClosed = nullptr;
        run();
    }
    return closed;
}

namespace pages::packer {
namespace {

// A project of one page picture, and its package as a pack alone writes it.
class PackageWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        temp.WriteFile("project/Project.xml", "<?xml version=\"1.0\"?>\r\n<Project/>\r\n");
        temp.WriteFile("project/Widget_img/Home_1.png", std::string(40000, '\x89'));
        project = temp.PathOf("project");
        temp.MakeFolder("alone");
        const PackerResult alone = PackFolder(project, temp.PathOf("alone/touchpack"));
        ASSERT_TRUE(alone.ok) << alone.reason;
        packageAlone = temp.ReadFile("alone/touchpack");
    }

    testsupport::TempDataFolder temp;
    std::string project;
    std::string packageAlone;
};

// Morvask packs while the designer saves other files into the tool folder, or while another run
// packs the same package: the write that ends first must not remove the package being written
// (libzip renames its own file over the writer's temporary one), nor change its bytes.
TEST_F(PackageWriteTest, AWriteEndingWhileThePackageIsWrittenLeavesItAlone)
{
    struct Case {
        const char* name;
        const char* folder;
        std::function<std::string(const std::string& tool)> meanwhile;  // "" or what failed
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"a save of another file in the tool folder",
         "tool1",
         [](const std::string& tool) {
             const auto saved = platform::file::WriteFileReplacing(tool + "/" + kSettingsFileName, "[Zipfile]\r\n");
             return saved ? std::string() : saved.reason;
         },
         {kSettingsFileName, kPackageName}},
        {"another run packing the same package",
         "tool2",
         [&](const std::string& tool) { return PackFolder(project, tool + "/" + kPackageName).reason; },
         {kPackageName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tool = temp.MakeFolder(c.folder);
        std::string meanwhile = "did not run";
        g_afterPackageClosed = [&] { meanwhile = c.meanwhile(tool); };
        const PackerResult packed = PackFolder(project, tool + "/" + kPackageName);
        g_afterPackageClosed = nullptr;
        EXPECT_EQ(meanwhile, "");
        ASSERT_TRUE(packed.ok) << packed.reason;
        EXPECT_TRUE(temp.ReadFile(std::string(c.folder) + "/" + kPackageName) == packageAlone);
        EXPECT_EQ(testsupport::SortedNames(tool), c.left);
    }
}

// The private folder a pack makes for libzip is exchanged for a folder of the user's right after it
// is made (`mv .touchpack~....Ab12Cd .gone; mv docs .touchpack~....Ab12Cd`, as a member may do in a
// tool folder the team may write): her folder keeps every file, and the pack either writes the
// package as it would alone or says that it failed.
TEST_F(PackageWriteTest, APrivateFolderExchangedForAFolderOfTheUsersLeavesHerFilesAlone)
{
    const std::string tool = temp.MakeFolder("tool");
    temp.WriteFile("tool/docs/thesis.txt", "Chapter one of the thesis.");
    temp.WriteFile("tool/docs/budget.csv", "1;2;3");
    temp.WriteFile("tool/docs/photos/holiday.png", std::string(300, '\x50'));
    const auto before = testsupport::FolderSnapshot(tool + "/docs");
    const testsupport::FreshFolderExchange member(".touchpack~", tool + "/docs");
    const PackerResult packed = PackFolder(project, tool + "/" + kPackageName);
    ASSERT_EQ(member.Failure(), "");
    if (packed.ok) {
        EXPECT_TRUE(temp.ReadFile("tool/" + std::string(kPackageName)) == packageAlone);
    } else {
        EXPECT_NE(packed.reason, "");
        EXPECT_FALSE(temp.Exists("tool/" + std::string(kPackageName)));
    }
    EXPECT_EQ(testsupport::FolderSnapshotIfAny(member.PutAt()), before) << member.PutAt();
}

// A tool folder the team may write (2775) on a file system that keeps no folder mode of its own (a
// share mounted with one folder mode for all; FAT, where a chmod is refused): every folder made
// there shows 0775 whatever it is given. The pack goes through, the package is as a pack alone
// writes it, and nothing of the pack is left in the folder.
TEST_F(PackageWriteTest, APackWhereNoFolderKeepsItsModeGoesThroughAndLeavesNothing)
{
    for (const bool chmodFails : {false, true}) {
        SCOPED_TRACE(chmodFails ? "a chmod is refused" : "a chmod answers success");
        const std::string tool = temp.MakeFolder(chmodFails ? "tool-fat" : "tool-share");
        ASSERT_EQ(::chmod(tool.c_str(), 02775), 0);
        const testsupport::FolderModeNotKept fileSystem(tool, 0775, chmodFails);
        const PackerResult packed = PackFolder(project, tool + "/" + kPackageName);
        EXPECT_GT(fileSystem.FoldersMade(), 0) << "the pack made no folder";
        ASSERT_TRUE(packed.ok) << packed.reason;
        EXPECT_TRUE(temp.ReadFile(std::filesystem::path(tool).filename().string() + "/" + kPackageName) ==
                    packageAlone);
        EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{kPackageName});
    }
}

// A tool folder the team may write (2775) on a share that forces folder modes: the folder a pack
// makes for the package there is the team's to write into. Right after the pack's package is
// written, a member renames the user's private "diary.txt" (0600, in the tool folder) to the name
// "package" in that folder. Her file keeps its bytes where he put it, and the package put in place
// is the one the pack wrote, never her diary (or there is none, and the pack says why).
TEST_F(PackageWriteTest, AFileOfTheUsersPutAtThePackagesNameIsNeitherPackedNorRemoved)
{
    const std::string tool = temp.MakeFolder("tool-share");
    ASSERT_EQ(::chmod(tool.c_str(), 02775), 0);
    const std::string diaryText = "Dear diary, today the team moved my files around.\n";
    const std::string diary = temp.WriteFile("tool-share/diary.txt", diaryText);
    ASSERT_EQ(::chmod(diary.c_str(), 0600), 0);
    const testsupport::FolderModeNotKept fileSystem(tool);
    std::string putAt;
    g_afterPackageClosed = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(tool)) {
            if (entry.path().filename().string().starts_with(".touchpack~") &&
                std::filesystem::is_directory(std::filesystem::symlink_status(entry.path()))) {
                const std::string package = (entry.path() / "package").string();
                if (::rename(diary.c_str(), package.c_str()) == 0) {
                    putAt = package;
                }
                return;
            }
        }
    };
    const PackerResult packed = PackFolder(project, tool + "/" + kPackageName);
    g_afterPackageClosed = nullptr;
    ASSERT_FALSE(putAt.empty()) << "no folder made for the package was found";
    ASSERT_TRUE(std::filesystem::is_regular_file(putAt));
    std::ifstream kept(putAt, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), diaryText);
    if (packed.ok) {
        EXPECT_TRUE(temp.ReadFile("tool-share/" + std::string(kPackageName)) == packageAlone);
    } else {
        EXPECT_NE(packed.reason, "");
        if (temp.Exists("tool-share/" + std::string(kPackageName))) {
            EXPECT_NE(temp.ReadFile("tool-share/" + std::string(kPackageName)), diaryText);
        }
    }
}

// The settings file Morvask read is the one it deletes at its end, and only while its name still
// leads to it: settings put at the name while the package is written (another member's, renamed
// over it in a tool folder the team may write, or the designer's next ones) stay as they are.
TEST(RunPackerSettingsTest, OnlyTheSettingsFileReadIsDeleted)
{
    struct Case {
        const char* name;
        bool anotherMembers;
    };
    for (const Case c : {Case{"the designer's next settings", false}, Case{"another member's settings", true}}) {
        SCOPED_TRACE(c.name);
        if (c.anotherMembers && ::geteuid() != 0) {
            std::cout << "row \"" << c.name << "\" not run: a file of another user's needs the superuser's rights\n";
            continue;
        }
        testsupport::TempDataFolder temp;
        temp.WriteFile("project/Project.xml", "<?xml version=\"1.0\"?>\r\n<Project/>\r\n");
        const std::string settings =
            temp.WriteFile("tool/" + std::string(kSettingsFileName),
                           "[Zipfile]\r\nProjectpath=" + temp.PathOf("project") +
                               "\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n");
        const std::string later = "[Zipfile]\r\nProjectpath=" + temp.PathOf("elsewhere") + "\r\n";
        bool replaced = false;
        g_beforePackageWritten = [&] {
            const std::string next = temp.WriteFile("next.ini", later);
            replaced =
                (!c.anotherMembers || ::chown(next.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()) == 0) &&
                ::rename(next.c_str(), settings.c_str()) == 0;
        };
        const PackerResult run = RunPacker(temp.PathOf("tool"), kDefaultFtpUser, kDefaultFtpPassword);
        g_beforePackageWritten = nullptr;
        ASSERT_TRUE(replaced);
        EXPECT_TRUE(run.ok) << run.reason;
        EXPECT_EQ(temp.ReadFile("tool/" + std::string(kSettingsFileName)), later);
    }
}

// A pack killed while libzip writes leaves its private folder (holding the package libzip wrote)
// and the writer's temporary file beside the package. The next pack into the same place removes
// both; a private folder whose lock a running pack holds stays, and so do a folder of another
// user's and a folder of a name no pack gives; the package comes out as it would alone.
TEST_F(PackageWriteTest, TheNextPackRemovesTheFolderAKilledPackLeft)
{
    const std::string tool = temp.MakeFolder("tool");
    const std::string package = tool + "/" + kPackageName;

    // A pack killed at the moment libzip has written the package into its private folder.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        g_afterPackageClosed = [] { ::kill(::getpid(), SIGKILL); };
        PackFolder(project, package);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::vector<std::string> killed = testsupport::SortedNames(tool);
    ASSERT_EQ(killed.size(), 2u);
    std::string leftoverFolder;
    for (const std::string& name : killed) {
        if (std::filesystem::is_directory(tool + "/" + name)) {
            leftoverFolder = name;
        }
    }
    ASSERT_TRUE(leftoverFolder.starts_with(".touchpack~")) << leftoverFolder;
    ASSERT_TRUE(std::filesystem::exists(tool + "/" + leftoverFolder + "/package"));

    // The private folder of a pack still running, which holds its lock.
    const std::string pattern = tool + "/.touchpack~0123abcd.tmp.XXXXXX";
    const std::string running = std::filesystem::path(testsupport::FolderAKilledRunLeft(pattern)).filename();
    ASSERT_FALSE(running.empty());
    temp.WriteFile("tool/" + running + "/package", "being written");
    testsupport::HeldLock held(tool + "/" + running);
    // A folder of a name no pack gives, and one of the user's whose name a pack could give.
    const std::string lookalike = ".touchpack~0123abcd.tmp.keep.Rn7w2P";
    temp.WriteFile("tool/" + lookalike + "/notes.txt", "the user's");
    const std::string usersOwn = ".touchpack~0123abcd.tmp.Ab12Cd";
    temp.WriteFile("tool/" + usersOwn + "/notes.txt", "the user's");
    std::vector<std::string> staying = {kPackageName, running, lookalike, usersOwn};
    // One of another user's, where the tests may make one (as root, as in CI).
    if (::geteuid() == 0) {
        const std::string others = std::filesystem::path(testsupport::FolderAKilledRunLeft(pattern)).filename();
        ASSERT_FALSE(others.empty());
        temp.WriteFile("tool/" + others + "/package", "another user's");
        ASSERT_EQ(::chown((tool + "/" + others).c_str(), testsupport::NobodyUid(), 0), 0);
        staying.push_back(others);
    }
    std::sort(staying.begin(), staying.end());

    const PackerResult packed = PackFolder(project, package);
    ASSERT_TRUE(packed.ok) << packed.reason;
    EXPECT_TRUE(temp.ReadFile("tool/" + std::string(kPackageName)) == packageAlone);
    EXPECT_EQ(testsupport::SortedNames(tool), staying);
    EXPECT_EQ(temp.ReadFile("tool/" + running + "/package"), "being written");
    EXPECT_EQ(temp.ReadFile("tool/" + lookalike + "/notes.txt"), "the user's");
    EXPECT_EQ(temp.ReadFile("tool/" + usersOwn + "/notes.txt"), "the user's");
}

// In a project folder the whole team may write, another member replaces a picture of the project
// by his link to a file only the user may read ("thesis.txt"): already when Morvask lists the
// folder, or once the listing is done and before libzip reads the files. Morvask, run in the tool
// folder as the designer starts it, never packs the thesis: a link the listing finds is left out,
// as every link is; a picture replaced after the listing fails the pack with the picture's name,
// and the package of the run before stays as it was.
TEST(PackProjectFilesTest, AFileReplacedByAnotherMembersLinkIsNeverPackedThroughIt)
{
    const std::string thesis = "Chapter one of the thesis, which no one else may read. " + std::string(4000, 'T');
    struct Case {
        const char* name;
        bool afterTheListing;
    };
    for (const Case c : {Case{"a link in place when the folder is listed", false},
                         Case{"a link put in place after the listing", true}}) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const std::string privateFile = temp.WriteFile("private/thesis.txt", thesis);
        ASSERT_EQ(::chmod(privateFile.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(temp.PathOf("private").c_str(), 0700), 0);
        temp.WriteFile("project/Project.xml", "<?xml version=\"1.0\"?>\r\n<Project/>\r\n");
        temp.WriteFile("project/Widget_img/Home_1.png", std::string(3000, '\x89'));
        const std::string pick = temp.WriteFile("project/Resouce_img/pick.png", std::string(500, '\x42'));
        for (const char* shared : {"project", "project/Resouce_img"}) {
            ASSERT_EQ(::chmod(temp.PathOf(shared).c_str(), 0775), 0);
        }
        temp.WriteFile("tool/" + std::string(kPackageName), "the package of the run before");
        temp.WriteFile("tool/" + std::string(kSettingsFileName),
                       "[Zipfile]\r\nProjectpath=" + temp.PathOf("project") +
                           "\r\nPackagename=touchpack\r\n[FTPinfo]\r\nIP=127.0.0.1\r\nnPort=2121\r\nbUpload=0\r\n");
        // What the other member does: the picture goes, his link to the thesis takes its name.
        const auto replace = [&] {
            ASSERT_EQ(::unlink(pick.c_str()), 0);
            ASSERT_TRUE(testsupport::MakeLinkOwnedBy(privateFile, pick,
                                                     ::geteuid() == 0 ? testsupport::NobodyUid() : ::geteuid()));
        };
        bool replaced = false;
        if (c.afterTheListing) {
            g_beforePackageWritten = [&] {
                replace();
                replaced = true;
            };
        } else {
            replace();
            replaced = true;
        }

        const PackerResult run = RunPacker(temp.PathOf("tool"), kDefaultFtpUser, kDefaultFtpPassword);
        g_beforePackageWritten = nullptr;
        ASSERT_TRUE(replaced);
        EXPECT_FALSE(temp.Exists("tool/" + std::string(kSettingsFileName)));
        const std::string package = temp.PathOf("tool/" + std::string(kPackageName));
        const testsupport::Unpacked unpacked = testsupport::Unpack(package);
        std::vector<std::string> entries;
        for (const auto& [name, bytes] : unpacked.files) {
            entries.push_back(name);
            EXPECT_EQ(bytes.find(thesis.substr(0, 40)), std::string::npos) << name;
        }
        if (c.afterTheListing) {
            EXPECT_FALSE(run.ok);
            EXPECT_NE(run.reason.find("cannot pack " + pick + ": it was replaced by a link or another file"),
                      std::string::npos)
                << run.reason;
            EXPECT_EQ(temp.ReadFile("tool/" + std::string(kPackageName)), "the package of the run before");
        } else {
            ASSERT_TRUE(run.ok) << run.reason;
            ASSERT_TRUE(unpacked.ok);
            EXPECT_EQ(entries, (std::vector<std::string>{"Project.xml", "Widget_img/Home_1.png"}));
        }
        EXPECT_EQ(testsupport::SortedNames(temp.PathOf("tool")), std::vector<std::string>{kPackageName});
    }
}

// A tool folder on a file system that keeps no permission bits of a file's own, whose every chmod
// of a file is refused (a FAT stick: ENOSYS through FUSE, EPERM from the kernel's driver): a pack,
// the first and one that replaces the package, goes through with the package a pack alone writes,
// and leaves nothing else.
TEST_F(PackageWriteTest, APackGoesThroughWhereEveryChmodOfAFileIsRefused)
{
    for (const int refusal : {ENOSYS, EPERM}) {
        SCOPED_TRACE(std::strerror(refusal));
        const std::string name = "stick-" + std::to_string(refusal);
        const std::string tool = temp.MakeFolder(name);
        const testsupport::FileModeNotKept stick(tool, refusal);
        for (int pack = 1; pack <= 2; ++pack) {
            SCOPED_TRACE(pack);
            const PackerResult packed = PackFolder(project, tool + "/" + kPackageName);
            ASSERT_TRUE(packed.ok) << packed.reason;
            EXPECT_TRUE(temp.ReadFile(name + "/" + kPackageName) == packageAlone);
            EXPECT_EQ(testsupport::SortedNames(tool), std::vector<std::string>{kPackageName});
        }
        EXPECT_GT(stick.ChmodsRefused(), 0) << "the pack changed no file's bits";
    }
}

}  // namespace
}  // namespace pages::packer
