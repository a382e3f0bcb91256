#include "platform/file/AtomicWriter.h"

#include "platform/file/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

std::string RandomTag()
{
    static thread_local std::mt19937 generator{std::random_device{}()};
    char tag[16] = {};
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(generator()));
    return tag;
}

// A temporary file beside the target, removed again unless Keep() was called. While it exists
// this write holds a lock on it, so that the leftover cleanup of other writes (in this process or
// another) leaves it alone.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : m_target(target) {}
    ~TemporaryFile()
    {
        if (!m_path.empty() && !m_kept) {
            ::unlink(m_path.c_str());
        }
        ReleaseLock();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file (with the target's permission bits when the target is an existing file)
    // and gives its open descriptor, or -1 with errno set.
    int Create()
    {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string candidate = CandidatePath();
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
            m_path = candidate;
            struct stat targetStat {};
            if (::lstat(m_target.c_str(), &targetStat) == 0 && S_ISREG(targetStat.st_mode)) {
                (void)::fchmod(fd, targetStat.st_mode & 07777);
            }
            return fd;
        }
        errno = EEXIST;
        return -1;
    }

    // Gives the existing file `source` a second name beside the target (a hard link); 0 or an
    // errno value.
    int LinkFrom(const std::string& source)
    {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string candidate = CandidatePath();
            if (::link(source.c_str(), candidate.c_str()) == 0) {
                m_path = candidate;
                // A shared lock, not waited for: the file is also the old target, which others
                // may hold. Without the lock a cleanup may take the name away; the rename then
                // fails and the caller copies instead.
                const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

    const std::string& Path() const { return m_path; }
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
    std::string CandidatePath() const
    {
        const PathParts parts = SplitPath(m_target);
        return parts.folder + "." + parts.name + kTagMark + RandomTag() + std::string(kTempSuffix);
    }

    static bool NamesFile(const std::string& path, int fd)
    {
        struct stat opened {};
        struct stat named {};
        return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
               opened.st_ino == named.st_ino;
    }

    void ReleaseLock()
    {
        if (m_lockFd >= 0) {
            ::close(m_lockFd);
            m_lockFd = -1;
        }
    }

    std::string m_target;
    std::string m_path;
    int m_lockFd = -1;
    bool m_kept = false;
};

// Writes every byte, going on after short writes and interruptions; 0 or an errno value.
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
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Flushes the folder's entry list, so that the rename itself survives a power loss. File
// systems that cannot do this for folders answer EINVAL; that is no failure of the write.
void SyncFolderOf(const std::string& path)
{
    std::string folder = SplitPath(path).folder;
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat aStat {};
    struct stat bStat {};
    return ::stat(a.c_str(), &aStat) == 0 && ::stat(b.c_str(), &bStat) == 0 && aStat.st_dev == bStat.st_dev &&
           aStat.st_ino == bStat.st_ino;
}

// Whether the link at `linkPath` (`link` is its own lstat) may be followed. The system guards
// folders that anyone may write and that carry the sticky bit (such as /tmp): there a link is
// followed only when it belongs to the user or to the folder's owner, since anyone else could
// have planted it to steer the write at a file of the user's own. The writer follows links
// itself, so it keeps the same rule (whether or not the system's guard is switched on).
bool MayFollowLink(const std::string& linkPath, const struct stat& link)
{
    std::string folder = SplitPath(linkPath).folder;
    if (folder.empty()) {
        folder = ".";
    }
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0) {
        return false;
    }
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    if ((folderStat.st_mode & kShared) != kShared) {
        return true;
    }
    return link.st_uid == ::geteuid() || link.st_uid == folderStat.st_uid;
}

// What the link at `path` (`info` is its own lstat) points at; false when it is gone or changed
// since it was looked at.
bool ReadLinkText(const std::string& path, const struct stat& info, std::string& text)
{
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return false;
    }
    text.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

// The refusal of a link that MayFollowLink does not follow; `link` names it as it was met.
FileResult PlantedLink(const std::string& link)
{
    return FileResult::Failure(link +
                               " is a link that another user made in a shared folder; it is not followed, "
                               "and nothing was written");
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

// Walks the folder path `folder` part by part as the system resolves it, and applies
// MayFollowLink to every link met on the way: a folder of the path that is a link, and every
// link met inside what such a link points at. A link another user planted in a shared folder
// could otherwise steer the write into a folder of the user's own. A part that cannot be looked
// at ends the walk without a refusal: the write itself then meets it and gives its reason.
FileResult CheckFolderLinks(const std::string& folder)
{
    constexpr int kMaxLinks = 40;
    const auto split = [](const std::string& path, std::vector<std::string>& into) {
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
        // `into` is the rest still to walk, last part first.
        into.insert(into.end(), parts.rbegin(), parts.rend());
    };
    std::string walked = !folder.empty() && folder.front() == '/' ? std::string("/") : std::string();
    std::vector<std::string> rest;
    split(folder, rest);
    int followed = 0;
    while (!rest.empty()) {
        const std::string part = std::move(rest.back());
        rest.pop_back();
        if (part == "..") {
            walked = ParentFolder(walked);
            continue;
        }
        const std::string next = JoinPath(walked, part);
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0) {
            return FileResult::Success();
        }
        if (!S_ISLNK(info.st_mode)) {
            walked = next;
            continue;
        }
        if (++followed > kMaxLinks) {
            return FileResult::FromErrno(ELOOP);
        }
        if (!MayFollowLink(next, info)) {
            return PlantedLink(next);
        }
        std::string pointsAt;
        if (!ReadLinkText(next, info, pointsAt)) {
            return FileResult::Success();  // gone or changed meanwhile: the write meets what is there now
        }
        if (pointsAt.front() == '/') {
            walked = "/";
        }
        split(pointsAt, rest);
    }
    return FileResult::Success();
}

// The file a path names: a symbolic link (or a chain of them) is followed to the file it points
// at, so that a write changes that file and the link stays a link. A link that points nowhere
// names the file to make. Refused: links that lead round in a circle (ELOOP), and a link that
// another user planted in a shared folder (MayFollowLink), be it the file's own name, a folder
// on the way to it, or one met on the way to where a link points.
FileResult ResolveLinks(const std::string& path, std::string& resolved)
{
    constexpr int kMaxLinks = 40;
    resolved = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        if (FileResult folderLinks = CheckFolderLinks(SplitPath(resolved).folder); !folderLinks) {
            return folderLinks;
        }
        struct stat info {};
        if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return FileResult::Success();
        }
        if (!MayFollowLink(resolved, info)) {
            return PlantedLink(resolved == path ? std::string("It") : resolved);
        }
        std::string pointsAt;
        if (!ReadLinkText(resolved, info, pointsAt)) {
            return FileResult::Success();  // gone or changed meanwhile: the path is taken as it is now
        }
        resolved = pointsAt.front() == '/' ? pointsAt : SplitPath(resolved).folder + pointsAt;
    }
    return FileResult::FromErrno(ELOOP);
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

// The common path of every write: the target's links followed (ResolveLinks) unless
// `replaceLink`, a target that is no regular file or that the user may not write refused, then a
// temporary file filled by `fill` (which answers 0 or an errno value), flushed to the disk, the
// optional step `beforeRename` (given the file that is replaced), then the rename.
template <class Fill, class BeforeRename>
FileResult ReplaceWith(const std::string& path, bool replaceLink, Fill fill, BeforeRename beforeRename,
                       std::string* tempPath = nullptr)
{
    if (path.empty() || path.back() == '/') {
        return FileResult::FromErrno(ENOENT);
    }
    std::string target = path;
    // A link at the file's own name is replaced, not followed; the folders on the way to it are
    // followed all the same.
    FileResult resolved = replaceLink ? CheckFolderLinks(SplitPath(path).folder) : ResolveLinks(path, target);
    if (!resolved) {
        resolved.created = false;
        return resolved;
    }
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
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
    if (!isLink && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        FileResult failed = FileResult::FromErrno(errno);
        failed.created = false;
        return failed;
    }
    TemporaryFile temp(target);
    FileDescriptor fd(temp.Create());
    if (fd.Get() < 0) {
        FileResult failed = FileResult::FromErrno(errno);
        failed.created = false;
        return failed;
    }
    if (tempPath != nullptr) {
        *tempPath = temp.Path();
    }
    if (const int error = fill(fd.Get())) {
        return FileResult::FromErrno(error);
    }
    if (::fsync(fd.Get()) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (fd.Close() != 0) {
        return FileResult::FromErrno(errno);
    }
    beforeRename(target);
    if (::rename(temp.Path().c_str(), target.c_str()) != 0) {
        return FileResult::FromErrno(errno);
    }
    temp.Keep();
    SyncFolderOf(target);
    RemoveLeftoverTemporaryFiles(target);
    return FileResult::Success();
}

// Copies `source` over `target` (see CopyFileReplacing); `replaceLink` as in WriteOptions.
FileResult CopyReplacing(const std::string& source, const std::string& target, bool replaceLink);

}  // namespace

FileResult FileResult::FromErrno(int error)
{
    return Failure(std::strerror(error));
}

namespace {

// The old file becomes the backup without copying its bytes: a second name for the same file is
// made beside the backup and renamed over it, so an older backup is only ever replaced whole. The
// rename of the new file over `source` that follows leaves the old bytes under the backup's name
// alone. False where no link can be made (another file system, one without links, no right to
// link): the caller copies instead.
bool LinkFileReplacing(const std::string& source, const std::string& target)
{
    if (source == target) {
        return false;
    }
    if (IsSameFile(source, target)) {
        return true;  // the backup already holds exactly these bytes
    }
    TemporaryFile temp(target);
    if (temp.LinkFrom(source) != 0) {
        return false;
    }
    if (::rename(temp.Path().c_str(), target.c_str()) != 0) {
        return false;
    }
    temp.Keep();
    SyncFolderOf(target);
    RemoveLeftoverTemporaryFiles(target);
    return true;
}

// The backup step of a write: the old target (when there is one) kept under the backup path. The
// backup's name is the program's own: a link found there is replaced, not written through.
void MakeBackup(const std::string& path, const WriteOptions& options, WriteResult& result)
{
    result.backupPath = options.backupPathFor ? options.backupPathFor(path) : options.backupPath;
    if (result.backupPath.empty()) {
        return;
    }
    struct stat targetStat {};
    if (::lstat(path.c_str(), &targetStat) != 0 || !S_ISREG(targetStat.st_mode)) {
        return;  // nothing to keep yet
    }
    // The backup's folder (a backup folder of the user's choice, in a shared folder perhaps) is
    // walked like the target's: a link another user planted on the way would put the old file
    // over a file of the user's own in a folder that link points at.
    if (const FileResult folderLinks = CheckFolderLinks(SplitPath(result.backupPath).folder); !folderLinks) {
        result.backupReason = folderLinks.reason;
        return;
    }
    if (LinkFileReplacing(path, result.backupPath)) {
        return;
    }
    const FileResult copied = CopyReplacing(path, result.backupPath, true);
    if (!copied) {
        result.backupReason = copied.reason;
    }
}

}  // namespace

WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes, const WriteOptions& options)
{
    WriteResult result;
    const auto fill = [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); };
    static_cast<FileResult&>(result) = ReplaceWith(
        path, options.replaceLink, fill, [&](const std::string& target) { MakeBackup(target, options, result); });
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
        path, options.replaceLink, fillByPath, [&](const std::string& target) { MakeBackup(target, options, result); },
        &tempPath);
    if (!filled) {
        static_cast<FileResult&>(result) = filled;
    }
    return result;
}

FileResult WriteWholeFile(const std::string& path, std::string_view bytes)
{
    WholeFileWriter file(path);
    file.Append(bytes);
    return file.Close();
}

WholeFileWriter::WholeFileWriter(const std::string& path)
    : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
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

FileResult CopyReplacing(const std::string& source, const std::string& target, bool replaceLink)
{
    if (source == target || IsSameFile(source, target)) {
        return FileResult::Failure("source and target are the same file");
    }
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) {
        return FileResult::FromErrno(errno);
    }
    struct stat sourceStat {};
    if (::fstat(in.Get(), &sourceStat) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (!S_ISREG(sourceStat.st_mode)) {
        return FileResult::FromErrno(S_ISDIR(sourceStat.st_mode) ? EISDIR : EINVAL);
    }
    const auto fill = [&in](int fd) {
        std::vector<char> buffer(65536);
        for (;;) {
            const ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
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
    return ReplaceWith(target, replaceLink, fill, [](const std::string&) {});
}

}  // namespace

FileResult CopyFileReplacing(const std::string& source, const std::string& target)
{
    return CopyReplacing(source, target, false);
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

void RemoveLeftoverTemporaryFiles(const std::string& target)
{
    const PathParts parts = SplitPath(target);
    if (parts.name.empty()) {
        return;
    }
    const std::string folder = parts.folder.empty() ? std::string(".") : parts.folder;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryFileNameOf(parts.name, entry->d_name)) {
            leftovers.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    const uid_t user = ::geteuid();
    for (const std::string& name : leftovers) {
        const std::string path = parts.folder + name;
        struct stat named {};
        // Only plain files of the user's own: a folder or link of that name, or a file another
        // user made (in a shared folder, or anyone's when the program runs as the superuser), is
        // none of this writer's.
        if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != user) {
            continue;
        }
        FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        // A write still running (here or in another window) holds its file locked; where no lock
        // can be taken at all, nothing is known and nothing is removed.
        if (fd.Get() < 0 || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        struct stat opened {};
        struct stat still {};
        if (::fstat(fd.Get(), &opened) == 0 && ::lstat(path.c_str(), &still) == 0 && opened.st_dev == still.st_dev &&
            opened.st_ino == still.st_ino && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            opened.st_uid == user) {
            ::unlink(path.c_str());
        }
    }
}

}  // namespace platform::file
