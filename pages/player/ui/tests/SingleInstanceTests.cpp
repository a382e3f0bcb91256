// One player per user: a second start of the same user raises the first; nothing another user
// puts where the player looks for its socket keeps it from starting or hears from it.
#include "pages/player/ui/SingleInstance.h"

#include "tests/support/AsNobody.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TempDataFolder.h"

#include <QCoreApplication>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

namespace pages::player::ui {
namespace {

// Turns a file system path into the address form that bind and connect take; the listener and the
// test's own closing connection both build theirs here.
sockaddr_un Address(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most one byte less than the field is copied, so the path
    // always ends in a zero byte.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// The player's folder in the test's own temporary folder (no runtime folder), restored after.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        // Both variables are saved before they are changed, so that TearDown puts back what the
        // process had.
        Save("TMPDIR", savedTmp);
        Save("XDG_RUNTIME_DIR", savedRuntime);
        ::setenv("TMPDIR", folder.MakeFolder("tmp").c_str(), 1);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        Restore("TMPDIR", savedTmp);
        Restore("XDG_RUNTIME_DIR", savedRuntime);
    }
    static void Save(const char* name, std::optional<std::string>& saved)
    {
        const char* value = std::getenv(name);
        // An unset variable is kept apart from an empty one, because Restore must unset the first
        // and set the second. The value is copied, as a later setenv may invalidate the pointer
        // from getenv.
        saved = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& saved)
    {
        if (saved) {
            ::setenv(name, saved->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    testsupport::TempDataFolder folder;
    std::optional<std::string> savedTmp;
    std::optional<std::string> savedRuntime;
};

TEST_F(SingleInstanceTest, ASecondStartOfTheSameUserRaisesTheFirst)
{
    SingleInstance first;
    int raised = 0;
    first.onRaise = [&] { ++raised; };
    // False means that no running player answered. The same call has made the instance folder by
    // the time it returns, which the stat below relies on.
    ASSERT_FALSE(first.SignalRunningPlayer());
    struct stat info {};
    ASSERT_EQ(::stat(SingleInstance::InstanceFolder().c_str(), &info), 0);
    // Only the permission bits are compared: the owner may do everything, group and others
    // nothing.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The second start needs its own thread, since this one has to spin the event loop for the
    // first player to notice it. The blocking get comes only after the raise was counted.
    auto second = std::async(std::launch::async, [] { return SingleInstance().SignalRunningPlayer(); });
    ASSERT_TRUE(testsupport::SpinUntil([&] { return raised == 1; }, 20000));
    EXPECT_TRUE(second.get());
}

TEST_F(SingleInstanceTest, AnotherUsersSocketOrFolderDoesNotStopThePlayer)
{
    if (::getuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user";
    }
    // Another user can write to the temporary folder, as to /tmp.
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0777), 0);
    // The leading 1 is the sticky bit: everyone may create entries here, but an ordinary user
    // cannot remove or rename another's.
    ASSERT_EQ(::chmod(folder.PathOf("tmp").c_str(), 01777), 0);
    const std::string name = SingleInstance::InstanceFolder();
    struct Layout {
        const char* what;
        bool makeFolder;   // a folder of the other user at the player's folder name
        std::string path;  // where the other user listens
    };
    const Layout layouts[] = {
        {"a socket at the folder's name", false, name},
        {"the other user's folder with a socket in it", true, name + "/instance.socket"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        // Clears what the round before left: its socket sits at the very name where the second
        // layout needs a folder, and bind fails on a name that exists.
        std::filesystem::remove_all(name);
        // The other user listens and reports what the first connection brought; the test ends
        // it by connecting with "done" itself.
        auto listener = std::async(std::launch::async, [&] {
            return testsupport::RunWithoutRootRights([&]() -> std::string {
                // The umask can take bits away from the mode given to mkdir, so the chmod below
                // sets them again. In the socket layout nothing exists at the name yet and that
                // chmod has no effect.
                if (layout.makeFolder && ::mkdir(name.c_str(), 0777) != 0) {
                    return "cannot make the folder";
                }
                ::chmod(name.c_str(), 0777);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                const sockaddr_un address = Address(layout.path);
                if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                    ::listen(fd, 4) != 0) {
                    return "cannot listen";
                }
                ::chmod(layout.path.c_str(), 0777);
                // Only one connection is taken. Had the player connected, its connection would be
                // the one reported, and the test's "done" would never be read.
                const int peer = ::accept(fd, nullptr, nullptr);
                std::string got;
                char buffer[64];
                ssize_t n = 0;
                // Reading ends when the other side closes, so the test must close its descriptor
                // before it waits for the result.
                while ((n = ::read(peer, buffer, sizeof buffer)) > 0) {
                    got.append(buffer, static_cast<std::size_t>(n));
                }
                ::close(peer);
                ::close(fd);
                // An empty result stands for success; any other text says what went wrong and
                // shows up in the failed comparison.
                return got == "done" ? std::string() : "the first connection brought \"" + got + "\"";
            });
        });
        struct stat info {};
        // The listener sets mode 0777 on the socket after listen has succeeded, so seeing that
        // mode means that connections are accepted. Waiting for the name alone could end between
        // bind and listen.
        while (::lstat(layout.path.c_str(), &info) != 0 || (info.st_mode & 0777) != 0777) {
            // A listener that is finished this early has failed, and its result is the reason to
            // print.
            ASSERT_NE(listener.wait_for(std::chrono::milliseconds(5)), std::future_status::ready) << listener.get();
        }

        SingleInstance player;
        // The player must start as the first one although a socket of another user is listening
        // where it looks.
        EXPECT_FALSE(player.SignalRunningPlayer());

        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = Address(layout.path);
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::write(fd, "done", 4), 4);
        ::close(fd);
        EXPECT_EQ(listener.get(), "");
    }
}

}  // namespace
}  // namespace pages::player::ui
