#include "platform/file/FileStamp.h"

#include <sys/stat.h>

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

}  // namespace

FileStamp FileStamp::Of(const std::string& path)
{
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return FileStamp();
    }
    return StampOf(status);
}

FileStamp FileStamp::At(int folderFd, const std::string& name)
{
    struct stat status {};
    if (name.empty() || ::fstatat(folderFd, name.c_str(), &status, 0) != 0) {
        return FileStamp();
    }
    return StampOf(status);
}

bool ChangedSince(const std::string& path, const FileStamp& stamp)
{
    return ChangedSince(FileStamp::Of(path), stamp);
}

bool ChangedSince(const FileStamp& now, const FileStamp& stamp)
{
    return stamp.exists && now.exists && now != stamp;
}

}  // namespace platform::file
