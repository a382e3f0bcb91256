#include "platform/xml/XmlFileIo.h"

#include "platform/file/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform::xml {

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes)
{
    if (path.empty()) {
        return false;
    }
    // The path's bytes go to the system as they are: a name that is not valid UTF-8 (written in
    // another code page) is found like any other.
    const platform::file::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<unsigned long long>(info.st_size) > limit) {
        return false;
    }
    // Read in pieces up to one byte past the limit, so that a file growing past its
    // reported size is still caught, without reserving the whole limit for every file.
    std::string read;
    read.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        read.append(chunk, static_cast<std::size_t>(got));
        if (read.size() > limit) {
            return false;
        }
    }
    bytes.swap(read);
    return true;
}

}  // namespace platform::xml
