#pragma once

// A folder whose absolute path has an exact length, as a program installed under a long folder name
// (a release folder under the user's downloads folder) finds itself.

#include "tests/support/TempDataFolder.h"

#include <cstddef>
#include <string>

namespace testsupport {

// Makes a folder inside `temp` whose absolute path is exactly `length` characters long (nested
// folders of at most 200 characters a name) and returns that path; fails the test and returns ""
// when `temp`'s own path leaves no room for it.
std::string MakeFolderOfPathLength(const TempDataFolder& temp, std::size_t length);

}  // namespace testsupport
