// Inserting fields and parameter values into expandable sections.

#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using Strings = std::vector<std::string>;

namespace {

// Expandable input and output sections at position 0 that grow together (ActiveType 0), each with
// a parameter, followed by a fixed section on each side; an expandable symbol parameter section
// followed by a fixed one.
constexpr const char* kPairedDefinition =
    "<Module ID=\"50\" Caption=\"PAIR\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"6\">"
    "<Parameter DataType=\"1\" BaseStr=\"K\" DefaultValue=\"5\"/></IO>"
    "<IO StartPos=\"1\" BaseStr=\"En\"/>"
    "</Inputs><Outputs>"
    "<IO StartPos=\"0\" BaseStr=\"Out\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"6\">"
    "<Parameter DataType=\"1\" BaseStr=\"T\" DefaultValue=\"1\"/></IO>"
    "<IO StartPos=\"1\" BaseStr=\"Q\"/>"
    "</Outputs></IOS><Parameters>"
    "<Parameter StartPos=\"0\" DataType=\"1\" BaseStr=\"P\" IsActiveParameter=\"1\" MaxCount=\"4\" DefaultValue=\"7\"/>"
    "<Parameter StartPos=\"1\" DataType=\"2\" BaseStr=\"R\" DefaultValue=\"r\"/>"
    "</Parameters></Module>";

// Grows expandable sections through InsertFields and checks that everything tied to them stays in
// step. The field or value selected beforehand decides what grows. Afterwards the section counts,
// the start positions of later sections, the slots in the symbol's lists, the tree and inspector
// order, the selection and the modified flag must agree. The last test takes the same steps one by
// one on a symbol that is not yet in the tree.
class FieldInsertionTest : public SymbolTest {
protected:
    CLogicModule_T* Placed(const std::string& definition)
    {
        CLogicModule_T* symbol = Load(definition);
        Place(symbol);
        // Clears whatever loading and placing left in the flag, so that a later IsModified speaks
        // only for the edits made after this.
        project->SetModified(false);
        return symbol;
    }

    static std::vector<std::string> Captions(const IO_vector& fields)
    {
        std::vector<std::string> captions;
        for (const CIO_T* field : fields) {
            // An empty slot shows as a dash, which lets the tests see gaps in the list. Every
            // field present must already have its tree node.
            captions.push_back(field != nullptr ? field->TreeNode->Caption() : "-");
        }
        return captions;
    }
};

TEST_F(FieldInsertionTest, InsertingAfterAnInputGrowsBothPairedSections)
{
    CLogicModule_T* symbol = Placed(kPairedDefinition);
    CIO_T* first = symbol->Inputs[0];
    // 9 and 3 differ from the defaults 5 and 1, so the checks below can tell a copied value from a
    // default one.
    ASSERT_EQ(symbol->SetParameterText(first->Parameters[0], "9"), ParameterStored);
    ASSERT_EQ(symbol->SetParameterText(symbol->Outputs[0]->Parameters[0], "3"), ParameterStored);
    ASSERT_EQ(symbol->ConnectSignal(first, "a"), ConnectBound);
    ASSERT_EQ(symbol->ConnectSignal(symbol->Outputs[0], "q"), ConnectBound);
    // Storing texts and connecting signals are edits of their own, so the flag is cleared again
    // before the insertion under test.
    project->SetModified(false);
    symbol->SelectIO(first);

    symbol->InsertFields(2);

    // One field plus the two inserted makes 3, and the fixed section behind moves from position 1
    // to 1 + 2 = 3. The output side must do the same although only an input was selected.
    EXPECT_EQ(symbol->InputSections[0]->Count, 3);
    EXPECT_EQ(symbol->InputSections[1]->StartPos, 3);
    EXPECT_EQ(symbol->OutputSections[0]->Count, 3);
    EXPECT_EQ(symbol->OutputSections[1]->StartPos, 3);
    ExpectPositionsMatchIndexes(*symbol);
    // The signal name stays with In1, and the fixed fields keep their captions without a number
    // although they have moved.
    EXPECT_EQ(Captions(symbol->Inputs), (Strings{"In1::a", "In2::", "In3::", "En::"}));
    EXPECT_EQ(Captions(symbol->Outputs), (Strings{"Out1::q", "Out2::", "Out3::", "Q::"}));
    EXPECT_EQ(ChildCaptions(symbol->InputsNode), Captions(symbol->Inputs));
    EXPECT_EQ(ChildCaptions(symbol->InputsRow), (Strings{"In1", "In2", "In3", "En"}));
    EXPECT_EQ(ChildCaptions(symbol->OutputsNode), Captions(symbol->Outputs));

    // The new inputs start from the defaults, the partner copies keep the values.
    EXPECT_EQ(symbol->Inputs[1]->Parameters[0]->Value, "5");
    EXPECT_EQ(symbol->Inputs[2]->Parameters[0]->Value, "5");
    // The partner copy takes over the 3 entered in Out1 rather than the default 1.
    EXPECT_EQ(symbol->Outputs[1]->Parameters[0]->Value, "3");
    // The new inputs' parameters follow the first input's, before the symbol's own; the partner
    // copies' parameters get no tree entries.
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"K1::9", "K2::5", "K3::5", "P1::7", "R::r"}));
    EXPECT_EQ(ChildCaptions(symbol->ParametersRow), (Strings{"K1", "K2", "K3", "P1", "R"}));
    EXPECT_EQ(symbol->Outputs[1]->Parameters[0]->TreeNode, nullptr);

    // The copy made last stands right after the current field and is selected.
    EXPECT_EQ(symbol->CurrentIO, symbol->Inputs[1]);
    // The selection holds the new field alone; the field that was selected before has been dropped
    // from it.
    EXPECT_EQ(symbol->SelectedIOs, (IO_vector{symbol->Inputs[1]}));
    EXPECT_FALSE(first->IsSelected);
    EXPECT_TRUE(project->IsModified());
    // Copies are unbound; the signals keep only the original fields.
    EXPECT_EQ(project->FindSignal("a")->Targets, (IO_vector{first}));
    // The paired outputs were copied as well, yet the signal still has just one driver.
    EXPECT_EQ(project->FindSignal("q")->Drivers, (IO_vector{symbol->Outputs[0]}));
}

TEST_F(FieldInsertionTest, InsertionStopsAtMaxCount)
{
    CLogicModule_T* symbol = Placed(
        "<Module ID=\"51\" Caption=\"C\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"4\"/>"
        "</Inputs></IOS></Module>");
    symbol->SelectIO(symbol->Inputs[0]);
    // Three of the four allowed fields exist after this, which leaves room for exactly one.
    symbol->InsertFields(2);
    ASSERT_EQ(symbol->InputSections[0]->Count, 3);

    // Selecting the last field makes the new one land at index 3, where the check of the current
    // field looks for it.
    symbol->SelectIO(symbol->Inputs[2]);
    project->SetModified(false);
    // Five are asked for and one fits, so the insertion is cut down to 4 - 3 = 1 rather than
    // refused, and it still counts as a change.
    symbol->InsertFields(5);
    EXPECT_EQ(symbol->InputSections[0]->Count, 4);
    EXPECT_EQ(symbol->Inputs.size(), 4u);
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(symbol->CurrentIO, symbol->Inputs[3]);

    // Full: nothing changes, the selection included.
    const IO_vector selected = symbol->SelectedIOs;
    project->SetModified(false);
    symbol->InsertFields(1);
    EXPECT_EQ(symbol->InputSections[0]->Count, 4);
    EXPECT_EQ(symbol->Inputs.size(), 4u);
    // The earlier selection must survive, as there is no new field to move it to.
    EXPECT_EQ(symbol->SelectedIOs, selected);
    EXPECT_FALSE(project->IsModified());
}

TEST_F(FieldInsertionTest, APartnerSectionThatGrowsAlongIsHeldToItsLimit)
{
    CLogicModule_T* symbol = Placed(
        "<Module ID=\"52\" Caption=\"C\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"8\"/>"
        "</Inputs><Outputs>"
        "<IO StartPos=\"0\" BaseStr=\"Out\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"2\"/>"
        "</Outputs></IOS></Module>");
    symbol->SelectIO(symbol->Inputs[0]);
    // The input section has room for 8 - 1 = 7, but its partner only for 2 - 1 = 1. The smaller
    // room holds for both, so each side ends at 2 and the pair stays equally long.
    symbol->InsertFields(5);
    EXPECT_EQ(symbol->InputSections[0]->Count, 2);
    EXPECT_EQ(symbol->OutputSections[0]->Count, 2);
    EXPECT_EQ(symbol->Outputs.size(), 2u);
}

TEST_F(FieldInsertionTest, OtherActiveTypesOnlyCarryNullsAlong)
{
    // Inputs 0..1 (the second expandable), outputs: null at 0..1, a field at 2; and a section whose
    // partner position holds a field.
    CLogicModule_T* symbol = Placed(
        "<Module ID=\"53\" Caption=\"C\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"A\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"4\"/>"
        "<IO StartPos=\"1\" BaseStr=\"B\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"4\"/>"
        "<IO StartPos=\"2\" BaseStr=\"C\" IsActiveIO=\"1\" ActiveType=\"2\" MaxCount=\"4\"/>"
        "</Inputs><Outputs>"
        "<IO StartPos=\"2\" BaseStr=\"Out\"/>"
        "</Outputs></IOS></Module>");
    // Kept so that the end of the test can tell that the very same object still stands at its
    // place, not a copy with the same caption.
    CIO_T* out = symbol->Outputs[2];

    symbol->SelectIO(symbol->Inputs[1]);
    // The output slot across from B1, at position 1, is empty, so two empty slots go in there as
    // well. Out moves from 2 to 4 and stays level with C1, which moves by the same amount.
    symbol->InsertFields(2);
    // Nulls went in after position 1; the output moved with them.
    EXPECT_EQ(Captions(symbol->Inputs), (Strings{"A1::", "B1::", "B2::", "B3::", "C1::"}));
    EXPECT_EQ(Captions(symbol->Outputs), (Strings{"-", "-", "-", "-", "Out::"}));
    EXPECT_EQ(symbol->OutputSections[0]->StartPos, 4);
    EXPECT_EQ(symbol->InputSections[2]->StartPos, 4);
    ExpectPositionsMatchIndexes(*symbol);

    // Across from C1 stands a field: the outputs stay as they are.
    symbol->SelectIO(symbol->Inputs[4]);
    // C1 and Out both stand at position 4. The input list grows to six slots while the output list
    // keeps its five.
    symbol->InsertFields(1);
    EXPECT_EQ(Captions(symbol->Inputs), (Strings{"A1::", "B1::", "B2::", "B3::", "C1::", "C2::"}));
    EXPECT_EQ(Captions(symbol->Outputs), (Strings{"-", "-", "-", "-", "Out::"}));
    EXPECT_EQ(symbol->Outputs[4], out);
    // Out was neither copied nor counted again.
    EXPECT_EQ(symbol->OutputSections[0]->Count, 1);
}

TEST_F(FieldInsertionTest, FixedSectionsDoNotGrow)
{
    CLogicModule_T* symbol = Placed(kPairedDefinition);
    symbol->SelectIO(symbol->Inputs[1]);  // "En"
    // En belongs to a section that is not expandable, so the request is dropped without touching
    // the lists or the modified flag.
    symbol->InsertFields(3);
    EXPECT_EQ(symbol->Inputs.size(), 2u);
    EXPECT_FALSE(project->IsModified());
    // Nothing current: nothing happens.
    symbol->CurrentIO = nullptr;
    // Clearing the current field alone is enough to make the call do nothing.
    symbol->InsertFields(3);
    EXPECT_EQ(symbol->Inputs.size(), 2u);
    symbol->SelectIO(symbol->Inputs[0]);
    // In1 could grow here, so it is the count of zero that keeps the list at two.
    symbol->InsertFields(0);
    EXPECT_EQ(symbol->Inputs.size(), 2u);
}

TEST_F(FieldInsertionTest, SymbolParameterValuesGrowUpToMaxCount)
{
    CLogicModule_T* symbol = Placed(kPairedDefinition);
    CData_T* first = symbol->Parameters[0];
    ASSERT_EQ(symbol->SetParameterText(first, "2"), ParameterStored);
    project->SetModified(false);
    symbol->SelectParameter(first);

    // One value exists and 4 are allowed, so three of the five asked for are added. The fixed R
    // behind them moves from position 1 to 4, and the list holds 4 + 1 = 5 values.
    symbol->InsertFields(5);
    CDataDescription_T* p = symbol->ParameterDescriptions[0];
    EXPECT_EQ(p->Count, 4);
    EXPECT_EQ(symbol->ParameterDescriptions[1]->StartPos, 4);
    ASSERT_EQ(symbol->Parameters.size(), 5u);
    ExpectPositionsMatchIndexes(*symbol);
    // A new value starts from the default 7, not from the 2 entered in the first one.
    EXPECT_EQ(symbol->Parameters[1]->Value, "7");
    EXPECT_EQ(symbol->CurrentParameter, symbol->Parameters[1]);
    EXPECT_EQ(symbol->SelectedParameters, (Paramete_vector{symbol->Parameters[1]}));
    EXPECT_TRUE(project->IsModified());
    // K1, the parameter of the first input, stays ahead of the symbol's own values. The output's T
    // is not listed here.
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"K1::5", "P1::2", "P2::7", "P3::7", "P4::7", "R::r"}));

    project->SetModified(false);
    // The section is full, so the call must leave the flag cleared just before.
    symbol->InsertFields(1);
    EXPECT_EQ(p->Count, 4);
    EXPECT_FALSE(project->IsModified());
}

// A fixed input with an expandable parameter list, and an expandable section whose fields carry
// a fixed parameter.
constexpr const char* kFieldParameterDefinition =
    "<Module ID=\"54\" Caption=\"FP\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"Sel\"><Parameter DataType=\"1\" BaseStr=\"V\" IsActiveParameter=\"1\" "
    "MaxCount=\"3\" DefaultValue=\"0\"/></IO>"
    "<IO StartPos=\"1\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"3\">"
    "<Parameter DataType=\"1\" BaseStr=\"W\" DefaultValue=\"4\"/></IO>"
    "</Inputs></IOS></Module>";

TEST_F(FieldInsertionTest, AFieldsOwnParameterListGrows)
{
    CLogicModule_T* symbol = Placed(kFieldParameterDefinition);
    CIO_T* sel = symbol->Inputs[0];
    ASSERT_EQ(symbol->SetParameterText(sel->Parameters[0], "8"), ParameterStored);
    project->SetModified(false);
    // The selected value belongs to an expandable parameter list inside a fixed input, so it is
    // the field's list that grows and not the input section.
    symbol->SelectParameter(sel->Parameters[0]);

    // The list may hold 3 values and has one, so two of the five are added.
    symbol->InsertFields(5);
    ASSERT_EQ(sel->Parameters.size(), 3u);
    for (std::size_t i = 0; i < sel->Parameters.size(); ++i) {
        // Captions number these values by index, so the indexes must run without gaps: 0, 1 and 2
        // show as V1, V2 and V3.
        EXPECT_EQ(sel->Parameters[i]->Index, static_cast<int>(i));
        // The added values must point back to the field whose list holds them.
        EXPECT_EQ(sel->Parameters[i]->Owner, sel);
    }
    EXPECT_EQ(sel->Parameters[1]->Value, "0");
    EXPECT_EQ(symbol->CurrentParameter, sel->Parameters[1]);
    // Count is the number of fields in the section, so further values within one field leave it
    // alone.
    EXPECT_EQ(symbol->InputSections[0]->Count, 1);
    EXPECT_TRUE(project->IsModified());
    // The new values stand right behind V1 and before W1, which belongs to the next input.
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"V1::8", "V2::0", "V3::0", "W1::4"}));

    project->SetModified(false);
    symbol->InsertFields(1);
    EXPECT_EQ(sel->Parameters.size(), 3u);
    EXPECT_FALSE(project->IsModified());
}

TEST_F(FieldInsertionTest, AFixedFieldParameterInsertsFieldsAndSelectsTheNewParameter)
{
    CLogicModule_T* symbol = Placed(kFieldParameterDefinition);
    // W itself cannot be repeated, but the section of its field can, so the insertion falls to the
    // field: In2 is added and brings its own W.
    symbol->SelectParameter(symbol->Inputs[1]->Parameters[0]);
    symbol->InsertFields(1);
    ASSERT_EQ(symbol->Inputs.size(), 3u);
    EXPECT_EQ(symbol->InputSections[1]->Count, 2);
    // A parameter was selected, so the selection goes to the matching parameter of the new field
    // at index 2, and no field becomes current.
    EXPECT_EQ(symbol->CurrentParameter, symbol->Inputs[2]->Parameters[0]);
    EXPECT_EQ(symbol->CurrentIO, nullptr);
    EXPECT_EQ(Captions(symbol->Inputs), (Strings{"Sel::", "In1::", "In2::"}));
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"V1::0", "W1::4", "W2::4"}));
}

TEST_F(FieldInsertionTest, InsertingAfterTheLastFieldKeepsParametersInOrder)
{
    // The current field is the last child of "Inputs": its copy's parameter still follows its own,
    // before the symbol's own parameters.
    CLogicModule_T* symbol = Placed(
        "<Module ID=\"55\" Caption=\"L\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"1\" MaxCount=\"3\">"
        "<Parameter DataType=\"1\" BaseStr=\"K\" DefaultValue=\"1\"/></IO>"
        "</Inputs></IOS><Parameters><Parameter StartPos=\"0\" DataType=\"2\" BaseStr=\"P\" DefaultValue=\"p\"/>"
        "</Parameters></Module>");
    symbol->SelectIO(symbol->Inputs[0]);
    symbol->InsertFields(2);
    EXPECT_EQ(ChildCaptions(symbol->InputsNode), (Strings{"In1::", "In2::", "In3::"}));
    // The copies' parameters must come before P, even though no further input follows whose
    // parameters could mark the place.
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"K1::1", "K2::1", "K3::1", "P::p"}));
    EXPECT_EQ(ChildCaptions(symbol->ParametersRow), (Strings{"K1", "K2", "K3", "P"}));
    for (const CIO_T* field : symbol->Inputs) {
        // Each node must lead back to its own field's parameter; a node still tied to the
        // original's value would show the right caption here but stand for the wrong object.
        EXPECT_EQ(field->Parameters[0]->TreeNode->DataAs<CData_T>(), field->Parameters[0]);
    }
}

TEST_F(FieldInsertionTest, CopiesWithoutTreeForLoading)
{
    // The loader grows sections before the symbol is in the tree.
    CLogicModule_T* symbol = Load(kPairedDefinition);
    CIO_T* first = symbol->Inputs[0];
    for (int i = 0; i < 2; ++i) {
        // Without a tree the copy is put into the list only and gets no node.
        CIO_T* copy = symbol->InsertFieldCopy(first);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->TreeNode, nullptr);
    }
    // The caller raises the count itself, by as many as it has copied, before it calls
    // AfterFieldsInserted for the same number.
    symbol->InputSections[0]->Count += 2;
    // This step brings the rest into line: the paired output section grows from 1 to 3 as well,
    // and the fixed sections move back.
    symbol->AfterFieldsInserted(first, 2);
    // Two inputs were loaded and two copies added.
    EXPECT_EQ(symbol->Inputs.size(), 4u);
    EXPECT_EQ(symbol->OutputSections[0]->Count, 3);
    ExpectPositionsMatchIndexes(*symbol);

    CData_T* value = symbol->InsertParameterCopy(symbol->Parameters[0]);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->TreeNode, nullptr);
    // Symbol parameters follow the same order: copy, raise the count, then the closing call, which
    // moves R from position 1 to 2.
    symbol->ParameterDescriptions[0]->Count += 1;
    symbol->AfterParametersInserted(symbol->Parameters[0], 1);
    EXPECT_EQ(symbol->ParameterDescriptions[1]->StartPos, 2);
    ExpectPositionsMatchIndexes(*symbol);

    // Hung in afterwards, every member gets its node.
    Place(symbol);
    // Placing builds the nodes from the lists as they now are, so the copies appear in position
    // order just like loaded fields.
    EXPECT_EQ(ChildCaptions(symbol->InputsNode), (Strings{"In1::", "In2::", "In3::", "En::"}));
}

}  // namespace
