// Removing fields and parameter values from expandable sections.

#include "tests/support/MessageBoxScript.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using Strings = std::vector<std::string>;

namespace {

// An expandable input section at 0 followed by a fixed one, and a fixed output at 0.
constexpr const char* kDefinition =
    "<Module ID=\"60\" Caption=\"RM\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"8\"/>"
    "<IO StartPos=\"1\" BaseStr=\"En\"/>"
    "</Inputs><Outputs><IO StartPos=\"0\" BaseStr=\"Out\"/></Outputs></IOS></Module>";

// Each test loads a symbol from an XML definition, places it, makes one member current through
// SelectIO or SelectParameter, and then calls RemoveFields. The checks cover section counts, start
// positions, the selection, node captions, signals and the project's modified flag, because one
// removal touches all of them.
class FieldRemovalTest : public SymbolTest {
protected:
    // A placed symbol whose first section holds four inputs bound to "a", "b", "c", "d".
    CLogicModule_T* FourInputs(const std::string& definition = kDefinition)
    {
        CLogicModule_T* symbol = Load(definition);
        Place(symbol);
        // InsertFields works from the current member, so a selection has to come first. The
        // section loads with one field, and three more make four, well under its MaxCount of 8.
        symbol->SelectIO(symbol->Inputs[0]);
        symbol->InsertFields(3);
        const char* names[] = {"a", "b", "c", "d"};
        // The section starts at 0, so indexes 0 to 3 are its own fields. The fixed "En" input has
        // moved to index 4 and stays unbound, which is why the project holds exactly four signals
        // afterwards.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(symbol->ConnectSignal(symbol->Inputs[static_cast<std::size_t>(i)], names[i]), ConnectBound);
        }
        symbol->ClearSelection();
        // Growing and binding may leave the project marked. Clearing the flag here means that a
        // later IsModified() can only come from the removal being tested.
        project->SetModified(false);
        return symbol;
    }

    // The signal names of the first section's inputs.
    static std::vector<std::string> SectionSignals(const CLogicModule_T* symbol)
    {
        std::vector<std::string> names;
        const CIOSectionDescription_T* section = symbol->InputSections[0];
        // Walking StartPos and Count instead of the whole Inputs vector also tests the section
        // description: a stale count or start would bring in "En" or drop a field.
        for (int p = section->StartPos; p < section->StartPos + section->Count; ++p) {
            const CIO_T* field = symbol->Inputs[static_cast<std::size_t>(p)];
            // An unbound field yields "?", so a lost binding shows up as a mismatch in the
            // compared list and not as a null dereference.
            names.push_back(field->Signal != nullptr ? field->Signal->Name : "?");
        }
        return names;
    }
};

// RemoveFields counts from the current field towards the end of its section, stops at that end,
// and leaves at least one member. With current 1 and n 10 only b, c and d can go, so "a" remains;
// with current 0 and n 10 all four are in reach, so the count drops to three and "d" remains.
TEST_F(FieldRemovalTest, RemovalFromTheCurrentFieldOn)
{
    const struct {
        int current;
        int n;
        Strings left;
        int selected;  // index within the section
    } cases[] = {
        {0, 10, {"d"}, 0},  // never the last member: three go, the fourth moves up
        {0, 4, {"d"}, 0},           {0, 1, {"b", "c", "d"}, 0},
        {1, 1, {"a", "c", "d"}, 1},  // the field that moves into the place is selected
        {2, 2, {"a", "b"}, 1},       // up to the end: the one before is selected
        {3, 1, {"a", "b", "c"}, 2}, {3, 5, {"a", "b", "c"}, 2},
        {1, 10, {"a"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("current " + std::to_string(c.current) + ", n " + std::to_string(c.n));
        // Every case needs its own symbol, since a removal changes the section for good. The one
        // from the previous pass is deleted at the end of the loop, otherwise its signals would
        // upset the signal count below.
        CLogicModule_T* symbol = FourInputs();
        symbol->SelectIO(symbol->Inputs[static_cast<std::size_t>(c.current)]);

        symbol->RemoveFields(c.n);

        const CIOSectionDescription_T* section = symbol->InputSections[0];
        EXPECT_EQ(section->Count, static_cast<int>(c.left.size()));
        EXPECT_EQ(SectionSignals(symbol), c.left);
        // The fixed section must close up behind the shrunken one. Removing one of four fields
        // moves its start from 4 to 3; a stale start would point past its only field.
        EXPECT_EQ(symbol->InputSections[1]->StartPos, section->Count);
        ExpectPositionsMatchIndexes(*symbol);
        // The index within the section also serves as an index into Inputs, because this section
        // starts at 0. For current 2 and n 2 the old place 2 now belongs to "En", so the selection
        // steps back to 1 and does not cross into the next section.
        CIO_T* selected = symbol->Inputs[static_cast<std::size_t>(c.selected)];
        EXPECT_EQ(symbol->CurrentIO, selected);
        EXPECT_EQ(symbol->SelectedIOs, (IO_vector{selected}));
        EXPECT_TRUE(selected->IsSelected);
        EXPECT_TRUE(project->IsModified());
        // Removed fields took their signals (used by nothing else) and nodes with them.
        EXPECT_EQ(project->Signals.size(), c.left.size());
        // The extra node is the one of the fixed "En" input, which hangs under the same parent and
        // has to survive as the last entry.
        EXPECT_EQ(symbol->InputsNode->Count(), section->Count + 1);
        EXPECT_EQ(symbol->Inputs.back()->TreeNode->Caption(), "En::");
        // Captions are numbered by position, so a survivor must be renamed when it moves up: after
        // the first three fields go, "d" changes from In4 to In1.
        EXPECT_EQ(symbol->Inputs[0]->TreeNode->Caption(), "In1::" + c.left[0]);
        DeleteSymbol(symbol);
    }
}

TEST_F(FieldRemovalTest, NothingIsRemovedFromFixedOrSingleSections)
{
    CLogicModule_T* symbol = Load(kDefinition);
    Place(symbol);
    project->SetModified(false);
    // The three fields stand for two reasons to refuse: the first input is in an expandable
    // section but is its only member, while the second input and the output belong to fixed
    // sections.
    for (CIO_T* field : {symbol->Inputs[0], symbol->Inputs[1], symbol->Outputs[0]}) {
        symbol->ClearSelection();
        symbol->SelectIO(field);
        symbol->RemoveFields(3);
        EXPECT_EQ(symbol->Inputs.size(), 2u);
        EXPECT_EQ(symbol->Outputs.size(), 1u);
        EXPECT_EQ(symbol->CurrentIO, field);
        // A refused removal must not mark the project, or the user would be asked to save a change
        // that never happened.
        EXPECT_FALSE(project->IsModified());
    }
    // The output from the last pass is still current here; a count of zero must leave the fields
    // as they are too.
    symbol->RemoveFields(0);
    EXPECT_EQ(symbol->Inputs.size(), 2u);
}

// Both first sections are expandable with ActiveType 0, and growing the inputs grows the outputs
// to the same count. Removal has to keep the pair equal, although only an input is selected.
TEST_F(FieldRemovalTest, PairedOutputsGoWithTheInputs)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"61\" Caption=\"PR\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"8\"/>"
        "<IO StartPos=\"1\" BaseStr=\"En\"/>"
        "</Inputs><Outputs>"
        "<IO StartPos=\"0\" BaseStr=\"Out\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"8\"/>"
        "<IO StartPos=\"1\" BaseStr=\"Q\"/>"
        "</Outputs></IOS></Module>");
    Place(symbol);
    symbol->SelectIO(symbol->Inputs[0]);
    symbol->InsertFields(3);
    ASSERT_EQ(symbol->OutputSections[0]->Count, 4);
    // The two names mark the ends of the output section: "last" sits on a field that will go and
    // must vanish from the project with it, "first" on the one that stays.
    ASSERT_EQ(symbol->ConnectSignal(symbol->Outputs[3], "last"), ConnectBound);
    ASSERT_EQ(symbol->ConnectSignal(symbol->Outputs[0], "first"), ConnectBound);

    symbol->SelectIO(symbol->Inputs[1]);
    // From input 1 three fields are in reach, so inputs 1 to 3 go and outputs 1 to 3 with them.
    // Both following sections then move from start 4 to start 1.
    symbol->RemoveFields(10);
    EXPECT_EQ(symbol->InputSections[0]->Count, 1);
    EXPECT_EQ(symbol->OutputSections[0]->Count, 1);
    EXPECT_EQ(symbol->InputSections[1]->StartPos, 1);
    EXPECT_EQ(symbol->OutputSections[1]->StartPos, 1);
    ExpectPositionsMatchIndexes(*symbol);
    EXPECT_EQ(ChildCaptions(symbol->OutputsNode), (Strings{"Out1::first", "Q::"}));
    EXPECT_EQ(project->FindSignal("last"), nullptr);
    EXPECT_EQ(symbol->CurrentIO, symbol->Inputs[0]);
}

// The same rules applied to the symbol's own parameters, in three steps: a removal from the
// middle, one that would empty the section, and one on the single value left.
TEST_F(FieldRemovalTest, SymbolParameterValuesShrinkToOne)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"62\" Caption=\"PV\"><IOS/><Parameters>"
        "<Parameter StartPos=\"0\" DataType=\"1\" BaseStr=\"P\" IsActiveParameter=\"1\" MaxCount=\"4\" "
        "DefaultValue=\"7\"/>"
        "<Parameter StartPos=\"1\" DataType=\"2\" BaseStr=\"R\" DefaultValue=\"r\"/>"
        "</Parameters></Module>");
    Place(symbol);
    symbol->SelectParameter(symbol->Parameters[0]);
    symbol->InsertFields(3);
    ASSERT_EQ(symbol->Parameters.size(), 5u);
    // The fourth value gets a text of its own, so that the checks can tell a value that moved up
    // from one that merely kept the default "7".
    ASSERT_EQ(symbol->SetParameterText(symbol->Parameters[3], "44"), ParameterStored);
    project->SetModified(false);

    symbol->ClearSelection();
    symbol->SelectParameter(symbol->Parameters[1]);
    // Values 1 and 2 go and the one holding "44" moves from index 3 to 1, where its caption
    // becomes "P2::44". The fixed section's start drops from 4 to 2.
    symbol->RemoveFields(2);
    EXPECT_EQ(symbol->ParameterDescriptions[0]->Count, 2);
    EXPECT_EQ(symbol->ParameterDescriptions[1]->StartPos, 2);
    ASSERT_EQ(symbol->Parameters.size(), 3u);
    ExpectPositionsMatchIndexes(*symbol);
    EXPECT_EQ(symbol->Parameters[1]->Value, "44");
    EXPECT_EQ(symbol->CurrentParameter, symbol->Parameters[1]);
    EXPECT_EQ(symbol->SelectedParameters, (Paramete_vector{symbol->Parameters[1]}));
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"P1::7", "P2::44", "R::r"}));
    EXPECT_TRUE(project->IsModified());

    symbol->SelectParameter(symbol->Parameters[0]);
    // Two values are left and ten are asked for, but one must stay. The first goes, and "44" moves
    // up to index 0.
    symbol->RemoveFields(10);
    EXPECT_EQ(symbol->ParameterDescriptions[0]->Count, 1);
    EXPECT_EQ(symbol->Parameters[0]->Value, "44");

    // The last value stays, and nothing is marked.
    project->SetModified(false);
    symbol->RemoveFields(1);
    EXPECT_EQ(symbol->Parameters.size(), 2u);
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(symbol->CurrentParameter, symbol->Parameters[0]);

    // A fixed parameter section is left alone.
    symbol->SelectParameter(symbol->Parameters[1]);
    symbol->RemoveFields(1);
    EXPECT_EQ(symbol->Parameters.size(), 2u);
}

// A fixed input with an expandable parameter list, and an expandable section whose fields carry
// an expandable parameter list.
constexpr const char* kFieldParameterDefinition =
    "<Module ID=\"63\" Caption=\"FP\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"Sel\"><Parameter DataType=\"1\" BaseStr=\"V\" IsActiveParameter=\"1\" "
    "MaxCount=\"4\" DefaultValue=\"0\"/></IO>"
    "<IO StartPos=\"1\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"3\">"
    "<Parameter DataType=\"1\" BaseStr=\"W\" IsActiveParameter=\"1\" MaxCount=\"3\" DefaultValue=\"4\"/></IO>"
    "</Inputs></IOS></Module>";

// Here the input's section is fixed and its parameter list is expandable, so with a parameter
// selected InsertFields and RemoveFields change that list and leave the inputs alone.
TEST_F(FieldRemovalTest, AFieldsOwnParameterListShrinks)
{
    CLogicModule_T* symbol = Load(kFieldParameterDefinition);
    Place(symbol);
    CIO_T* sel = symbol->Inputs[0];
    symbol->SelectParameter(sel->Parameters[0]);
    symbol->InsertFields(3);
    ASSERT_EQ(sel->Parameters.size(), 4u);
    ASSERT_EQ(symbol->SetParameterText(sel->Parameters[3], "9"), ParameterStored);
    project->SetModified(false);

    symbol->SelectParameter(sel->Parameters[2]);
    // Only two values lie from index 2 to the end, so five is cut to two and the "9" goes as well.
    // Nothing moves into place 2, so the value before it becomes current.
    symbol->RemoveFields(5);
    ASSERT_EQ(sel->Parameters.size(), 2u);
    EXPECT_EQ(symbol->CurrentParameter, sel->Parameters[1]);
    EXPECT_EQ(sel->Parameters[1]->Index, 1);
    // The last caption belongs to the second input's parameter. Shrinking the first input's list
    // must neither remove nor reorder it.
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"V1::0", "V2::0", "In2::4"}));
    EXPECT_TRUE(project->IsModified());

    // In a fixed section the first value may go too, as long as one stays.
    symbol->SelectParameter(sel->Parameters[0]);
    // With two values left, the removal from index 0 takes just one. The survivor's Index must
    // drop from 1 to 0 to match its new place.
    symbol->RemoveFields(5);
    ASSERT_EQ(sel->Parameters.size(), 1u);
    EXPECT_EQ(sel->Parameters[0]->Index, 0);
}

// In a field of an expandable section the first parameter value is refused with a warning even
// though a second one exists. The same request goes through for a field of a fixed section.
TEST_F(FieldRemovalTest, TheFirstParameterOfAnExpandableSectionsFieldStays)
{
    CLogicModule_T* symbol = Load(kFieldParameterDefinition);
    Place(symbol);
    CIO_T* in = symbol->Inputs[1];
    symbol->SelectParameter(in->Parameters[0]);
    symbol->InsertFields(1);  // the field's own list grows
    ASSERT_EQ(in->Parameters.size(), 2u);
    project->SetModified(false);

    testsupport::MessageBoxScript boxes;
    // The answer is queued before the removal, so the warning gets its reply from the script and
    // the call can return.
    boxes.Answer(platform::ui::IdOk);
    symbol->ClearSelection();
    symbol->SelectParameter(in->Parameters[0]);
    symbol->RemoveFields(1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The only input parameter can not be removing!");
    EXPECT_EQ(boxes.Calls()[0].caption, "Warning");
    EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconWarning);
    EXPECT_EQ(in->Parameters.size(), 2u);
    EXPECT_EQ(symbol->CurrentParameter, in->Parameters[0]);
    EXPECT_FALSE(project->IsModified());

    // The second one can go.
    symbol->SelectParameter(in->Parameters[1]);
    symbol->RemoveFields(1);
    EXPECT_EQ(in->Parameters.size(), 1u);
    // Still one call in total: removing the second value must not bring up another warning.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// The selected parameter is not expandable itself, while the section of its input is. RemoveFields
// therefore removes whole inputs, and the selection must end on a parameter again, not on a field.
TEST_F(FieldRemovalTest, RemovingFieldsThroughAFixedParameterSelectsTheParameter)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"64\" Caption=\"FX\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"4\">"
        "<Parameter DataType=\"1\" BaseStr=\"W\" DefaultValue=\"4\"/></IO>"
        "</Inputs></IOS></Module>");
    Place(symbol);
    symbol->SelectIO(symbol->Inputs[0]);
    symbol->InsertFields(2);
    symbol->ClearSelection();
    // With no current field left, the parameter alone has to lead RemoveFields to the section. The
    // test later expects CurrentIO to be null still.
    symbol->CurrentIO = nullptr;
    CData_T* parameter = symbol->Inputs[2]->Parameters[0];
    symbol->SelectParameter(parameter);

    // The parameter belongs to the third and last input, so that input goes and nothing moves into
    // its place. The matching parameter of the input before it takes over the selection.
    symbol->RemoveFields(1);
    ASSERT_EQ(symbol->Inputs.size(), 2u);
    EXPECT_EQ(symbol->CurrentParameter, symbol->Inputs[1]->Parameters[0]);
    EXPECT_EQ(symbol->SelectedParameters, (Paramete_vector{symbol->Inputs[1]->Parameters[0]}));
    EXPECT_TRUE(symbol->SelectedIOs.empty());
    EXPECT_EQ(symbol->CurrentIO, nullptr);
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"W1::4", "W2::4"}));
}

TEST_F(FieldRemovalTest, RemovedMembersLeaveNoSelectionBehind)
{
    // A parameter of a removed field was current as well: no reference to it may stay.
    CLogicModule_T* symbol = Load(
        "<Module ID=\"65\" Caption=\"SL\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"4\">"
        "<Parameter DataType=\"1\" BaseStr=\"W\" DefaultValue=\"4\"/></IO>"
        "</Inputs><Outputs>"
        "<IO StartPos=\"0\" BaseStr=\"Out\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"4\">"
        "<Parameter DataType=\"1\" BaseStr=\"T\" DefaultValue=\"1\"/></IO>"
        "</Outputs></IOS></Module>");
    Place(symbol);
    symbol->SelectIO(symbol->Inputs[0]);
    symbol->InsertFields(2);
    // Selecting this parameter and then input 2 leaves two current members, both belonging to pair
    // 2, which the removal takes away.
    symbol->SelectParameter(symbol->Outputs[2]->Parameters[0]);  // the partner of input 2
    symbol->SelectIO(symbol->Inputs[2]);

    symbol->RemoveFields(1);
    EXPECT_EQ(symbol->Outputs.size(), 2u);
    // Output 2 is deleted along with its input, and its parameter with it. A CurrentParameter left
    // as it was would point to freed memory.
    EXPECT_EQ(symbol->CurrentParameter, nullptr);
    EXPECT_TRUE(symbol->SelectedParameters.empty());
    EXPECT_EQ(symbol->CurrentIO, symbol->Inputs[1]);
}

}  // namespace
