#include "platform/file/PathWalk.h"

#include "platform/file/OtherUsers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

namespace platform::file {

namespace {

struct PathParts {
    std::string folder;  // "" or ending in '/'
    std::string name;
};

PathParts SplitPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {std::string(), path};
    }
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr int kMaxLinks = 40;

// What the link `name` in the held folder `folderFd` (`info` is its own lstat) points at, read
// whole. The size the link's stat gives is only where the buffer starts: /proc gives 64 for every
// link whatever its text (a file's path through /proc/self/fd), so the buffer grows until the text
// fits, up to the longest path. 0 with the text; kLinkChanged when the name is gone or names no link
// since it was looked at (the part is met again); else the reason the text cannot be had: the
// system's for a read that failed, ENAMETOOLONG for a text longer than any path (the path of a
// folder deeper than PATH_MAX, shown through /proc/self/fd, is refused by the system so too).
constexpr int kLinkChanged = -1;

int ReadLinkText(int folderFd, const std::string& name, const struct stat& info, std::string& text)
{
    std::size_t size =
        std::clamp<std::size_t>(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 256, 2, PATH_MAX);
    for (;;) {
        std::vector<char> buffer(size);
        const ssize_t length = ::readlinkat(folderFd, name.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return errno == ENOENT || errno == EINVAL ? kLinkChanged : errno;
        }
        if (length == 0) {
            return kLinkChanged;
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            text.assign(buffer.data(), static_cast<std::size_t>(length));
            return 0;
        }
        if (size >= PATH_MAX) {
            return ENAMETOOLONG;
        }
        size = std::min<std::size_t>(size * 2, PATH_MAX);
    }
}

// The refusal of a link that MayFollowLink does not follow in `folder`; `link` names it as it was
// met.
FileResult PlantedLink(const std::string& link, const HeldFolder& folder)
{
    // A folder whose rights show no one else who may write it may still be shared in a way the
    // system does not show (an access list a view hides): it is named by whose it is.
    struct stat status {};
    const bool shown = ::fstat(folder.Fd(), &status) == 0;
    const char* const where = folder.ThroughOthersFolder() ? " in a folder of another user's inside a shared folder"
                              : !shown || OthersMayWriteOpened(folder.Fd()) ? " in a shared folder"
                              : status.st_uid == ::geteuid()                ? " in a folder of yours"
                                                                            : " in a folder of another user's";
    return FileResult::Failure(link + " is a link that another user made" + where + "; it is not followed" +
                               std::string(kNothingWritten));
}

// The path `folder` + `name`, with a '/' between them where needed ("" is the current folder).
std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The folder above `folder`, which holds no link: its last part taken away (".." added where the
// path gives none to take).
std::string ParentFolder(const std::string& folder)
{
    if (folder.empty() || folder == ".." || folder.ends_with("/..")) {
        return JoinPath(folder, "..");
    }
    if (folder == "/") {
        return folder;
    }
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

// Adds the parts of `path` to `rest` (the parts still to walk, last part first).
void AddParts(const std::string& path, std::vector<std::string>& rest)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
}

// Goes on at the root (a path or a link's text that starts with '/'), on the same road.
bool HoldRoot(HeldFolder& at)
{
    at.Hold(::open("/", kFolderFlags));
    at.path = "/";
    return at.Fd() >= 0;
}

}  // namespace

bool MayFollowLink(const struct stat& link)
{
    // A link is followed only where it is the user's or the superuser's: in a folder another user
    // owns or may write (whatever its rights look like, since the system may hide who else may
    // write it), any other link, the folder owner's too, may have been put there to steer a write
    // at a file of hers or to have a file of hers read out where others can read it.
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

namespace {

bool SameFolder(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether a folder of the stat `folder` belongs to a user other than the effective user and the
// superuser.
bool OthersOwn(const struct stat& folder)
{
    return folder.st_uid != ::geteuid() && folder.st_uid != 0;
}

// Whether the absolute folder path `folder`, walked from the root by the rule for links, reaches
// the very folder `here` (its stat); `through` then tells whether that road goes through another
// user's folder (HeldFolder's road, step by step as for any full path).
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

// The system's name of the current folder: "" when it has none (removed, or outside the root).
std::string SystemNameOfCurrentFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() >= (std::size_t{1} << 20)) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

// Whether the walked folder path `folder` (HeldFolder::path) lies above the current folder: a
// relative path whose ".." climbed out of it.
bool ClimbsAboveCurrentFolder(const std::string& folder)
{
    if (folder.empty() || folder.front() == '/') {
        return false;
    }
    const std::filesystem::path folded = std::filesystem::path(folder).lexically_normal();
    return !folded.empty() && *folded.begin() == "..";
}

// Whether the folder open as `fd` stands on a road through another user's folder as the system
// reaches it from the root now, whatever road the walk came by: some step from the root down to it
// enters another user's folder in a folder others may write (EntersOthersFolder), the folders told
// one by one by ".." from it up to the root. What cannot be looked at is not trusted.
bool StandsThroughOthersFolder(int fd)
{
    return !ClimbToTheRoot(fd, [](int outerFd, const struct stat& outer, const struct stat& inner) {
        return !EntersOthersFolder(outerFd, outer, inner);
    });
}

// Whether the folder `at` holds, climbed into by "..", puts the walk on a road through another
// user's folder. Her own folders and the superuser's leave the road as it was. A folder of another
// user's that no one else may write holds her folder only by his doing (or the superuser's): he
// moved it there, and decides what ".." and every name there lead to. A team folder of his (others
// may write it) may hold her folder by her own doing: it is judged as its full path from the root
// is. What cannot be looked at is not trusted.
bool ClimbedIntoOthersFolder(const HeldFolder& at)
{
    struct stat folder {};
    if (::fstat(at.Fd(), &folder) != 0) {
        return true;
    }
    if (!OthersOwn(folder)) {
        return false;
    }
    return !OthersMayWriteOpened(at.Fd()) || StandsThroughOthersFolder(at.Fd());
}

}  // namespace

std::string EnteredFolder()
{
    const char* const pwd = std::getenv("PWD");
    return pwd != nullptr && pwd[0] == '/' ? std::string(pwd) : std::string();
}

bool ReachedThroughOthersFolder(const std::string& folder, const struct stat& here)
{
    bool through = false;
    return WalkReaches(folder, here, through) && through;
}

bool CurrentFolderThroughOthersFolder(int hereFd)
{
    struct stat here {};
    if (::fstat(hereFd, &here) != 0) {
        return true;
    }
    // A folder of another user's stays his wherever he has moved it since she entered it.
    if (OthersOwn(here)) {
        return true;
    }
    // Else the road she came by decides, not who owns the folders above: PWD while it leads to
    // this very folder, else the system's name of it, each walked from the root as a full path.
    bool through = false;
    if (WalkReaches(EnteredFolder(), here, through) || WalkReaches(SystemNameOfCurrentFolder(), here, through)) {
        return through;
    }
    // No road leads to it: what cannot be looked at is not trusted.
    return true;
}

bool HoldStart(HeldFolder& at, const std::string& path)
{
    if (!path.empty() && path.front() == '/') {
        at.StartRoad(false);
        return HoldRoot(at);
    }
    // A path relative to the current folder is judged by whose folder it is and by the road the
    // user came by to it: she may stand in a folder that another member put in place of one of
    // hers, and he may have moved it since.
    at.Hold(::open(".", kFolderFlags));
    at.path = std::string();
    if (at.Fd() < 0) {
        return false;
    }
    at.StartRoad(CurrentFolderThroughOthersFolder(at.Fd()));
    return true;
}

FileResult WalkFolder(HeldFolder& at, const std::string& folder, bool makeMissing)
{
    if (!folder.empty() && folder.front() == '/' && !HoldRoot(at)) {
        return FileResult::FromErrno(errno);
    }
    std::vector<std::string> rest;
    AddParts(folder, rest);
    int followed = 0;
    while (!rest.empty()) {
        const std::string part = std::move(rest.back());
        rest.pop_back();
        if (part == "..") {
            const int parent = ::openat(at.Fd(), "..", kFolderFlags);
            if (parent < 0) {
                return FileResult::FromErrno(errno);
            }
            at.Hold(parent);
            at.path = ParentFolder(at.path);
            // Above the current folder a relative path reaches folders that no road it came by
            // judged: a member may have moved the user's folder into one of his own, where "..",
            // and every name there, is his to decide. Such a folder of another user's puts the walk
            // on a road through another's folder from there on (ClimbedIntoOthersFolder); a road
            // that is on one stays on it.
            if (ClimbsAboveCurrentFolder(at.path) && ClimbedIntoOthersFolder(at)) {
                at.StartRoad(true);
            }
            continue;
        }
        const std::string next = JoinPath(at.path, part);
        const int inner = ::openat(at.Fd(), part.c_str(), kFolderFlags | O_NOFOLLOW);
        if (inner >= 0) {
            at.Enter(inner);
            at.path = next;
            continue;
        }
        const int error = errno;
        struct stat info {};
        if (::fstatat(at.Fd(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (!makeMissing || errno != ENOENT) {
                return FileResult::FromErrno(error);
            }
            // Made inside the folder held, then met again like any other part (made or put there
            // meanwhile by someone else, it is checked as such); the bound below ends a race.
            if (::mkdirat(at.Fd(), part.c_str(), 0777) != 0 && errno != EEXIST) {
                return FileResult::FromErrno(errno);
            }
            if (++followed > kMaxLinks) {
                return FileResult::FromErrno(ELOOP);
            }
            rest.push_back(part);
            continue;
        }
        // A link when opened, a folder now (or the other way round below): swapped meanwhile, the
        // part is met again.
        const bool changed = S_ISDIR(info.st_mode) && (error == ENOTDIR || error == ELOOP);
        if (!S_ISLNK(info.st_mode) && !changed) {
            return FileResult::FromErrno(error);
        }
        if (++followed > kMaxLinks) {
            return FileResult::FromErrno(ELOOP);
        }
        if (changed) {
            rest.push_back(part);
            continue;
        }
        if (!MayFollowLink(info)) {
            return PlantedLink(next, at);
        }
        std::string pointsAt;
        if (const int read = ReadLinkText(at.Fd(), part, info, pointsAt); read != 0) {
            if (read != kLinkChanged) {
                return FileResult::FromErrno(read);
            }
            rest.push_back(part);
            continue;
        }
        if (pointsAt.front() == '/' && !HoldRoot(at)) {
            return FileResult::FromErrno(errno);
        }
        AddParts(pointsAt, rest);
    }
    return FileResult::Success();
}

namespace {

// Follows the name `parts.name` from the folder `parts.folder` (walked from the folder `target`
// holds) as ResolveTarget describes; `target.path` is the user's path to it.
FileResult FollowToFile(PathParts parts, bool followLink, Target& target)
{
    const std::string asGiven = target.path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        if (FileResult walked = WalkFolder(target.folder, parts.folder); !walked) {
            return walked;
        }
        // A link that names a folder ("dir/"): the file's name is that folder itself.
        target.name = parts.name.empty() ? std::string(".") : parts.name;
        struct stat info {};
        if (!followLink || ::fstatat(target.folder.Fd(), target.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISLNK(info.st_mode)) {
            return FileResult::Success();
        }
        if (!MayFollowLink(info)) {
            return PlantedLink(target.path == asGiven ? std::string("It") : target.path, target.folder);
        }
        std::string pointsAt;
        if (const int read = ReadLinkText(target.folder.Fd(), target.name, info, pointsAt); read != 0) {
            // Gone or changed meanwhile: the name is taken as it is now.
            return read == kLinkChanged ? FileResult::Success() : FileResult::FromErrno(read);
        }
        target.path = pointsAt.front() == '/' ? pointsAt : SplitPath(target.path).folder + pointsAt;
        // The walk goes on from the link's own folder (a relative link) or from the root.
        parts = SplitPath(pointsAt);
    }
    return FileResult::FromErrno(ELOOP);
}

}  // namespace

FileResult ResolveTarget(const std::string& path, bool followLink, Target& target)
{
    if (path.empty() || path.back() == '/') {
        return FileResult::FromErrno(ENOENT);
    }
    if (!HoldStart(target.folder, path)) {
        return FileResult::FromErrno(errno);
    }
    target.path = path;
    return FollowToFile(SplitPath(path), followLink, target);
}

FileResult ResolveTargetIn(const HeldFolder& folder, const std::string& name, bool followLink, Target& target)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return FileResult::FromErrno(EINVAL);
    }
    if (!target.folder.HoldSameAs(folder)) {
        return FileResult::FromErrno(errno);
    }
    target.path = folder.PathOf(name);
    return FollowToFile(PathParts{std::string(), name}, followLink, target);
}

}  // namespace platform::file
