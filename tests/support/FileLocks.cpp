#include "tests/support/FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
        m_fd = -1;
    }
}

bool SomeoneWaitsToLock(const std::string& path)
{
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0) {
        return false;
    }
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
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace testsupport
