#include "tests/support/AsNobody.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace testsupport {

namespace {

bool DropRootRights()
{
    if (::geteuid() != 0) {
        return true;
    }
    return ::setgroups(0, nullptr) == 0 && ::setgid(NobodyGid()) == 0 && ::setuid(NobodyUid()) == 0 && ::geteuid() != 0;
}

}  // namespace

uid_t NobodyUid()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_uid : 65534;
}

gid_t NobodyGid()
{
    const passwd* nobody = ::getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_gid : 65534;
}

bool MakeTeamFolder(const std::string& path, mode_t mode)
{
    const bool given = ::chown(path.c_str(), static_cast<uid_t>(-1), NobodyGid()) == 0;
    // A share that keeps no mode or owner (FAT) refuses both; the caller may go on without them.
    const bool moded = ::chmod(path.c_str(), mode) == 0;
    return given && moded;
}

bool MakeLinkOwnedBy(const std::string& target, const std::string& link, uid_t owner)
{
    return ::symlink(target.c_str(), link.c_str()) == 0 && ::lchown(link.c_str(), owner, 0) == 0;
}

bool PutFolderOfAnotherMemberInPlace(const std::string& path, mode_t mode)
{
    return ::rename(path.c_str(), (path + ".hers").c_str()) == 0 && ::mkdir(path.c_str(), 0700) == 0 &&
           ::chown(path.c_str(), NobodyUid(), NobodyGid()) == 0 && ::chmod(path.c_str(), mode) == 0;
}

std::string RunWithoutRootRights(const std::function<std::string()>& action)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return std::string("pipe: ") + std::strerror(errno);
    }
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::string("fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string answer = DropRootRights() ? action() : std::string("could not drop root rights");
        const char* data = answer.data();
        std::size_t left = answer.size();
        while (left > 0) {
            const ssize_t written = ::write(pipeFds[1], data, left);
            if (written <= 0) {
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::close(pipeFds[1]);
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child ended abnormally (status " + std::to_string(status) + ") after: " + answer;
    }
    return answer;
}

EffectivelyNobody::EffectivelyNobody()
{
    if (::geteuid() == 0) {
        m_dropped = ::seteuid(NobodyUid()) == 0;
        m_root = m_dropped;
    } else {
        m_dropped = true;
    }
}

EffectivelyNobody::~EffectivelyNobody()
{
    if (m_root) {
        EXPECT_EQ(::seteuid(0), 0);
    }
}

}  // namespace testsupport
