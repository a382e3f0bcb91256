// The geometry of a symbol's detail sheet (h = 16, p = 21, W = 300): heights, the rows of the
// three layouts and the origins of the editor's cells.

#include "workbench/symbols/tests/DetailSheetFixture.h"

#include "platform/ui/Canvas.h"

using namespace symboltest;
using platform::ui::CanvasPoint;

namespace {

class DetailGeometryTest : public DetailSheetTest {};

CanvasPoint IOOrigin(const CLogicModule_T& symbol, const CIO_T* field)
{
    CanvasPoint at{-1, -1};
    EXPECT_TRUE(symbol.GetIOFieldOrigin(field, at));
    return at;
}

CanvasPoint ParameterOrigin(const CLogicModule_T& symbol, const CData_T* parameter)
{
    CanvasPoint at{-1, -1};
    EXPECT_TRUE(symbol.GetParameterFieldOrigin(parameter, at));
    return at;
}

TEST_F(DetailGeometryTest, SymbolWithoutFieldsIsOneRowHigh)
{
    CLogicModule_T* symbol = Shown(Module(""));
    EXPECT_EQ(symbol->GetRowHeight(), 16);
    EXPECT_EQ(symbol->GetDetailHeight(), 41);
}

TEST_F(DetailGeometryTest, ThreeRowsAndTwoSymbolParameters)
{
    CLogicModule_T* symbol = Shown(Module(Fields(0, 2), "", LogicParameter(0) + LogicParameter(1)));
    ASSERT_EQ(symbol->GetDetailRowCount(), 3);
    EXPECT_EQ(symbol->GetDetailHeight(), 156);

    EXPECT_EQ(IOOrigin(*symbol, symbol->Inputs[0]), (CanvasPoint{5, 41}));
    EXPECT_EQ(IOOrigin(*symbol, symbol->Inputs[1]), (CanvasPoint{5, 62}));
    EXPECT_EQ(IOOrigin(*symbol, symbol->Inputs[2]), (CanvasPoint{5, 83}));
    // y0 = 114: the parameters start 5 below it.
    EXPECT_EQ(ParameterOrigin(*symbol, symbol->Parameters[0]), (CanvasPoint{105, 119}));
    EXPECT_EQ(ParameterOrigin(*symbol, symbol->Parameters[1]), (CanvasPoint{300 / 3 + 5, 140}));

    FakeSheetForm& sheet = Sheet(symbol);
    symbol->DrawDetail();
    EXPECT_EQ(sheet.sheetHeight, 166);
    const auto& entries = sheet.canvas.Entries();
    // The separator is a frame two pixels high at y0 - 5.
    EXPECT_NE(std::find(entries.begin(), entries.end(), "LineTo 105,109 pen=0x80000010 w=1"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "LineTo 194,109 pen=0x80000010 w=1"), entries.end());
}

TEST_F(DetailGeometryTest, EmptyParameterSlotStillCountsInTheHeight)
{
    // Symbol parameters at 0 and 2: three slots, the middle one empty.
    CLogicModule_T* symbol = Shown(Module(Fields(0, 0), "", LogicParameter(0) + LogicParameter(2)));
    ASSERT_EQ(symbol->Parameters.size(), 3u);
    EXPECT_EQ(symbol->GetDetailHeight(), (1 + 3 + 1) * 21 + 20 + 10);
    EXPECT_EQ(ParameterOrigin(*symbol, symbol->Parameters[2]).y, (1 + 1) * 21 + 30 + 5 + 2 * 21);
}

TEST_F(DetailGeometryTest, NothingWithoutADetailWindow)
{
    CLogicModule_T* symbol = Load(Module(Fields(0, 1)));
    symbol->SelectIO(symbol->Inputs[0]);
    CanvasPoint at;
    EXPECT_EQ(symbol->GetRowHeight(), 0);
    EXPECT_FALSE(symbol->GetCurrentFieldOrigin(at));
    EXPECT_FALSE(symbol->SelectAtPoint(50, 45, false, false));
    EXPECT_EQ(symbol->GetIOAtPoint(50, 45), nullptr);
    symbol->DrawDetail();  // nothing to draw on
    EXPECT_EQ(symbol->DetailForm, nullptr);
}

TEST_F(DetailGeometryTest, RowsOfTheThreeLayouts)
{
    const struct {
        const char* name;
        std::string definition;
        bool device;
        int page;
        std::vector<int> inputs;
        std::vector<int> outputs;
    } cases[] = {
        // An empty slot takes a blank row in both columns; fields with parameters take one row
        // per parameter.
        {"standard",
         Module(Field(0) + Field(2, "A", 0, FieldParameters(2)) + Field(3), Field(1) + Field(2)),
         false,
         0,
         {0, -1, 2, 4},
         {-1, 1, 2}},
        // The first input carries an expandable parameter list in an expandable section: the
        // outputs follow all input rows, an empty output slot takes none.
        {"stacked",
         Module(Field(0, "In", 0, FieldParameters(1, " IsActiveParameter=\"1\""), " IsActiveIO=\"1\"") + Field(1),
                Field(1) + Field(3)),
         false,
         0,
         {0, 1},
         {-1, 2, -1, 3}},
        // A paged device symbol shows the fields of the page's signal type from row 0.
        {"paged page 1",
         Module(Fields(0, 1, "D", 0) + Fields(2, 3, "A", 1), Field(0, "D", 0) + Field(1, "A", 1), "", 25),
         true,
         1,
         {-1, -1, 0, 1},
         {-1, 0}},
        {"paged page 0",
         Module(Fields(0, 1, "D", 0) + Fields(2, 3, "A", 1), Field(0, "D", 0) + Field(1, "A", 1), "", 25),
         true,
         0,
         {0, 1, -1, -1},
         {0, -1}},
        // The same type code in the logic program is not paged.
        {"program symbol", Module(Fields(0, 1, "D", 0) + Fields(2, 3, "A", 1), "", "", 25), false, 1, {0, 1, 2, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogicModule_T* symbol = Load(c.definition);
        ASSERT_NE(symbol, nullptr);
        if (c.device) {
            MakeDeviceSymbol(symbol);
        }
        nextFormMode = c.page;
        Sheet(symbol);
        EXPECT_EQ(symbol->GetInputSheetRows(), c.inputs);
        EXPECT_EQ(symbol->GetOutputSheetRows(), c.outputs);
    }
}

TEST_F(DetailGeometryTest, ExtraRowsOfTheFirstInputSection)
{
    // An expandable first section whose inputs have two parameters each: one extra row per input
    // of that section; the inputs of later sections do not count.
    CLogicModule_T* symbol = Shown(Module(Field(0, "In", 0, FieldParameters(2), " IsActiveIO=\"1\" MaxCount=\"4\"") +
                                          Field(1, "B", 0, FieldParameters(3))));
    EXPECT_EQ(symbol->GetFirstSectionExtraRows(), 1);

    CLogicModule_T* grown = Shown(Module(Field(0, "In", 0, FieldParameters(2), " IsActiveIO=\"1\" MaxCount=\"4\"")));
    GrowLastSection(grown, true);
    GrowLastSection(grown, true);
    EXPECT_EQ(grown->GetFirstSectionExtraRows(), 3);
}

TEST_F(DetailGeometryTest, OriginsFollowTheDrawnRows)
{
    // Input 0 has three parameters; its parameter j opens j rows below its own row, and input 1
    // starts below them. The output beside input 1 stands on row 1 of its own column.
    CLogicModule_T* symbol = Shown(Module(Field(0, "A", 0, FieldParameters(3)) + Field(1), Field(0) + Field(1)));
    EXPECT_EQ(ParameterOrigin(*symbol, symbol->Inputs[0]->Parameters[0]), (CanvasPoint{105, 41}));
    EXPECT_EQ(ParameterOrigin(*symbol, symbol->Inputs[0]->Parameters[2]), (CanvasPoint{105, 83}));
    EXPECT_EQ(IOOrigin(*symbol, symbol->Inputs[1]), (CanvasPoint{5, 104}));
    EXPECT_EQ(IOOrigin(*symbol, symbol->Outputs[1]), (CanvasPoint{200, 62}));

    CanvasPoint at;
    EXPECT_FALSE(symbol->GetCurrentFieldOrigin(at));
    symbol->SelectParameter(symbol->Inputs[0]->Parameters[1]);
    ASSERT_TRUE(symbol->GetCurrentFieldOrigin(at));
    EXPECT_EQ(at, (CanvasPoint{105, 62}));
    symbol->SelectIO(symbol->Outputs[0]);  // the current input/output comes first
    ASSERT_TRUE(symbol->GetCurrentFieldOrigin(at));
    EXPECT_EQ(at, (CanvasPoint{200, 41}));
}

TEST_F(DetailGeometryTest, OutputOnPageTwoOfAPagedSymbol)
{
    // Three digital and two analog inputs and outputs, then serial ones: on page 2 the output at
    // position p stands on row p - 5.
    const std::string fields = Fields(0, 2, "D", 0) + Fields(3, 4, "A", 1) + Fields(5, 6, "S", 2);
    CLogicModule_T* symbol = Load(Module(fields, fields, "", 25));
    MakeDeviceSymbol(symbol);
    nextFormMode = 2;
    Sheet(symbol);
    EXPECT_EQ(IOOrigin(*symbol, symbol->Outputs[5]), (CanvasPoint{200, 41}));
    EXPECT_EQ(IOOrigin(*symbol, symbol->Outputs[6]), (CanvasPoint{200, 62}));
    EXPECT_EQ(IOOrigin(*symbol, symbol->Inputs[6]), (CanvasPoint{5, 62}));
    // A field of another page has no cell on this one.
    CanvasPoint at;
    EXPECT_FALSE(symbol->GetIOFieldOrigin(symbol->Outputs[0], at));
}

}  // namespace
