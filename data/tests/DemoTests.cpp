// The demo project: the committed file is the one the model builds, it opens without a message
// and is written back unchanged, and it compiles to the committed program file.

#include "data/authoring/SymbolDefinitions.h"
#include "data/tests/DemoProject.h"
#include "data/tests/ShippedDataFixture.h"
#include "tests/support/ProgramFile.h"
#include "workbench/compiler/Compile.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/CompileProgress.h"
#include "workbench/config/CFileMgr.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

namespace {

using datatest::ReadBytes;
using datatest::SourceData;

// The same relative path is used under the source data and under the test's program folder.
const char* const kDemo = "Projects/Demo.QVZ";
const char* const kGolden = "tests/golden/Demo.pgu";

// The compiler needs a progress receiver. This one ignores every call, so the compile runs without
// a dialog.
class NoProgress : public TCompileProgress {
public:
    void ShowLabel(TCompileLabel, const std::string&) override {}
    void EnableButton() override {}
    void CompileFinished() override {}
};

// Set QUENDRAL_WRITE_DEMO=1 to write the demo (and, once every record body is built, its golden
// program file) into data/ instead of comparing.
bool Writing()
{
    // An unset variable gives null, which must be tested before the string is built. A value other
    // than exactly "1" leaves the tests comparing.
    const char* value = std::getenv("QUENDRAL_WRITE_DEMO");
    return value != nullptr && std::string(value) == "1";
}

void WriteSource(const std::string& relative, const std::string& bytes)
{
    // Binary mode keeps the bytes as they are, and truncation drops what an older, longer file had
    // beyond the new end.
    std::ofstream out(SourceData() / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(static_cast<bool>(out)) << relative;
}

class DemoProject : public datatest::ShippedDataTest {
protected:
    // Opens the shipped demo through the project manager, from the program folder.
    void OpenDemo()
    {
        ASSERT_TRUE(g_pProMgr->OpenProject(folder.PathOf(kDemo)));
        ASSERT_NE(g_pProject, nullptr);
    }

    // The type codes whose record bodies the compiled demo holds.
    std::set<int> CoveredTypeCodes()
    {
        // A set, so that a type used by several symbols is listed once and the codes come out in
        // ascending order.
        std::set<int> codes;
        for (const CLogicModule_T* symbol : g_pProject->LogicModules) {
            codes.insert(symbol->ID);
        }
        for (const CLogicModule_T* symbol : g_pProject->DeviceModules) {
            codes.insert(symbol->ID);
        }
        return codes;
    }
};

TEST_F(DemoProject, CommittedFileIsWhatTheModelBuilds)
{
    const std::string built = datatest::BuildDemoProject();
    ASSERT_FALSE(built.empty());
    if (Writing()) {
        // When writing, the comparison below reads back the file just written, so it then checks
        // the write rather than the model.
        WriteSource(kDemo, built);
    }
    EXPECT_EQ(built, ReadBytes(SourceData() / kDemo));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(DemoProject, OpensWithoutAMessageAndIsWrittenBackUnchanged)
{
    OpenDemo();
    CRHost_T* host = g_pProject->GetHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetID(), datatest::kDemoHost);
    // The equal count, together with the check below that each defined id occurs, rules out
    // missing symbols and, as long as the ids differ, extra or repeated ones.
    EXPECT_EQ(g_pProject->LogicModules.size(), qdata::ProgramSymbols().size());
    std::set<int> programTypes;
    for (const CLogicModule_T* symbol : g_pProject->LogicModules) {
        programTypes.insert(symbol->ID);
    }
    for (const qdata::SymbolDef& def : qdata::ProgramSymbols()) {
        EXPECT_EQ(programTypes.count(def.id), 1u) << def.caption;
    }
    // Opening must not count as a change, or the user would be asked to save a project he merely
    // looked at.
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(datatest::DemoFileBytes(), ReadBytes(SourceData() / kDemo));
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(DemoProject, EveryFieldIsBoundAndEverySignalIsDrivenAndRead)
{
    OpenDemo();
    // A copy, so that appending the device modules does not touch the project's own list.
    std::vector<CLogicModule_T*> symbols = g_pProject->LogicModules;
    symbols.insert(symbols.end(), g_pProject->DeviceModules.begin(), g_pProject->DeviceModules.end());
    for (const CLogicModule_T* symbol : symbols) {
        for (const auto* list : {&symbol->Inputs, &symbol->Outputs}) {
            for (const CIO_T* field : *list) {
                // A null entry in a field list is accepted; an existing field without a signal is
                // not.
                EXPECT_TRUE(field == nullptr || field->Signal != nullptr) << symbol->Caption;
            }
        }
    }
    for (const CSignal_T* signal : g_pProject->Signals) {
        // These two signals are exempt: they may lack a driver or a target.
        if (signal->Name == "0" || signal->Name == "1") {
            continue;
        }
        EXPECT_FALSE(signal->Drivers.empty()) << signal->Name;
        EXPECT_FALSE(signal->Targets.empty()) << signal->Name;
    }
}

TEST_F(DemoProject, CompilesToTheGoldenProgramFile)
{
    OpenDemo();
    // Set before the compile, so that date text formatted by the C library does not vary with the
    // machine's locale.
    std::setlocale(LC_TIME, "C");
    g_pProject->SetFileName(folder.PathOf("Projects/Demo.QVZ"));
    NoProgress progress;
    // The compiler adds heap objects here; the test copies their codes and then deletes them.
    std::vector<TErrors*> errors;
    // Declared outside the block because the record starts are needed after the compiler is gone.
    std::vector<TProgramRecordStart> starts;
    {
        Compile_T compiler(&progress, g_pProject, &errors);
        compiler.Compile();
        starts = compiler.RecordStarts();
    }
    std::vector<int> codes;
    for (TErrors* e : errors) {
        codes.push_back(e->Code);
        delete e;
    }
    // The message is evaluated on failure alone, when codes has an element, so front() is not
    // called on an empty list.
    EXPECT_TRUE(codes.empty()) << "the demo compiles with diagnostics (first " << codes.front() << ")";
    std::string file = ReadBytes(folder.PathOf("Projects/Demo.pgu"));
    // The first two bytes are read and rewritten below as the header's length.
    ASSERT_GT(file.size(), 2u);
    // The header names the project's path: the golden file has "Demo.dat" there.
    const std::string path = "Path:" + folder.PathOf("Projects/Demo.dat");
    const std::size_t at = file.find(path);
    ASSERT_NE(at, std::string::npos);
    file.replace(at, path.size(), "Path:Demo.dat");
    // The length is 16 bits, low byte first, and must shrink with the path. For the folder /tmp/ab
    // the path text has 30 characters and its replacement 13, so 17 go: bytes 10 01 (272) become
    // FF 00 (255). The unsigned casts keep bytes from 0x80 up from turning negative.
    const std::size_t length = (static_cast<unsigned char>(file[0]) | static_cast<unsigned char>(file[1]) << 8) -
                               (path.size() - std::string("Path:Demo.dat").size());
    file[0] = static_cast<char>(length & 0xFF);
    file[1] = static_cast<char>((length >> 8) & 0xFF);
    if (Writing()) {
        WriteSource(kGolden, file);
    }
    // The records moved with the shorter path.
    const std::size_t shift = path.size() - std::string("Path:Demo.dat").size();
    std::vector<testsupport::ProgramRecordStart> records;
    for (const TProgramRecordStart& start : starts) {
        // The compiler's offsets refer to the file with the long path. With 17 characters removed,
        // a record at 300 is now at 283. A start without a module gets an empty name.
        records.push_back({start.Offset - shift, start.Group, start.Module != nullptr ? start.Module->Name : ""});
    }
    const std::string golden = ReadBytes(SourceData() / kGolden);
    EXPECT_TRUE(testsupport::ProgramFilesEqual(golden, file, records));

    // A one-byte change inside a record is reported as that record, not as a file offset.
    // (A module record with a body, from the middle of the file on.)
    std::size_t plantAt = records.size() / 2;
    // A record ends where the next begins; the last one ends before the file's final byte, which
    // is not counted as part of it.
    const auto endOf = [&](std::size_t i) { return i + 1 < records.size() ? records[i + 1].offset : file.size() - 1; };
    // Skips group records and those with no byte after the type byte, since the change is made at
    // offset + 1. The bounds test comes first to protect the indexing.
    while (plantAt < records.size() && (records[plantAt].group || endOf(plantAt) - records[plantAt].offset < 2)) {
        ++plantAt;
    }
    ASSERT_LT(plantAt, records.size());
    const testsupport::ProgramRecordStart& planted = records[plantAt];
    // Module records are numbered without the groups. All groups of the file are subtracted, so
    // the number holds while they stand before the planted record: with 3 groups in front, record
    // 5 is module record 2.
    const auto moduleIndex = plantAt - static_cast<std::size_t>(std::count_if(records.begin(), records.end(),
                                                                              [](const auto& r) { return r.group; }));
    std::string changed = file;
    // Flipping the lowest bit guarantees a different byte. The byte at the offset is the type, so
    // the next one is body byte 0, as the expected message says.
    changed[planted.offset + 1] = static_cast<char>(changed[planted.offset + 1] ^ 0x01);
    const ::testing::AssertionResult mismatch = testsupport::ProgramFilesEqual(golden, changed, records);
    EXPECT_FALSE(mismatch);
    char type[8];
    // The cast stops a type such as 0xFE from being sign-extended and printed as 0xFFFFFFFE, which
    // would also overrun the eight characters.
    std::snprintf(type, sizeof type, "0x%02X", static_cast<unsigned char>(file[planted.offset]));
    EXPECT_NE(std::string(mismatch.message())
                  .find("module record " + std::to_string(moduleIndex) + " (type " + type + ", " + planted.name +
                        "), body byte 0 "),
              std::string::npos)
        << mismatch.message();
    // Every record body of the format is in the file: each emitter is used by a symbol of the demo.
    std::vector<Compile_T::Emitter> used;
    for (const auto* list : {&g_pProject->LogicModules, &g_pProject->DeviceModules}) {
        for (const CLogicModule_T* symbol : *list) {
            // The flag tells the compiler's lookup whether the symbol belongs to a device, so the
            // emitters gathered are the ones chosen for these symbols.
            used.push_back(Compile_T::EmitterFor(symbol, symbol->OwnerDevice != nullptr));
        }
    }
    // Emitters are compared, not codes: where several codes share one, a single symbol covers them
    // all. Codes without an emitter pass, and codes above 300 are not looked at.
    for (int code = 0; code <= 300; ++code) {
        const Compile_T::Emitter emitter = Compile_T::DispatchEmitter(code);
        EXPECT_TRUE(emitter == nullptr || std::find(used.begin(), used.end(), emitter) != used.end())
            << Compile_T::DispatchEmitterName(code) << " (type " << code << ") is not in the demo";
    }
    std::string covered;
    for (const int code : CoveredTypeCodes()) {
        covered += " " + std::to_string(code);
    }
    // Puts the list into the test report as well as on the console, so the coverage can be read
    // after a passing run too.
    RecordProperty("CoveredTypeCodes", covered);
    std::cout << "[ demo     ] type codes covered:" << covered << std::endl;
}

}  // namespace
