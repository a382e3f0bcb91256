// Reading symbol definition files into new symbols.

#include "workbench/symbols/tests/SymbolTestFixture.h"

#include "workbench/symbols/DefinitionLimits.h"

#include <string>

using namespace symboltest;

namespace {

// A definition with the given body inside "Module".
std::string Module(const std::string& body, const std::string& attributes = "ID=\"5\" Caption=\"T\"")
{
    // A caller that passes attributes replaces the whole default string, so ID and Caption must be
    // repeated when both are wanted. Nothing is escaped: body has to be finished XML that ends
    // with its own line break, and deliberately wrong content reaches the reader unchanged.
    return "<?xml version=\"1.0\"?>\r\n<Module " + attributes + ">\r\n" + body + "</Module>\r\n";
}

// Builds one self-closing section at the given position. The extra text is pasted straight after
// SignalType, so it must begin with a space, as in " MaxCount=\"-1\"". A negative startPos is
// written out as it is, which the refusal cases need.
std::string Io(int startPos, const std::string& extra = "")
{
    return "<IO StartPos=\"" + std::to_string(startPos) + "\" BaseStr=\"F\" SignalType=\"0\"" + extra + "/>\r\n";
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class DefinitionTest : public SymbolTest {};

// Follows one definition from the module's attributes through its sections to the fields made from
// them. A section is what the definition declares; a field is the symbol's own slot, created from
// a section and linked back to it.
TEST_F(DefinitionTest, ReadsModuleSectionsAndFields)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->ID, 12);
    EXPECT_EQ(symbol->Caption, "AND");
    EXPECT_EQ(symbol->ImageID, 7);
    EXPECT_EQ(symbol->IRUID, "");
    EXPECT_EQ(symbol->Name, "");
    EXPECT_EQ(symbol->Project, project.get());
    // A freshly loaded symbol belongs to its project but has no device, tree node or detail window
    // yet, so code that uses these pointers must expect null.
    EXPECT_EQ(symbol->OwnerDevice, nullptr);
    EXPECT_EQ(symbol->TreeNode, nullptr);
    EXPECT_EQ(symbol->DetailForm, nullptr);

    ASSERT_EQ(symbol->InputSections.size(), 1u);
    const CIOSectionDescription_T& in = *symbol->InputSections[0];
    EXPECT_EQ(in.Count, 1);
    EXPECT_EQ(in.StartPos, 0);
    EXPECT_EQ(in.SPos, 0);
    EXPECT_EQ(in.MaxCount, 8);
    EXPECT_TRUE(in.IsActiveIO);
    EXPECT_EQ(in.ActiveType, 1);
    EXPECT_EQ(in.BaseStr, "In");
    EXPECT_EQ(in.SignalType, 0);
    EXPECT_TRUE(in.IsInput);

    ASSERT_EQ(symbol->OutputSections.size(), 1u);
    EXPECT_FALSE(symbol->OutputSections[0]->IsInput);
    EXPECT_FALSE(symbol->OutputSections[0]->IsActiveIO);

    ASSERT_EQ(symbol->Inputs.size(), 1u);
    ASSERT_EQ(symbol->Outputs.size(), 1u);
    EXPECT_EQ(symbol->Inputs[0]->Owner, symbol);
    // The pointers are compared, not the contents: a field refers to the very section object in
    // the symbol's list, so a change to the section is seen through the field.
    EXPECT_EQ(symbol->Inputs[0]->Section, symbol->InputSections[0]);
    EXPECT_TRUE(symbol->Inputs[0]->IsInput());
    EXPECT_FALSE(symbol->Outputs[0]->IsInput());
    // A definition declares fields but binds no signals to them.
    EXPECT_EQ(symbol->Inputs[0]->Signal, nullptr);
    EXPECT_TRUE(symbol->Parameters.empty());
    ExpectPositionsMatchIndexes(*symbol);
}

// A list reaches up to its last declared position, so an index is also a position: inputs at 1 and
// 4 give 4 + 1 = 5 slots, an output at 3 gives 4, and parameters at 0 and 2 give 3. Slots that
// nothing declares hold null, and loops over these lists must test for it.
TEST_F(DefinitionTest, PositionListsKeepTheirNullHoles)
{
    // Inputs at 1 and 4, outputs at 3 only, symbol parameters at 0 and 2.
    CLogicModule_T* symbol =
        Load(Module("<IOS>\r\n<Inputs>\r\n" + Io(1) + Io(4) + "</Inputs>\r\n<Outputs>\r\n" + Io(3) +
                    "</Outputs>\r\n</IOS>\r\n<Parameters>\r\n"
                    "<Parameter DataType=\"1\" StartPos=\"0\" DefaultValue=\"1\"/>\r\n"
                    "<Parameter DataType=\"1\" StartPos=\"2\" DefaultValue=\"9\"/>\r\n"
                    "</Parameters>\r\n"));
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->Inputs.size(), 5u);
    EXPECT_EQ(symbol->Inputs[0], nullptr);
    EXPECT_NE(symbol->Inputs[1], nullptr);
    EXPECT_EQ(symbol->Inputs[2], nullptr);
    EXPECT_EQ(symbol->Inputs[3], nullptr);
    EXPECT_NE(symbol->Inputs[4], nullptr);
    // SPos is the section's index in its own list, not its slot: the second input section starts
    // at position 4 but has SPos 1.
    EXPECT_EQ(symbol->InputSections[1]->SPos, 1);
    ASSERT_EQ(symbol->Outputs.size(), 4u);
    EXPECT_EQ(symbol->Outputs[3]->Pos, 3);
    ASSERT_EQ(symbol->Parameters.size(), 3u);
    EXPECT_EQ(symbol->Parameters[1], nullptr);
    EXPECT_EQ(symbol->Parameters[2]->Value, "9");
    // Descriptions are packed while values are spread out: description 1 belongs to the value in
    // slot 2, because its StartPos is 2. Indexing one list with the other's index would pair the
    // wrong entries.
    EXPECT_EQ(symbol->ParameterDescriptions[1]->SPos, 1);
    EXPECT_EQ(symbol->ParameterDescriptions[1]->StartPos, 2);
    EXPECT_EQ(symbol->ParameterDescriptions[1]->Count, 1);
    ExpectPositionsMatchIndexes(*symbol);
}

// The templates sit on the section, while the field holds one value object per template in the
// same order. The first template sets nearly all attributes and the second leaves most out, which
// covers both explicit and missing ones.
TEST_F(DefinitionTest, FieldsCarryOneValuePerTemplate)
{
    CLogicModule_T* symbol = Load(Module(
        "<IOS>\r\n<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"1\">\r\n"
        "<Parameter DataType=\"0\" BaseStr=\"Gain\" Unit=\"dB\" MinValue=\"-10\" MaxValue=\"10\" DefaultValue=\"0.5\" "
        "IsCanBeNull=\"1\" IsCanBeEdit=\"0\" IsActiveParameter=\"1\" MaxCount=\"4\"/>\r\n"
        "<Parameter DataType=\"4\" BaseStr=\"At\" DefaultValue=\"07:30\" IsCanBeEdit=\"1\"/>\r\n"
        "</IO>\r\n</Inputs>\r\n</IOS>\r\n"));
    ASSERT_NE(symbol, nullptr);
    const CIO_T& field = *symbol->Inputs[0];
    const CIOSectionDescription_T& section = *field.Section;
    ASSERT_EQ(section.ParameterTemplates.size(), 2u);
    ASSERT_EQ(field.Parameters.size(), 2u);

    const CDataDescription_T& gain = *section.ParameterTemplates[0];
    EXPECT_EQ(gain.DataType, 0);
    EXPECT_EQ(gain.BaseStr, "Gain");
    EXPECT_EQ(gain.Unit, "dB");
    // Limits and defaults stay text exactly as written, whatever the data type, so "-10" is
    // compared as a string and no number formatting comes in between.
    EXPECT_EQ(gain.MinValue, "-10");
    EXPECT_EQ(gain.MaxValue, "10");
    EXPECT_EQ(gain.DefaultValue, "0.5");
    EXPECT_TRUE(gain.IsCanBeNull);
    EXPECT_FALSE(gain.IsCanBeEdit);
    EXPECT_TRUE(gain.IsActiveParameter);
    EXPECT_EQ(gain.MaxCount, 4);
    // A template inside an IO section is not in the symbol's own parameter list and keeps -1 here,
    // whereas a description in that list carries its index from 0 up.
    EXPECT_EQ(gain.SPos, -1);
    // Flags that a template leaves out read as 0.
    EXPECT_FALSE(section.ParameterTemplates[1]->IsCanBeNull);

    // Value i must pair with template i: it points at the section's template and starts with that
    // template's default text, "0.5" for the first and "07:30" for the second. Owner leads back to
    // the field that holds the value.
    for (std::size_t i = 0; i < 2; ++i) {
        const CData_T& value = *field.Parameters[i];
        EXPECT_EQ(value.Owner, &field);
        EXPECT_EQ(value.Description, section.ParameterTemplates[i]);
        EXPECT_EQ(value.Index, static_cast<int>(i));
        EXPECT_EQ(value.Value, section.ParameterTemplates[i]->DefaultValue);
        EXPECT_FALSE(value.IsSelected);
    }
}

// The definition says IsCanBeEdit="0", yet the description of a symbol parameter ends up editable.
// The same attribute on a template inside an IO section is obeyed, as the Gain template in the
// test above shows.
TEST_F(DefinitionTest, SymbolParameterStaysEditable)
{
    CLogicModule_T* symbol =
        Load(Module("<IOS/>\r\n<Parameters>\r\n"
                    "<Parameter DataType=\"2\" BaseStr=\"Text\" IsCanBeEdit=\"0\" IsCanBeNull=\"1\" "
                    "StartPos=\"0\" IsActiveParameter=\"1\" MaxCount=\"3\" DefaultValue=\"x\"/>\r\n"
                    "</Parameters>\r\n"));
    ASSERT_NE(symbol, nullptr);
    ASSERT_EQ(symbol->ParameterDescriptions.size(), 1u);
    const CDataDescription_T& d = *symbol->ParameterDescriptions[0];
    EXPECT_TRUE(d.IsCanBeEdit);
    EXPECT_TRUE(d.IsActiveParameter);
    EXPECT_EQ(d.MaxCount, 3);
    EXPECT_EQ(d.SPos, 0);
    ASSERT_EQ(symbol->Parameters.size(), 1u);
    // A null Owner tells a symbol parameter from a field's parameter, whose Owner is the field.
    EXPECT_EQ(symbol->Parameters[0]->Owner, nullptr);
    EXPECT_EQ(symbol->Parameters[0]->Description, &d);
    EXPECT_EQ(symbol->Parameters[0]->Value, "x");
}

// Elements are found in document order from the previous one on.
struct OrderCase {
    const char* name;
    std::string body;
    // Expected sizes of the position lists. The bodies number their positions from 0 without gaps,
    // so here a size equals the number of elements that were found.
    std::size_t inputs;
    std::size_t outputs;
    std::size_t parameters;
};

// The search only moves forward. With Outputs placed before Inputs, finding Inputs moves past
// Outputs, which then counts as absent: 1 input and 0 outputs. When Inputs is missing altogether
// the search position does not move, so both outputs are still found. Parameters placed before IOS
// are passed over in the same way.
TEST_F(DefinitionTest, ElementsAreFoundInDocumentOrder)
{
    const std::string inputs = "<Inputs>\r\n" + Io(0) + "</Inputs>\r\n";
    const std::string outputs = "<Outputs>\r\n" + Io(0) + Io(1) + "</Outputs>\r\n";
    // StartPos is the one attribute given here; the parameter loads without the others.
    const std::string parameters = "<Parameters>\r\n<Parameter StartPos=\"0\"/>\r\n</Parameters>\r\n";
    const OrderCase cases[] = {
        {"all in order", "<IOS>\r\n" + inputs + outputs + "</IOS>\r\n" + parameters, 1, 2, 1},
        {"outputs before inputs", "<IOS>\r\n" + outputs + inputs + "</IOS>\r\n", 1, 0, 0},
        {"outputs without inputs", "<IOS>\r\n" + outputs + "</IOS>\r\n", 0, 2, 0},
        {"parameters before IOS", parameters + "<IOS>\r\n" + inputs + "</IOS>\r\n", 1, 0, 0},
        {"unknown elements skipped", "<Note/>\r\n<IOS>\r\n<X/>\r\n" + inputs + "</IOS>\r\n<Y/>\r\n" + parameters, 1, 0,
         1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLogicModule_T* symbol = Load(Module(c.body));
        // Elements in the wrong order are passed over, not refused, so a symbol comes back in all
        // of these cases, even where a list stays empty.
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->Inputs.size(), c.inputs);
        EXPECT_EQ(symbol->Outputs.size(), c.outputs);
        EXPECT_EQ(symbol->Parameters.size(), c.parameters);
    }
}

// The unknown VER stands between ID and Caption, so this also shows that the attributes after it
// are still read.
TEST_F(DefinitionTest, InfraredDefinitionSkipsUnknownAttributes)
{
    CLogicModule_T* symbol = Load(Module("<IOS>\r\n<Inputs>\r\n" + Io(0) + "</Inputs>\r\n</IOS>\r\n",
                                         "ID=\"200\" VER=\"2.0\" Caption=\"TV\" ImageID=\"3\" IRUID=\"A1B2\""));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->ID, 200);
    EXPECT_EQ(symbol->IRUID, "A1B2");
    EXPECT_EQ(symbol->Caption, "TV");
}

// Numbers are read from the front: leading blanks and a plus sign are accepted, reading stops at
// the first character that is no digit, and an empty text gives 0. So " 87abc" becomes 87, "+1"
// becomes 1 and "" becomes 0.
TEST_F(DefinitionTest, NumbersAreReadLeniently)
{
    CLogicModule_T* symbol =
        Load(Module("<IOS>\r\n<Inputs>\r\n<IO StartPos=\" 2x\" MaxCount=\"\" SignalType=\"+1\"/>\r\n"
                    "</Inputs>\r\n</IOS>\r\n",
                    "ID=\" 87abc\" ImageID=\"\""));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->ID, 87);
    EXPECT_EQ(symbol->ImageID, 0);
    // The StartPos " 2x" is read as 2, so the list has 2 + 1 = 3 slots, the first two of them
    // empty.
    ASSERT_EQ(symbol->Inputs.size(), 3u);
    EXPECT_EQ(symbol->InputSections[0]->MaxCount, 0);
    EXPECT_EQ(symbol->InputSections[0]->SignalType, 1);
}

// A definition that cannot be read or that declares impossible positions gives no symbol.
TEST_F(DefinitionTest, RefusedDefinitionsGiveNoSymbol)
{
    // The two limits differ by one: a position must stay below kMaxDefinitionPosition, so that
    // value itself is already refused, while a count may equal kMaxDefinitionCount and is refused
    // from one more on.
    const std::string big = std::to_string(kMaxDefinitionPosition);
    const std::string tooMany = std::to_string(kMaxDefinitionCount + 1);
    const struct {
        const char* name;
        // The text of the whole file, not just a body, so a case can also break the document
        // outside Module.
        std::string text;
    } cases[] = {
        {"not XML", "this is not a definition"},
        {"unclosed element", "<Module ID=\"1\"><IOS>"},
        {"empty file", ""},
        {"no Module", "<?xml version=\"1.0\"?>\r\n<Other>\r\n<IOS/>\r\n</Other>\r\n"},
        {"no IOS", Module("<Inputs>\r\n" + Io(0) + "</Inputs>\r\n")},
        {"IOS outside Module", "<Module ID=\"1\"/>\r\n<IOS/>\r\n"},
        {"negative StartPos", Module("<IOS>\r\n<Inputs>\r\n" + Io(-1) + "</Inputs>\r\n</IOS>\r\n")},
        {"descending StartPos", Module("<IOS>\r\n<Outputs>\r\n" + Io(3) + Io(1) + "</Outputs>\r\n</IOS>\r\n")},
        {"repeated StartPos", Module("<IOS>\r\n<Inputs>\r\n" + Io(0) + Io(0) + "</Inputs>\r\n</IOS>\r\n")},
        {"StartPos at the cap",
         Module("<IOS>\r\n<Inputs>\r\n" + Io(kMaxDefinitionPosition) + "</Inputs>\r\n</IOS>\r\n")},
        {"huge StartPos", Module("<IOS>\r\n<Inputs>\r\n" + Io(2000000000) + "</Inputs>\r\n</IOS>\r\n")},
        {"negative MaxCount", Module("<IOS>\r\n<Inputs>\r\n" + Io(0, " MaxCount=\"-1\"") + "</Inputs>\r\n</IOS>\r\n")},
        {"MaxCount above the cap",
         Module("<IOS>\r\n<Inputs>\r\n" + Io(0, " MaxCount=\"" + tooMany + "\"") + "</Inputs>\r\n</IOS>\r\n")},
        {"template MaxCount above the cap",
         Module("<IOS>\r\n<Inputs>\r\n<IO StartPos=\"0\">\r\n<Parameter MaxCount=\"" + tooMany +
                "\"/>\r\n</IO>\r\n</Inputs>\r\n</IOS>\r\n")},
        {"parameter StartPos repeated", Module("<IOS/>\r\n<Parameters>\r\n<Parameter StartPos=\"1\"/>\r\n"
                                               "<Parameter StartPos=\"1\"/>\r\n</Parameters>\r\n")},
        {"parameter StartPos negative",
         Module("<IOS/>\r\n<Parameters>\r\n<Parameter StartPos=\"-3\"/>\r\n</Parameters>\r\n")},
        {"parameter StartPos at the cap",
         Module("<IOS/>\r\n<Parameters>\r\n<Parameter StartPos=\"" + big + "\"/>\r\n</Parameters>\r\n")},
        {"parameter MaxCount above the cap", Module("<IOS/>\r\n<Parameters>\r\n<Parameter StartPos=\"0\" MaxCount=\"" +
                                                    tooMany + "\"/>\r\n</Parameters>\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.WriteFile("LogicModules/Refused.CMX", c.text);
        // Refusal applies to the definition as a whole: one bad position or count gives no symbol
        // at all, even when an earlier section was fine, as in the descending and repeated cases.
        EXPECT_EQ(CLogicModule_T::Create(project.get(), path), nullptr);
    }
}

// WrongType means that no Module was found, Broken that a Module was found but its content cannot
// be used. Create and CreateFromText run on the same text and must report alike, so a change to
// one entry point has to hold for the other.
TEST_F(DefinitionTest, RefusedDefinitionsSayWhatFailed)
{
    using Kind = TReadResult::TKind;
    const struct {
        const char* name;
        std::string text;
        Kind kind;
        // Compared as a whole, so changing the wording of a message means changing it here too.
        const char* detail;
    } cases[] = {
        {"not XML", "this is not a definition", Kind::WrongType, "not an XML document"},
        {"no Module", "<?xml version=\"1.0\"?>\r\n<Other>\r\n<IOS/>\r\n</Other>\r\n", Kind::WrongType, "no \"Module\""},
        {"no IOS", Module("<Inputs>\r\n" + Io(0) + "</Inputs>\r\n"), Kind::Broken, "no \"IOS\""},
        {"bad input", Module("<IOS>\r\n<Inputs>\r\n" + Io(-1) + "</Inputs>\r\n</IOS>\r\n"), Kind::Broken,
         "an input section"},
        {"bad output", Module("<IOS>\r\n<Outputs>\r\n" + Io(3) + Io(1) + "</Outputs>\r\n</IOS>\r\n"), Kind::Broken,
         "an output section"},
        {"bad parameter", Module("<IOS/>\r\n<Parameters>\r\n<Parameter StartPos=\"-3\"/>\r\n</Parameters>\r\n"),
         Kind::Broken, "a parameter section"},
        {"good", kAndDefinition, Kind::Read, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.WriteFile("LogicModules/Told.CMX", c.text);
        // The result starts out as a failure with stale texts. This proves that a call overwrites
        // all three members, also on success, where Kind must become Read and Detail empty.
        TReadResult result = TReadResult::Failure(Kind::Missing, "stale", "stale");
        std::unique_ptr<CLogicModule_T> symbol = CLogicModule_T::Create(project.get(), path, &result);
        // A symbol and the kind Read go together: neither may occur without the other.
        EXPECT_EQ(symbol != nullptr, c.kind == Kind::Read);
        EXPECT_EQ(result.Kind, c.kind);
        EXPECT_EQ(result.File, path);
        EXPECT_EQ(result.Detail, c.detail);
        // The same definition already read (a project's open reads each module file once).
        TReadResult fromText = TReadResult::Failure(Kind::Missing, "stale", "stale");
        // The content comes from the text argument here; the path is what the result reports as
        // File.
        EXPECT_EQ(CLogicModule_T::CreateFromText(project.get(), path, c.text, &fromText) != nullptr,
                  c.kind == Kind::Read);
        EXPECT_EQ(fromText.Kind, c.kind);
        EXPECT_EQ(fromText.File, path);
        EXPECT_EQ(fromText.Detail, c.detail);
    }
    // Nothing wrote this file. Its kind is the one that text without a Module gets, not Missing,
    // so this result alone does not tell a caller that the file is absent.
    TReadResult missing;
    EXPECT_EQ(CLogicModule_T::Create(project.get(), folder.PathOf("LogicModules/Logic3999.CMX"), &missing), nullptr);
    EXPECT_EQ(missing.Kind, Kind::WrongType) << "a file that cannot be opened is read as no definition";
}

// The accepting side of the refusal cases: the last allowed position is kMaxDefinitionPosition -
// 1, and MaxCount may equal its cap.
TEST_F(DefinitionTest, LimitsThemselvesAreAccepted)
{
    const std::string most = std::to_string(kMaxDefinitionCount);
    CLogicModule_T* symbol =
        Load(Module("<IOS>\r\n<Inputs>\r\n" + Io(kMaxDefinitionPosition - 1, " MaxCount=\"" + most + "\"") +
                    "</Inputs>\r\n</IOS>\r\n"));
    ASSERT_NE(symbol, nullptr);
    // One declared field at the last position makes the list as long as the limit, with null in
    // the slots before it. The large MaxCount adds no slots; it is merely stored.
    EXPECT_EQ(symbol->Inputs.size(), static_cast<std::size_t>(kMaxDefinitionPosition));
    EXPECT_EQ(symbol->InputSections[0]->MaxCount, kMaxDefinitionCount);
    ExpectPositionsMatchIndexes(*symbol);
}

TEST_F(DefinitionTest, MissingFileGivesNoSymbol)
{
    // The result argument is left out, so Create has to cope with a missing file without one and
    // still return null.
    EXPECT_EQ(CLogicModule_T::Create(project.get(), folder.PathOf("LogicModules/Logic3999.CMX")), nullptr);
}

}  // namespace
