/*
 * Takes, detects and leaves behind flock locks. HeldLock ties a lock to an open descriptor, so
 * closing that descriptor gives it up. The two queries differ: SomeoneWaitsToLock reads the
 * kernel's table and takes no lock, while LockHeldByOther briefly tries to take one.
 */
#include "tests/support/FileLocks.h"

#include "platform/file/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

namespace testsupport {

HeldLock::HeldLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY))
{
    EXPECT_GE(m_fd, 0) << path;
    EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << path;
}

HeldLock::~HeldLock()
{
    Release();
}

void HeldLock::Release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a second Release, or the destructor after it, do nothing.
        m_fd = -1;
    }
}

bool SomeoneWaitsToLock(const std::string& path)
{
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        return false;
    }
    // Inode 42 becomes ":42 "; the colon and the space keep it from matching 142 or 420.
    const std::string inode = ":" + std::to_string(file.st_ino) + " ";
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LockHeldByOther(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    // flock belongs to the open file description, so a lock this process holds through another
    // open counts too. A lock gained here ends with the close.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

std::string FolderAKilledRunLeft(const std::string& pattern)
{
    int pipeFds[2] = {-1, -1};
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // Ends without running the folder's destructor, as a killed run ends.
        const auto* folder = new platform::file::HeldTempFolder(pattern);
        const std::string& path = folder->Path();
        const ssize_t written = ::write(pipeFds[1], path.data(), path.size());
        ::_exit(written == static_cast<ssize_t>(path.size()) && !path.empty() ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string path;
    char buffer[512];
    // Reading ends only when no write end is open, so the parent closes its own first.
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        path.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << pattern;
    return path;
}

}  // namespace testsupport
