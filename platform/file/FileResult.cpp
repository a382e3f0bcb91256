#include "platform/file/FileResult.h"

#include <cstring>

namespace platform::file {

FileResult FileResult::FromErrno(int error)
{
    FileResult failed = Failure(std::strerror(error));
    failed.error = error;
    return failed;
}

}  // namespace platform::file
