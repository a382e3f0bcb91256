// One copy per user: the lock, the socket, the hand-over record and its acknowledgement.
#include "platform/instance/SingleInstance.h"

#include "tests/support/AsNobody.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TempDataFolder.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <thread>

using namespace platform::instance;

namespace {

// A listening socket at `path` that the test drives by hand.
int Listen(const std::string& path)
{
    // The caller closes the returned descriptor; -1 means that bind or listen failed.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than the field into a zeroed address keeps the ending zero.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The folder does not exist yet, so PrepareInstanceFolder creates it. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
std::string SecureFolder(const testsupport::TempDataFolder& folder)
{
    const std::string path = folder.PathOf("run");
    std::string reason;
    EXPECT_TRUE(PrepareInstanceFolder(path, reason)) << reason;
    return path;
}

}  // namespace

TEST(HandOverRecord, PathZeroFilledAndFlagLittleEndian)
{
    std::array<std::uint8_t, HandOverRecord::kSize> bytes{};
    // A filler other than zero exposes bytes that Encode leaves untouched.
    bytes.fill(0xEE);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    ASSERT_TRUE((HandOverRecord{"/p/a b.pgu", 1}.Encode(bytes)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 10), "/p/a b.pgu");
    // The path takes bytes 0-9, so 10 to 519 must be cleared.
    for (std::size_t i = 10; i < 520; ++i) {
        ASSERT_EQ(bytes[i], 0) << i;
    }
    EXPECT_EQ(bytes[520], 1);
    EXPECT_EQ(bytes[521], 0);
    EXPECT_EQ(bytes[522], 0);
    EXPECT_EQ(bytes[523], 0);
    const HandOverRecord back = HandOverRecord::Decode(bytes);
    EXPECT_EQ(back.path, "/p/a b.pgu");
    EXPECT_EQ(back.flag, 1u);

    // 519 bytes is the longest path allowed and leaves byte 519 as its ending zero. The flag's
    // four bytes differ, so a wrong order shows: 04 comes first at 520 and 01 last at 523.
    ASSERT_TRUE((HandOverRecord{std::string(519, 'a'), 0x01020304}.Encode(bytes)));
    EXPECT_EQ(bytes[519], 0);
    EXPECT_EQ(bytes[520], 4);
    EXPECT_EQ(bytes[523], 1);
    EXPECT_EQ(HandOverRecord::Decode(bytes).path.size(), 519u);
    // One byte more would leave no room for the ending zero.
    EXPECT_FALSE((HandOverRecord{std::string(520, 'a'), 0}.Encode(bytes)));
    // A record without a zero in the path bytes gives at most 520 bytes.
    bytes.fill('b');
    EXPECT_EQ(HandOverRecord::Decode(bytes).path.size(), 520u);
}

// The identity of the file handed over travels after the flag, marked by byte 540; a record
// without it names no file, whatever its other bytes hold.
TEST(HandOverRecord, TheFilesIdentityFollowsTheFlagWhenGiven)
{
    std::array<std::uint8_t, HandOverRecord::kSize> bytes{};
    bytes.fill(0xEE);
    HandOverRecord record{"/p/Hall.pgu", 1};
    record.identified = true;
    // No byte value occurs twice in the two numbers, so swapped fields or a reversed order cannot
    // pass. The low byte 08 lands at 524 and the high byte 01 at 531; the inode follows from 532
    // to 539 in the same way.
    record.device = 0x0102030405060708ull;
    record.inode = 0x1112131415161718ull;
    ASSERT_TRUE(record.Encode(bytes));
    EXPECT_EQ(bytes[524], 0x08);
    EXPECT_EQ(bytes[531], 0x01);
    EXPECT_EQ(bytes[532], 0x18);
    EXPECT_EQ(bytes[539], 0x11);
    EXPECT_EQ(bytes[540], 1);
    for (std::size_t i = 541; i < HandOverRecord::kSize; ++i) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
    const HandOverRecord back = HandOverRecord::Decode(bytes);
    EXPECT_EQ(back.path, "/p/Hall.pgu");
    EXPECT_EQ(back.flag, 1u);
    EXPECT_TRUE(back.identified);
    EXPECT_EQ(back.device, record.device);
    EXPECT_EQ(back.inode, record.inode);

    // The array still holds the identity from above, so this shows that encoding a record without
    // one wipes it.
    ASSERT_TRUE((HandOverRecord{"/p/Hall.pgu", 1}.Encode(bytes)));
    for (std::size_t i = 524; i < HandOverRecord::kSize; ++i) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
    // A device byte is set but the mark is 2 instead of 1, so Decode must leave the device at 0.
    bytes[524] = 7;
    bytes[540] = 2;
    const HandOverRecord unmarked = HandOverRecord::Decode(bytes);
    EXPECT_FALSE(unmarked.identified);
    EXPECT_EQ(unmarked.device, 0u);
}

TEST(InstanceFolder, CreatedPrivateAndRefusedWhenOpenOrNotAFolder)
{
    testsupport::TempDataFolder folder;
    const std::string path = SecureFolder(folder);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::string reason;
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    EXPECT_FALSE(PrepareInstanceFolder(path, reason));
    // The text of the reason is compared too, since a refusal for some other cause would also
    // return false.
    EXPECT_NE(reason.find("open to other users"), std::string::npos);

    // Changing a folder's owner or group at will needs root, so these cases are left out for
    // ordinary users.
    if (getuid() == 0) {
        // Open to her own group alone (root's, which holds only her), it is open to no one else; open
        // to the team's group (nogroup, which holds nobody), it is open to him.
        ASSERT_EQ(chmod(path.c_str(), 0770), 0);
        EXPECT_TRUE(PrepareInstanceFolder(path, reason)) << reason;
        ASSERT_TRUE(testsupport::MakeTeamFolder(path, 0770));
        EXPECT_FALSE(PrepareInstanceFolder(path, reason));
        EXPECT_NE(reason.find("open to other users"), std::string::npos);
        // Back to root's own group before the link is tested.
        ASSERT_EQ(chown(path.c_str(), 0, 0), 0);
    }

    const std::string link = folder.PathOf("link");
    // Private again, so the target itself would be accepted and the refusal can only come from the
    // link.
    ASSERT_EQ(chmod(path.c_str(), 0700), 0);
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    EXPECT_FALSE(PrepareInstanceFolder(link, reason));
    // For a regular file mkdir reports EEXIST, as it does for a folder, so it is the type check
    // that refuses it.
    EXPECT_FALSE(PrepareInstanceFolder(folder.WriteFile("file", "x"), reason));

    // Another user's folder is refused.
    const std::string other = folder.PathOf("other");
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    if (getuid() == 0) {
        // The mode stays 0700, so the refusal must come from the owner and not from open access.
        ASSERT_EQ(chown(other.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(PrepareInstanceFolder(other, reason));
        EXPECT_NE(reason.find("another user"), std::string::npos);
    }
}

TEST(InstanceFolder, DefaultFollowsTheRuntimeFolder)
{
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(DefaultInstanceFolder("Seldrun"), "/run/user/1000/Seldrun");
    unsetenv("XDG_RUNTIME_DIR");
    // Only the end of the path is compared, because the temporary folder depends on the
    // environment.
    EXPECT_NE(DefaultInstanceFolder("Seldrun").find("Seldrun-" + std::to_string(getuid())), std::string::npos);
    if (old != nullptr) {
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    }
}

TEST(SingleInstance, TheSecondCopyHandsOverAndTheFirstGetsTheRecord)
{
    testsupport::EnsureGuiApplication();
    testsupport::TempDataFolder folder;
    const std::string path = SecureFolder(folder);
    SingleInstance first(path);
    std::string reason;
    ASSERT_EQ(first.Acquire(reason), SingleInstance::Role::First) << reason;
    std::vector<HandOverRecord> received;
    first.onHandOver = [&](const HandOverRecord& record) { received.push_back(record); };

    // Two objects in one process are enough: flock ties the lock to each opening of the file, so
    // the second opening is refused as one from another process would be.
    SingleInstance second(path);
    EXPECT_EQ(second.Acquire(reason), SingleInstance::Role::Second);

    // Sending blocks until the acknowledgement arrives, and the first copy answers from this
    // thread's event loop. Sent from here, the call would wait for itself until it timed out.
    auto sent = std::async(std::launch::async, [&] { return SendHandOver(path, HandOverRecord{"/p/a b.pgu", 1}); });
    // Must come before sent.get(), which blocks without running the event loop.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !received.empty(); }, 20000));
    EXPECT_EQ(sent.get(), SendResult::Acknowledged);
    EXPECT_EQ(received[0].path, "/p/a b.pgu");
    EXPECT_EQ(received[0].flag, 1u);
    // 600 bytes exceed the limit of 519. Encoding fails before any connection is tried, so this
    // call can run on the test's own thread.
    EXPECT_EQ(SendHandOver(path, HandOverRecord{std::string(600, 'x'), 0}), SendResult::PathTooLong);
}

TEST(SingleInstance, NoListenerOrNoAcknowledgementIsNoAnswer)
{
    testsupport::TempDataFolder folder;
    const std::string path = SecureFolder(folder);
    // Nothing listens yet, so the connection is retried for 300 ms and then given up.
    EXPECT_EQ(SendHandOver(path, HandOverRecord{"/a", 0}, 300, 300), SendResult::NoAnswer);

    // Spells out the socket name that SendHandOver appends to the folder; the two must stay equal.
    const int listener = Listen(path + "/instance.socket");
    ASSERT_GE(listener, 0);
    std::thread reader([&] {
        const int peer = accept(listener, nullptr, nullptr);
        std::uint8_t bytes[524];
        std::size_t got = 0;
        while (got < sizeof bytes) {
            const ssize_t n = read(peer, bytes + got, sizeof bytes - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // Keeps the connection open without acknowledging until the sender gives up.
        std::uint8_t none = 0;
        (void)read(peer, &none, 1);
        close(peer);
    });
    // Here the connection succeeds, and it is the missing acknowledgement that gives NoAnswer.
    EXPECT_EQ(SendHandOver(path, HandOverRecord{"/a", 0}, 2000, 500), SendResult::NoAnswer);
    // The thread uses the listener and locals of this test, so it has to end before they go.
    reader.join();
    close(listener);
}

TEST(SingleInstance, ASocketLeftByADeadCopyDoesNotBlockTheNextStart)
{
    testsupport::EnsureGuiApplication();
    testsupport::TempDataFolder folder;
    const std::string path = SecureFolder(folder);
    // A socket file whose listener is gone, as a killed copy leaves it.
    const int stale = Listen(path + "/instance.socket");
    ASSERT_GE(stale, 0);
    // Closing the descriptor leaves the socket file in place. Binding to that path again would
    // fail, so Acquire has to remove the file before it listens.
    close(stale);
    SingleInstance next(path);
    std::string reason;
    ASSERT_EQ(next.Acquire(reason), SingleInstance::Role::First) << reason;
    std::vector<HandOverRecord> received;
    next.onHandOver = [&](const HandOverRecord& record) { received.push_back(record); };
    auto sent = std::async(std::launch::async, [&] { return SendHandOver(path, HandOverRecord{"/x.pgu", 0}); });
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !received.empty(); }, 20000));
    EXPECT_EQ(sent.get(), SendResult::Acknowledged);
}

TEST(SingleInstance, AnotherUsersHandOverIsDropped)
{
    // Root is needed to switch to another user for the sending side.
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to connect as another user";
    }
    testsupport::EnsureGuiApplication();
    testsupport::TempDataFolder folder;
    const std::string path = folder.PathOf("run");
    std::string reason;
    ASSERT_TRUE(PrepareInstanceFolder(path, reason));
    SingleInstance first(path);
    ASSERT_EQ(first.Acquire(reason), SingleInstance::Role::First) << reason;
    // Let the other user reach the socket, as a badly set folder would.
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.Root().c_str(), 0777), 0);
    ASSERT_EQ(chmod(first.SocketPath().c_str(), 0777), 0);
    int received = 0;
    first.onHandOver = [&](const HandOverRecord&) { ++received; };
    auto result = std::async(std::launch::async, [&] {
        return testsupport::RunWithoutRootRights([&] {
            // The callback reports through its string, empty for the expected outcome. The user
            // check at either end is enough to lead to NoAnswer.
            return SendHandOver(path, HandOverRecord{"/evil.pgu", 1}, 2000, 2000) == SendResult::NoAnswer
                       ? std::string()
                       : std::string("acknowledged");
        });
    });
    // The first copy lives on this thread, so its events are processed while the other side runs;
    // a plain wait would leave the connection unhandled.
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(result.get(), "");
    // onHandOver is called through the event queue, so one more pass lets a call still waiting
    // there show up in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

TEST(SingleInstance, AListenerOfAnotherUserGetsNoHandOver)
{
    if (getuid() != 0) {
        GTEST_SKIP() << "needs root to listen as another user";
    }
    testsupport::TempDataFolder folder;
    const std::string path = folder.PathOf("run");
    ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
    // The umask may have trimmed the mode given to mkdir; chmod sets it exactly.
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
    ASSERT_EQ(chmod(folder.Root().c_str(), 0777), 0);
    const std::string socketPath = path + "/instance.socket";
    // Another user listens where this user's copy would, reads whatever comes and acknowledges
    // a whole record, as a copy would.
    auto listener = std::async(std::launch::async, [&] {
        return testsupport::RunWithoutRootRights([&]() -> std::string {
            const int fd = Listen(socketPath);
            if (fd < 0) {
                return "cannot listen";
            }
            pollfd waiting{fd, POLLIN, 0};
            // The time limit lets the listener end by itself if no connection comes, so the test
            // cannot hang.
            if (poll(&waiting, 1, 5000) != 1) {
                close(fd);
                return "";  // nobody connected
            }
            const int peer = accept(fd, nullptr, nullptr);
            std::uint8_t bytes[524];
            std::size_t got = 0;
            pollfd reading{peer, POLLIN, 0};
            while (got < sizeof bytes && poll(&reading, 1, 2000) == 1) {
                const ssize_t n = read(peer, bytes + got, sizeof bytes - got);
                if (n <= 0) {
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
            if (got == sizeof bytes) {
                const std::uint8_t ack = 1;
                (void)write(peer, &ack, 1);
            }
            close(peer);
            close(fd);
            // Any received byte makes the string non-empty and fails the final check. A sender
            // that connects and closes without sending leaves got at 0.
            return got == 0 ? std::string() : "received " + std::to_string(got) + " bytes";
        });
    });
    struct stat info {};
    // Waits for the socket file, or for the listener ending early, so a failure to listen does not
    // loop forever. The file appears at bind, slightly before listen, and the connect retries
    // cover that gap.
    while (listener.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready &&
           lstat(socketPath.c_str(), &info) != 0) {
    }
    // The result alone would not show whether the path had been sent; what the listener received,
    // checked next, does.
    EXPECT_EQ(SendHandOver(path, HandOverRecord{"/secret/Project.xml", 1}, 2000, 2000), SendResult::NoAnswer);
    EXPECT_EQ(listener.get(), "");
}
