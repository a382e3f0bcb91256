#include "tests/support/OwnAccounts.h"

#include "tests/support/AsNobody.h"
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
#include <sstream>
#include <vector>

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

// Detaches every FUSE mount from this process's own mount namespace (a private copy of the
// machine's).
void LetGoOfFuseMounts()
{
    std::ifstream mounts("/proc/self/mountinfo");
    std::vector<std::string> targets;
    for (std::string line; std::getline(mounts, line);) {
        // "ID PARENT MAJ:MIN ROOT TARGET OPTIONS [OPTIONAL...] - TYPE SOURCE SUPER-OPTIONS"
        std::istringstream fields(line);
        std::string id, parent, device, root, target;
        fields >> id >> parent >> device >> root >> target;
        const std::size_t separator = line.find(" - ");
        if (separator != std::string::npos && line.compare(separator + 3, 4, "fuse") == 0) {
            targets.push_back(target);
        }
    }
    // The innermost first; a name with a space or another escaped byte is written as its octal escape.
    for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
        std::string path;
        for (std::size_t i = 0; i < target->size(); ++i) {
            if ((*target)[i] == '\\' && i + 3 < target->size()) {
                path += static_cast<char>(std::stoi(target->substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                path += (*target)[i];
            }
        }
        ::umount2(path.c_str(), MNT_DETACH);
    }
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
            // The copies of the shares and sticks other tests have mounted are let go at once: held
            // here, a share another test unmounts would go on being served, and the program serving
            // it would still write its view of a stick that test mounts again meanwhile.
            LetGoOfFuseMounts();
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

std::string AmongAccountsWhereHerGroupIsHersAlone(const std::function<std::string()>& action)
{
    const std::string nobody = std::to_string(NobodyUid());
    const std::string team = std::to_string(NobodyGid());
    return WithOwnAccounts(
        "root:x:0:0:root:/root:/bin/sh\nnobody:x:" + nobody + ":" + team + ":nobody:/nonexistent:/usr/sbin/nologin\n",
        "root:x:0:\nnogroup:x:" + team + ":\n", action);
}

bool ActAs(uid_t user, gid_t group, const std::vector<gid_t>& others)
{
    std::vector<gid_t> groups = {group};
    groups.insert(groups.end(), others.begin(), others.end());
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(group) == 0 && ::seteuid(user) == 0 &&
           ::geteuid() == user;
}

}  // namespace testsupport
