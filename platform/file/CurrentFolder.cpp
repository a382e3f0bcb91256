#include "platform/file/CurrentFolder.h"

#include "platform/file/HeldFolder.h"
#include "platform/file/PathWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::file {

namespace {

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

bool SameFolder(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// PWD as a shell keeps it: "" when it is not set or no absolute path.
std::string EnvironmentFolder()
{
    const char* const pwd = std::getenv("PWD");
    return pwd != nullptr && pwd[0] == '/' ? std::string(pwd) : std::string();
}

// Walks the absolute folder path `folder` from the root by the rule for links: true when the walk
// reaches the very folder `here` (its stat), with that walk's road in `through`.
bool WalkReaches(const std::string& folder, const struct stat& here, bool& through)
{
    if (folder.empty() || folder.front() != '/') {
        return false;
    }
    HeldFolder at;
    at.StartRoad(false);
    struct stat reached {};
    if (!WalkFolder(at, folder) || ::fstat(at.Fd(), &reached) != 0 || !SameFolder(reached, here)) {
        return false;
    }
    through = at.ThroughOthersFolder();
    return true;
}

// Whether a folder of the stat `folder` belongs to a user other than the effective user and the
// superuser.
bool OthersOwn(const struct stat& folder)
{
    return folder.st_uid != ::geteuid() && folder.st_uid != 0;
}

// The climb from the folder open as `fd` (its stat `here`) to the root, parent by parent (".."),
// so that it is the road the folder really stands on, whatever path once led to it: through
// another's folder when any folder on it, this one too, is another user's. That holds for every
// step HeldFolder::Enter judges as entering another user's folder, and for a folder of his that
// he carried out of a shared folder since the user entered it.
bool ClimbGoesThroughOthersFolder(int fd, struct stat here)
{
    // Deeper than any path the system resolves: a folder tree that is changed while it is climbed.
    constexpr int kMaxDepth = 4096;
    HeldFolder at;  // the folder climbed to, once above `fd`
    for (int depth = 0; depth < kMaxDepth; ++depth) {
        if (OthersOwn(here)) {
            return true;
        }
        const int outer = ::openat(depth == 0 ? fd : at.Fd(), "..", kFolderFlags);
        at.Hold(outer);
        struct stat outerStat {};
        if (outer < 0 || ::fstat(outer, &outerStat) != 0) {
            return true;
        }
        if (SameFolder(outerStat, here)) {
            return false;  // the root
        }
        here = outerStat;
    }
    return true;
}

}  // namespace

bool CurrentFolderThroughOthersFolder(int hereFd)
{
    struct stat here {};
    if (::fstat(hereFd, &here) != 0) {
        return true;
    }
    // PWD may name the folder as it stands now although the user came by another road: a shell
    // that starts where PWD no longer leads sets it to the system's name of the folder. So it can
    // only tell of a road through another's folder; the climb tells whose folders she stands in.
    bool through = false;
    if (WalkReaches(EnvironmentFolder(), here, through) && through) {
        return true;
    }
    return ClimbGoesThroughOthersFolder(hereFd, here);
}

FileResult AbsolutePathFromHere(const std::string& path, std::string& absolute)
{
    if (!path.empty() && path.front() == '/') {
        absolute = path;
        return FileResult::Success();
    }
    std::error_code error;
    const std::filesystem::path named = std::filesystem::current_path(error);
    if (error) {
        return FileResult::FromErrno(error.value());
    }
    HeldFolder here;
    here.Hold(::open(".", kFolderFlags));
    struct stat hereStat {};
    if (here.Fd() < 0 || ::fstat(here.Fd(), &hereStat) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (!CurrentFolderThroughOthersFolder(here.Fd())) {
        absolute = (named / path).string();
        return FileResult::Success();
    }
    // The path must be judged later as it is now: from a folder whose own name, or the PWD that
    // led to it, still goes through another user's folder.
    bool through = false;
    if (WalkReaches(named.string(), hereStat, through) && through) {
        absolute = (named / path).string();
        return FileResult::Success();
    }
    const std::string entered = EnvironmentFolder();
    if (WalkReaches(entered, hereStat, through) && through) {
        absolute = (std::filesystem::path(entered) / path).string();
        return FileResult::Success();
    }
    return FileResult::Failure(std::string(kCurrentFolderMoved));
}

}  // namespace platform::file
