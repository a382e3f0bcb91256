#include "platform/file/HeldFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::file {

void HeldFolder::Hold(int fd)
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

bool HeldFolder::HoldSameAs(const HeldFolder& other)
{
    const int fd = other.Fd() < 0 ? -1 : ::fcntl(other.Fd(), F_DUPFD_CLOEXEC, 0);
    Hold(fd);
    path = fd < 0 ? std::string() : other.path;
    return fd >= 0;
}

std::string HeldFolder::ProcPathOf(const std::string& name) const
{
    const std::string folder = "/proc/self/fd/" + std::to_string(m_fd);
    return name.empty() ? folder : folder + "/" + name;
}

int HeldFolder::ListNames(std::vector<std::string>& names) const
{
    names.clear();
    const int listed = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return errno;
    }
    DIR* dir = ::fdopendir(listed);
    if (dir == nullptr) {
        const int error = errno;
        ::close(listed);
        return error;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

std::string HeldFolder::PathOf(const std::string& name) const
{
    if (path.empty()) {
        return name;
    }
    return path.back() == '/' ? path + name : path + "/" + name;
}

}  // namespace platform::file
