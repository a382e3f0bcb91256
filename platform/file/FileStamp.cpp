#include "platform/file/FileStamp.h"

#include "platform/file/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform::file {

namespace {

FileStamp StampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<unsigned long long>(status.st_dev);
    stamp.inode = static_cast<unsigned long long>(status.st_ino);
    stamp.size = static_cast<long long>(status.st_size);
    stamp.modifiedNs = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<long long>(status.st_ctim.tv_sec) * 1000000000LL + status.st_ctim.tv_nsec;
    return stamp;
}

// Digests the bytes of the file open as `fd` from its start (64-bit FNV-1a); false when they
// cannot be read.
bool DigestOf(int fd, unsigned long long& digest)
{
    constexpr unsigned long long kOffset = 14695981039346656037ULL;
    constexpr unsigned long long kPrime = 1099511628211ULL;
    digest = kOffset;
    std::vector<unsigned char> buffer(64 * 1024);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        for (ssize_t i = 0; i < got; ++i) {
            digest = (digest ^ buffer[static_cast<std::size_t>(i)]) * kPrime;
        }
        at += got;
    }
}

// The stamp of the file `name` in the folder `folderFd` (AT_FDCWD: `name` is a path), links
// followed. A regular file is opened, never anything else (a fifo's writer or a device is not
// disturbed), and stamped as it is open: its stat, then its bytes digested.
FileStamp Stamp(int folderFd, const std::string& name)
{
    struct stat status {};
    if (name.empty() || ::fstatat(folderFd, name.c_str(), &status, 0) != 0) {
        return FileStamp();
    }
    if (!S_ISREG(status.st_mode)) {
        return StampOf(status);
    }
    const FileDescriptor fd(::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return StampOf(status);  // not readable (or no longer a file): stamped without its bytes
    }
    FileStamp stamp = StampOf(opened);
    stamp.digested = DigestOf(fd.Get(), stamp.digest);
    if (!stamp.digested) {
        stamp.digest = 0;
    }
    return stamp;
}

}  // namespace

FileStamp FileStamp::Of(const std::string& path)
{
    return Stamp(AT_FDCWD, path);
}

FileStamp FileStamp::At(int folderFd, const std::string& name)
{
    return Stamp(folderFd, name);
}

bool ChangedSince(const std::string& path, const FileStamp& stamp)
{
    return ChangedSince(FileStamp::Of(path), stamp);
}

bool ChangedSince(const FileStamp& now, const FileStamp& stamp)
{
    if (!stamp.exists || !now.exists || now == stamp) {
        return false;
    }
    // Which file it is (device and inode) is no sure sign of a change: a FAT stick or a share
    // mounted again shows the very same file under another device, and numbers its files anew.
    // Another file with the very bytes stamped loses nothing when it is written over.
    const bool anotherFile = now.device != stamp.device || now.inode != stamp.inode;
    const bool sameBytes = now.digested && stamp.digested && now.size == stamp.size && now.digest == stamp.digest;
    return !(anotherFile && sameBytes);
}

}  // namespace platform::file
