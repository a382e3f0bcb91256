/*
 * Holds a folder open by its descriptor and carries along whether the road to it went through
 * another user's folder. A step down opens the inner folder relative to the outer one without
 * following a link, and the two are compared while both are still open. Once that judgement is
 * true, further steps keep it. The free functions list, identify and split folders and report
 * failure by errno or an empty result.
 */
#include "platform/file/HeldFolder.h"

#include "platform/file/OtherUsers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <cerrno>

namespace platform::file {

bool EntersOthersFolder(int outerFd, const struct stat& outer, const struct stat& inner)
{
    // An inner folder with the outer one's owner adds no new owner to the road, so it does not
    // count.
    return inner.st_uid != ::geteuid() && inner.st_uid != 0 && inner.st_uid != outer.st_uid &&
           OthersMayWriteOpened(outerFd);
}

void HeldFolder::Hold(int fd)
{
    // Takes ownership of `fd`; the path and the road judgement stay as they were.
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

void HeldFolder::Enter(int innerFd)
{
    if (innerFd >= 0 && !m_throughOthersFolder) {
        struct stat outer {};
        struct stat inner {};
        if (m_fd < 0 || ::fstat(m_fd, &outer) != 0 || ::fstat(innerFd, &inner) != 0) {
            // What cannot be looked at is not trusted.
            m_throughOthersFolder = true;
        } else {
            m_throughOthersFolder = EntersOthersFolder(m_fd, outer, inner);
        }
    }
    // Comes last because it closes the outer descriptor that the check above reads.
    Hold(innerFd);
}

bool HeldFolder::HoldSameAs(const HeldFolder& other)
{
    // A duplicate lets each object close its own descriptor.
    const int fd = other.Fd() < 0 ? -1 : ::fcntl(other.Fd(), F_DUPFD_CLOEXEC, 0);
    Hold(fd);
    path = fd < 0 ? std::string() : other.path;
    m_throughOthersFolder = other.m_throughOthersFolder;
    return fd >= 0;
}

bool HoldFolderIn(const HeldFolder& parent, const std::string& name, HeldFolder& inner)
{
    // O_NOFOLLOW guards only the last part, so `name` must be a single entry name.
    const int fd = ::openat(parent.Fd(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        inner.Hold(-1);
        return false;
    }
    // The road so far is the parent's; Enter adds this step to it.
    if (!inner.HoldSameAs(parent)) {
        // close may overwrite the errno that the caller reads.
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    inner.Enter(fd);
    inner.path = parent.PathOf(name);
    return true;
}

std::string HeldFolder::ProcPathOf(const std::string& name) const
{
    const std::string folder = "/proc/self/fd/" + std::to_string(m_fd);
    return name.empty() ? folder : folder + "/" + name;
}

int HeldFolder::ListNames(std::vector<std::string>& names) const
{
    return ListNamesIn(m_fd, names);
}

std::string HeldFolder::PathOf(const std::string& name) const
{
    if (path.empty()) {
        return name;
    }
    return path.back() == '/' ? path + name : path + "/" + name;
}

std::string FolderEntryPath(std::string path)
{
    // Stops at one character so that "/" stays the root: "a/b//" gives "a/b", "//" gives "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::pair<std::string, std::string> SplitFolderPath(const std::string& path)
{
    const std::string entry = FolderEntryPath(path);
    const std::size_t slash = entry.rfind('/');
    if (slash == std::string::npos) {
        return {std::string(), entry};
    }
    // "/tmp" gives "/" and "tmp"; "/" itself gives "/" and an empty name.
    return {slash == 0 ? std::string("/") : entry.substr(0, slash), entry.substr(slash + 1)};
}

int ListNamesIn(int folderFd, std::vector<std::string>& names)
{
    names.clear();
    // A descriptor opened with O_PATH cannot be read, so the folder is opened anew through it,
    // which also starts the listing at the first entry.
    const int listed = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
        // readdir returns null both at the end and on failure; only an errno cleared before each
        // call tells them apart.
        errno = 0;
    }
    const int error = errno;
    ::closedir(dir);
    return error;
}

bool IsEntryOf(int parentFd, const std::string& name, int folderFd)
{
    struct stat held {};
    struct stat named {};
    // A removed folder still held open has no links left.
    return ::fstat(folderFd, &held) == 0 && held.st_nlink > 0 &&
           ::fstatat(parentFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(named.st_mode) &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

bool IsEmptyFolderOfTheUser(int folderFd)
{
    struct stat status {};
    std::vector<std::string> names;
    // A folder that cannot be listed counts as not empty.
    return ::fstat(folderFd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           ListNamesIn(folderFd, names) == 0 && names.empty();
}

std::string LinkTextAt(int folderFd, const std::string& name)
{
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folderFd, name.c_str(), text.data(), text.size());
    // readlinkat cuts a long text silently, so a full buffer may be a truncated one.
    if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) {
        return {};
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace platform::file
