#include "platform/file/AtomicWriter.h"

#include "platform/file/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace platform::file {

namespace {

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

// A temporary file beside the target, removed again unless Keep() was called.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : m_target(target) {}
    ~TemporaryFile()
    {
        if (!m_path.empty() && !m_kept) {
            ::unlink(m_path.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file (with the target's permission bits when the target exists) and gives
    // its open descriptor, or -1 with errno set.
    int Create()
    {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const std::string candidate = CandidatePath();
            const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                m_path = candidate;
                struct stat targetStat {};
                if (::stat(m_target.c_str(), &targetStat) == 0) {
                    (void)::fchmod(fd, targetStat.st_mode & 07777);
                }
                return fd;
            }
            if (errno != EEXIST) {
                return -1;
            }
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
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }

    const std::string& Path() const { return m_path; }
    void Keep() { m_kept = true; }

private:
    // Names tried before giving up with EEXIST.
    static constexpr int kAttempts = 64;

    // A fresh name beside the target: ".<target name>.<8 hex digits>.tmp".
    std::string CandidatePath() const
    {
        const PathParts parts = SplitPath(m_target);
        return parts.folder + "." + parts.name + "." + RandomTag() + std::string(kTempSuffix);
    }

    std::string m_target;
    std::string m_path;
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

// The file a path names: a symbolic link (or a chain of them) is followed to the file it points
// at, so that a write changes that file and the link stays a link. A link that points nowhere
// names the file to make. 0, or ELOOP for links that lead round in a circle.
int ResolveLinks(const std::string& path, std::string& resolved)
{
    constexpr int kMaxLinks = 40;
    resolved = path;
    for (int followed = 0; followed <= kMaxLinks; ++followed) {
        struct stat info {};
        if (::lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return 0;
        }
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(resolved.c_str(), buffer.data(), buffer.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
            return 0;  // gone or changed meanwhile: the path is taken as it is now
        }
        const std::string pointsAt(buffer.data(), static_cast<std::size_t>(length));
        resolved = pointsAt.front() == '/' ? pointsAt : SplitPath(resolved).folder + pointsAt;
    }
    return ELOOP;
}

// The common path of every write: the target's links followed (ResolveLinks), a file the user
// may not write refused, then a temporary file filled by `fill` (which answers 0 or an errno
// value), flushed to the disk, the optional step `beforeRename` (given the file that is
// replaced), then the rename.
template <class Fill, class BeforeRename>
FileResult ReplaceWith(const std::string& path, Fill fill, BeforeRename beforeRename, std::string* tempPath = nullptr)
{
    if (path.empty() || path.back() == '/') {
        return FileResult::FromErrno(ENOENT);
    }
    std::string target;
    if (const int error = ResolveLinks(path, target)) {
        FileResult failed = FileResult::FromErrno(error);
        failed.created = false;
        return failed;
    }
    // The rename needs only the folder's write permission; a file the user may not write itself
    // is refused as opening it for writing would refuse it (with the effective user's rights: the
    // superuser may write any file, as a plain write of its would).
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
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

// The backup step of a write: the old target (when there is one) kept under the backup path.
void MakeBackup(const std::string& path, const WriteOptions& options, WriteResult& result)
{
    if (options.backupPath.empty()) {
        return;
    }
    struct stat targetStat {};
    if (::stat(path.c_str(), &targetStat) != 0 || !S_ISREG(targetStat.st_mode)) {
        return;  // nothing to keep yet
    }
    if (LinkFileReplacing(path, options.backupPath)) {
        return;
    }
    const FileResult copied = CopyFileReplacing(path, options.backupPath);
    if (!copied) {
        result.backupReason = copied.reason;
    }
}

}  // namespace

WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes, const WriteOptions& options)
{
    WriteResult result;
    const auto fill = [bytes](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); };
    static_cast<FileResult&>(result) =
        ReplaceWith(path, fill, [&](const std::string& target) { MakeBackup(target, options, result); });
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
        path, fillByPath, [&](const std::string& target) { MakeBackup(target, options, result); }, &tempPath);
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

FileResult CopyFileReplacing(const std::string& source, const std::string& target)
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
    return ReplaceWith(target, fill, [](const std::string&) {});
}

bool IsTemporaryFileNameOf(std::string_view targetName, std::string_view fileName)
{
    // "." + name + "." + 8 hex digits + ".tmp"
    const std::size_t expected = 1 + targetName.size() + 1 + kTagDigits + kTempSuffix.size();
    if (targetName.empty() || fileName.size() != expected || fileName[0] != '.' ||
        fileName.substr(1, targetName.size()) != targetName || fileName[1 + targetName.size()] != '.' ||
        !fileName.ends_with(kTempSuffix)) {
        return false;
    }
    const std::string_view tag = fileName.substr(2 + targetName.size(), kTagDigits);
    for (const char c : tag) {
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
    for (const std::string& name : leftovers) {
        const std::string path = parts.folder + name;
        struct stat leftoverStat {};
        // Only plain files: a folder or link of that name is none of ours.
        if (::lstat(path.c_str(), &leftoverStat) == 0 && S_ISREG(leftoverStat.st_mode)) {
            ::unlink(path.c_str());
        }
    }
}

}  // namespace platform::file
