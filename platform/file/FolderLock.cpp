#include "platform/file/FolderLock.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/FolderWalk.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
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

constexpr int kOpenFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The names directly inside the folder held by `fd`; empty when it cannot be listed.
std::vector<std::string> NamesIn(int fd)
{
    std::vector<std::string> names;
    (void)ListNamesIn(fd, names);
    return names;
}

// Empties the folder held by `fd` of what a program puts in a folder of its own: the regular files
// of the effective user's directly inside whose names `isOursInside` accepts (the mark is left to
// RemoveHeldFolder). Nothing else goes and no sub-folder is entered: where the file system keeps no folder private, a member
// may have moved a folder of the user's, or her files, into it, and moved a mark in with them.
void EmptyHeldFolder(int fd, const std::function<bool(const std::string& name)>& isOursInside)
{
    const uid_t user = ::geteuid();
    for (const std::string& name : NamesIn(fd)) {
        if (name == kMarkName || !isOursInside(name)) {
            continue;
        }
        struct stat status {};
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == user) {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
}

// Closes the mark `mark` of the folder held by `fd`, then unlinks it there while that name still
// names it (told while it was open): not a file someone put there in its place. It is closed
// first since a FUSE file system keeps a file unlinked while it is open under a hidden name of its
// own (".fuse_hidden...") until it is closed, and the folder would then not be empty for its
// rmdir, and stay for good.
void CloseAndUnlinkMark(int fd, FileDescriptor& mark)
{
    struct stat held {};
    struct stat named {};
    const bool ownMark = mark.Get() >= 0 && ::fstat(mark.Get(), &held) == 0 &&
                         ::fstatat(fd, kMarkName, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
                         named.st_ino == held.st_ino;
    (void)mark.Close();
    if (ownMark) {
        ::unlinkat(fd, kMarkName, 0);
    }
}

// Empties the folder held by `fd` (EmptyHeldFolder), then its mark `mark` goes, last, once
// everything else of the program's is gone (a run killed meanwhile leaves a folder that still
// carries it, which the next run empties), then the folder by its name `name` in the folder
// `parentFd` when that left it empty, and only while that name still names it: nothing is removed
// where a link put in its place points, and a folder that holds anything else stays.
void RemoveHeldFolder(int parentFd, const std::string& name, int fd, FileDescriptor& mark,
                      const std::function<bool(const std::string& name)>& isOursInside)
{
    EmptyHeldFolder(fd, isOursInside);
    CloseAndUnlinkMark(fd, mark);
    if (IsEntryOf(parentFd, name, fd)) {
        ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
    }
}

// The mark of the folder held by `fd`, opened for reading and writing (so that it can be locked
// where locks need that): a plain file of the effective user's with the mark's text, else -1.
int OpenMark(int fd)
{
    FileDescriptor mark(::openat(fd, kMarkName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (mark.Get() < 0 || ::fstat(mark.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || status.st_size != static_cast<off_t>(kMarkText.size())) {
        return -1;
    }
    std::string text(kMarkText.size(), '\0');
    if (::read(mark.Get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) || text != kMarkText) {
        return -1;
    }
    return ::fcntl(mark.Get(), F_DUPFD_CLOEXEC, 0);
}

// Whether the folder held by `fd` carries the mark.
bool CarriesMark(int fd)
{
    const FileDescriptor mark(OpenMark(fd));
    return mark.Get() >= 0;
}

// Writes the mark into the folder held by `fd` and holds it open and locked (a file system that
// cannot lock a folder may still lock a file): its descriptor, or -1 with errno set. A mark it
// created but could not write goes again; a mark found there (EEXIST) is none of its own and stays.
int WriteMark(int fd)
{
    const int mark = ::openat(fd, kMarkName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark < 0) {
        return -1;
    }
    (void)::flock(mark, LOCK_EX | LOCK_NB);
    const ssize_t written = ::write(mark, kMarkText.data(), kMarkText.size());
    const int error = written < 0 ? errno : (written != static_cast<ssize_t>(kMarkText.size()) ? EIO : 0);
    if (error != 0) {
        // Closed before it goes, as at the folder's end (see ~HeldTempFolder).
        ::close(mark);
        ::unlinkat(fd, kMarkName, 0);
        errno = error;
        return -1;
    }
    return mark;
}

// The mark of the folder held by `fd` when the folder holds nothing but a mark of the effective
// user's whose text was never written whole (a plain file holding the start of the text, or
// nothing): what a run killed between creating its mark and writing it leaves. Its descriptor,
// else -1.
int OpenUnwrittenMark(int fd)
{
    std::vector<std::string> names;
    if (ListNamesIn(fd, names) != 0 || names.size() != 1 || names[0] != kMarkName) {
        return -1;
    }
    FileDescriptor mark(::openat(fd, kMarkName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (mark.Get() < 0 || ::fstat(mark.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid() || status.st_size >= static_cast<off_t>(kMarkText.size())) {
        return -1;
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    if (::pread(mark.Get(), text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
        !kMarkText.starts_with(text)) {
        return -1;
    }
    return ::fcntl(mark.Get(), F_DUPFD_CLOEXEC, 0);
}

// What the folder held by `fd`, found at the name of a folder mkdirat has just made, is.
enum class FreshFolder {
    Private,     // the folder made, mode 0700
    NotPrivate,  // the folder made, where the file system shows another mode whatever it is given
    NotIt,       // not the folder made: left as it is
    Failed,      // it could not be told (errno set)
};

// Whether the file system holding the folder `fd` is one known to keep for each folder the mode it
// is made or given (a local file system of Unix modes): there a folder made with 0700 shows 0700.
// Shares, FUSE mounts and FAT or exFAT file systems may show a mode of their own and are not known
// so; a probe tells (ModeOfFolderMadeIn).
bool KnownToKeepFolderModes(int fd)
{
    struct statfs fileSystem {};
    if (::fstatfs(fd, &fileSystem) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(fileSystem.f_type)) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case REISERFS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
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

// The mode (permission, set-group-ID and sticky bits) a folder made with mode 0700 shows inside the
// folder `parentFd`, judged from the file system itself: a probe folder "<prefix>XXXXXX" is made
// there, looked at through its descriptor and removed again. -1 (errno set) when it cannot be told:
// the probe could not be made or opened, or what stands at its name is no empty folder of the
// user's (someone put another entry in its place; it is left as it is).
int ModeOfFolderMadeIn(int parentFd, const std::string& prefix)
{
    constexpr int kAttempts = 16;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = prefix + RandomTag();
        if (::mkdirat(parentFd, name.c_str(), 0700) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            return -1;
        }
        const FileDescriptor fd(::openat(parentFd, name.c_str(), kOpenFolderFlags));
        struct stat status {};
        if (fd.Get() < 0 && (errno == ENOENT || errno == ELOOP || errno == ENOTDIR)) {
            errno = EEXIST;  // gone, or another entry put at its name
            return -1;
        }
        if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0) {
            return -1;
        }
        if (!IsEmptyFolderOfTheUser(fd.Get()) || !IsEntryOf(parentFd, name, fd.Get())) {
            errno = EEXIST;
            return -1;
        }
        ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
        return static_cast<int>(status.st_mode & 07777);
    }
    errno = EEXIST;
    return -1;
}

// Tells what the folder held by `fd`, found at the name of a folder mkdirat has just made in the
// folder `parentFd` with mode 0700, is. The one made is a folder of the effective user's and empty,
// and shows 0700 where the file system keeps the mode a folder is made with. Another mode is taken
// only where the file system itself shows that mode for a folder made with 0700 (a share mounted
// with one folder mode for all, a FAT file system, a FUSE mount that adds bits): a probe folder
// made in the same folder tells, never the folder at hand, which may be one of the user's of
// another mode that a member exchanged for the one made; on a file system known to keep folder
// modes no probe is made and such a folder is never taken, changed or removed. A folder taken is
// given 0700. Where the file system tells when a folder was made, one made in a second before
// `before` (when the folder it stands in last changed, read right before mkdirat: both times are
// the file system's own, whatever the clock of the machine that keeps it) is an older one of the
// user's that someone put at the name. Times are compared by whole seconds, as the coarsest file
// systems keep them.
FreshFolder TellFreshFolder(int fd, int parentFd, const std::string& prefix, const timespec& before)
{
    struct stat status {};
    std::vector<std::string> names;
    if (::fstat(fd, &status) != 0) {
        return FreshFolder::Failed;
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
        return FreshFolder::NotIt;
    }
    if (const int error = ListNamesIn(fd, names)) {
        errno = error;
        return FreshFolder::Failed;
    }
    if (!names.empty()) {
        return FreshFolder::NotIt;
    }
    if ((status.st_mode & 0777) == 0700) {
        return FreshFolder::Private;
    }
    if (KnownToKeepFolderModes(parentFd)) {
        return FreshFolder::NotIt;
    }
    const int made = ModeOfFolderMadeIn(parentFd, prefix);
    if (made < 0) {
        if (errno == EEXIST) {
            return FreshFolder::NotIt;
        }
        return FreshFolder::Failed;
    }
    if ((made & 0777) == 0700 || static_cast<mode_t>(made) != (status.st_mode & 07777)) {
        return FreshFolder::NotIt;
    }
    struct statx madeAt {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &madeAt) == 0 &&
        (madeAt.stx_mask & STATX_BTIME) != 0 && madeAt.stx_btime.tv_sec != 0 &&
        madeAt.stx_btime.tv_sec < before.tv_sec) {
        return FreshFolder::NotIt;
    }
    (void)::fchmod(fd, 0700 | (status.st_mode & S_ISGID));
    if (::fstat(fd, &status) != 0) {
        return FreshFolder::Failed;
    }
    return (status.st_mode & 0777) == 0700 ? FreshFolder::Private : FreshFolder::NotPrivate;
}

// Whether a folder of the stat `folder` inside the folder `parentFd` shows the mode a folder made
// there with mode 0700 shows: 0700 (a set-group-ID bit inherited from its parent aside), or, on a
// file system not known to keep folder modes where a probe folder "<prefix>XXXXXX" made beside it
// shows another mode (ModeOfFolderMadeIn), that very mode. `probed` keeps the probe's answer for
// the folders that follow in the same folder (-1: none, or no probe could tell).
bool ShowsAFreshFoldersMode(const struct stat& folder, int parentFd, const std::string& prefix,
                            std::optional<int>& probed)
{
    if ((folder.st_mode & 0777) == 0700) {
        return true;
    }
    if (!probed) {
        probed = KnownToKeepFolderModes(parentFd) ? -1 : ModeOfFolderMadeIn(parentFd, prefix);
    }
    return *probed >= 0 && (*probed & 0777) != 0700 && static_cast<mode_t>(*probed) == (folder.st_mode & 07777);
}

}  // namespace

HeldTempFolder::HeldTempFolder(const HeldFolder& parent, const std::string& prefix, FolderPrivacy privacy)
{
    if (!m_parent.HoldSameAs(parent)) {
        m_error = errno;
        return;
    }
    Make(prefix, privacy);
}

HeldTempFolder::HeldTempFolder(const std::string& pattern, FolderPrivacy privacy)
{
    constexpr std::string_view kTemplate = "XXXXXX";
    if (!pattern.ends_with(kTemplate)) {
        m_error = EINVAL;
        return;
    }
    const auto [parentPath, name] = SplitFolderPath(pattern);
    // The folder it is made in is walked by the rule for links, as a write walks it.
    if (const FileResult walked = HoldFolderPath(parentPath, m_parent); !walked) {
        m_error = walked.error != 0 ? walked.error : EACCES;
        return;
    }
    Make(name.substr(0, name.size() - kTemplate.size()), privacy);
}

void HeldTempFolder::Make(const std::string& prefix, FolderPrivacy privacy)
{
    constexpr int kAttempts = 64;
    m_error = EEXIST;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = prefix + RandomTag();
        struct stat parentBefore {};
        (void)::fstat(m_parent.Fd(), &parentBefore);
        if (::mkdirat(m_parent.Fd(), name.c_str(), 0700) != 0) {
            if (errno == EEXIST) {
                continue;
            }
            m_error = errno;
            return;
        }
        // The name is opened again, without following a link: in a folder that others may write,
        // a member may have exchanged the fresh folder for another one meanwhile (one of the
        // user's, full of her files). Only a folder that is still what mkdirat made, an empty
        // folder of the user's at that name, is taken; anything else is left alone, and another
        // name is tried.
        FileDescriptor fd(::openat(m_parent.Fd(), name.c_str(), kOpenFolderFlags));
        if (fd.Get() < 0) {
            const int error = errno;
            struct stat named {};
            if (::fstatat(m_parent.Fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(named.st_mode) ||
                named.st_uid != ::geteuid()) {
                m_takenAway = true;  // gone, or something else put at its name
                continue;
            }
            // It could not be opened for a reason of its own (too many open files, say): the save
            // ends with it. The empty folder left is removed by the next clean-up.
            m_error = error;
            return;
        }
        const FreshFolder found = TellFreshFolder(fd.Get(), m_parent.Fd(), prefix, parentBefore.st_mtim);
        if (found == FreshFolder::Failed) {
            m_error = errno != 0 ? errno : EIO;
            return;
        }
        if (found == FreshFolder::NotIt || !IsEntryOf(m_parent.Fd(), name, fd.Get())) {
            m_takenAway = true;
            continue;
        }
        if (found == FreshFolder::NotPrivate && privacy == FolderPrivacy::Required) {
            // Nothing can be private there: the folder goes again while it is still empty.
            ::unlinkat(m_parent.Fd(), name.c_str(), AT_REMOVEDIR);
            m_notPrivateHere = true;
            m_error = 0;
            return;
        }
        // Locked before it is marked: from then on it is told from a leftover, and everything is
        // done inside the folder held. A file system that cannot lock a folder at all (some network
        // file systems) holds it unlocked; the mark's own lock tells it from a leftover there.
        if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
            // Another run's clean-up looked into the fresh folder first. It is still empty (no one
            // else may put anything in it), so it goes again and no unmarked folder is left.
            if (IsEntryOf(m_parent.Fd(), name, fd.Get())) {
                ::unlinkat(m_parent.Fd(), name.c_str(), AT_REMOVEDIR);
            }
            continue;
        }
        const int mark = WriteMark(fd.Get());
        if (mark < 0) {
            if (errno == ENOENT || errno == EEXIST) {
                // Removed while it was empty (whoever may write the parent may), or someone else's
                // mark put into it: that mark is left as it is.
                m_takenAway = true;
                continue;
            }
            m_error = errno != 0 ? errno : EIO;
            if (IsEntryOf(m_parent.Fd(), name, fd.Get())) {
                ::unlinkat(m_parent.Fd(), name.c_str(), AT_REMOVEDIR);
            }
            return;
        }
        m_folder.Hold(::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
        if (m_folder.Fd() < 0) {
            m_error = errno;
            // Closed before it goes, as at the folder's end (see ~HeldTempFolder).
            ::close(mark);
            ::unlinkat(fd.Get(), kMarkName, 0);
            if (IsEntryOf(m_parent.Fd(), name, fd.Get())) {
                ::unlinkat(m_parent.Fd(), name.c_str(), AT_REMOVEDIR);
            }
            return;
        }
        m_markLock = mark;
        m_name = name;
        m_path = m_parent.PathOf(name);
        m_folder.path = m_path;
        m_private = found == FreshFolder::Private;
        m_error = 0;
        return;
    }
}

HeldTempFolder::~HeldTempFolder()
{
    if (m_folder.Fd() < 0) {
        return;
    }
    // Only what the program made goes, the mark last: a run killed meanwhile leaves a folder that
    // still carries it, which the next run removes. The folder goes by rmdir, which removes
    // nothing but an empty folder, and only while its name still names it.
    for (const std::string& name : m_made) {
        ::unlinkat(m_folder.Fd(), name.c_str(), 0);
    }
    // The mark is closed before it is unlinked: a FUSE file system keeps a file unlinked while it is
    // open under a hidden name of its own (".fuse_hidden...") until it is closed, and the folder
    // would then not be empty for the rmdir below, and stay for good. Closing it lets its lock go
    // first. That is safe here: where folders can be locked, the folder's own lock, held until the
    // end of this object, keeps every clean-up off; where only the mark's lock tells, a clean-up
    // that comes now finds nothing of this run's left in the folder (what it made is gone above),
    // so it takes nothing in use. Only the mark itself goes by its name (told while it is still
    // open), not a file someone put there in its place.
    struct stat mark {};
    struct stat named {};
    const bool ownMark = m_markLock >= 0 && ::fstat(m_markLock, &mark) == 0 &&
                         ::fstatat(m_folder.Fd(), kMarkName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                         named.st_dev == mark.st_dev && named.st_ino == mark.st_ino;
    if (m_markLock >= 0) {
        ::close(m_markLock);
    }
    if (ownMark) {
        ::unlinkat(m_folder.Fd(), kMarkName, 0);
    }
    if (IsEntryOf(m_parent.Fd(), m_name, m_folder.Fd())) {
        ::unlinkat(m_parent.Fd(), m_name.c_str(), AT_REMOVEDIR);
    }
}

void HeldTempFolder::Made(const std::string& name)
{
    if (std::find(m_made.begin(), m_made.end(), name) == m_made.end()) {
        m_made.push_back(name);
    }
}

void HeldTempFolder::MovedOut(const std::string& name)
{
    m_made.erase(std::remove(m_made.begin(), m_made.end(), name), m_made.end());
}

bool HeldTempFolder::IsMade(const std::string& name) const
{
    return std::find(m_made.begin(), m_made.end(), name) != m_made.end();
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

// Whether a lock that could not be taken is held by someone else (a running program), rather than
// refused by a file system that cannot lock.
bool HeldByAnother(int error)
{
    return error == EWOULDBLOCK || error == EINTR;
}

// Calls `take` for each folder directly inside `parent` whose name `isOurs` accepts, that is a real
// folder of the effective user carrying the mark and that no running program holds: neither the
// folder nor its mark is locked by another (where a file system cannot lock the folder, the mark's
// lock tells; where it can lock neither, nothing is known and the folder is left alone). The
// folder is opened once without following a link and the locks are held during the call, so that
// no program takes it meanwhile; `take` gets its descriptor and works inside it. `takeEmpty`, when
// set, is called for each such folder that carries no mark, not locked by another, of the mode a
// fresh folder shows there (ShowsAFreshFoldersMode: 0700, or the one mode a file system that keeps
// no folder mode shows for every folder), that is empty, or that holds nothing but a mark whose text
// was never written whole where the folder's lock and the mark's could be taken: what a run killed
// between making its folder and marking it leaves.
void ForEachUnheldFolder(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs,
                         const std::function<void(const std::string& name, int fd, FileDescriptor& mark)>& take,
                         const std::function<void(const std::string& name, int fd)>& takeEmpty = nullptr)
{
    if (parent.Fd() < 0) {
        return;
    }
    const uid_t user = ::geteuid();
    std::optional<int> freshMode;
    for (const std::string& name : NamesIn(parent.Fd())) {
        if (!isOurs(name)) {
            continue;
        }
        const FileDescriptor fd(::openat(parent.Fd(), name.c_str(), kOpenFolderFlags));
        struct stat held {};
        if (fd.Get() < 0 || ::fstat(fd.Get(), &held) != 0 || held.st_uid != user) {
            continue;
        }
        const bool folderLocked = ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0;
        if (!folderLocked && HeldByAnother(errno)) {
            continue;
        }
        FileDescriptor mark(OpenMark(fd.Get()));
        if (mark.Get() < 0) {
            // The probe is named as the folders of such names are ("<prefix>" and a tag of six), so
            // that one a run killed meanwhile leaves is such a leftover too.
            constexpr std::size_t kTagSize = 6;
            const std::string prefix = name.substr(0, name.size() > kTagSize ? name.size() - kTagSize : 0);
            if (!takeEmpty || !ShowsAFreshFoldersMode(held, parent.Fd(), prefix, freshMode)) {
                continue;
            }
            // A mark that is being written is one a running run holds, its folder locked since
            // before the mark was made: only where that lock could be taken is it known to be none.
            if (!IsEmptyFolderOfTheUser(fd.Get())) {
                const FileDescriptor unwritten(OpenUnwrittenMark(fd.Get()));
                if (!folderLocked || unwritten.Get() < 0 || ::flock(unwritten.Get(), LOCK_EX | LOCK_NB) != 0) {
                    continue;
                }
            }
            if (IsEntryOf(parent.Fd(), name, fd.Get())) {
                takeEmpty(name, fd.Get());
            }
            continue;
        }
        const bool markLocked = ::flock(mark.Get(), LOCK_EX | LOCK_NB) == 0;
        if ((!markLocked && (HeldByAnother(errno) || !folderLocked)) || !IsEntryOf(parent.Fd(), name, fd.Get())) {
            continue;
        }
        take(name, fd.Get(), mark);
    }
}

}  // namespace

void RemoveUnheldFolders(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs,
                         const std::function<bool(const std::string& name)>& isOursInside)
{
    // An empty folder goes by rmdir, which removes nothing but an empty folder; an unwritten mark
    // goes first.
    ForEachUnheldFolder(
        parent, isOurs,
        [&parent, &isOursInside](const std::string& name, int fd, FileDescriptor& mark) {
            RemoveHeldFolder(parent.Fd(), name, fd, mark, isOursInside);
        },
        [&parent](const std::string& name, int fd) {
            ::unlinkat(fd, kMarkName, 0);
            ::unlinkat(parent.Fd(), name.c_str(), AT_REMOVEDIR);
        });
}

bool HoldsUnheldFolder(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs)
{
    bool found = false;
    ForEachUnheldFolder(parent, isOurs, [&found](const std::string&, int, FileDescriptor&) { found = true; });
    return found;
}

}  // namespace platform::file
