#include "platform/file/FileStamp.h"

#include <sys/stat.h>

namespace platform::file {

FileStamp FileStamp::Of(const std::string& path)
{
    FileStamp stamp;
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0) {
        return stamp;
    }
    stamp.exists = true;
    stamp.device = static_cast<unsigned long long>(status.st_dev);
    stamp.inode = static_cast<unsigned long long>(status.st_ino);
    stamp.size = static_cast<long long>(status.st_size);
    stamp.modifiedNs = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<long long>(status.st_ctim.tv_sec) * 1000000000LL + status.st_ctim.tv_nsec;
    return stamp;
}

bool ChangedSince(const std::string& path, const FileStamp& stamp)
{
    if (!stamp.exists) {
        return false;
    }
    const FileStamp now = FileStamp::Of(path);
    return now.exists && now != stamp;
}

}  // namespace platform::file
