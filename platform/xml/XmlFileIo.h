#pragma once

#include "platform/file/FileResult.h"

#include <cstddef>
#include <string>

namespace platform::xml {

// Reads a whole file into `bytes` through the file layer's reader (platform/file/FileReader.h): a
// link another user made in a folder others may write is not followed, and only a regular file is
// read. A refusal (a file that cannot be opened or read, is not a regular file or holds more than
// `limit` bytes) leaves `bytes` untouched and says why.
platform::file::FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace platform::xml
