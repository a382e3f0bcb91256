#include "monitor/link/ProgramFrame.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/FileReader.h"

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

bool ReadTransferFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    bytes.clear();
    reason.clear();
    auto refuse = [&reason, &bytes](int error) {
        reason = platform::file::FileResult::FromErrno(error).reason;
        bytes.clear();
        return false;
    };
    // The file is opened by the file layer's rule for links: another member's link put in the
    // program's place in a shared folder is not followed, and a pipe or a device is not opened.
    int opened = -1;
    if (const platform::file::FileResult result = platform::file::OpenFileToRead(path, opened); !result) {
        reason = result.reason;
        return false;
    }
    const platform::file::FileDescriptor fd(opened);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return refuse(errno);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (!FitsInFrame(size)) {
        return refuse(EFBIG);
    }
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return refuse(ENOMEM);
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A file that shrank while it was read is a short read: refused as an I/O error.
            return refuse(n < 0 ? errno : EIO);
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace monitor::link
