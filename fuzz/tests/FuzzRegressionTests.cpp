// Every input kept in fuzz/regressions/<reader>/ (faults found by fuzzing or by hand-made files)
// and every seed in fuzz/corpus/<reader>/ goes through its reader's harness again. A harness ends
// the process on a broken property, so a fault that comes back fails this binary.

#include "fuzz/harness/Harnesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Harness = void (*)(const std::uint8_t*, std::size_t);

struct Reader {
    // Names the subfolder under regressions and corpus and also the test, so it must match the
    // folder exactly, be unique in the table and hold only letters, digits or underscores.
    const char* name;
    Harness harness;
};

const Reader kReaders[] = {
    {"XmlDocument", &fuzzharness::XmlDocumentInput},       {"IniFile", &fuzzharness::IniFileInput},
    {"ProjectOpen", &fuzzharness::ProjectOpenInput},       {"SymbolDefinition", &fuzzharness::SymbolDefinitionInput},
    {"LibraryTree", &fuzzharness::LibraryTreeInput},       {"IRImport", &fuzzharness::IRImportInput},
    {"HandOverRecord", &fuzzharness::HandOverRecordInput}, {"WispelProject", &fuzzharness::WispelProjectInput},
    {"TobrelProject", &fuzzharness::TobrelProjectInput},   {"TobrelIni", &fuzzharness::TobrelIniInput},
    {"WispelIni", &fuzzharness::WispelIniInput},           {"PanelReply", &fuzzharness::PanelReplyInput},
    {"AdbDevices", &fuzzharness::AdbDevicesInput},         {"IRDevice", &fuzzharness::IRDeviceInput},
    {"LearnerChunk", &fuzzharness::LearnerChunkInput},     {"SeldrunText", &fuzzharness::SeldrunTextInput},
    {"SeldrunRecord", &fuzzharness::SeldrunRecordInput},   {"SeldrunIni", &fuzzharness::SeldrunIniInput},
};

// Lists the regular files directly in the folder, not those in subfolders. A folder that does not
// exist sets error, so the loop never starts and the list is empty; a reader may therefore have
// just one of its two folders.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting feeds the same files in the same order on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// The variable must be set before the first workbench harness runs, because their environment is
// built once per process and reads it then. A value already set is kept.
class FuzzRegression : public ::testing::TestWithParam<Reader> {
protected:
    // The workbench harnesses copy the shipped data from the build's program folder.
    static void SetUpTestSuite() { ::setenv("FUZZ_DATA_DIR", FUZZ_DATA_DIR, 0); }
};

TEST_P(FuzzRegression, KeptInputsAndSeedsKeepEveryProperty)
{
    const Reader& reader = GetParam();
    const fs::path root(FUZZ_DIR);
    std::size_t fed = 0;
    for (const char* kind : {"regressions", "corpus"}) {
        for (const fs::path& file : FilesIn(root / kind / reader.name)) {
            SCOPED_TRACE(file.string());
            std::ifstream in(file, std::ios::binary);
            // The extra parentheses keep this from being parsed as a function declaration. An
            // empty file is still fed, with size 0.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            reader.harness(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++fed;
        }
    }
    // Without this check a misspelled name or two empty folders would pass with nothing tested.
    EXPECT_GT(fed, 0u) << "no inputs for " << reader.name;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegression, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<Reader>& info) { return std::string(info.param.name); });

}  // namespace
