// Every shipped symbol definition and infrared device file builds a symbol through the project's
// own loader, with the sections and parameters its table describes, and the program symbols cover
// every type code the compiler writes a record body for.

#include "data/authoring/Libraries.h"
#include "data/authoring/SymbolDefinitions.h"
#include "data/tests/ShippedDataFixture.h"
#include "workbench/compiler/Compile.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using datatest::SourceData;

// Type codes whose symbols belong to cards, ports and network objects only.
const std::set<int> kDeviceOnlyCodes = {1, 4, 5, 6, 7, 15, 16, 18, 19, 20, 21, 22, 23, 25, 28, 29};

// Loads definition files through CLogicModule_T::Create and compares the resulting symbols with
// the tables they were written from. ExpectMatchesTable does this for one definition, and the two
// table tests call it for program and device symbols; the remaining tests check type code
// coverage, captions and infrared device files. Field lists are indexed by position and may hold
// null at unused positions, so this helper counts the real fields where a plain size would count
// the gaps too.
std::size_t Present(const std::vector<CIO_T*>& fields)
{
    std::size_t n = 0;
    for (const CIO_T* f : fields) {
        n += f != nullptr ? 1 : 0;
    }
    return n;
}

// Each definition gets its own project, so nothing carries over from the symbol before. A failed
// ASSERT returns from this helper only; the calling loop still goes on to the next definition.
void ExpectMatchesTable(const qdata::SymbolDef& def)
{
    CProject_T project;
    const std::string path = (SourceData() / qdata::DefinitionPath(def)).string();
    std::unique_ptr<CLogicModule_T> symbol = CLogicModule_T::Create(&project, path);
    ASSERT_NE(symbol, nullptr) << path;
    EXPECT_EQ(symbol->ID, def.id) << path;
    EXPECT_EQ(symbol->Caption, def.caption) << path;
    EXPECT_EQ(symbol->ImageID, def.imageId) << path;
    ASSERT_EQ(symbol->InputSections.size(), def.inputs.size()) << path;
    ASSERT_EQ(symbol->OutputSections.size(), def.outputs.size()) << path;
    // A freshly loaded symbol has one field per section, expandable sections included, so the
    // number of non-null fields equals the number of sections.
    EXPECT_EQ(Present(symbol->Inputs), def.inputs.size()) << path;
    EXPECT_EQ(Present(symbol->Outputs), def.outputs.size()) << path;
    for (std::size_t i = 0; i < def.inputs.size(); ++i) {
        // The field is looked up by the table's start position, not by section index: a second
        // section starting at position 3 is found in slot 3. A position past the end makes at()
        // throw, which fails the test.
        const CIO_T* field = symbol->Inputs.at(static_cast<std::size_t>(def.inputs[i].startPos));
        ASSERT_NE(field, nullptr) << path << " input " << i;
        EXPECT_EQ(field->Section->SignalType, def.inputs[i].signalType) << path;
        EXPECT_EQ(field->Parameters.size(), def.inputs[i].parameters.size()) << path;
    }
    for (std::size_t i = 0; i < def.outputs.size(); ++i) {
        const CIO_T* field = symbol->Outputs.at(static_cast<std::size_t>(def.outputs[i].startPos));
        ASSERT_NE(field, nullptr) << path << " output " << i;
        EXPECT_EQ(field->Parameters.size(), def.outputs[i].parameters.size()) << path;
    }
    ASSERT_EQ(symbol->ParameterDescriptions.size(), def.parameters.size()) << path;
    for (std::size_t i = 0; i < def.parameters.size(); ++i) {
        CData_T* value = symbol->Parameters.at(static_cast<std::size_t>(def.parameters[i].startPos));
        ASSERT_NE(value, nullptr) << path;
        EXPECT_EQ(value->Value, def.parameters[i].defaultValue) << path;
        // A shipped default passes the value check that typed values go through.
        const std::string typed = value->Value;
        // An empty default never reaches CheckValue; it is acceptable only where the table allows
        // a null value.
        if (typed.empty()) {
            EXPECT_TRUE(def.parameters[i].canBeNull) << path << " parameter " << i;
        } else {
            // The default was copied first because this empties it. The check then sees the text
            // as newly typed into an empty value, and 0 means it was accepted.
            value->Value.clear();
            EXPECT_EQ(value->CheckValue(typed), 0) << path << " parameter " << i << " \"" << typed << "\"";
        }
    }
}

TEST(ShippedDefinitions, EveryProgramSymbolLoadsAsItsTableSays)
{
    for (const qdata::SymbolDef& def : qdata::ProgramSymbols()) {
        // Adds the caption to failure messages from the helper, which otherwise name just the
        // path.
        SCOPED_TRACE(def.caption);
        ExpectMatchesTable(def);
    }
}

TEST(ShippedDefinitions, EveryDeviceSymbolLoadsAsItsTableSays)
{
    for (const qdata::SymbolDef& def : qdata::DeviceSymbols()) {
        SCOPED_TRACE(def.caption);
        ExpectMatchesTable(def);
    }
}

TEST(ShippedDefinitions, EveryTypeCodeWithARecordBodyHasASymbol)
{
    std::set<int> shipped;
    // Both tables go into one set, so a code counts as shipped whichever kind of symbol provides
    // it.
    for (const auto* list : {&qdata::ProgramSymbols(), &qdata::DeviceSymbols()}) {
        for (const qdata::SymbolDef& def : *list) {
            shipped.insert(def.id);
        }
    }
    for (int code = 0; code <= 300; ++code) {
        // A code without an emitter has no record body and needs no symbol.
        if (Compile_T::DispatchEmitter(code) == nullptr) {
            continue;
        }
        // Codes outside the device-only list need a program symbol as well. Code 15 is satisfied
        // by a device symbol alone, whereas code 8, if it has an emitter, must be found in
        // ProgramSymbols(). Code 4 is excused from both checks because infrared symbols, which
        // load with ID 4, come from the device files tested below.
        const bool program = kDeviceOnlyCodes.count(code) == 0;
        EXPECT_TRUE(shipped.count(code) == 1 || (code == 4))
            << "no symbol of type " << code << " (" << Compile_T::DispatchEmitterName(code) << ")";
        if (program && code != 4) {
            bool found = false;
            for (const qdata::SymbolDef& def : qdata::ProgramSymbols()) {
                found = found || def.id == code;
            }
            EXPECT_TRUE(found) << "no program symbol of type " << code;
        }
    }
    // These two codes lie beyond the loop's upper bound of 300, so they are checked separately.
    EXPECT_TRUE(shipped.count(501) == 1 && shipped.count(502) == 1) << "no serial device symbols (500-599)";
}

TEST(ShippedDefinitions, SymbolCaptionsAreUniqueWithinTheirKind)
{
    for (const auto* list : {&qdata::ProgramSymbols(), &qdata::DeviceSymbols()}) {
        // A new set for each table lets a program symbol and a device symbol share a caption.
        std::set<std::string> captions;
        for (const qdata::SymbolDef& def : *list) {
            EXPECT_TRUE(captions.insert(def.caption).second) << def.caption;
        }
    }
}

TEST(ShippedDefinitions, EveryInfraredDeviceFileBuildsAnInfraredSymbol)
{
    for (const qdata::IRDeviceDef& device : qdata::IRDevices()) {
        CProject_T project;
        const std::string path = (SourceData() / qdata::IRDevicePath(device)).string();
        std::unique_ptr<CLogicModule_T> symbol = CLogicModule_T::Create(&project, path);
        ASSERT_NE(symbol, nullptr) << path;
        EXPECT_EQ(symbol->ID, 4);
        EXPECT_EQ(symbol->IRUID, device.irUid);
        EXPECT_EQ(symbol->Caption, qdata::IRCaption(device));
        // One input per function, in table order from position 0, which is why the loop can use
        // the same index for both.
        ASSERT_EQ(Present(symbol->Inputs), device.functions.size());
        for (std::size_t i = 0; i < device.functions.size(); ++i) {
            const CIO_T* input = symbol->Inputs.at(i);
            ASSERT_NE(input, nullptr);
            // Must hold before the first parameter is read below.
            ASSERT_EQ(input->Parameters.size(), 1u);
            const CDataDescription_T* code = input->Parameters[0]->Description;
            // The parameter description is reused as storage here: its default value holds the
            // function's name and its maximum value holds the code as text. A code of 3 words
            // therefore needs 12 digits.
            EXPECT_EQ(code->DefaultValue, device.functions[i].name);
            // Four upper-case hexadecimal digits per code word, as the compiler reads them.
            EXPECT_EQ(code->MaxValue.size(), 4 * device.functions[i].code.size());
            // The length check alone would let lower-case letters or blanks through; this one
            // rejects them.
            EXPECT_EQ(code->MaxValue.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        }
    }
}

}  // namespace
