#include "platform/file/FolderWalk.h"

#include "platform/file/PathWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace platform::file {

FileResult CheckFolderPath(const std::string& folder)
{
    HeldFolder at;
    return HoldFolderPath(folder, at);
}

namespace {

FileResult WalkAndHold(const std::string& folder, HeldFolder& held, bool makeMissing)
{
    if (!HoldStart(held, folder)) {
        return FileResult::FromErrno(errno);
    }
    FileResult walked = WalkFolder(held, folder, makeMissing);
    if (!walked) {
        held.Hold(-1);
    }
    held.path = folder;
    return walked;
}

}  // namespace

FileResult HoldFolderPath(const std::string& folder, HeldFolder& held)
{
    return WalkAndHold(folder, held, false);
}

FileResult MakeFolderPath(const std::string& folder, HeldFolder& held)
{
    return WalkAndHold(folder, held, true);
}

namespace {

// What a path leads to by the rule for links: the file reached (its device and inode) when it
// exists, else the folder reached and the name a write would make there. False when the walk is
// refused (a link another user made in a folder others may write) or fails.
struct ReachedFile {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    std::string name;  // the name to make, when the file does not exist
};

bool ReachFile(const std::string& path, ReachedFile& reached)
{
    Target target;
    if (!ResolveTarget(path, true, target)) {
        return false;
    }
    struct stat status {};
    if (::fstatat(target.folder.Fd(), target.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        reached = ReachedFile{status.st_dev, status.st_ino, true, std::string()};
        return true;
    }
    if (errno != ENOENT || ::fstat(target.folder.Fd(), &status) != 0) {
        return false;
    }
    reached = ReachedFile{status.st_dev, status.st_ino, false, target.name};
    return true;
}

}  // namespace

bool LeadToTheSameFile(const std::string& first, const std::string& second)
{
    if (first == second) {
        return true;
    }
    ReachedFile firstReached;
    ReachedFile secondReached;
    if (!ReachFile(first, firstReached) || !ReachFile(second, secondReached)) {
        return false;
    }
    return firstReached.device == secondReached.device && firstReached.inode == secondReached.inode &&
           firstReached.exists == secondReached.exists && firstReached.name == secondReached.name;
}

namespace {

// Whether the absolute path `joined` (the relative `path` joined to a name of the current folder,
// which is on no road through another user's folder) is judged as `path` is. Where the walk of
// `path` from the current folder, as far as it goes now, ends on a road through another user's
// folder (it climbed into one, or went down into one in a shared folder), the walk of `joined`
// from the root must end in that same folder on such a road too. A path that names no file to walk
// to (empty, or ending in '/') is judged by the current folder alone.
bool JoinedKeepsTheJudgement(const std::string& path, const std::string& joined)
{
    Target fromHere;
    (void)ResolveTarget(path, true, fromHere);
    if (fromHere.folder.Fd() < 0 || !fromHere.folder.ThroughOthersFolder()) {
        return true;
    }
    Target fromRoot;
    (void)ResolveTarget(joined, true, fromRoot);
    struct stat hereEnd {};
    struct stat rootEnd {};
    return fromRoot.folder.Fd() >= 0 && fromRoot.folder.ThroughOthersFolder() &&
           ::fstat(fromHere.folder.Fd(), &hereEnd) == 0 && ::fstat(fromRoot.folder.Fd(), &rootEnd) == 0 &&
           hereEnd.st_dev == rootEnd.st_dev && hereEnd.st_ino == rootEnd.st_ino;
}

}  // namespace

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
    here.Hold(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat hereStat {};
    if (here.Fd() < 0 || ::fstat(here.Fd(), &hereStat) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (!CurrentFolderThroughOthersFolder(here.Fd())) {
        // A path that climbs out of her folder into another user's is judged there as on a road
        // through his folder; the system's name of the folder may lead to it on no such road (he
        // moved her folder into one of his own), so the path joined to it would follow his links.
        if (!JoinedKeepsTheJudgement(path, (named / path).string())) {
            return FileResult::Failure(std::string(kPathClimbsIntoOthersFolder));
        }
        absolute = (named / path).string();
        return FileResult::Success();
    }
    // From another user's folder the path must be judged later as it is now: joined to a name of
    // the folder (its own, or the PWD that led to it) whose walk still goes through his folder.
    if (ReachedThroughOthersFolder(named.string(), hereStat)) {
        absolute = (named / path).string();
        return FileResult::Success();
    }
    const std::string entered = EnteredFolder();
    if (ReachedThroughOthersFolder(entered, hereStat)) {
        absolute = (std::filesystem::path(entered) / path).string();
        return FileResult::Success();
    }
    return FileResult::Failure(std::string(kCurrentFolderMoved));
}

}  // namespace platform::file
