#include "tests/support/OwnAccounts.h"

#include "tests/support/ForkedChild.h"

#include <grp.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace testsupport {

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

std::string Failed(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::string WithOwnAccounts(const std::string& passwd, const std::string& group,
                            const std::function<std::string()>& action)
{
    std::string folder = (std::filesystem::temp_directory_path() / "suite-accounts-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        return Failed("mkdtemp");
    }
    const std::string passwdCopy = folder + "/passwd";
    const std::string groupCopy = folder + "/group";
    std::string answer;
    if (!WriteText(passwdCopy, passwd) || !WriteText(groupCopy, group)) {
        answer = "cannot write the test's account lists in " + folder;
    } else {
        answer = RunInForkedChild([&]() -> std::string {
            if (::unshare(CLONE_NEWNS) != 0) {
                return Failed("unshare(CLONE_NEWNS)");
            }
            // Nothing mounted here reaches the machine's own namespace.
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return Failed("making the mounts private");
            }
            if (::mount(passwdCopy.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0) {
                return Failed("mounting the test's /etc/passwd");
            }
            if (::mount(groupCopy.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
                return Failed("mounting the test's /etc/group");
            }
            return action();
        });
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return answer;
}

bool ActAs(uid_t user, gid_t group, const std::vector<gid_t>& others)
{
    std::vector<gid_t> groups = {group};
    groups.insert(groups.end(), others.begin(), others.end());
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(group) == 0 && ::seteuid(user) == 0 &&
           ::geteuid() == user;
}

}  // namespace testsupport
