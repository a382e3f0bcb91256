#include "platform/file/FolderLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform::file {

namespace {

// Whether the descriptor and the path name the same folder, still linked into the file system.
bool NamesSameFolder(int fd, const std::string& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           S_ISDIR(named.st_mode) && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

}  // namespace

int LockFolder(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void RemoveFolderTree(const std::string& folder)
{
    std::vector<std::string> entries;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                entries.push_back(folder + "/" + name);
            }
        }
        ::closedir(dir);
    }
    for (const std::string& entry : entries) {
        struct stat status {};
        if (::lstat(entry.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
            RemoveFolderTree(entry);
        } else {
            ::unlink(entry.c_str());
        }
    }
    ::rmdir(folder.c_str());
}

HeldTempFolder::HeldTempFolder(const std::string& pattern)
{
    // Another run's cleanup may take a folder just made, before its lock is held, for a leftover
    // and remove it: a folder gone once locked is given up for a new one.
    for (int attempt = 0; attempt < 5 && m_path.empty(); ++attempt) {
        std::string path = pattern;
        if (::mkdtemp(path.data()) == nullptr) {
            m_error = errno;
            return;
        }
        const int fd = LockFolder(path);
        if (fd >= 0 && NamesSameFolder(fd, path)) {
            m_path = std::move(path);
            m_lock = fd;
            m_error = 0;
        } else {
            m_error = EEXIST;
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
}

HeldTempFolder::~HeldTempFolder()
{
    if (!m_path.empty()) {
        RemoveFolderTree(m_path);
    }
    if (m_lock >= 0) {
        ::close(m_lock);
    }
}

bool IsTempFolderNameFrom(std::string_view prefix, std::string_view name)
{
    constexpr std::size_t kTagSize = 6;
    if (name.size() != prefix.size() + kTagSize || !name.starts_with(prefix)) {
        return false;
    }
    for (const char c : name.substr(prefix.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

namespace {

// Calls `take` for each folder directly inside `parent` whose name `isOurs` accepts, that is a real
// folder of the effective user and that no running program holds locked; the lock is held during
// the call, so that no program takes the folder meanwhile.
void ForEachUnheldFolder(const std::string& parent, const std::function<bool(const std::string& name)>& isOurs,
                         const std::function<void(const std::string& path)>& take)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(parent.empty() ? "." : parent.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && isOurs(name)) {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    const uid_t user = ::geteuid();
    for (const std::string& name : names) {
        const std::string path = (parent.empty() ? std::string(".") : parent) + "/" + name;
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || !S_ISDIR(named.st_mode) || named.st_uid != user) {
            continue;
        }
        // A running program holds its folder locked; where no lock can be taken, nothing is
        // known and the folder is left alone.
        const int fd = LockFolder(path);
        if (fd < 0) {
            continue;
        }
        struct stat held {};
        if (NamesSameFolder(fd, path) && ::fstat(fd, &held) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev && held.st_uid == user) {
            take(path);
        }
        ::close(fd);
    }
}

}  // namespace

void RemoveUnheldFolders(const std::string& parent, const std::function<bool(const std::string& name)>& isOurs)
{
    ForEachUnheldFolder(parent, isOurs, RemoveFolderTree);
}

bool HoldsUnheldFolder(const std::string& parent, const std::function<bool(const std::string& name)>& isOurs)
{
    bool found = false;
    ForEachUnheldFolder(parent, isOurs, [&found](const std::string&) { found = true; });
    return found;
}

}  // namespace platform::file
