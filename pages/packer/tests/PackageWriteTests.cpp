// The package's write while other writes end in the tool folder: the package being written is
// never taken for a leftover of a killed run, and comes out byte for byte as it would alone.

#include "pages/packer/Packer.h"
#include "pages/packer/PackerContract.h"
#include "platform/file/AtomicWriter.h"
#include "tests/support/FileLocks.h"
#include "tests/support/FolderListing.h"
#include "tests/support/TempDataFolder.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Runs once, the next time libzip has closed a package and before the packer goes on.
std::function<void()> g_afterPackageClosed;

}  // namespace

// This test program is linked with "--wrap=zip_close": the packer's calls of zip_close come
// here, so a test can run another write at the moment libzip has written the package and before
// the packer's write has renamed it into place, without waiting on any timing.
extern "C" int __real_zip_close(zip_t* archive);
extern "C" int __wrap_zip_close(zip_t* archive)
{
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
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_EQ(::chown((tool + "/" + others).c_str(), nobody != nullptr ? nobody->pw_uid : 65534, 0), 0);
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

}  // namespace
}  // namespace pages::packer
