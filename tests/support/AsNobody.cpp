/*
 * Runs test steps with the rights of another user and prepares folders and links that belong to
 * him. A forked child gives up root for good, while EffectivelyNobody swaps only the effective
 * user and takes it back in its destructor. Outside root both leave the user as he is.
 */
#include "tests/support/AsNobody.h"

#include "tests/support/ForkedChild.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

namespace {

bool DropRootRights()
{
    if (::geteuid() != 0) {
        return true;
    }
    // Groups and gid go first, since setuid takes away the right to change them. The last check
    // catches a "nobody" whose uid is 0.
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
    // The uid -1 leaves the owner unchanged. The mode follows, because chown may clear set-ID
    // bits.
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
    return RunInForkedChild(
        [&action] { return DropRootRights() ? action() : std::string("could not drop root rights"); });
}

std::string NobodyMayNotRead(const std::string& path)
{
    return RunWithoutRootRights([&path]() -> std::string {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return "he may open " + path + " to read it";
        }
        // Only EACCES counts as a refusal, so a missing file (ENOENT) cannot pass for a protected
        // one.
        return errno == EACCES ? "" : "opening " + path + " failed otherwise: " + std::strerror(errno);
    });
}

EffectivelyNobody::EffectivelyNobody()
{
    if (::geteuid() == 0) {
        // The saved user ID stays 0, which lets the destructor return to root.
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
