// Drawing a symbol's detail sheet on the recording canvas (h = 16, W = 300, w = 100; characters 6
// pixels wide).

#include "workbench/symbols/tests/DetailSheetFixture.h"

using namespace symboltest;

namespace {

class DetailDrawingTest : public DetailSheetTest {
protected:
    std::vector<std::string> Draw(CLogicModule_T* symbol)
    {
        FakeSheetForm& sheet = Sheet(symbol);
        sheet.canvas.ClearEntries();
        symbol->DrawDetail();
        return sheet.canvas.Entries();
    }
};

bool Has(const std::vector<std::string>& entries, const std::string& entry)
{
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

// The entries that start with the prefix.
std::vector<std::string> Starting(const std::vector<std::string>& entries, const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : entries) {
        if (entry.rfind(prefix, 0) == 0) {
            found.push_back(entry);
        }
    }
    return found;
}

TEST_F(DetailDrawingTest, BodyAndCaptionOfASymbolWithoutFields)
{
    CLogicModule_T* symbol = Shown(Module(""));
    EXPECT_EQ(Draw(symbol), (std::vector<std::string>{
                                // The visible part is cleared first.
                                "FillRect 0,0,300,1000 brush=0xFFFFFF",
                                // Body from (w, 10) to (2w, H + 10), H = 41.
                                "Rectangle 100,10,200,51 pen=0x000000 w=1 brush=0x8000000F",
                                // The caption's sunken frame and its centred text.
                                "MoveTo 105,30",
                                "LineTo 105,15 pen=0x80000010 w=1",
                                "LineTo 194,15 pen=0x80000010 w=1",
                                "LineTo 194,30 pen=0x80000014 w=1",
                                "LineTo 104,30 pen=0x80000014 w=1",
                                "TextRect 106,16,194,30 141,18 \"AND\" font=0x000000 brush=0x8000000F",
                            }));
}

TEST_F(DetailDrawingTest, FieldsOnTheirRowsInTheirColumns)
{
    CLogicModule_T* symbol = Shown(Module(Field(0) + Field(2), Field(0, "Out")));
    Bind(symbol->Inputs[0], "Sig058");
    Bind(symbol->Inputs[2], "Sig003");
    Bind(symbol->Outputs[0], "Sig076");
    const auto entries = Draw(symbol);
    // Input 0 on row 0 at x = 5 with its blue line; input 2 on row 2 (the empty slot leaves row 1
    // blank); output 0 on row 0 at x = 2w.
    EXPECT_TRUE(Has(entries, "TextRect 5,41,100,55 7,43 \"Sig058\" font=0x000000 brush=0xFFFFFF"));
    EXPECT_TRUE(Has(entries, "LineTo 95,55 pen=0xFF0000 w=2"));
    EXPECT_TRUE(Has(entries, "TextRect 5,83,100,97 7,85 \"Sig003\" font=0x000000 brush=0xFFFFFF"));
    EXPECT_TRUE(Has(entries, "TextRect 200,41,295,55 202,43 \"Sig076\" font=0x000000 brush=0xFFFFFF"));

    // A selected, current input is white on hot-light inside its focus rectangle.
    symbol->SelectIO(symbol->Inputs[0]);
    const auto selected = Draw(symbol);
    EXPECT_TRUE(Has(selected, "TextRect 5,41,100,55 7,43 \"Sig058\" font=0xFFFFFF brush=0x8000001A"));
    EXPECT_TRUE(Has(selected, "DrawFocusRect 5,41,100,57"));
}

TEST_F(DetailDrawingTest, SymbolParametersWithLabelsAndSelection)
{
    // An expandable description grown to 0..1 (values "7" and empty), an empty slot at 2 and a
    // plain description at 3 (empty).
    CLogicModule_T* symbol = Shown(Module(
        "", "",
        "<Parameter DataType=\"2\" BaseStr=\"Lvl\" Unit=\"dB\" StartPos=\"0\" IsActiveParameter=\"1\" MaxCount=\"3\" "
        "DefaultValue=\"7\"/>" +
            LogicParameter(2)));
    ASSERT_EQ(symbol->Parameters.size(), 3u);
    CData_T* second = symbol->InsertParameterCopy(symbol->Parameters[0]);
    symbol->AfterParametersInserted(symbol->Parameters[0], 1);
    ASSERT_EQ(symbol->Parameters.size(), 4u);
    ASSERT_EQ(symbol->Parameters[1], second);
    ASSERT_EQ(symbol->Parameters[2], nullptr);
    second->Value.clear();
    symbol->SelectParameter(second);

    // N = 4, R = 0: H = 5 * 21 + 30 = 135, y0 = 51; slot i at t = 56 + 21 i.
    const auto entries = Draw(symbol);
    EXPECT_TRUE(Has(entries, "Rectangle 100,10,200,145 pen=0x000000 w=1 brush=0x8000000F"));
    // Labels in red, ending 2 pixels left of the body: the expandable ones numbered from 1.
    EXPECT_TRUE(Has(entries, "TextRect 74,58,98,71 74,60 \"Lvl1\" font=0x0000FF brush=0xFFFFFF"));
    EXPECT_TRUE(Has(entries, "TextRect 74,79,98,92 74,81 \"Lvl2\" font=0x0000FF brush=0xFFFFFF"));
    EXPECT_TRUE(Has(entries, "TextRect 92,121,98,134 92,123 \"Q\" font=0x0000FF brush=0xFFFFFF"));
    // A value with its unit on button face; the selected empty one on hot-light with the focus.
    EXPECT_TRUE(Has(entries, "TextRect 106,57,194,71 108,59 \"7dB\" font=0x000000 brush=0x8000000F"));
    EXPECT_TRUE(Has(entries, "TextRect 106,78,194,92 108,80 \"\" font=0xFFFFFF brush=0x8000001A"));
    EXPECT_TRUE(Has(entries, "DrawFocusRect 105,76,195,93"));
    // The unselected empty one is only its frame; the empty slot's row stays blank.
    EXPECT_TRUE(Has(entries, "LineTo 105,119 pen=0x80000010 w=1"));
    EXPECT_TRUE(Starting(entries, "TextRect 106,120,").empty());
    EXPECT_TRUE(Starting(entries, "MoveTo 105,113").empty());
    EXPECT_EQ(Starting(entries, "DrawFocusRect").size(), 1u);
}

TEST_F(DetailDrawingTest, PagedSymbolShowsOnlyThePagesSignalType)
{
    const std::string fields = Fields(0, 1, "D", 0) + Fields(2, 3, "A", 1);
    CLogicModule_T* symbol = Load(Module(fields, fields, "", 25));
    MakeDeviceSymbol(symbol);
    nextFormMode = 1;
    BindAll(symbol->Inputs, "in");
    BindAll(symbol->Outputs, "out");
    const auto entries = Draw(symbol);
    // Inputs 2 and 3 and outputs 2 and 3 on rows 0 and 1 (analog: red lines).
    const std::vector<std::string> cells = Starting(entries, "TextRect ");
    EXPECT_TRUE(Has(cells, "TextRect 5,41,100,55 7,43 \"in2\" font=0x000000 brush=0xFFFFFF"));
    EXPECT_TRUE(Has(cells, "TextRect 5,62,100,76 7,64 \"in3\" font=0x000000 brush=0xFFFFFF"));
    EXPECT_TRUE(Has(cells, "TextRect 200,41,295,55 202,43 \"out2\" font=0x000000 brush=0xFFFFFF"));
    EXPECT_TRUE(Has(cells, "TextRect 200,62,295,76 202,64 \"out3\" font=0x000000 brush=0xFFFFFF"));
    EXPECT_TRUE(Has(entries, "LineTo 95,55 pen=0x0000FF w=2"));
    for (const std::string& cell : cells) {
        EXPECT_EQ(cell.find("\"in0\""), std::string::npos) << cell;
        EXPECT_EQ(cell.find("\"out1\""), std::string::npos) << cell;
    }
}

}  // namespace
