// The selection primitives of a symbol's detail sheet: deselecting, the select-alls and sorting.

#include "workbench/symbols/tests/DetailSheetFixture.h"

using namespace symboltest;
using Names = std::vector<std::string>;

namespace {

// These tests use Load and not Shown, so the selection calls run without a fake sheet window.
class DetailSelectionTest : public SymbolTest {};

TEST_F(DetailSelectionTest, DeselectKeepsOrderAndPassesCurrentOn)
{
    CLogicModule_T* symbol = Load(Module(Fields(0, 3), Fields(0, 1, "Out")));
    symbol->SelectIO(symbol->Inputs[1]);
    symbol->SelectIO(symbol->Outputs[0]);
    symbol->SelectIO(symbol->Inputs[3]);
    // The steps below depend on I3 being current, which it is because it was selected last.
    ASSERT_EQ(CurrentName(*symbol), "I3");

    symbol->DeselectIO(symbol->Outputs[0]);  // not current: the current one stays
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I1", "I3"}));
    EXPECT_EQ(CurrentName(*symbol), "I3");
    // SelectionNames reads only the lists, so the flag on the field needs its own check.
    EXPECT_FALSE(symbol->Outputs[0]->IsSelected);

    // I0 goes to the end of the list and becomes current, so that the next call has to make I3
    // current again without moving it.
    symbol->SelectIO(symbol->Inputs[0]);
    symbol->SelectIO(symbol->Inputs[3]);  // already listed: stays where it was, becomes current
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I1", "I3", "I0"}));
    symbol->DeselectIO(symbol->Inputs[3]);  // the current one: the first remaining one takes over
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I1", "I0"}));
    EXPECT_EQ(CurrentName(*symbol), "I1");

    symbol->DeselectIO(symbol->Inputs[2]);  // not selected: nothing happens
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I1", "I0"}));
    // I1 is current and hands over to I0; removing that one too leaves no successor, and CurrentIO
    // must become null.
    symbol->DeselectIO(symbol->Inputs[1]);
    symbol->DeselectIO(symbol->Inputs[0]);
    EXPECT_TRUE(symbol->SelectedIOs.empty());
    EXPECT_EQ(symbol->CurrentIO, nullptr);
}

TEST_F(DetailSelectionTest, DeselectParameterLikewise)
{
    CLogicModule_T* symbol = Load(Module("", "", LogicParameter(0) + LogicParameter(1) + LogicParameter(2)));
    // No null check is needed, as slots 0 to 2 are all filled. The loop leaves L2 current.
    for (CData_T* parameter : symbol->Parameters) {
        symbol->SelectParameter(parameter);
    }
    symbol->DeselectParameter(symbol->Parameters[2]);
    EXPECT_EQ(SortedSelection(*symbol), (Names{"L0", "L1"}));
    EXPECT_EQ(CurrentName(*symbol), "L0");
    // L0 is current by now, so this passes the role to L1, and the next call empties the list.
    symbol->DeselectParameter(symbol->Parameters[0]);
    symbol->DeselectParameter(symbol->Parameters[1]);
    EXPECT_EQ(symbol->CurrentParameter, nullptr);
    EXPECT_TRUE(SortedSelection(*symbol).empty());
}

TEST_F(DetailSelectionTest, SelectAlls)
{
    // Input 2 and output 2 both carry parameters; output 4 too, with no input there.
    CLogicModule_T* symbol =
        Load(Module(Fields(0, 1) + Field(2, "A", 0, FieldParameters(2)),
                    Field(0, "Out") + Field(2, "B", 0, FieldParameters(1)) + Field(4, "C", 0, FieldParameters(1)),
                    LogicParameter(0) + LogicParameter(2)));
    // Inputs are listed before outputs, the empty output slots 1 and 3 are skipped, and the last
    // field added ends up current.
    symbol->SelectAllSignals();
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I0", "I1", "I2", "O0", "O2", "O4"}));
    EXPECT_EQ(CurrentName(*symbol), "O4");
    EXPECT_TRUE(SortedSelection(*symbol).size() == 6u);

    symbol->SelectAllIOParameters();
    // O2.0 is absent: where input and output at one position both have parameters, only the
    // input's are taken. Output 4 has no input beside it, so O4.0 is included.
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I2.0", "I2.1", "O4.0"}));
    EXPECT_EQ(symbol->CurrentIO, nullptr);
    EXPECT_EQ(CurrentName(*symbol), "O4.0");
    EXPECT_FALSE(symbol->Outputs[0]->IsSelected);

    symbol->SelectAllLogicParameters();
    EXPECT_EQ(SelectionNames(*symbol), (Names{"L0", "L2"}));
    EXPECT_EQ(CurrentName(*symbol), "L2");
    // The flag comparison inside SortedSelection shows that the field parameters selected before
    // have lost their flags too.
    EXPECT_EQ(SortedSelection(*symbol), (Names{"L0", "L2"}));

    CLogicModule_T* bare = Load(Module(""));
    bare->SelectAllSignals();
    EXPECT_TRUE(bare->SelectedIOs.empty());
    EXPECT_EQ(CurrentName(*bare), "-");
}

TEST_F(DetailSelectionTest, SortByPosition)
{
    CLogicModule_T* symbol = Load(Module(Fields(0, 5), Fields(0, 5, "Out")));
    symbol->SelectIO(symbol->Inputs[5]);
    symbol->SelectIO(symbol->Outputs[1]);
    symbol->SelectIO(symbol->Inputs[4]);
    symbol->SelectIO(symbol->Inputs[3]);
    symbol->SortIOSelection();
    // Sorting goes by position across both kinds, so O1 comes before I3. SelectionNames keeps the
    // list order, which SortedSelection would hide.
    EXPECT_EQ(SelectionNames(*symbol), (Names{"O1", "I3", "I4", "I5"}));
    // I3 was selected last and stays current; sorting does not pass the role to the new first
    // entry, O1.
    EXPECT_EQ(CurrentName(*symbol), "I3");
}

}  // namespace
