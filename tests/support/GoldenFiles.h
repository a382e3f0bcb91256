#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Absolute path of a file in the source tree, from its path relative to the repository
// root (e.g. "platform/xml/tests/golden/Project.xml").
std::string SourceTreePath(std::string_view relative);

// The bytes of a golden file kept beside the tests, named relative to the repository root.
// Fails the test and returns an empty text when the file cannot be read.
std::string LoadGoldenFile(std::string_view relative);

}  // namespace testsupport
