#include "platform/file/FileReader.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/PathWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace platform::file {

namespace {

constexpr const char* kNotARegularFile = "Not a regular file";

// The refusal of the walk, in a reader's terms: nothing was written does not apply to a read, but
// `what` was not read.
FileResult ReadRefusal(FileResult refused, std::string_view what = "the file")
{
    if (refused.reason.ends_with(kNothingWritten)) {
        refused.reason.replace(refused.reason.size() - kNothingWritten.size(), kNothingWritten.size(),
                               ", and " + std::string(what) + " was not read");
    }
    return refused;
}

// Opens the walked file: its own name is opened without following a link (a link put there after
// the walk looked is not read through either), and only a regular file is kept.
FileResult OpenWalked(const Target& target, int& fd)
{
    // A device is not even opened (opening one may act on it); what is swapped in after this look
    // is caught by the look at what was opened below.
    struct stat entry {};
    if (::fstatat(target.folder.Fd(), target.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode) || S_ISFIFO(entry.st_mode) || S_ISSOCK(entry.st_mode))) {
        return FileResult::Failure(kNotARegularFile);
    }
    FileDescriptor opened(
        ::openat(target.folder.Fd(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.Get() < 0) {
        if (errno == ELOOP) {
            return FileResult::Failure(target.path + " was replaced by a link while it was opened; it is not followed");
        }
        return FileResult::FromErrno(errno);
    }
    struct stat status {};
    if (::fstat(opened.Get(), &status) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return S_ISDIR(status.st_mode) ? FileResult::FromErrno(EISDIR) : FileResult::Failure(kNotARegularFile);
    }
    // Reads wait for their data as usual; the open alone did not (a named pipe put there).
    const int flags = ::fcntl(opened.Get(), F_GETFL);
    if (flags >= 0) {
        (void)::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    fd = ::fcntl(opened.Get(), F_DUPFD_CLOEXEC, 0);
    return fd < 0 ? FileResult::FromErrno(errno) : FileResult::Success();
}

}  // namespace

FileResult OpenFileToRead(const std::string& path, int& fd)
{
    fd = -1;
    Target target;
    if (FileResult walked = ResolveTarget(path, true, target); !walked) {
        return ReadRefusal(walked);
    }
    return OpenWalked(target, fd);
}

FileResult OpenFileToReadIn(const HeldFolder& folder, const std::string& name, int& fd)
{
    fd = -1;
    Target target;
    if (FileResult walked = ResolveTargetIn(folder, name, true, target); !walked) {
        return ReadRefusal(walked);
    }
    return OpenWalked(target, fd);
}

FileResult ReadOpenedFile(int opened, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    FileDescriptor fd(opened);
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        return FileResult::FromErrno(errno);
    }
    if (static_cast<unsigned long long>(status.st_size) > maxBytes) {
        return FileResult::FromErrno(EFBIG);
    }
    // The size read above bounds the buffer; a file that grows meanwhile is read up to one byte
    // more than the bound, which then refuses it.
    std::string read(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t total = 0;
    for (;;) {
        if (total == read.size()) {
            if (read.size() > maxBytes) {
                bytes.clear();
                return FileResult::FromErrno(EFBIG);
            }
            read.resize(std::min(maxBytes + 1, read.size() * 2));
        }
        const ssize_t got = ::read(fd.Get(), read.data() + total, read.size() - total);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileResult::FromErrno(errno);
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    read.resize(total);
    bytes = std::move(read);
    return FileResult::Success();
}

FileResult HoldFolderToRead(const std::string& folder, HeldFolder& held, std::string_view what)
{
    return ReadRefusal(HoldFolderPath(folder, held), what);
}

FileResult ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    int opened = -1;
    if (FileResult result = OpenFileToRead(path, opened); !result) {
        return result;
    }
    return ReadOpenedFile(opened, maxBytes, bytes);
}

FileResult ReadFileBytesIn(const HeldFolder& folder, const std::string& name, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    int opened = -1;
    if (FileResult result = OpenFileToReadIn(folder, name, opened); !result) {
        return result;
    }
    return ReadOpenedFile(opened, maxBytes, bytes);
}

}  // namespace platform::file
