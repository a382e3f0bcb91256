// Captions of inputs, outputs and parameters in the program tree and the inspector.

#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;

namespace {

// Checks the texts that fields and parameters show in the program tree and the inspector. A test
// loads a symbol from XML, grows sections or adds values by hand, and then places the symbol,
// which gives the members the nodes and rows that the captions are read from. Signals and values
// set after that must show up in the caption. The number in a caption comes from the position or
// the index, so the tests vary start positions and section kinds.
class FieldCaptionTest : public SymbolTest {
protected:
    // Node text, row caption and row value of a field or parameter.
    template <class Member>
    static std::vector<std::string> Shown(const Member* member)
    {
        // Both the tree node and the inspector row are dereferenced, so this works only on a
        // member of a placed symbol.
        return {member->TreeNode->Caption(), member->InspectorRow->Caption(), member->InspectorRow->Value()};
    }
};

using Shown3 = std::vector<std::string>;

TEST_F(FieldCaptionTest, FieldCaptionsNumberExpandableSectionsAndShowTheSignal)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    CIO_T* second = GrowLastSection(symbol, true);
    Place(symbol);
    Bind(second, "sig");

    EXPECT_EQ(second->GetCaption(), "In2::sig");
    EXPECT_EQ(Shown(second), (Shown3{"In2::sig", "In2", "sig"}));
    // An unbound field keeps the separator in its node text, and its row value is empty.
    EXPECT_EQ(Shown(symbol->Inputs[0]), (Shown3{"In1::", "In1", ""}));
    EXPECT_EQ(Shown(symbol->Outputs[0]), (Shown3{"Out::", "Out", ""}));

    // The mark goes in front of the node text and the row caption but not the value, and both
    // change without a further call.
    second->SetCommentOut(true);
    EXPECT_EQ(Shown(second), (Shown3{"//In2::sig", "//In2", "sig"}));
    second->SetCommentOut(false);
    EXPECT_EQ(Shown(second), (Shown3{"In2::sig", "In2", "sig"}));
}

TEST_F(FieldCaptionTest, FieldNumberCountsFromTheSectionStart)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"S\"><IOS><Inputs><IO StartPos=\"4\" BaseStr=\"X\" IsActiveIO=\"1\" MaxCount=\"3\"/>"
        "</Inputs></IOS></Module>");
    CIO_T* second = GrowLastSection(symbol, true);
    Place(symbol);
    // The number is the position less the section start plus one: 5 - 4 + 1 = 2 gives X2, and the
    // field at 4 gives X1.
    EXPECT_EQ(second->Pos, 5);
    EXPECT_EQ(second->TreeNode->Caption(), "X2::");
    EXPECT_EQ(symbol->Inputs[4]->TreeNode->Caption(), "X1::");
}

TEST_F(FieldCaptionTest, CaptionWithoutNodeIsEmptyAndWritesNothing)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    Bind(symbol->Inputs[0], "s");
    // The symbol was never placed, so the bound field has no node and even its signal name is left
    // out.
    EXPECT_EQ(symbol->Inputs[0]->GetCaption(), "");
}

TEST_F(FieldCaptionTest, ParameterCaptionsFollowTheSectionLayout)
{
    // Symbol parameter Delay (expandable); inputs: section T (expandable, plain parameter T),
    // section U (fixed, expandable parameter T), section V at 4 (expandable, expandable parameter).
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"S\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"A\" IsActiveIO=\"1\" MaxCount=\"4\"><Parameter DataType=\"2\" "
        "BaseStr=\"T\"/></IO>"
        "</Inputs></IOS>"
        "<Parameters><Parameter DataType=\"1\" BaseStr=\"Delay\" StartPos=\"0\" IsActiveParameter=\"1\" "
        "MaxCount=\"4\"/>"
        "<Parameter DataType=\"1\" BaseStr=\"Mode\" StartPos=\"2\"/></Parameters></Module>");
    // Two growths turn the single A field into three, each with its own T parameter.
    GrowLastSection(symbol, true);
    CIO_T* third = GrowLastSection(symbol, true);

    // A second value of the expandable symbol parameter, as inserting makes it.
    CDataDescription_T* delay = symbol->ParameterDescriptions[0];
    // A symbol's own parameter value is made with no owning field, unlike the field parameter
    // values in the next test.
    auto* delay2 = new CData_T(nullptr);
    delay2->Description = delay;
    delay2->Index = 1;
    delay2->Value = "5";
    // Mode starts at position 2, which leaves slot 1 free for the second Delay value.
    symbol->Parameters[1] = delay2;
    // The count is raised by hand to match the value just added, as the position check at the end
    // expects the list to be consistent.
    delay->Count = 2;

    Place(symbol);
    third->Parameters[0]->Value = "v";
    // T is a fixed parameter in an expandable section, so its number is that of its field, the
    // third. The value was written straight into the object, and GetCaption runs on it before node
    // and row are read.
    EXPECT_EQ(third->Parameters[0]->GetCaption(), "T3::v");
    EXPECT_EQ(Shown(third->Parameters[0]), (Shown3{"T3::v", "T3", "v"}));
    // Index 1 gives the number 2, since Delay is expandable; Mode below is not and shows no
    // number.
    EXPECT_EQ(Shown(delay2), (Shown3{"Delay2::5", "Delay2", "5"}));
    EXPECT_EQ(symbol->Parameters[0]->TreeNode->Caption(), "Delay1::");
    EXPECT_EQ(symbol->Parameters[2]->TreeNode->Caption(), "Mode::");
    ExpectPositionsMatchIndexes(*symbol);
}

TEST_F(FieldCaptionTest, ExpandableFieldParameterCaptions)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"S\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"U\"><Parameter DataType=\"2\" BaseStr=\"T\" IsActiveParameter=\"1\" "
        "MaxCount=\"3\"/></IO>"
        "<IO StartPos=\"4\" BaseStr=\"V\" IsActiveIO=\"1\" MaxCount=\"2\">"
        "<Parameter DataType=\"2\" BaseStr=\"K\" IsActiveParameter=\"1\" MaxCount=\"3\"/></IO>"
        "</Inputs></IOS></Module>");
    // Each field's parameter list grows by one value sharing the one template.
    for (CIO_T* field : {symbol->Inputs[0], symbol->Inputs[4]}) {
        auto* more = new CData_T(field);
        more->Description = field->Section->ParameterTemplates[0];
        more->Index = 1;
        field->Parameters.push_back(more);
    }
    // Placing comes after the lists have grown, so the added values get nodes too; without one the
    // caption would be empty.
    Place(symbol);
    const struct {
        CData_T* parameter;
        const char* caption;
    } cases[] = {
        {symbol->Inputs[0]->Parameters[0], "T1::v"},  // fixed section: Index + 1
        {symbol->Inputs[0]->Parameters[1], "T2::v"},
        {symbol->Inputs[4]->Parameters[0], "In5::v"},  // expandable section, first value: "In" + Pos + 1
        {symbol->Inputs[4]->Parameters[1], "K1::v"},   // further values: BaseStr + Index
    };
    for (const auto& c : cases) {
        c.parameter->Value = "v";
        // Inputs[4] stands at position 4, so its first value reads In5, while its second, with
        // index 1, reads K1 and not K2.
        EXPECT_EQ(c.parameter->GetCaption(), c.caption);
    }
}

TEST_F(FieldCaptionTest, RowCountIsTheParameterCountButAtLeastOne)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"S\"><IOS><Inputs><IO StartPos=\"0\"/>"
        "<IO StartPos=\"1\"><Parameter/><Parameter/><Parameter/></IO></Inputs></IOS></Module>");
    // A field without parameters still takes up one row.
    EXPECT_EQ(symbol->Inputs[0]->GetRowCount(), 1);
    EXPECT_EQ(symbol->Inputs[1]->GetRowCount(), 3);
}

TEST_F(FieldCaptionTest, CompareIOByPosOrdersByPosition)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    CIO_T* second = GrowLastSection(symbol, true);
    EXPECT_TRUE(CompareIOByPos(symbol->Inputs[0], second));
    EXPECT_FALSE(CompareIOByPos(second, symbol->Inputs[0]));
    // A field does not come before itself, which keeps this a strict ordering as std::sort
    // requires.
    EXPECT_FALSE(CompareIOByPos(second, second));
}

}  // namespace
