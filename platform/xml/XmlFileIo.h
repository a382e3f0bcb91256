#pragma once

#include <cstddef>
#include <string>

namespace platform::xml {

// Reads a whole file into `bytes`. False (and `bytes` untouched) when the file cannot
// be opened or read, is not a regular file, or holds more than `limit` bytes.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

}  // namespace platform::xml
