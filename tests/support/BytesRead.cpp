/*
 * Reads the process's read counter from the kernel and makes large files without writing data.
 */
#include "tests/support/BytesRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testsupport {

unsigned long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string line;
    while (std::getline(io, line)) {
        if (line.rfind("rchar:", 0) == 0) {
            // Skips the six characters of "rchar:"; the extraction passes over the blank after it.
            std::istringstream value(line.substr(6));
            unsigned long long bytes = 0;
            value >> bytes;
            return bytes;
        }
    }
    return 0;
}

bool MakeSparseFile(const std::string& path, unsigned long long size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    // Closes the descriptor even when the resize failed.
    return ::close(fd) == 0 && sized;
}

}  // namespace testsupport
