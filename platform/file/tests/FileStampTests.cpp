#include "platform/file/AtomicWriter.h"
#include "platform/file/FileStamp.h"

#include "tests/support/AsNobody.h"
#include "tests/support/BytesRead.h"
#include "tests/support/FuseMount.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

// While set, called on the reading thread right before each pread of the program's own code: the
// program is linked with "--wrap=pread", so that a test acts while a file is being read.
std::function<void(int fd)> g_beforeReading;

}  // namespace

extern "C" ssize_t __real_pread(int fd, void* buffer, size_t size, off_t at);
extern "C" ssize_t __wrap_pread(int fd, void* buffer, size_t size, off_t at)
{
    if (g_beforeReading) {
        g_beforeReading(fd);
    }
    return __real_pread(fd, buffer, size, at);
}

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
        // Who may read or write it is no change of what it holds: her own chmod, a chown, a second
        // name a backup tool made for it change its change time alone.
        {"its mode changed alone", [](const std::string& path) { ASSERT_EQ(::chmod(path.c_str(), 0600), 0); }, false},
        {"its group changed alone",
         [](const std::string& path) {
             ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1),
                               ::geteuid() == 0 ? testsupport::NobodyGid() : ::getegid()),
                       0);
         },
         false},
        {"a second name made for it",
         [](const std::string& path) { ASSERT_EQ(::link(path.c_str(), (path + ".kept").c_str()), 0); }, false},
        {"its mode changed and written in place, same size, modification time put back",
         [](const std::string& path) {
             ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
             std::ofstream(path) << "SECOND";
             SetModified(path, 1);
         },
         true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.PathOf("Hall.QVZ.kept"));
        const std::string path = folder.WriteFile("Hall.QVZ", "second");
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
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

// The same file seen as another file (another device, another inode): a stick or a share mounted
// again, whose file system numbers its files anew at each mount. Only where its bytes are not the
// ones stamped was it changed; a file that could not be read when it was stamped is told by which
// file it is, as before.
TEST(FileStamp, AFileSeenUnderAnotherDeviceOrInodeIsChangedOnlyWhereItsBytesAre)
{
    TempDataFolder folder;
    const struct {
        const char* what;
        bool otherDevice;
        bool otherInode;
        const char* bytesNow;
        bool readWhenStamped;
        bool changed;
    } cases[] = {
        {"mounted again: another device and inode, the same bytes", true, true, "second", true, false},
        {"mounted again: another device, the same inode and bytes", true, false, "second", true, false},
        {"another inode, the same bytes", false, true, "second", true, false},
        {"another device and inode, other bytes of the same size", true, true, "SECOND", true, true},
        {"another device and inode, more bytes", true, true, "second, longer", true, true},
        {"another device and inode, not read when stamped", true, true, "second", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.WriteFile("Hall.QVZ", "second");
        SetModified(path, 1);
        FileStamp stamp = FileStamp::Of(path);
        ASSERT_TRUE(stamp.exists);
        ASSERT_TRUE(stamp.digested);
        std::ofstream(path) << c.bytesNow;
        SetModified(path, 1);
        FileStamp now = FileStamp::Of(path);
        ASSERT_TRUE(now.digested);
        // The stamp taken as the file was before, every time but which file it is.
        now.modifiedNs = stamp.modifiedNs;
        now.changedNs = stamp.changedNs;
        if (c.otherDevice) {
            now.device = stamp.device + 1;
        }
        if (c.otherInode) {
            now.inode = stamp.inode + 1;
        }
        if (!c.readWhenStamped) {
            stamp.digested = false;
            stamp.digest = 0;
        }
        EXPECT_EQ(ChangedSince(now, stamp), c.changed);
    }
}

// Another file put at the stamped file's name, as a member may put a sparse file of many gigabytes
// there (it costs him no disk): one of another size is a change at once, with none of its bytes
// read, however it is asked; one of the stamped size is read, since only its bytes tell whether it
// is the stamped file put back.
TEST(FileStamp, AFileOfAnotherSizeAtTheNameIsAChangeWithoutReadingIt)
{
    TempDataFolder folder;
    const struct {
        const char* what;
        bool (*changed)(const TempDataFolder& folder, const FileStamp& stamp);
    } asked[] = {
        {"ChangedSince by the path",
         [](const TempDataFolder& f, const FileStamp& stamp) { return ChangedSince(f.PathOf("Hall.QVZ"), stamp); }},
        {"Against",
         [](const TempDataFolder& f, const FileStamp& stamp) {
             return ChangedSince(FileStamp::Against(f.PathOf("Hall.QVZ"), stamp), stamp);
         }},
        {"AtAgainst",
         [](const TempDataFolder& f, const FileStamp& stamp) {
             const int at = ::open(f.Root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
             const bool changed = ChangedSince(FileStamp::AtAgainst(at, "Hall.QVZ", stamp), stamp);
             ::close(at);
             return changed;
         }},
    };
    for (const auto& a : asked) {
        SCOPED_TRACE(a.what);
        const std::string path = folder.WriteFile("Hall.QVZ", "second");
        const FileStamp stamp = FileStamp::Of(path);
        ASSERT_TRUE(stamp.digested);
        // The stamped file is kept under another name, so that no file made since takes its inode.
        const std::string kept = folder.PathOf("Hall.kept");
        std::filesystem::remove(kept);
        ASSERT_EQ(::link(path.c_str(), kept.c_str()), 0);
        ASSERT_TRUE(std::filesystem::remove(path));
        ASSERT_TRUE(testsupport::MakeSparseFile(path, testsupport::kLargeSparseFile));
        const unsigned long long before = testsupport::BytesReadSoFar();
        EXPECT_TRUE(a.changed(folder, stamp));
        EXPECT_LT(testsupport::BytesReadSoFar() - before, testsupport::kLookingReadsLess);

        // Another file of the stamped size: its bytes are read, and the stamped bytes are no change.
        ASSERT_TRUE(std::filesystem::remove(path));
        folder.WriteFile("Hall.QVZ", "second");
        EXPECT_FALSE(a.changed(folder, stamp));
        folder.WriteFile("Hall.QVZ.new", "SECOND");
        ASSERT_EQ(::rename(folder.PathOf("Hall.QVZ.new").c_str(), path.c_str()), 0);
        EXPECT_TRUE(a.changed(folder, stamp));
    }
}

// The stamp taken before a reader reads the file: a file larger than the reader takes, which it
// refuses unread, is stamped without its bytes, none of them read; one it takes is digested.
TEST(FileStamp, AFileLargerThanItsReaderTakesIsStampedWithoutReadingIt)
{
    TempDataFolder folder;
    const std::string large = folder.PathOf("large.QVZ");
    ASSERT_TRUE(testsupport::MakeSparseFile(large, testsupport::kLargeSparseFile));
    const int at = ::open(folder.Root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
    const int opened = ::open(large.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    const struct {
        const char* name;
        std::function<FileStamp()> stamp;
    } ways[] = {
        {"BeforeReading", [&] { return FileStamp::BeforeReading(large, 64u << 20); }},
        {"AtBeforeReading", [&] { return FileStamp::AtBeforeReading(at, "large.QVZ", 64u << 20); }},
        {"OfOpened", [&] { return FileStamp::OfOpened(opened, 64u << 20); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const unsigned long long before = testsupport::BytesReadSoFar();
        const FileStamp stamp = way.stamp();
        EXPECT_LT(testsupport::BytesReadSoFar() - before, testsupport::kLookingReadsLess);
        EXPECT_TRUE(stamp.exists);
        EXPECT_FALSE(stamp.digested);
        EXPECT_EQ(static_cast<unsigned long long>(stamp.size), testsupport::kLargeSparseFile);
    }
    ::close(opened);
    ::close(at);

    const FileStamp small = FileStamp::BeforeReading(folder.WriteFile("Hall.QVZ", "second"), 6);
    EXPECT_TRUE(small.digested);
    EXPECT_EQ(small, FileStamp::Of(folder.PathOf("Hall.QVZ")));
    const int hall = ::open(folder.PathOf("Hall.QVZ").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(hall, 0);
    EXPECT_EQ(FileStamp::OfOpened(hall, 6), small);
    ::close(hall);
}

// The digest of bytes in memory is the digest a stamp takes of a file holding them, whatever the
// size falls on (a group of 32, a read block of 64 KiB), and a changed byte anywhere changes it.
TEST(FileStamp, TheDigestOfBytesInMemoryIsTheDigestOfTheFileHoldingThem)
{
    TempDataFolder folder;
    for (const std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{32}, std::size_t{65535},
                                   std::size_t{65536}, std::size_t{65536 + 33}, std::size_t{3 * 65536}}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            bytes[i] = static_cast<char>((i * 131 + 7) % 251);
        }
        const std::string path = folder.WriteFile("bytes.bin", bytes);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::optional<unsigned long long> fromFile = platform::file::DigestOfOpened(fd);
        ::close(fd);
        ASSERT_TRUE(fromFile.has_value());
        const unsigned long long inMemory = platform::file::DigestOfBytes(bytes.data(), bytes.size());
        EXPECT_EQ(*fromFile, inMemory);
        EXPECT_EQ(FileStamp::Of(path).digest, inMemory);
        if (size > 0) {
            bytes[size - 1] = static_cast<char>(bytes[size - 1] ^ 1);
            EXPECT_NE(platform::file::DigestOfBytes(bytes.data(), bytes.size()), inMemory);
        }
    }
}

// Another member who may write a file goes on adding to it while it is digested (a picture he
// keeps writing at the name of one of hers): the digest reads the bytes the file held when it began,
// and no more, so that it ends, and it is the digest of those bytes.
TEST(FileStamp, ADigestReadsNoMoreThanTheFileHeldWhenItBegan)
{
    TempDataFolder folder;
    std::string bytes(3 * 65536 + 33, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 131 + 7) % 251);
    }
    const std::string path = folder.WriteFile("picture.png", bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int added = 0;
    g_beforeReading = [&](int reading) {
        // A block more at each read, for far more reads than the file held blocks at first.
        if (reading != fd || added == 64) {
            return;
        }
        std::ofstream(path, std::ios::binary | std::ios::app) << std::string(65536, 'x');
        ++added;
    };
    const std::optional<unsigned long long> digest = platform::file::DigestOfOpened(fd);
    g_beforeReading = nullptr;
    ::close(fd);
    ASSERT_TRUE(digest.has_value());
    EXPECT_GT(added, 0);
    EXPECT_EQ(*digest, platform::file::DigestOfBytes(bytes.data(), bytes.size()));
}

// A FAT stick (fusefat) unmounted and mounted again, other sticks put in meanwhile until one takes
// its device number (so that the stick comes back under another), nothing changed on it: the
// project file on it is not taken for a file changed since it was stamped, whether it was stamped
// by its name or by the save that wrote it, through the save's own descriptor (which fusefat
// serves the bytes the file held when it was made, until the file is opened again); once another
// program writes it, it is.
TEST(FileStamp, AFileOnAFatStickMountedAgainIsNotChanged)
{
    const struct {
        const char* name;
        bool byTheWrite;
    } ways[] = {{"stamped by its name", false}, {"stamped by the write", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        testsupport::FuseMount stick(testsupport::FuseMount::Fat);
        if (!stick.Mounted()) {
            GTEST_SKIP() << stick.Reason();
        }
        const std::string path = stick.PathOf("HALL.QVZ");
        platform::file::WriteOptions options;
        options.stampWritten = way.byTheWrite;
        const platform::file::WriteResult written =
            platform::file::WriteFileReplacing(path, "the project as saved", options);
        ASSERT_TRUE(written) << written.reason;
        const FileStamp stamp = way.byTheWrite ? written.written : FileStamp::Of(path);
        ASSERT_TRUE(stamp.exists);
        ASSERT_TRUE(stick.RemountUnderAnotherNumber()) << stick.Reason();
        const FileStamp again = FileStamp::Of(path);
        ASSERT_TRUE(again.exists);
        ASSERT_NE(again.device, stamp.device) << "the stick came back under its device number: the test tells nothing";
        EXPECT_FALSE(ChangedSince(path, stamp));
        std::ofstream(path) << "another program's text";
        EXPECT_TRUE(ChangedSince(path, stamp));
    }
}

}  // namespace
