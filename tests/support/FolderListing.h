#pragma once

// What a folder holds, for tests that check a write left a folder as it was, or left exactly
// these names in it.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// Every file and folder below the root with its bytes, by its path relative to the root; a
// folder reads "folder" and a link "link:" and its target (a link is not followed).
std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& root);

// The same, empty when `root` is no folder (removed, or never made).
std::map<std::string, std::string> FolderSnapshotIfAny(const std::filesystem::path& root);

// The names directly in the folder, sorted.
std::vector<std::string> SortedNames(const std::string& folder);

}  // namespace testsupport
