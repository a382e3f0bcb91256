/*
 * Lists folders as sorted maps or vectors, so that two states of a folder can be compared
 * directly.
 */
#include "tests/support/FolderListing.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace testsupport {

namespace fs = std::filesystem;

std::map<std::string, std::string> FolderSnapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        // Links are tested first because is_directory follows them and would report a link to a
        // folder as a folder.
        if (entry.is_symlink()) {
            entries[relative] = "link:" + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[relative] = "folder";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[relative] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return entries;
}

std::vector<std::string> SortedNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> FolderSnapshotIfAny(const std::filesystem::path& root)
{
    std::error_code error;
    // With the error code a missing root does not throw, and symlink_status does not follow the
    // root, so a link to a folder gives an empty map too.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(root, error))) {
        return {};
    }
    return FolderSnapshot(root);
}

}  // namespace testsupport
