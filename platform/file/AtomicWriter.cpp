#include "platform/file/AtomicWriter.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/FileReader.h"
#include "platform/file/FileRights.h"
#include "platform/file/FolderLock.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/HeldFolder.h"
#include "platform/file/OtherUsers.h"
#include "platform/file/PathWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace platform::file {

namespace {

// Temporary files are named ".<target name>~<8 hex digits>.tmp": hidden, beside the target, and
// with a '~' before the tag that other programs' temporary files of the usual ".<name>.<tag>.tmp"
// pattern do not have.
constexpr char kTagMark = '~';
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTagDigits = 8;

std::string RandomTag()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    char tag[16] = {};
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(generator()));
    return tag;
}

// A temporary file of the target `targetName` (in the held folder `targetFolder`) in the folder
// `place` (the target's folder itself or a private folder inside it, see TemporaryPlace), removed
// again unless Keep() was called. While it exists this write holds a lock on it, so that the
// leftover cleanup of other writes (in this process or another) leaves it alone.
//
// Where the file stands beside the target in a folder that others may write (`checked`), any of
// them may rename an entry of his own over its name at any moment: the file is then told by its
// device and inode, not by its name. Its name is put in place only while it still names the file,
// and what the target's name holds after the rename is checked to be that file; at the end its name
// is removed only while it still names it.
class TemporaryFile {
public:
    TemporaryFile(const HeldFolder& place, const HeldFolder& targetFolder, const std::string& targetName,
                  bool checked = false)
        : m_folder(place), m_targetFolder(targetFolder), m_target(targetName), m_checked(checked)
    {}
    ~TemporaryFile()
    {
        // Unlinked while its lock is held, so that no other write's clean-up takes the name
        // meanwhile: a FUSE file system keeps it under a hidden name of its own until the lock is
        // closed right after, before the private folder it may stand in goes.
        if (!m_name.empty() && !m_kept && (!m_checked || NamesIt(m_folder, m_name))) {
            ::unlinkat(m_folder.Fd(), m_name.c_str(), 0);
        }
        ReleaseLock();
    }

    // What RenameOverTarget answers when another entry stood at the file's name or took the
    // target's place (only where the file is `checked`).
    static constexpr int kReplacedByAnother = -1;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file and gives its open descriptor, or -1 with errno set. The file is the user's
    // alone (0600, or narrower where the umask takes more away) from its first moment until it is
    // filled: another user who may enter the folder, or whom the folder's default access list names,
    // and who opens each new file there as it appears, gets no descriptor of it that would later read
    // or write what the save puts in place. The rights it ends with are given right before the
    // rename (RightsOfSavedFile, GiveSavedFileRights).
    int Create()
    {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string candidate = CandidateName();
            // Open for reading too: a write that stamps its new file reads it back through this
            // descriptor (WriteOptions::stampWritten).
            const int fd = ::openat(m_folder.Fd(), candidate.c_str(),
                                    O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kWhileFilled);
            if (fd < 0) {
                if (errno != EEXIST) {
                    return -1;
                }
                continue;
            }
            // Another write's cleanup may have removed the fresh file before the lock was taken.
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            if (!NamesFile(candidate, fd)) {
                ::close(fd);
                continue;
            }
            m_lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
            m_name = candidate;
            struct stat created {};
            if (m_checked && ::fstat(fd, &created) == 0) {
                m_dev = created.st_dev;
                m_ino = created.st_ino;
            }
            return fd;
        }
        errno = EEXIST;
        return -1;
    }

    // Gives the existing file `source` a second name beside the target (a hard link); 0 or an
    // errno value.
    int LinkFrom(const Target& source)
    {
        if (m_checked) {
            struct stat old {};
            if (::fstatat(source.folder.Fd(), source.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
                return errno;
            }
            m_dev = old.st_dev;
            m_ino = old.st_ino;
        }
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string candidate = CandidateName();
            if (::linkat(source.folder.Fd(), source.name.c_str(), m_folder.Fd(), candidate.c_str(), 0) == 0) {
                m_name = candidate;
                // A shared lock, not waited for: the file is also the old target, which others
                // may hold. Without the lock a cleanup may take the name away; the rename then
                // fails and the caller copies instead.
                const int fd =
                    ::openat(m_folder.Fd(), candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
                    m_lockFd = fd;
                } else if (fd >= 0) {
                    ::close(fd);
                }
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }

    // The file's name in its folder.
    const std::string& Name() const { return m_name; }
    // Whether it has been renamed into place.
    bool Kept() const { return m_kept; }
    // Renames the file over the target; 0, an errno value, or kReplacedByAnother. Once renamed it
    // is kept.
    int RenameOverTarget()
    {
        if (m_checked && !NamesIt(m_folder, m_name)) {
            return kReplacedByAnother;
        }
        if (::renameat(m_folder.Fd(), m_name.c_str(), m_targetFolder.Fd(), m_target.c_str()) != 0) {
            return errno;
        }
        Keep();
        if (m_checked && !NamesIt(m_targetFolder, m_target)) {
            return kReplacedByAnother;
        }
        return 0;
    }
    // The file has been renamed into place: it is no longer removed, nor locked.
    void Keep()
    {
        m_kept = true;
        ReleaseLock();
    }

private:
    // Names tried before giving up with EEXIST.
    static constexpr int kAttempts = 64;

    // A fresh name beside the target: ".<target name>~<8 hex digits>.tmp".
    std::string CandidateName() const { return NewTemporaryFileNameOf(m_target); }

    bool NamesFile(const std::string& name, int fd) const
    {
        struct stat opened {};
        struct stat named {};
        return ::fstat(fd, &opened) == 0 && ::fstatat(m_folder.Fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    }

    // Whether `name` in `folder` is this file (not a link, nor another file put there).
    bool NamesIt(const HeldFolder& folder, const std::string& name) const
    {
        struct stat named {};
        return ::fstatat(folder.Fd(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(named.st_mode) &&
               named.st_dev == m_dev && named.st_ino == m_ino;
    }

    void ReleaseLock()
    {
        if (m_lockFd >= 0) {
            ::close(m_lockFd);
            m_lockFd = -1;
        }
    }

    // The bits of the file while it is filled: the user's alone.
    static constexpr mode_t kWhileFilled = 0600;

    const HeldFolder& m_folder;
    const HeldFolder& m_targetFolder;
    std::string m_target;
    std::string m_name;
    bool m_checked;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    int m_lockFd = -1;
    bool m_kept = false;
};

// The name prefix of the private folder a write makes for its temporary file beside the target
// `targetName`: ".<target name>~", then six letters or digits.
std::string PrivateFolderPrefix(std::string_view targetName)
{
    return "." + std::string(targetName) + kTagMark;
}

// Where a write's temporary file stands until it takes the target's place. In a folder that only
// the user may write, beside the target. In a folder that another user may write (a team's folder
// its group may write, /tmp, or another user's folder that the superuser writes in), any of them
// may rename an entry of his own over any name there at any moment: over the temporary file while
// it is filled (his link would then be filled with the user's bytes, through a maker that writes
// by a path) or once it is filled (his link would then take the target's place). There the
// temporary file is made inside a fresh folder of the user's own inside the target's folder (mode
// 0700, held by its descriptor, locked and marked, see HeldTempFolder), where no one else may put
// or rename anything, and is renamed into place from there. On a file system that keeps no folder
// private (one that shows every folder with a mode of its own), no such folder can be had: the
// temporary file then stands beside the target (Checked()), is filled through its descriptor only
// and is told by its device and inode (see TemporaryFile).
class TemporaryPlace {
public:
    TemporaryPlace(const HeldFolder& folder, const std::string& targetName) : m_folder(folder)
    {
        struct stat folderStat {};
        if (::fstat(folder.Fd(), &folderStat) != 0) {
            m_error = errno;
            return;
        }
        if (OnlyTheUserMayWriteOpened(folder.Fd())) {
            return;
        }
        m_private.emplace(folder, PrivateFolderPrefix(targetName), FolderPrivacy::Required);
        if (m_private->NotPrivateHere()) {
            m_private.reset();
            m_checked = true;
            return;
        }
        m_error = m_private->Error();
    }
    TemporaryPlace(const TemporaryPlace&) = delete;
    TemporaryPlace& operator=(const TemporaryPlace&) = delete;

    // The folder the temporary file is made in.
    const HeldFolder& Folder() const { return m_private ? m_private->Folder() : m_folder; }
    // Whether the temporary file stands beside the target in a folder others may write: it is then
    // reached through its descriptor only, and told by its device and inode.
    bool Checked() const { return m_checked; }
    // 0, or the errno value of why no private folder could be made (nothing can be written then).
    int Error() const { return m_error; }
    // Why nothing can be written, once Error() is set.
    FileResult Refusal() const
    {
        FileResult refused =
            m_private && m_private->TakenAway()
                ? FileResult::Failure(
                      "Another user took the name of the folder the save made beside it for the new file, and "
                      "nothing was written")
                : FileResult::FromErrno(m_error);
        refused.created = false;
        return refused;
    }

private:
    const HeldFolder& m_folder;
    std::optional<HeldTempFolder> m_private;
    int m_error = 0;
    bool m_checked = false;
};

// Why a write stopped when another entry stood at its temporary file's name or took the target's
// place (TemporaryFile::kReplacedByAnother): `placed` once the rename was made, `existed` when a
// file had the target's name before the write. Once the rename was made, that file is gone: the
// entry another user put at the temporary file's name at that very moment was renamed over it, or
// his entry took its name right after the new file did.
FileResult ReplacedByAnother(bool placed, bool existed)
{
    if (!placed) {
        return FileResult::Failure(
            "Another user replaced the new file before it took its place, and nothing was written");
    }
    if (!existed) {
        return FileResult::Failure(
            "Another user replaced the new file as it took its place: what now has the file's name is not what "
            "this save wrote");
    }
    FileResult replaced = FileResult::Failure(
        "Another user replaced the new file as it took its place: the file that had this name was replaced, and "
        "what has the name now is not what this save wrote");
    replaced.targetReplaced = true;
    return replaced;
}

// Flushes the held folder's entry list, so that the rename itself survives a power loss. File
// systems that cannot do this for folders answer EINVAL; that is no failure of the write.
void SyncFolder(const HeldFolder& folder)
{
    const int fd = ::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

// Why no backup was made, from the refusal of the walk to the backup's folder: a planted link met
// there stops the backup only, and the write it belongs to goes on.
std::string BackupRefusal(std::string reason)
{
    if (reason.ends_with(kNothingWritten)) {
        reason.replace(reason.size() - kNothingWritten.size(), kNothingWritten.size(),
                       ", and no backup was made there");
    }
    return reason;
}

// The refusal for an existing target that is no regular file: a write would replace the node
// (a pipe another program reads, a device) with a file.
FileResult NotARegularFile(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return FileResult::FromErrno(EISDIR);
    }
    const char* kind = S_ISFIFO(mode)   ? "a named pipe (fifo)"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISLNK(mode)  ? "a symbolic link"
                                        : "a special file";
    return FileResult::Failure(std::string("Not a regular file but ") + kind + "; it was left as it is");
}

// Removes the temporary files that earlier runs left in the held folder for the target `name`:
// only plain files of the effective user that no running write holds locked. Errors are ignored.
// Called by every successful write.
void RemoveLeftoversIn(const HeldFolder& folder, const std::string& name);

// How the new file of a write gets its rights right before it takes the target's place
// (FileRights.h), and where the write tells of rights that did not hold.
struct RightsRule {
    // WriteOptions::permissions: exactly these bits.
    std::optional<unsigned> exact;
    // WriteOptions::known: the file the program knows at the target's name.
    const FileStamp* known = nullptr;
    // For a backup's copy: the rights of the file it keeps.
    const FileRights* keptFrom = nullptr;
    // Gets the rights the file shows where they are narrower than those given (WriteResult).
    WriteResult* told = nullptr;

    SavedFileRights Decide(const Target& target) const
    {
        return keptFrom != nullptr ? RightsOfACopy(*keptFrom)
                                   : RightsOfSavedFile(target.folder, target.name, known, exact);
    }
};

// Gives the filled file (open as `fd`) the rights the rule decides for `target`, and tells where
// they did not hold: a share that answers a change of mode with success and keeps none (or refuses
// it) shows the file narrower than it was given. 0 or an errno value.
int GiveRights(int fd, const Target& target, const RightsRule& rule)
{
    const SavedFileRights saved = rule.Decide(target);
    unsigned intended = 0;
    if (const int error = GiveSavedFileRights(fd, saved, &intended)) {
        return error;
    }
    struct stat given {};
    if (rule.told != nullptr && fd >= 0 && ::fstat(fd, &given) == 0) {
        const unsigned shown = given.st_mode & 0777;
        intended &= 0777;
        if (shown != intended && (shown & ~intended) == 0) {
            rule.told->rightsNotKept = true;
            rule.told->rightsGiven = intended;
            rule.told->rightsShown = shown;
        }
    }
    return 0;
}

// The common path of every write into a target already walked (ResolveTarget; its own link
// followed unless `replaceLink`): a target that is no regular file or that the user may not write
// refused, then a temporary file in the target's held folder filled by `fill` (which answers 0 or
// an errno value), flushed to the disk, the step `beforeRename` (given the target; a failure it
// answers stops the write and is returned), the rights `rights` decides given, then the rename, all
// inside the held folder. `tempPath` gets the path by which a maker reaches the temporary file
// through that folder. `written`, when given, gets the stamp of the new file once it has taken the
// target's place (WriteOptions::stampWritten).
template <class Fill, class BeforeRename>
FileResult ReplaceIn(const Target& target, bool replaceLink, const RightsRule& rights, Fill fill,
                     BeforeRename beforeRename, std::string* tempPath = nullptr, FileStamp* written = nullptr)
{
    const int folder = target.folder.Fd();
    struct stat existing {};
    const bool exists = ::fstatat(folder, target.name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    const bool isLink = exists && S_ISLNK(existing.st_mode);
    if (exists && !S_ISREG(existing.st_mode) && !(replaceLink && isLink)) {
        FileResult refused = NotARegularFile(existing.st_mode);
        refused.created = false;
        return refused;
    }
    // The rename needs only the folder's write permission; a file the user may not write itself
    // is refused as opening it for writing would refuse it (with the effective user's rights: the
    // superuser may write any file, as a plain write of its would). A link that is replaced is
    // no file of the user's: only its folder counts.
    if (!isLink && ::faccessat(folder, target.name.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        FileResult failed = FileResult::FromErrno(errno);
        failed.created = false;
        return failed;
    }
    const TemporaryPlace place(target.folder, target.name);
    if (place.Error() != 0) {
        return place.Refusal();
    }
    TemporaryFile temp(place.Folder(), target.folder, target.name, place.Checked());
    FileDescriptor fd(temp.Create());
    if (fd.Get() < 0) {
        FileResult failed = FileResult::FromErrno(errno);
        failed.created = false;
        return failed;
    }
    if (tempPath != nullptr) {
        // Beside the target in a folder others may write, the maker reaches the file itself
        // through its descriptor, not through a name that another member may take over.
        *tempPath =
            place.Checked() ? "/proc/self/fd/" + std::to_string(fd.Get()) : place.Folder().ProcPathOf(temp.Name());
    }
    if (const int error = fill(fd.Get())) {
        return FileResult::FromErrno(error);
    }
    // The file filled, held open to get its rights and to be stamped once it is in place: through
    // the write's own descriptor, or, for a maker (which may have put a file of its own at the
    // temporary file's name), through the path it was given, which reaches that file inside the
    // held folder or through the descriptor. Closed before the temporary file is given up (declared
    // after it).
    FileDescriptor filled(tempPath != nullptr ? ::open(tempPath->c_str(), O_RDONLY | O_CLOEXEC)
                                              : ::fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (::fsync(fd.Get()) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (fd.Close() != 0) {
        return FileResult::FromErrno(errno);
    }
    struct stat flushed {};
    const bool stamped = filled.Get() >= 0 && ::fstat(filled.Get(), &flushed) == 0;
    if (FileResult mayGoOn = beforeRename(target); !mayGoOn) {
        return mayGoOn;
    }
    // Only now, filled and about to take the target's place, may the file be more than hers alone:
    // it gets the rights decided by the file found at the name at this very moment.
    if (const int error = GiveRights(filled.Get(), target, rights)) {
        return FileResult::FromErrno(error);
    }
    if (const int error = temp.RenameOverTarget()) {
        return error == TemporaryFile::kReplacedByAnother ? ReplacedByAnother(temp.Kept(), exists)
                                                          : FileResult::FromErrno(error);
    }
    SyncFolder(target.folder);
    if (written != nullptr && stamped) {
        // Not by the target's name: another user who may write the folder can give it to a file of
        // his choice right after the rename. One grown since the flush is no longer what was written.
        *written = FileStamp::OfOpened(filled.Get(), static_cast<std::size_t>(flushed.st_size));
    }
    RemoveLeftoversIn(target.folder, target.name);
    return FileResult::Success();
}

// ReplaceIn for the path `path`, walked first (ResolveTarget).
template <class Fill, class BeforeRename>
FileResult ReplaceWith(const std::string& path, bool replaceLink, const RightsRule& rights, Fill fill,
                       BeforeRename beforeRename, std::string* tempPath = nullptr, FileStamp* written = nullptr)
{
    Target target;
    // A link at the file's own name is replaced, not followed; the folders on the way to it are
    // followed all the same.
    FileResult resolved = ResolveTarget(path, !replaceLink, target);
    if (!resolved) {
        resolved.created = false;
        return resolved;
    }
    return ReplaceIn(target, replaceLink, rights, fill, beforeRename, tempPath, written);
}

// The rule of a write with `options`, telling in `result`.
RightsRule RuleOf(const WriteOptions& options, WriteResult& result)
{
    RightsRule rule;
    rule.exact = options.permissions;
    rule.known = options.known ? &*options.known : nullptr;
    rule.told = &result;
    return rule;
}

// Copies the open regular file `in` over the walked `target`; `replaceLink` as in WriteOptions.
FileResult CopyInto(int in, const Target& target, bool replaceLink, const RightsRule& rights = {});

}  // namespace

int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (written == 0) {
            return EIO;  // nothing taken: going on would never end
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

namespace {

// The old file becomes the backup without copying its bytes: a second name for the same file is
// made beside the backup and renamed over it, so an older backup is only ever replaced whole. The
// rename of the new file over `source` that follows leaves the old bytes under the backup's name
// alone. False where no link can be made (another file system, one without links, no right to
// link): the caller copies instead.
bool LinkFileReplacing(const Target& source, const Target& target)
{
    if (source.path == target.path) {
        return false;
    }
    struct stat sourceStat {};
    struct stat targetStat {};
    if (::fstatat(source.folder.Fd(), source.name.c_str(), &sourceStat, 0) == 0 &&
        ::fstatat(target.folder.Fd(), target.name.c_str(), &targetStat, 0) == 0 &&
        sourceStat.st_dev == targetStat.st_dev && sourceStat.st_ino == targetStat.st_ino) {
        return true;  // the backup already holds exactly these bytes
    }
    const TemporaryPlace place(target.folder, target.name);
    if (place.Error() != 0) {
        return false;
    }
    TemporaryFile temp(place.Folder(), target.folder, target.name, place.Checked());
    if (temp.LinkFrom(source) != 0 || temp.RenameOverTarget() != 0) {
        return false;
    }
    SyncFolder(target.folder);
    RemoveLeftoversIn(target.folder, target.name);
    return true;
}

// The backup step of a write: the old target (when there is one) kept under the backup path. The
// backup's name is the program's own: a link found there is replaced, not written through.
void MakeBackup(const Target& target, const WriteOptions& options, WriteResult& result)
{
    result.backupPath = options.backupPathFor ? options.backupPathFor(target.path) : options.backupPath;
    if (result.backupPath.empty()) {
        return;
    }
    struct stat targetStat {};
    if (::fstatat(target.folder.Fd(), target.name.c_str(), &targetStat, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(targetStat.st_mode)) {
        return;  // nothing to keep yet
    }
    // The backup's folder (a backup folder of the user's choice, in a shared folder perhaps) is
    // walked like the target's and held: a link another user planted on the way would put the old
    // file over a file of the user's own in a folder that link points at.
    Target backup;
    if (const FileResult walked = ResolveTarget(result.backupPath, false, backup); !walked) {
        result.backupReason = BackupRefusal(walked.reason);
        return;
    }
    if (LinkFileReplacing(target, backup)) {
        return;
    }
    FileResult copied = FileResult::Failure("source and target are the same file");
    if (target.path != backup.path) {
        // The copy is as private as the file it keeps: it takes the old file's rights (its mode,
        // group and access list), not those of a new file (or of an older backup at its name), so a
        // project only the user may read is not kept readable by all in a backup folder on another
        // file system.
        FileDescriptor in(::openat(target.folder.Fd(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        const FileRights kept = RightsOfOpened(in.Get());
        if (in.Get() < 0) {
            copied = FileResult::FromErrno(errno);
        } else {
            RightsRule rule;
            rule.keptFrom = &kept;
            copied = CopyInto(in.Get(), backup, true, rule);
        }
    }
    if (!copied) {
        result.backupReason = copied.reason;
    }
}

// The last steps before the new file takes the target's place: the caller's word (mayReplace) on
// the file as it is then, and the backup.
FileResult BeforeReplacing(const Target& target, const WriteOptions& options, WriteResult& result)
{
    if (options.mayReplace && !options.mayReplace(target.folder.Fd(), target.name)) {
        result.cancelled = true;
        return FileResult::Failure(std::string());
    }
    MakeBackup(target, options, result);
    return FileResult::Success();
}

}  // namespace

WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes, const WriteOptions& options)
{
    WriteResult result;
    const auto fill = [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); };
    static_cast<FileResult&>(result) = ReplaceWith(
        path, options.replaceLink, RuleOf(options, result), fill,
        [&](const Target& target) { return BeforeReplacing(target, options, result); }, nullptr,
        options.stampWritten ? &result.written : nullptr);
    return result;
}

WriteResult WriteFileReplacingAt(const HeldFolder& folder, const std::string& name, std::string_view bytes,
                                 const WriteOptions& options)
{
    WriteResult result;
    Target target;
    if (FileResult resolved = ResolveTargetIn(folder, name, !options.replaceLink, target); !resolved) {
        static_cast<FileResult&>(result) = resolved;
        result.created = false;
        return result;
    }
    const auto fill = [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); };
    static_cast<FileResult&>(result) = ReplaceIn(
        target, options.replaceLink, RuleOf(options, result), fill,
        [&](const Target& replaced) { return BeforeReplacing(replaced, options, result); }, nullptr,
        options.stampWritten ? &result.written : nullptr);
    return result;
}

WriteResult WriteFileReplacingWith(const std::string& path,
                                   const std::function<FileResult(const std::string& tempPath)>& fill,
                                   const WriteOptions& options)
{
    WriteResult result;
    FileResult filled = FileResult::Success();
    std::string tempPath;
    const auto fillByPath = [&](int fd) {
        // The maker writes through its own handle; what it wrote is then flushed through a
        // fresh one, since fsync acts on the file, not on the handle.
        filled = fill(tempPath);
        if (!filled) {
            return EIO;
        }
        const int written = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (written < 0) {
            return errno;
        }
        const int synced = ::fsync(written) == 0 ? 0 : errno;
        ::close(written);
        (void)fd;
        return synced;
    };
    static_cast<FileResult&>(result) = ReplaceWith(
        path, options.replaceLink, RuleOf(options, result), fillByPath,
        [&](const Target& target) { return BeforeReplacing(target, options, result); }, &tempPath,
        options.stampWritten ? &result.written : nullptr);
    if (!filled) {
        static_cast<FileResult&>(result) = filled;
    }
    return result;
}

FileResult WriteFileReplacingIn(const HeldFolder& folder, const std::string& name, std::string_view bytes,
                                std::optional<unsigned> permissions)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        FileResult refused = FileResult::FromErrno(EINVAL);
        refused.created = false;
        return refused;
    }
    Target target;
    if (!target.folder.HoldSameAs(folder)) {
        FileResult failed = FileResult::FromErrno(errno);
        failed.created = false;
        return failed;
    }
    target.name = name;
    target.path = folder.PathOf(name);
    const auto fill = [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); };
    RightsRule rule;
    rule.exact = permissions;
    return ReplaceIn(target, true, rule, fill, [](const Target&) { return FileResult::Success(); });
}

FileResult WriteWholeFile(const std::string& path, std::string_view bytes)
{
    WholeFileWriter file(path);
    file.Append(bytes);
    return file.Close();
}

WholeFileWriter::WholeFileWriter(const std::string& path)
    : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600))
{
    if (m_fd < 0) {
        m_error = errno;
    }
}

WholeFileWriter::~WholeFileWriter()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool WholeFileWriter::Append(std::string_view bytes)
{
    if (m_fd < 0 || m_error != 0) {
        return false;
    }
    m_error = WriteAll(m_fd, bytes.data(), bytes.size());
    return m_error == 0;
}

FileResult WholeFileWriter::Close()
{
    if (m_fd >= 0) {
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0 && m_error == 0) {
            m_error = errno;
        }
    }
    return m_error == 0 ? FileResult::Success() : FileResult::FromErrno(m_error);
}

namespace {

FileResult CopyInto(int in, const Target& target, bool replaceLink, const RightsRule& rights)
{
    struct stat sourceStat {};
    if (::fstat(in, &sourceStat) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (!S_ISREG(sourceStat.st_mode)) {
        return FileResult::FromErrno(S_ISDIR(sourceStat.st_mode) ? EISDIR : EINVAL);
    }
    struct stat targetStat {};
    if (::fstatat(target.folder.Fd(), target.name.c_str(), &targetStat, 0) == 0 &&
        targetStat.st_dev == sourceStat.st_dev && targetStat.st_ino == sourceStat.st_ino) {
        return FileResult::Failure("source and target are the same file");
    }
    const auto fill = [in](int fd) {
        std::vector<char> buffer(65536);
        for (;;) {
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            if (got == 0) {
                return 0;
            }
            if (const int error = WriteAll(fd, buffer.data(), static_cast<std::size_t>(got))) {
                return error;
            }
        }
    };
    return ReplaceIn(target, replaceLink, rights, fill, [](const Target&) { return FileResult::Success(); });
}

}  // namespace

FileResult CopyFileReplacing(const std::string& source, const std::string& target)
{
    if (source == target) {
        return FileResult::Failure("source and target are the same file");
    }
    // The source is read by the same rule for links as the target is written, and only a regular
    // file is read (a named pipe would wait for a writer, a device never end).
    int opened = -1;
    if (FileResult readable = OpenFileToRead(source, opened); !readable) {
        readable.created = false;
        return readable;
    }
    FileDescriptor in(opened);
    Target to;
    FileResult resolved = ResolveTarget(target, true, to);
    if (!resolved) {
        resolved.created = false;
        return resolved;
    }
    return CopyInto(in.Get(), to, false);
}

bool IsTemporaryFileNameOf(std::string_view targetName, std::string_view fileName)
{
    // "." + name + "~" + 8 hex digits + ".tmp"
    const std::size_t expected = 1 + targetName.size() + 1 + kTagDigits + kTempSuffix.size();
    if (targetName.empty() || fileName.size() != expected || fileName[0] != '.' ||
        fileName.substr(1, targetName.size()) != targetName || fileName[1 + targetName.size()] != kTagMark ||
        !fileName.ends_with(kTempSuffix)) {
        return false;
    }
    for (const char c : fileName.substr(1 + targetName.size() + 1, kTagDigits)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string RightsNotKeptNote(const std::string& path, const WriteResult& result)
{
    if (!result.ok || !result.rightsNotKept) {
        return std::string();
    }
    char modes[64];
    std::snprintf(modes, sizeof modes, "%04o, not %04o", result.rightsShown & 0777, result.rightsGiven & 0777);
    return "The file system of " + path + " keeps no rights of a file's own: it was saved, but shows the rights " +
           modes +
           ", so others may not open it as they could before. Give it its rights where the share is kept (or have "
           "the share mounted with the rights its files should have), or save it on another file system.";
}

bool IsPathOfTheFileItself(std::string_view tempPath)
{
    constexpr std::string_view kOwnDescriptors = "/proc/self/fd/";
    if (!tempPath.starts_with(kOwnDescriptors) || tempPath.size() == kOwnDescriptors.size()) {
        return false;
    }
    const std::string_view number = tempPath.substr(kOwnDescriptors.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string NewTemporaryFileNameOf(std::string_view targetName)
{
    return "." + std::string(targetName) + kTagMark + RandomTag() + std::string(kTempSuffix);
}

namespace {

// The target whose temporary file `fileName` is, or "" when it is none of the writer's.
std::string_view TargetOfTemporaryFile(std::string_view fileName)
{
    // "." + target + "~" + 8 hex digits + ".tmp"
    const std::size_t around = 1 + 1 + kTagDigits + kTempSuffix.size();
    if (fileName.size() <= around) {
        return {};
    }
    const std::string_view target = fileName.substr(1, fileName.size() - around);
    return IsTemporaryFileNameOf(target, fileName) ? target : std::string_view();
}

// The target whose private folder (TemporaryPlace) `name` is, or "" when it is none of the writer's
// names.
std::string_view TargetOfPrivateFolder(std::string_view name)
{
    // "." + target + "~" + 6 letters or digits
    constexpr std::size_t kTagSize = 6;
    const std::size_t around = 1 + 1 + kTagSize;
    if (name.size() <= around) {
        return {};
    }
    const std::string_view target = name.substr(1, name.size() - around);
    return IsTempFolderNameFrom(PrivateFolderPrefix(target), name) ? target : std::string_view();
}

// RemoveLeftoversIn for the temporary files of every target whose name `isTarget` accepts: those
// left beside the target and the private folders left with them, by the rules of HeldTempFolder.
void RemoveLeftoversWhere(const HeldFolder& folder, const std::function<bool(std::string_view targetName)>& isTarget)
{
    const int listed = ::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return;
    }
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        ::close(listed);
        return;
    }
    std::vector<std::string> leftovers;
    std::vector<std::string> privateFolders;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view target = TargetOfTemporaryFile(entry->d_name);
        if (!target.empty() && isTarget(target)) {
            leftovers.emplace_back(entry->d_name);
        }
        const std::string_view folderOf = TargetOfPrivateFolder(entry->d_name);
        if (!folderOf.empty() && isTarget(folderOf)) {
            privateFolders.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    if (!privateFolders.empty()) {
        // What a write puts in its private folder: its temporary files.
        RemoveUnheldFolders(
            folder,
            [&privateFolders](const std::string& name) {
                return std::find(privateFolders.begin(), privateFolders.end(), name) != privateFolders.end();
            },
            [&isTarget](const std::string& name) {
                const std::string_view target = TargetOfTemporaryFile(name);
                return !target.empty() && isTarget(target);
            });
    }
    const uid_t user = ::geteuid();
    for (const std::string& leftover : leftovers) {
        const char* const entry = leftover.c_str();
        struct stat named {};
        // Only plain files of the user's own: a folder or link of that name, or a file another
        // user made (in a shared folder, or anyone's when the program runs as the superuser), is
        // none of this writer's.
        if (::fstatat(folder.Fd(), entry, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != user) {
            continue;
        }
        FileDescriptor fd(::openat(folder.Fd(), entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        // A write still running (here or in another window) holds its file locked; where no lock
        // can be taken at all, nothing is known and nothing is removed.
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        struct stat opened {};
        struct stat still {};
        if (::fstat(fd.Get(), &opened) == 0 && ::fstatat(folder.Fd(), entry, &still, AT_SYMLINK_NOFOLLOW) == 0 &&
            opened.st_dev == still.st_dev && opened.st_ino == still.st_ino && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino && opened.st_uid == user) {
            ::unlinkat(folder.Fd(), entry, 0);
        }
    }
}

void RemoveLeftoversIn(const HeldFolder& folder, const std::string& name)
{
    RemoveLeftoversWhere(folder, [&name](std::string_view target) { return target == name; });
}

}  // namespace

bool IsPrivateFolderNameOf(std::string_view targetName, std::string_view name)
{
    return IsTempFolderNameFrom(PrivateFolderPrefix(targetName), name);
}

void RemoveUnheldLeftovers(const std::string& folder, const std::function<bool(std::string_view targetName)>& isTarget)
{
    HeldFolder at;
    if (HoldFolderPath(folder, at)) {
        RemoveLeftoversWhere(at, isTarget);
    }
}

}  // namespace platform::file
