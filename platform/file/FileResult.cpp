#include "platform/file/FileResult.h"

#include <cstring>

namespace platform::file {

FileResult FileResult::FromErrno(int error)
{
    return Failure(std::strerror(error));
}

}  // namespace platform::file
