// What others may change or reach of a file or folder held open: judged where the system names it
// now, by its owner, its mode and every folder on the way from the root.

#include "platform/file/FileDescriptor.h"
#include "platform/file/OtherUsers.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::file::FileDescriptor;

FileDescriptor OpenPath(const std::string& path)
{
    return FileDescriptor(::open(path.c_str(), O_PATH | O_CLOEXEC));
}

// A folder "tool" and a file "tool/Morvask" in the test's folder (0755), under a folder "around"
// of the given mode, each of the mode given: whether no one but the user and the superuser could
// change each, opened by their path or through a link to them from a folder everyone may write.
TEST(OtherUsersTest, OnlyTheUserOrRootCouldChangeJudgesTheEntryAndItsRoadWhereItStands)
{
    struct Case {
        const char* name;
        mode_t around;
        mode_t tool;
        mode_t program;
        bool toolTrusted;
        bool programTrusted;
    };
    const Case cases[] = {
        {"all the user's, 0755", 0755, 0755, 0755, true, true},
        {"a tool folder her group may write", 0755, 0775, 0755, false, false},
        {"a program everyone may write", 0755, 0755, 0757, true, false},
        {"a folder on the way that everyone may write", 0777, 0755, 0755, false, false},
        {"a sticky folder on the way (as /tmp)", 01777, 0755, 0755, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDataFolder temp;
        ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
        const std::string tool = temp.MakeFolder("around/tool");
        const std::string program = temp.WriteFile("around/tool/Morvask", "#!/bin/sh\n");
        ASSERT_EQ(::chmod(program.c_str(), c.program), 0);
        ASSERT_EQ(::chmod(tool.c_str(), c.tool), 0);
        ASSERT_EQ(::chmod(temp.PathOf("around").c_str(), c.around), 0);
        // A link to each from a folder everyone may write: what counts is where the entry stands.
        const std::string open = temp.MakeFolder("open");
        ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
        fs::create_directory_symlink(tool, open + "/tool");
        fs::create_symlink(program, open + "/Morvask");
        for (const std::string& way : {std::string(), open}) {
            SCOPED_TRACE(way.empty() ? "by its path" : "through a link");
            const FileDescriptor folder = OpenPath(way.empty() ? tool : way + "/tool");
            const FileDescriptor file = OpenPath(way.empty() ? program : way + "/Morvask");
            ASSERT_GE(folder.Get(), 0);
            ASSERT_GE(file.Get(), 0);
            EXPECT_EQ(platform::file::PathOfOpened(folder.Get()), fs::canonical(tool).string());
            EXPECT_EQ(platform::file::OnlyTheUserOrRootCouldChange(folder.Get()), c.toolTrusted);
            EXPECT_EQ(platform::file::OnlyTheUserOrRootCouldChange(file.Get()), c.programTrusted);
        }
    }
}

// A folder is judged where it stands now: moved into a folder everyone may write after it was
// opened, it is one others could change; a file removed since it was opened is named nowhere.
TEST(OtherUsersTest, AFolderMovedSinceItWasOpenedIsJudgedWhereItStandsNow)
{
    testsupport::TempDataFolder temp;
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0755), 0);
    const std::string tool = temp.MakeFolder("tool");
    const std::string open = temp.MakeFolder("open");
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const FileDescriptor folder = OpenPath(tool);
    ASSERT_GE(folder.Get(), 0);
    EXPECT_TRUE(platform::file::OnlyTheUserOrRootCouldChange(folder.Get()));
    EXPECT_TRUE(platform::file::OthersMayReachOpened(folder.Get()));
    ASSERT_EQ(::rename(tool.c_str(), (open + "/tool").c_str()), 0);
    EXPECT_EQ(platform::file::PathOfOpened(folder.Get()), fs::canonical(open + "/tool").string());
    EXPECT_FALSE(platform::file::OnlyTheUserOrRootCouldChange(folder.Get()));
    ASSERT_EQ(::chmod(temp.Root().c_str(), 0700), 0);
    EXPECT_FALSE(platform::file::OthersMayReachOpened(folder.Get()));

    const std::string gone = temp.WriteFile("gone", "x");
    const FileDescriptor file = OpenPath(gone);
    ASSERT_GE(file.Get(), 0);
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    EXPECT_EQ(platform::file::PathOfOpened(file.Get()), "");
    EXPECT_FALSE(platform::file::OnlyTheUserOrRootCouldChange(file.Get()));
}

}  // namespace
