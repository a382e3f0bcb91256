// The committed data files are exactly what the tables write, nothing else lies in the shipped
// folders, and every XML file prints back unchanged through the project's XML writer.

#include "data/authoring/DataFiles.h"
#include "data/tests/ShippedDataFixture.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using datatest::ReadBytes;
using datatest::SourceData;

// Compares the data tables with the files in the source data folder, in both directions: table
// entries must exist there byte for byte, and files found there must come from a table. The tests
// share no state; each asks TextFiles() or Pictures() afresh. A missing file ends this test at
// once, while differing files are reported one after another.
TEST(ShippedFiles, CommittedFilesAreWhatTheTablesWrite)
{
    for (const qdata::TextFile& file : qdata::TextFiles()) {
        const std::filesystem::path path = SourceData() / file.path;
        ASSERT_TRUE(std::filesystem::exists(path)) << file.path << " is not committed";
        EXPECT_EQ(ReadBytes(path), file.bytes) << file.path << " differs from its table (run quendral_data_author)";
    }
}

TEST(ShippedFiles, NothingElseLiesInTheShippedFolders)
{
    std::set<std::string> expected;
    for (const qdata::TextFile& file : qdata::TextFiles()) {
        expected.insert(file.path);
    }
    // The demo project is added by hand so that the folder walk below accepts it.
    expected.insert("Projects/Demo.QVZ");
    for (const char* folder : datatest::kShippedFolders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(SourceData() / folder)) {
            if (entry.is_regular_file()) {
                // The generic form uses forward slashes on each platform, so the text can match
                // the table paths.
                const std::string relative = std::filesystem::relative(entry.path(), SourceData()).generic_string();
                EXPECT_EQ(expected.count(relative), 1u) << relative << " is shipped but made by nothing";
            }
        }
    }
}

TEST(ShippedFiles, EveryXmlFilePrintsBackUnchanged)
{
    std::vector<std::string> paths;
    for (const qdata::TextFile& file : qdata::TextFiles()) {
        paths.push_back(file.path);
    }
    paths.push_back("Projects/Demo.QVZ");
    for (const std::string& relative : paths) {
        const std::filesystem::path path = SourceData() / relative;
        platform::xml::XmlDocument doc;
        ASSERT_TRUE(doc.Load(path.string())) << relative;
        EXPECT_EQ(doc.ToText(), ReadBytes(path)) << relative;
    }
}

TEST(ShippedFiles, InfraredDeviceFilesHaveNoDeclarationAndOtherFilesHaveOne)
{
    for (const qdata::TextFile& file : qdata::TextFiles()) {
        // Searching backwards from index 0 can match only at the start, so this is a prefix test.
        // Comparing the next result with !infrared fails both for a declaration too many and for
        // one missing.
        const bool infrared = file.path.rfind("IRModules/", 0) == 0;
        EXPECT_EQ(file.bytes.rfind("<?xml version=\"1.0\"?>\r\n", 0) == 0, !infrared) << file.path;
    }
}

TEST(ShippedPictures, EveryImageNumberHasOnePicture)
{
    // The GUI application has to exist before the pictures are drawn.
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    std::set<std::string> paths;
    for (const qdata::Picture& picture : qdata::Pictures()) {
        EXPECT_FALSE(picture.image.isNull()) << picture.path;
        EXPECT_TRUE(paths.insert(picture.path).second) << picture.path << " drawn twice";
    }
    // Checks one direction only: number 100 needs "Image/100.bmp", but pictures outside the number
    // list, such as host pictures, are no error.
    for (const int number : qdata::ImageNumbers()) {
        EXPECT_EQ(paths.count("Image/" + std::to_string(number) + ".bmp"), 1u) << number;
    }
}

}  // namespace
