#include "platform/file/OtherUsers.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/HeldFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform::file {

bool OthersMayRead(const struct stat& file)
{
    return file.st_uid != ::geteuid() || (file.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

bool OthersMayEnter(const struct stat& folder)
{
    return folder.st_uid != ::geteuid() || (folder.st_mode & (S_IXGRP | S_IXOTH)) != 0;
}

bool OwnedByTheUserOrRoot(const struct stat& status)
{
    return status.st_uid == ::geteuid() || status.st_uid == 0;
}

namespace {

// Walks the absolute path from the root without following a link, handing each folder on the way
// and the entry it leads to, to `step` (the folder's status, the entry's); false when a part cannot
// be opened, is "." or "..", or `step` says no. The last entry is given in `last`.
template <typename Step>
bool WalkFromTheRoot(const std::string& path, struct stat& last, const Step& step)
{
    if (path.empty() || path.front() != '/') {
        return false;
    }
    // Each folder reached is held until the next one is.
    std::optional<FileDescriptor> at;
    at.emplace(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (at->Get() < 0 || ::fstat(at->Get(), &last) != 0) {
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
        const int inner = ::openat(at->Get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        at.emplace(inner);
        struct stat entry {};
        if (inner < 0 || ::fstat(inner, &entry) != 0 || !step(last, entry)) {
            return false;
        }
        last = entry;
    }
    return true;
}

}  // namespace

bool OthersMayReach(const std::string& path)
{
    struct stat last {};
    bool reached = true;
    const bool walked = WalkFromTheRoot(path, last, [&reached](const struct stat& folder, const struct stat&) {
        reached = reached && OthersMayEnter(folder);
        return true;
    });
    return walked && reached && S_ISDIR(last.st_mode) && OthersMayEnter(last);
}

bool OnlyTheUserOrRootCouldPutItThere(const std::string& path, int fd)
{
    struct stat target {};
    if (fd < 0 || ::fstat(fd, &target) != 0) {
        return false;
    }
    struct stat last {};
    const bool walked = WalkFromTheRoot(path, last, [](const struct stat& folder, const struct stat& entry) {
        const bool othersMayRename =
            OthersMayWrite(folder.st_mode) && ((folder.st_mode & S_ISVTX) == 0 || !OwnedByTheUserOrRoot(entry));
        return OwnedByTheUserOrRoot(folder) && !othersMayRename;
    });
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

namespace {

// Climbs from the folder open as `fd` to the root, folder by folder through "..", handing each
// folder above and the one climbed from to `step` (the folder's status, the entry's); false when a
// folder cannot be opened or `step` says no. The folder is judged where it stands now, wherever it
// was moved since it was opened, and by no path, so that no path's length limits it.
template <typename Step>
bool ClimbToTheRoot(int fd, const Step& step)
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
        if (!step(above, here)) {
            return false;
        }
        here = above;
    }
    return false;
}

}  // namespace

bool OthersMayReachOpened(int fd)
{
    struct stat folder {};
    if (fd < 0 || ::fstat(fd, &folder) != 0) {
        return true;
    }
    bool reached = OthersMayEnter(folder);
    // A road that cannot be climbed is taken as one others may come by: what only the user may read
    // is then kept out, never let through.
    const bool climbed = ClimbToTheRoot(fd, [&reached](const struct stat& above, const struct stat&) {
        reached = reached && OthersMayEnter(above);
        return true;
    });
    return !climbed || reached;
}

bool OnlyTheUserMayReadOpened(int fd)
{
    struct stat file {};
    if (fd < 0 || ::fstat(fd, &file) != 0) {
        return true;
    }
    if (!OthersMayRead(file)) {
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
    struct stat status {};
    if (folder.Get() < 0 || ::fstatat(folder.Get(), path.filename().c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        entry.st_dev != file.st_dev || entry.st_ino != file.st_ino || ::fstat(folder.Get(), &status) != 0) {
        return true;
    }
    bool reached = OthersMayEnter(status);
    const bool climbed = ClimbToTheRoot(folder.Get(), [&reached](const struct stat& above, const struct stat&) {
        reached = reached && OthersMayEnter(above);
        return true;
    });
    return !climbed || !reached;
}

bool OnlyTheUserOrRootCouldChange(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !OwnedByTheUserOrRoot(status) || OthersMayWrite(status.st_mode)) {
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        return ClimbToTheRoot(fd, [](const struct stat& folder, const struct stat& entry) {
            const bool othersMayRename =
                OthersMayWrite(folder.st_mode) && ((folder.st_mode & S_ISVTX) == 0 || !OwnedByTheUserOrRoot(entry));
            return OwnedByTheUserOrRoot(folder) && !othersMayRename;
        });
    }
    const std::string path = PathOfOpened(fd);
    return !path.empty() && OnlyTheUserOrRootCouldPutItThere(path, fd);
}

}  // namespace platform::file
