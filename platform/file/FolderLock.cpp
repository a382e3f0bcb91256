#include "platform/file/FolderLock.h"

#include "platform/file/FileDescriptor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>
#include <vector>

namespace platform::file {

namespace {

// The mark every HeldTempFolder carries: a file of this name and exactly this content, the user's
// own, written once the folder is held locked.
constexpr const char* kMarkName = ".made-for-one-run";
constexpr std::string_view kMarkText =
    "This folder was made by a program for one run of its own and is removed when that run is over.\n";

// Folders deeper than this below a folder that is removed are left as they are.
constexpr int kMaxDepth = 64;

constexpr int kOpenFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names directly inside the folder held by `fd`; empty when it cannot be listed.
std::vector<std::string> NamesIn(int fd)
{
    std::vector<std::string> names;
    (void)ListNamesIn(fd, names);
    return names;
}

// Deletes everything inside the folder held by `fd`, going into sub-folders only as opened
// without following a link. At the top (depth 0) the mark goes last, once everything else is gone:
// a run killed meanwhile leaves a folder that still carries it, which the next run removes.
void EmptyHeldFolder(int fd, int depth)
{
    for (const std::string& name : NamesIn(fd)) {
        if (depth == 0 && name == kMarkName) {
            continue;
        }
        struct stat status {};
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            ::unlinkat(fd, name.c_str(), 0);
            continue;
        }
        if (depth >= kMaxDepth) {
            continue;
        }
        const FileDescriptor inner(::openat(fd, name.c_str(), kOpenFolderFlags));
        if (inner.Get() >= 0) {
            EmptyHeldFolder(inner.Get(), depth + 1);
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        }
    }
    if (depth == 0) {
        ::unlinkat(fd, kMarkName, 0);
    }
}

// Removes what the folder held by `fd` holds, then the folder itself, by its name `name` in the
// folder `parentFd`, but only while that name still names it: nothing is removed where a link put
// in its place points.
void RemoveHeldFolder(int parentFd, const std::string& name, int fd)
{
    EmptyHeldFolder(fd, 0);
    if (IsEntryOf(parentFd, name, fd)) {
        ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
    }
}

// Whether the folder held by `fd` carries the mark, a plain file of the effective user's.
bool CarriesMark(int fd)
{
    const FileDescriptor mark(::openat(fd, kMarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (mark.Get() < 0 || ::fstat(mark.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || status.st_size != static_cast<off_t>(kMarkText.size())) {
        return false;
    }
    std::string text(kMarkText.size(), '\0');
    return ::read(mark.Get(), text.data(), text.size()) == static_cast<ssize_t>(text.size()) && text == kMarkText;
}

bool WriteMark(int fd)
{
    FileDescriptor mark(::openat(fd, kMarkName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (mark.Get() < 0) {
        return false;
    }
    const ssize_t written = ::write(mark.Get(), kMarkText.data(), kMarkText.size());
    const int writeError = written < 0 ? errno : (written != static_cast<ssize_t>(kMarkText.size()) ? EIO : 0);
    const int closeError = mark.Close() != 0 ? errno : 0;
    errno = writeError != 0 ? writeError : closeError;
    return errno == 0;
}

std::string RandomTag()
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string tag(6, '0');
    for (char& c : tag) {
        c = kLetters[pick(generator)];
    }
    return tag;
}

}  // namespace

bool HoldFolderAsNamed(const std::string& path, HeldFolder& held)
{
    held.Hold(::open(path.empty() ? "." : path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    held.path = path;
    return held.Fd() >= 0;
}

void RemoveFolderTreeIn(const HeldFolder& parent, const std::string& name)
{
    const FileDescriptor fd(::openat(parent.Fd(), name.c_str(), kOpenFolderFlags));
    if (fd.Get() >= 0) {
        RemoveHeldFolder(parent.Fd(), name, fd.Get());
    }
}

void RemoveFolderTree(const std::string& folder)
{
    const auto [parentPath, name] = SplitFolderPath(folder);
    HeldFolder parent;
    if (name.empty() || name == "." || name == ".." || !HoldFolderAsNamed(parentPath, parent)) {
        return;
    }
    RemoveFolderTreeIn(parent, name);
}

HeldTempFolder::HeldTempFolder(const HeldFolder& parent, const std::string& prefix)
{
    if (!m_parent.HoldSameAs(parent)) {
        m_error = errno;
        return;
    }
    Make(prefix);
}

HeldTempFolder::HeldTempFolder(const std::string& pattern)
{
    constexpr std::string_view kTemplate = "XXXXXX";
    if (!pattern.ends_with(kTemplate)) {
        m_error = EINVAL;
        return;
    }
    const auto [parentPath, name] = SplitFolderPath(pattern);
    if (!HoldFolderAsNamed(parentPath, m_parent)) {
        m_error = errno;
        return;
    }
    Make(name.substr(0, name.size() - kTemplate.size()));
}

void HeldTempFolder::Make(const std::string& prefix)
{
    const uid_t user = ::geteuid();
    constexpr int kAttempts = 64;
    m_error = EEXIST;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = prefix + RandomTag();
        if (::mkdirat(m_parent.Fd(), name.c_str(), 0700) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            m_error = errno;
            return;
        }
        // The folder is opened once, without following a link, and locked before it is marked:
        // from then on it is told from a leftover, and everything is done inside the folder held.
        // A file system that cannot lock a folder at all (some network file systems) holds it
        // unlocked: no other run can lock it either, so none takes it for a leftover.
        FileDescriptor fd(::openat(m_parent.Fd(), name.c_str(), kOpenFolderFlags));
        const bool lockedByAnother =
            fd.Get() >= 0 && ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR);
        struct stat held {};
        if (fd.Get() < 0 || lockedByAnother || ::fstat(fd.Get(), &held) != 0 || held.st_uid != user ||
            !IsEntryOf(m_parent.Fd(), name, fd.Get())) {
            // Another run looked into the fresh folder first (and let it go, since it carries no
            // mark yet), or something else took its name: the folder made here goes again while
            // it is still empty, and is still the one made (removing an empty folder removes no
            // file), so that no unmarked folder is left for good.
            if (fd.Get() >= 0 && ::fstat(fd.Get(), &held) == 0 && held.st_uid == user &&
                IsEntryOf(m_parent.Fd(), name, fd.Get())) {
                ::unlinkat(m_parent.Fd(), name.c_str(), AT_REMOVEDIR);
            }
            continue;
        }
        if (!WriteMark(fd.Get())) {
            m_error = errno != 0 ? errno : EIO;
            RemoveHeldFolder(m_parent.Fd(), name, fd.Get());
            return;
        }
        m_folder.Hold(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
        if (m_folder.Fd() < 0) {
            m_error = errno;
            return;
        }
        m_name = name;
        m_path = m_parent.PathOf(name);
        m_folder.path = m_path;
        m_error = 0;
        return;
    }
}

HeldTempFolder::~HeldTempFolder()
{
    if (m_folder.Fd() < 0) {
        return;
    }
    RemoveHeldFolder(m_parent.Fd(), m_name, m_folder.Fd());
}

bool HeldTempFolder::StillAtItsName() const
{
    return m_folder.Fd() >= 0 && IsEntryOf(m_parent.Fd(), m_name, m_folder.Fd());
}

bool IsTempFolderNameFrom(std::string_view prefix, std::string_view name)
{
    constexpr std::size_t kTagSize = 6;
    if (name.size() != prefix.size() + kTagSize || !name.starts_with(prefix)) {
        return false;
    }
    for (const char c : name.substr(prefix.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

bool IsMarkedTempFolderIn(const HeldFolder& parent, const std::string& name)
{
    const FileDescriptor fd(::openat(parent.Fd(), name.c_str(), kOpenFolderFlags));
    return fd.Get() >= 0 && CarriesMark(fd.Get());
}

namespace {

// Calls `take` for each folder directly inside `parent` whose name `isOurs` accepts, that is a real
// folder of the effective user carrying the mark and that no running program holds locked. The
// folder is opened once without following a link and its lock is held during the call, so that no
// program takes it meanwhile; `take` gets its descriptor and works inside it.
void ForEachUnheldFolder(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs,
                         const std::function<void(const std::string& name, int fd)>& take)
{
    if (parent.Fd() < 0) {
        return;
    }
    const uid_t user = ::geteuid();
    for (const std::string& name : NamesIn(parent.Fd())) {
        if (!isOurs(name)) {
            continue;
        }
        const FileDescriptor fd(::openat(parent.Fd(), name.c_str(), kOpenFolderFlags));
        struct stat held {};
        // A running program holds its folder locked; where no lock can be taken, nothing is
        // known and the folder is left alone.
        if (fd.Get() < 0 || ::fstat(fd.Get(), &held) != 0 || held.st_uid != user ||
            ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 || !CarriesMark(fd.Get()) ||
            !IsEntryOf(parent.Fd(), name, fd.Get())) {
            continue;
        }
        take(name, fd.Get());
    }
}

}  // namespace

void RemoveUnheldFolders(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs)
{
    ForEachUnheldFolder(parent, isOurs,
                        [&parent](const std::string& name, int fd) { RemoveHeldFolder(parent.Fd(), name, fd); });
}

bool HoldsUnheldFolder(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs)
{
    bool found = false;
    ForEachUnheldFolder(parent, isOurs, [&found](const std::string&, int) { found = true; });
    return found;
}

}  // namespace platform::file
