/*
 * Reads test data from the source tree, byte for byte, starting at the compiled-in
 * SUITE_SOURCE_DIR rather than the working folder.
 */
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef SUITE_SOURCE_DIR
#error "SUITE_SOURCE_DIR must name the repository root"
#endif

namespace testsupport {

std::string SourceTreePath(std::string_view relative)
{
    // An absolute `relative` would replace the root, as path's "/" does.
    return (std::filesystem::path(SUITE_SOURCE_DIR) / std::filesystem::path(relative)).string();
}

std::string LoadGoldenFile(std::string_view relative)
{
    const std::string path = SourceTreePath(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Records the failure without leaving the test, so the caller goes on with the empty text.
        ADD_FAILURE() << "cannot read golden file " << path;
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
