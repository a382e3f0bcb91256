#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::xml {

// Reads a whole file into `bytes`. False (and `bytes` untouched) when the file cannot
// be opened or read, is not a regular file, or holds more than `limit` bytes.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes);

// Writes `bytes` to a temporary file in the target's folder and renames it over the
// target. False when any step fails; the old file is then left as it was.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

} // namespace platform::xml
