#include "platform/file/FolderWalk.h"

#include "platform/file/PathWalk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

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

}  // namespace platform::file
