#include "monitor/link/ProgramFrame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace monitor::link {

std::vector<std::uint8_t> BuildFrame(const std::vector<std::uint8_t>& file, std::uint8_t trailer)
{
    const auto length = static_cast<std::uint32_t>(file.size() + 1);
    std::vector<std::uint8_t> frame;
    frame.reserve(file.size() + 6);
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    std::uint8_t check = trailer;
    for (const std::uint8_t byte : file) {
        check ^= byte;
    }
    frame.insert(frame.end(), file.begin(), file.end());
    frame.push_back(trailer);
    frame.push_back(check);
    return frame;
}

std::uint8_t FrameTrailer(int isSystem, int trailerYes)
{
    if (isSystem) {
        return kTrailerSystem;
    }
    return trailerYes ? kTrailerYes : kTrailerNo;
}

bool FitsInFrame(std::uint64_t fileLength)
{
    return fileLength + 6 <= 0xFFFFFFFFull;
}

bool ReadTransferFile(const std::string& path, std::vector<std::uint8_t>& bytes, int& error)
{
    bytes.clear();
    error = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (!FitsInFrame(size)) {
        error = EFBIG;
        ::close(fd);
        return false;
    }
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
        ::close(fd);
        return false;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A file that shrank while it was read is a short read: refused as an I/O error.
            error = n < 0 ? errno : EIO;
            ::close(fd);
            bytes.clear();
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

}  // namespace monitor::link
