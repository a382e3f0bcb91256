/*
 * Checks that LoadGoldenFile returns a file of the source tree byte for byte, CR LF line ends
 * included, and that a missing file is reported as a non-fatal test failure.
 */
#include "tests/support/GoldenFiles.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace testsupport {
namespace {

TEST(GoldenFilesTest, LoadsTheExactBytesOfAFileInTheSourceTree)
{
    EXPECT_TRUE(std::filesystem::path(SourceTreePath("tests/support")).is_absolute());
    EXPECT_EQ(LoadGoldenFile("tests/support/tests/golden/crlf-sample.txt"), "line 1\r\nline 2\r\n");
}

TEST(GoldenFilesTest, MissingGoldenFileFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(LoadGoldenFile("tests/support/tests/golden/no-such-file.bin"), "cannot read golden file");
}

}  // namespace
}  // namespace testsupport
