#include "platform/file/FileDescriptor.h"

#include <unistd.h>

namespace platform::file {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int FileDescriptor::Close()
{
    const int result = ::close(m_fd);
    m_fd = -1;
    return result;
}

}  // namespace platform::file
