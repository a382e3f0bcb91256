// The mouse on a symbol's detail sheet (h = 16, p = 21, W = 300, w = 100): which field a point
// hits, and how clicks with Shift and Ctrl change the selection.

#include "workbench/symbols/tests/DetailSheetFixture.h"

#include "platform/ui/Canvas.h"

using namespace symboltest;
using Names = std::vector<std::string>;

namespace {

class DetailHitTest : public DetailSheetTest {
protected:
    // A click in the middle of the cell whose top left corner the editor would take.
    bool ClickIO(CLogicModule_T* symbol, CIO_T* field, bool shift = false, bool ctrl = false)
    {
        platform::ui::CanvasPoint at;
        EXPECT_TRUE(symbol->GetIOFieldOrigin(field, at));
        return symbol->SelectAtPoint(at.x + 40, at.y + 8, shift, ctrl);
    }
    bool ClickParameter(CLogicModule_T* symbol, CData_T* parameter, bool shift = false, bool ctrl = false)
    {
        platform::ui::CanvasPoint at;
        EXPECT_TRUE(symbol->GetParameterFieldOrigin(parameter, at));
        return symbol->SelectAtPoint(at.x + 40, at.y + 8, shift, ctrl);
    }
};

TEST_F(DetailHitTest, PointsOfTheStandardLayout)
{
    // Three inputs and three outputs without parameters, no symbol parameters: R = 3, H = 104.
    CLogicModule_T* symbol = Shown(Module(Fields(0, 2), Fields(0, 2, "Out")));
    ASSERT_EQ(symbol->GetDetailHeight(), 104);
    const struct {
        int x;
        int y;
        const char* field;  // "-" for a miss
    } cases[] = {
        {50, 45, "I0"},  {95, 45, "I0"},  // the last pixel but 4 of the column
        {50, 62, "I1"},                   // the first pixel below the gap
        {206, 45, "O0"},                  // the first pixel after the 6-pixel margin
        {50, 40, "-"},                    // above the first row (Y < h + 25)
        {50, 57, "-"},                    // the gap under row 0
        {4, 45, "-"},                     // the window's left margin
        {205, 45, "-"},                   // the output column's left margin
        {96, 45, "-"},                    // the last 4 pixels of the input column
        {150, 45, "-"},                   // the body: no parameters there
        {50, 100, "-"},                   // the input column at the height of the symbol parameters
        {50, 105, "-"},                   // below the sheet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(FieldName(symbol->GetIOAtPoint(c.x, c.y)), c.field);
        EXPECT_EQ(symbol->GetParameterAtPoint(c.x, c.y), nullptr);
        symbol->ClearSelection();
        symbol->CurrentIO = nullptr;
        EXPECT_EQ(symbol->SelectAtPoint(c.x, c.y, false, false), std::string(c.field) != "-");
        EXPECT_EQ(CurrentName(*symbol), c.field);
    }
}

TEST_F(DetailHitTest, ClicksWithShiftAndCtrlOnInputs)
{
    CLogicModule_T* symbol = Shown(Module(Fields(0, 5), Fields(0, 0, "Out")));
    const auto I = [&](int pos) { return symbol->Inputs[static_cast<std::size_t>(pos)]; };

    ASSERT_TRUE(ClickIO(symbol, I(2)));
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I2"}));
    EXPECT_EQ(CurrentName(*symbol), "I2");

    ASSERT_TRUE(ClickIO(symbol, I(5), true, false));
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I2", "I3", "I4", "I5"}));
    EXPECT_EQ(CurrentName(*symbol), "I2");

    ASSERT_TRUE(ClickIO(symbol, I(2), false, true));
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I3", "I4", "I5"}));
    EXPECT_EQ(CurrentName(*symbol), "I3");

    // A plain click on a selected input keeps the selection and makes it current.
    ASSERT_TRUE(ClickIO(symbol, I(4)));
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I3", "I4", "I5"}));
    EXPECT_EQ(CurrentName(*symbol), "I4");
    // On an unselected one it leaves only that one.
    ASSERT_TRUE(ClickIO(symbol, I(0)));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"I0"}));

    // Shift on an output with an input current selects only the output.
    ASSERT_TRUE(ClickIO(symbol, symbol->Outputs[0], true, false));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"O0"}));
    EXPECT_EQ(CurrentName(*symbol), "O0");
    // Ctrl on the selected current output removes it: nothing is left to be current.
    ASSERT_TRUE(ClickIO(symbol, symbol->Outputs[0], false, true));
    EXPECT_EQ(SortedSelection(*symbol), Names{});
    EXPECT_EQ(CurrentName(*symbol), "-");

    symbol->SelectedIOs = {I(5), I(4), I(3)};
    symbol->SortIOSelection();
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I3", "I4", "I5"}));
}

TEST_F(DetailHitTest, ShiftRangeOfFieldParametersAcrossPositions)
{
    // Inputs 0 to 4 with three parameters each; the third of input 1 is current.
    CLogicModule_T* symbol = Shown(Module(Fields(0, 4, "In", 0, FieldParameters(3))));
    const auto P = [&](int pos, int k) {
        return symbol->Inputs[static_cast<std::size_t>(pos)]->Parameters[static_cast<std::size_t>(k)];
    };
    ASSERT_TRUE(ClickParameter(symbol, P(1, 2)));
    EXPECT_EQ(SelectionNames(*symbol), (Names{"I1.2"}));

    ASSERT_TRUE(ClickParameter(symbol, P(4, 1), true, false));
    EXPECT_EQ(SortedSelection(*symbol),
              (Names{"I1.2", "I2.0", "I2.1", "I2.2", "I3.0", "I3.1", "I3.2", "I4.0", "I4.1"}));
    EXPECT_EQ(CurrentName(*symbol), "I1.2");

    // Within one input: from the anchor to the clicked one.
    ASSERT_TRUE(ClickParameter(symbol, P(1, 0), true, false));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"I1.0", "I1.1", "I1.2"}));
}

TEST_F(DetailHitTest, ParameterHitsTheCellDrawnUnderThePoint)
{
    // Input 0 has three parameters, drawn on rows 0, 1 and 2 of the body; input 1 stands on row 3.
    CLogicModule_T* symbol = Shown(Module(Field(0, "A", 0, FieldParameters(3)) + Field(1)));
    const int row2 = 21 * 3 + 20 + 8;
    EXPECT_EQ(ParameterName(symbol->GetParameterAtPoint(150, row2)), "I0.2");
    ASSERT_TRUE(symbol->SelectAtPoint(150, row2, false, false));
    EXPECT_EQ(CurrentName(*symbol), "I0.2");
    EXPECT_EQ(FieldName(symbol->GetIOAtPoint(50, 21 * 4 + 20 + 8)), "I1");
    EXPECT_EQ(symbol->GetIOAtPoint(50, row2), nullptr);
}

TEST_F(DetailHitTest, SymbolParametersOnlyInTheBodyAndNeverMixed)
{
    // One input with two parameters; symbol parameters at 0, 2 and 3 (slot 1 empty).
    CLogicModule_T* symbol = Shown(
        Module(Field(0, "A", 0, FieldParameters(2)), "", LogicParameter(0) + LogicParameter(2) + LogicParameter(3)));
    // R = 2: y0 = 93, slot i from 98 + 21 i.
    const auto slotY = [](int i) { return 98 + 21 * i + 8; };
    EXPECT_EQ(symbol->GetParameterAtPoint(50, slotY(0)), nullptr);      // input column
    EXPECT_EQ(symbol->GetParameterAtPoint(250, slotY(0)), nullptr);     // output column
    EXPECT_EQ(symbol->GetParameterAtPoint(150, slotY(1)), nullptr);     // the empty slot
    EXPECT_EQ(symbol->GetParameterAtPoint(150, 98 + 21 + 2), nullptr);  // the gap above slot 1
    EXPECT_EQ(ParameterName(symbol->GetParameterAtPoint(150, slotY(2))), "L2");

    // Input parameters selected, then Ctrl on a symbol parameter: those go first.
    symbol->SelectAllIOParameters();
    ASSERT_EQ(SortedSelection(*symbol), (Names{"I0.0", "I0.1"}));
    ASSERT_TRUE(symbol->SelectAtPoint(150, slotY(0), false, true));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"L0"}));
    // Shift from symbol parameter 0 to 3: the filled slots between.
    ASSERT_TRUE(symbol->SelectAtPoint(150, slotY(3), true, false));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"L0", "L2", "L3"}));
    EXPECT_EQ(CurrentName(*symbol), "L0");
    // Ctrl on an input parameter clears the symbol parameters first.
    ASSERT_TRUE(symbol->SelectAtPoint(150, 41 + 21 + 8, false, true));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"I0.1"}));
}

TEST_F(DetailHitTest, PagedSymbolAndWalkingCondition)
{
    // Page 1 of a paged device symbol with four digital inputs: row 0 shows input 4.
    CLogicModule_T* paged = Load(Module(Fields(0, 3, "D", 0) + Fields(4, 5, "A", 1), "", "", 24));
    MakeDeviceSymbol(paged);
    nextFormMode = 1;
    Sheet(paged);
    for (const auto& [shift, ctrl] : {std::pair{false, false}, {true, false}, {false, true}}) {
        paged->ClearSelection();
        paged->CurrentIO = nullptr;
        ASSERT_TRUE(paged->SelectAtPoint(50, 45, shift, ctrl));
        EXPECT_EQ(CurrentName(*paged), "I4");
    }

    // The first input has an expandable parameter list: below the last input nothing is hit.
    nextFormMode = 0;
    CLogicModule_T* walking = Shown(
        Module(Field(0, "In", 0, FieldParameters(2, " IsActiveParameter=\"1\"")) + Field(1), Fields(0, 5, "Out")));
    ASSERT_EQ(walking->GetInputSheetRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(FieldName(walking->GetIOAtPoint(50, 21 * 3 + 20 + 8)), "I1");
    EXPECT_EQ(walking->GetIOAtPoint(50, 21 * 4 + 20 + 8), nullptr);
    EXPECT_FALSE(walking->SelectAtPoint(50, 21 * 4 + 20 + 8, false, false));
}

TEST_F(DetailHitTest, ShiftOrCtrlFromTheOtherKindOfParameterStartsAfresh)
{
    // Input 0 with two parameters, input 1 with one; symbol parameters at 0 and 1.
    CLogicModule_T* symbol = Shown(Module(Field(0, "A", 0, FieldParameters(2)) + Field(1, "B", 0, FieldParameters(1)),
                                          "", LogicParameter(0) + LogicParameter(1)));
    CData_T* i00 = symbol->Inputs[0]->Parameters[0];
    CData_T* i01 = symbol->Inputs[0]->Parameters[1];
    CData_T* i10 = symbol->Inputs[1]->Parameters[0];
    CData_T* l0 = symbol->Parameters[0];
    CData_T* l1 = symbol->Parameters[1];

    // Shift on a symbol parameter while a field parameter is current: that one alone.
    ASSERT_TRUE(ClickParameter(symbol, i00));
    ASSERT_TRUE(ClickParameter(symbol, l1, true, false));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"L1"}));
    EXPECT_EQ(CurrentName(*symbol), "L1");

    // Shift on a field parameter while a symbol parameter is current: that one alone.
    ASSERT_TRUE(ClickParameter(symbol, l0, false, true));
    ASSERT_EQ(SortedSelection(*symbol), (Names{"L0", "L1"}));
    ASSERT_TRUE(ClickParameter(symbol, i10, true, false));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"I1.0"}));
    EXPECT_EQ(CurrentName(*symbol), "I1.0");

    // Ctrl among field parameters adds and takes away; the current one passes to the first left.
    ASSERT_TRUE(ClickParameter(symbol, i01, false, true));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"I0.1", "I1.0"}));
    EXPECT_EQ(CurrentName(*symbol), "I0.1");
    ASSERT_TRUE(ClickParameter(symbol, i01, false, true));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"I1.0"}));
    EXPECT_EQ(CurrentName(*symbol), "I1.0");

    // Shift upwards across fields: from the clicked parameter to the anchor in body order.
    ASSERT_TRUE(ClickParameter(symbol, i01, true, false));
    EXPECT_EQ(SortedSelection(*symbol), (Names{"I0.1", "I1.0"}));
    EXPECT_EQ(CurrentName(*symbol), "I1.0");
}

}  // namespace
