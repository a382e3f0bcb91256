// The package's write while other writes end in the tool folder: the package being written is
// never taken for a leftover of a killed run, and comes out byte for byte as it would alone.

#include "pages/packer/Packer.h"
#include "pages/packer/PackerContract.h"
#include "platform/file/AtomicWriter.h"
#include "tests/support/TempDataFolder.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Morvask packs while the designer saves other files into the tool folder, or while another run
// packs the same package: the write that ends first must not remove the package being written
// (libzip renames its own file over the writer's temporary one), nor change its bytes.
TEST(PackageWriteTest, AWriteEndingWhileThePackageIsWrittenLeavesItAlone)
{
    testsupport::TempDataFolder temp;
    temp.WriteFile("project/Project.xml", "<?xml version=\"1.0\"?>\r\n<Project/>\r\n");
    temp.WriteFile("project/Widget_img/Home_1.png", std::string(40000, '\x89'));
    const std::string project = temp.PathOf("project");
    temp.MakeFolder("alone");
    const PackerResult alone = PackFolder(project, temp.PathOf("alone/touchpack"));
    ASSERT_TRUE(alone.ok) << alone.reason;
    const std::string packageAlone = temp.ReadFile("alone/touchpack");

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
        EXPECT_EQ(Names(tool), c.left);
    }
}

}  // namespace
}  // namespace pages::packer
