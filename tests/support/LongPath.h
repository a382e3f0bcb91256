#pragma once

// A folder whose absolute path has an exact length, as a program installed under a long folder name
// (a release folder under the user's downloads folder) finds itself.

#include "tests/support/TempDataFolder.h"

#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

// Makes a folder inside `temp` whose absolute path is exactly `length` characters long (nested
// folders of at most 200 characters a name) and returns that path; fails the test and returns ""
// when `temp`'s own path leaves no room for it.
std::string MakeFolderOfPathLength(const TempDataFolder& temp, std::size_t length);

// A folder deeper inside `temp` than any path may name: its absolute path is longer than PATH_MAX,
// so it is made, held and removed again step by step through the descriptors of the folders above
// it (the path functions, and TempDataFolder's own clean-up, refuse such a path).
class DeepFolder {
public:
    DeepFolder(const TempDataFolder& temp, std::size_t longerThan);
    ~DeepFolder();
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    // The deepest folder, held open; -1 when it could not be made (the test has failed).
    int Fd() const { return m_fds.empty() ? -1 : m_fds.back(); }
    // Its absolute path.
    const std::string& Path() const { return m_path; }

private:
    std::vector<int> m_fds;  // owned: the root of `temp`, then each folder made below it
    std::vector<std::string> m_names;
    std::string m_path;
};

}  // namespace testsupport
