#include "platform/file/OtherUsers.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/FileStamp.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::file {

namespace {

// What tells one state of one of the system's account files from another (a user or a member added
// by an administrator, or by a test, shows in it): the file's stamp without its bytes.
FileStamp StateOf(const char* path)
{
    return FileStamp::Against(path, FileStamp());
}

// The judgements made so far, for the state of the account files they were made in: whether the
// group (first) holds a user other than the user (second).
struct GroupCache {
    std::mutex mutex;
    FileStamp users;
    FileStamp groups;
    std::map<std::pair<gid_t, uid_t>, bool> holdsAnother;
};

GroupCache& Cache()
{
    // Never destroyed: a thread may still judge a file while the program ends.
    static GroupCache* const cache = new GroupCache;
    return *cache;
}

// Calls `lookUp(buffer, size)` (a *_r lookup, returning its error) with a buffer large enough.
template <typename LookUp>
int WithBuffer(std::vector<char>& buffer, const LookUp& lookUp)
{
    buffer.resize(4096);
    int error = 0;
    while ((error = lookUp(buffer.data(), buffer.size())) == ERANGE && buffer.size() < (std::size_t{1} << 24)) {
        buffer.resize(buffer.size() * 2);
    }
    return error;
}

// Whether the system's lists show the group holding a user other than `user`, looked up until the
// answer is known: at the first holder who is not her (a member the system cannot name counts as
// one), the members first, then the users whose primary group it is. Only where every holder is her
// is the whole user list walked. Under the cache's lock, which also keeps the walk through the user
// list (getpwent) to one thread.
bool LookUpWhetherGroupHoldsAnother(gid_t group, uid_t user)
{
    std::vector<char> buffer;
    struct group entry {};
    struct group* found = nullptr;
    if (WithBuffer(buffer, [&](char* data,
                               std::size_t size) { return ::getgrgid_r(group, &entry, data, size, &found); }) != 0 ||
        found == nullptr) {
        return true;
    }
    bool herSeen = false;
    std::vector<char> userBuffer;
    // The entry lives in `buffer`, which no lookup below touches.
    for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member) {
        struct passwd holder {};
        struct passwd* named = nullptr;
        if (WithBuffer(userBuffer,
                       [&](char* data, std::size_t size) {
                           return ::getpwnam_r(*member, &holder, data, size, &named);
                       }) != 0 ||
            named == nullptr || named->pw_uid != user) {
            return true;
        }
        herSeen = true;
    }
    bool anotherSeen = false;
    ::setpwent();
    while (const struct passwd* holder = ::getpwent()) {
        if (holder->pw_gid == group) {
            if (holder->pw_uid != user) {
                anotherSeen = true;
                break;
            }
            herSeen = true;
        }
    }
    ::endpwent();
    // Hers alone only where the system shows her, and no one else, holding it.
    return anotherSeen || !herSeen;
}

}  // namespace

bool GroupHoldsAnotherUser(gid_t group)
{
    const FileStamp users = StateOf("/etc/passwd");
    const FileStamp groups = StateOf("/etc/group");
    GroupCache& cache = Cache();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    if (!(users == cache.users) || !(groups == cache.groups)) {
        cache.holdsAnother.clear();
        cache.users = users;
        cache.groups = groups;
    }
    const uid_t user = ::geteuid();
    auto known = cache.holdsAnother.find({group, user});
    if (known == cache.holdsAnother.end()) {
        known = cache.holdsAnother.emplace(std::pair{group, user}, LookUpWhetherGroupHoldsAnother(group, user)).first;
    }
    return known->second;
}

bool CarriesAccessList(int fd)
{
    if (fd < 0) {
        return true;
    }
    // The list of the access rights, kept beside the mode only where it holds more than the mode
    // says. A descriptor opened only to name the file (O_PATH) is read through its name in /proc,
    // which leads to that very file.
    constexpr const char* kAccessList = "system.posix_acl_access";
    ssize_t size = ::fgetxattr(fd, kAccessList, nullptr, 0);
    if (size < 0 && errno == EBADF) {
        const std::string opened = "/proc/self/fd/" + std::to_string(fd);
        size = ::getxattr(opened.c_str(), kAccessList, nullptr, 0);
    }
    if (size >= 0) {
        return true;
    }
    // None there, or a file system that keeps none: the mode says all.
    return errno != ENODATA && errno != ENOTSUP && errno != EOPNOTSUPP;
}

namespace {

// Whether users other than the effective one have the right of `everyone` (S_I?OTH) to the file
// open as `fd` of the status `status`, or that of `group` (S_I?GRP): through an access list, whose
// mask the group bits are, or through a group that holds another user.
bool OthersHaveTheRight(int fd, const struct stat& status, mode_t group, mode_t everyone)
{
    if ((status.st_mode & everyone) != 0) {
        return true;
    }
    return (status.st_mode & group) != 0 && (CarriesAccessList(fd) || GroupHoldsAnotherUser(status.st_gid));
}

// The same for the file's rights as a whole: its owner's too, where it is another user's.
bool OthersHaveTheRightOpened(int fd, mode_t group, mode_t everyone)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return true;
    }
    return status.st_uid != ::geteuid() || OthersHaveTheRight(fd, status, group, everyone);
}

}  // namespace

bool OthersMayReadOpened(int fd)
{
    return OthersHaveTheRightOpened(fd, S_IRGRP, S_IROTH);
}

bool OthersMayEnterOpened(int fd)
{
    return OthersHaveTheRightOpened(fd, S_IXGRP, S_IXOTH);
}

bool OthersMayWriteOpened(int fd)
{
    struct stat status {};
    return fd < 0 || ::fstat(fd, &status) != 0 || OthersHaveTheRight(fd, status, S_IWGRP, S_IWOTH);
}

bool OnlyTheUserMayWriteOpened(int fd)
{
    struct stat status {};
    return fd >= 0 && ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid() &&
           !OthersHaveTheRight(fd, status, S_IWGRP, S_IWOTH);
}

bool OwnedByTheUserOrRoot(const struct stat& status)
{
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

namespace {

// Whether no one but the user and the superuser could rename `entry` in `folder` or put another
// entry at its name: the folder is hers or root's, and others may not write it, or it is sticky
// (as /tmp is) and the entry is hers or root's.
bool OnlyTheUserOrRootMayRenameIn(int folderFd, const struct stat& folder, const struct stat& entry)
{
    const bool othersMayRename = OthersHaveTheRight(folderFd, folder, S_IWGRP, S_IWOTH) &&
                                 ((folder.st_mode & S_ISVTX) == 0 || !OwnedByTheUserOrRoot(entry));
    return OwnedByTheUserOrRoot(folder) && !othersMayRename;
}

// Walks the absolute path from the root without following a link, handing each folder on the way
// and the entry it leads to, to `step` (the folder held open, its status, the entry's); false when a
// part cannot be opened, is "." or "..", or `step` says no. The last entry is given in `last`, and
// held open in `held`.
template <typename Step>
bool WalkFromTheRoot(const std::string& path, std::unique_ptr<FileDescriptor>& held, struct stat& last,
                     const Step& step)
{
    if (path.empty() || path.front() != '/') {
        return false;
    }
    // Each folder reached is held until its entry has been judged with it.
    held = std::make_unique<FileDescriptor>(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (held->Get() < 0 || ::fstat(held->Get(), &last) != 0) {
        return false;
    }
    for (const auto& part : std::filesystem::path(path).lexically_normal().relative_path()) {
        const std::string name = part.string();
        if (name.empty()) {
            continue;
        }
        if (name == "." || name == ".." || !S_ISDIR(last.st_mode)) {
            return false;
        }
        const std::unique_ptr<FileDescriptor> folder = std::move(held);
        held = std::make_unique<FileDescriptor>(::openat(folder->Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat entry {};
        if (held->Get() < 0 || ::fstat(held->Get(), &entry) != 0 || !step(folder->Get(), last, entry)) {
            return false;
        }
        last = entry;
    }
    return true;
}

}  // namespace

bool OthersMayReach(const std::string& path)
{
    std::unique_ptr<FileDescriptor> held;
    struct stat last {};
    bool reached = true;
    const bool walked =
        WalkFromTheRoot(path, held, last, [&reached](int folder, const struct stat&, const struct stat&) {
            reached = reached && OthersMayEnterOpened(folder);
            return true;
        });
    return walked && reached && S_ISDIR(last.st_mode) && OthersMayEnterOpened(held->Get());
}

bool OnlyTheUserOrRootCouldPutItThere(const std::string& path, int fd)
{
    struct stat target {};
    if (fd < 0 || ::fstat(fd, &target) != 0) {
        return false;
    }
    std::unique_ptr<FileDescriptor> held;
    struct stat last {};
    const bool walked = WalkFromTheRoot(path, held, last, OnlyTheUserOrRootMayRenameIn);
    return walked && last.st_dev == target.st_dev && last.st_ino == target.st_ino;
}

std::string PathOfOpened(int fd)
{
    if (fd < 0) {
        return {};
    }
    char target[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target || target[0] != '/') {
        return {};
    }
    const std::string path(target, static_cast<std::size_t>(length));
    // A file removed since it was opened is named with this mark after its old path.
    constexpr std::string_view kRemoved = " (deleted)";
    struct stat status {};
    if (path.ends_with(kRemoved) && ::fstat(fd, &status) == 0 && status.st_nlink == 0) {
        return {};
    }
    return path;
}

bool ClimbToTheRoot(int fd,
                    const std::function<bool(int folderFd, const struct stat& folder, const struct stat& entry)>& step)
{
    struct stat here {};
    if (fd < 0 || ::fstat(fd, &here) != 0 || !S_ISDIR(here.st_mode)) {
        return false;
    }
    std::optional<FileDescriptor> current;
    current.emplace(::openat(fd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Far more folders than any path may hold: a loop of mounts cannot hold the climb.
    for (int depth = 0; depth < 1 << 16 && current->Get() >= 0; ++depth) {
        // The folder above is held before the one climbed from is let go.
        current.emplace(::openat(current->Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat above {};
        if (current->Get() < 0 || ::fstat(current->Get(), &above) != 0) {
            return false;
        }
        if (above.st_dev == here.st_dev && above.st_ino == here.st_ino) {
            return true;  // the root is its own parent
        }
        if (!step(current->Get(), above, here)) {
            return false;
        }
        here = above;
    }
    return false;
}

namespace {

// Whether others may reach the folder open as `fd` (it and every folder above it lets them pass);
// nothing when it cannot be looked at or its road cannot be climbed.
std::optional<bool> OthersMayReachFolder(int fd)
{
    struct stat folder {};
    if (fd < 0 || ::fstat(fd, &folder) != 0) {
        return std::nullopt;
    }
    bool reached = OthersMayEnterOpened(fd);
    const bool climbed = ClimbToTheRoot(fd, [&reached](int above, const struct stat&, const struct stat&) {
        reached = reached && OthersMayEnterOpened(above);
        return true;
    });
    return climbed ? std::optional<bool>(reached) : std::nullopt;
}

}  // namespace

bool OthersMayReachOpened(int fd)
{
    // A road that cannot be climbed is taken as one others may come by: what only the user may read
    // is then kept out, never let through.
    return OthersMayReachFolder(fd).value_or(true);
}

bool RoadKeepsOthersOut(int fd)
{
    return !OthersMayReachFolder(fd).value_or(false);
}

bool OnlyTheUserMayReadIn(int fd, bool roadKeepsOthersOut)
{
    struct stat file {};
    if (fd < 0 || ::fstat(fd, &file) != 0) {
        return true;
    }
    return !OthersMayReadOpened(fd) || (file.st_uid == ::geteuid() && roadKeepsOthersOut);
}

bool OnlyTheUserMayReadOpened(int fd)
{
    struct stat file {};
    if (fd < 0 || ::fstat(fd, &file) != 0) {
        return true;
    }
    if (!OthersMayReadOpened(fd)) {
        return true;
    }
    if (file.st_uid != ::geteuid()) {
        return false;
    }
    const std::filesystem::path path = PathOfOpened(fd);
    if (path.empty()) {
        return true;
    }
    // The folder the system names the file in, opened by that path, is its real folder only while it
    // still holds this very file under its name: a folder moved or exchanged meanwhile is not judged
    // in its place.
    const FileDescriptor folder(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat entry {};
    if (folder.Get() < 0 || ::fstatat(folder.Get(), path.filename().c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        entry.st_dev != file.st_dev || entry.st_ino != file.st_ino) {
        return true;
    }
    return OnlyTheUserMayReadIn(fd, RoadKeepsOthersOut(folder.Get()));
}

bool OnlyTheUserMayReadWhereItGoes(int fd, bool othersMayReachWhereItGoes)
{
    return !OthersMayReadOpened(fd) || (othersMayReachWhereItGoes && OnlyTheUserMayReadOpened(fd));
}

bool OnlyTheUserOrRootCouldChange(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !OwnedByTheUserOrRoot(status) ||
        OthersHaveTheRight(fd, status, S_IWGRP, S_IWOTH)) {
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        return ClimbToTheRoot(fd, OnlyTheUserOrRootMayRenameIn);
    }
    const std::string path = PathOfOpened(fd);
    return !path.empty() && OnlyTheUserOrRootCouldPutItThere(path, fd);
}

namespace {

// Adds to `found` what lets others write the entry open as `fd` (of the status `status`), which
// the judgement found open to others: her own entry's access list or group, or something else.
void AddWhatLetsOthersWrite(int fd, const struct stat& status, OthersRightsToChange& found)
{
    const std::string path = PathOfOpened(fd);
    if (status.st_uid != ::geteuid() || (status.st_mode & S_IWOTH) != 0 || path.empty()) {
        found.other = true;
        return;
    }
    const bool listed = CarriesAccessList(fd);
    const bool grouped = GroupHoldsAnotherUser(status.st_gid);
    if (listed) {
        found.accessLists.push_back(path);
    }
    if (grouped) {
        found.groups.push_back(path);
    }
    found.other = found.other || (!listed && !grouped);
}

// The name of the effective group, where the system shows the user alone holding it; else empty.
std::string OwnGroupName()
{
    const gid_t own = ::getegid();
    if (GroupHoldsAnotherUser(own)) {
        return {};
    }
    std::vector<char> buffer;
    struct group entry {};
    struct group* found = nullptr;
    if (WithBuffer(buffer,
                   [&](char* data, std::size_t size) { return ::getgrgid_r(own, &entry, data, size, &found); }) != 0 ||
        found == nullptr || found->gr_name == nullptr) {
        return {};
    }
    return found->gr_name;
}

}  // namespace

OthersRightsToChange WhatLetsOthersChange(int fd)
{
    OthersRightsToChange found;
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !OwnedByTheUserOrRoot(status)) {
        found.other = true;
        return found;
    }
    if (OthersHaveTheRight(fd, status, S_IWGRP, S_IWOTH)) {
        AddWhatLetsOthersWrite(fd, status, found);
    }
    // Every folder on the road in which others may rename the entry below it, as the judgement
    // walks it: climbed through ".." for a folder, from the root down the path named now for a file.
    const auto step = [&found](int folderFd, const struct stat& folder, const struct stat& entry) {
        if (!OnlyTheUserOrRootMayRenameIn(folderFd, folder, entry)) {
            AddWhatLetsOthersWrite(folderFd, folder, found);
        }
        return true;
    };
    if (S_ISDIR(status.st_mode)) {
        found.other = found.other || !ClimbToTheRoot(fd, step);
    } else {
        const std::string path = PathOfOpened(fd);
        std::unique_ptr<FileDescriptor> held;
        struct stat last {};
        found.other = found.other || path.empty() || !WalkFromTheRoot(path, held, last, step) ||
                      last.st_dev != status.st_dev || last.st_ino != status.st_ino;
    }
    if (!found.groups.empty()) {
        found.ownGroup = OwnGroupName();
    }
    return found;
}

}  // namespace platform::file
