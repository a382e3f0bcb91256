#include "platform/file/AtomicWriter.h"
#include "platform/file/FileStamp.h"

#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using platform::file::ChangedSince;
using platform::file::FileStamp;
using testsupport::TempDataFolder;

// Sets the file's modification time to a second from the epoch plus `ns`.
void SetModified(const std::string& path, long ns)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {1, ns}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Waits until the file system's clock for change times has moved past `stamp`'s, so that a change
// made now gets a later change time than the one stamped (the clock advances in ticks of a few ms).
void WaitForLaterChangeTime(const TempDataFolder& folder, const FileStamp& stamp)
{
    const std::string probe = folder.PathOf("clock.probe");
    for (;;) {
        std::ofstream(probe) << "tick";
        if (FileStamp::Of(probe).changedNs > stamp.changedNs) {
            return;
        }
    }
}

TEST(FileStamp, TellsEveryWayAFileCanChangeFromTheFileAsItWas)
{
    TempDataFolder folder;
    const struct {
        const char* what;
        void (*change)(const std::string& path);
        bool changed;
    } cases[] = {
        {"left alone", [](const std::string&) {}, false},
        {"read only", [](const std::string& path) { std::ifstream(path).get(); }, false},
        {"replaced in one step, same size",
         [](const std::string& path) { ASSERT_TRUE(platform::file::WriteFileReplacing(path, "SECOND")); }, true},
        {"written in place, other size", [](const std::string& path) { std::ofstream(path) << "second, longer"; },
         true},
        {"written in place, same size and a later time",
         [](const std::string& path) {
             std::ofstream(path) << "SECOND";
             SetModified(path, 2);
         },
         true},
        {"written in place, same size, modification time put back",
         [](const std::string& path) {
             std::ofstream(path) << "SECOND";
             SetModified(path, 1);
         },
         true},
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }, false},
    };
    for (const auto& c : cases) {
        const std::string path = folder.WriteFile("Hall.QVZ", "second");
        SetModified(path, 1);
        const FileStamp stamp = FileStamp::Of(path);
        ASSERT_TRUE(stamp.exists);
        EXPECT_EQ(stamp.size, 6);
        WaitForLaterChangeTime(folder, stamp);
        c.change(path);
        EXPECT_EQ(ChangedSince(path, stamp), c.changed) << c.what;
    }
}

TEST(FileStamp, AFileMissingWhenStampedHasNothingToKeep)
{
    TempDataFolder folder;
    const std::string path = folder.PathOf("Hall.QVZ");
    const FileStamp stamp = FileStamp::Of(path);
    EXPECT_FALSE(stamp.exists);
    folder.WriteFile("Hall.QVZ", "made since");
    EXPECT_FALSE(ChangedSince(path, stamp));
    EXPECT_FALSE(FileStamp::Of(std::string()).exists);
}

}  // namespace
