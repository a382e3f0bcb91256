// How one input or output draws itself into the detail window, recorded on a fake canvas
// (characters 6 pixels wide).

#include "workbench/symbols/tests/SymbolTestFixture.h"

#include "platform/ui/RecordingCanvas.h"

using namespace symboltest;
using platform::ui::RecordingCanvas;

namespace {

constexpr int W = 100;  // column width
constexpr int H = 20;   // row height

// Inputs: In (expandable digital) at 0, Cmd (serial, two parameters) at 2.
// Outputs: Out (analog, no parameters) at 0, Lvl (any type, one parameter with unit) at 1.
constexpr const char* kDefinition =
    "<Module ID=\"30\" Caption=\"DRAW\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\" IsActiveIO=\"1\" MaxCount=\"4\"/>"
    "<IO StartPos=\"2\" BaseStr=\"Cmd\" SignalType=\"2\">"
    "<Parameter DataType=\"2\" BaseStr=\"Txt\" DefaultValue=\"on\"/>"
    "<Parameter DataType=\"2\" BaseStr=\"Alt\"/></IO>"
    "</Inputs><Outputs>"
    "<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"1\"/>"
    "<IO StartPos=\"1\" BaseStr=\"Lvl\" SignalType=\"3\"><Parameter DataType=\"0\" BaseStr=\"G\" Unit=\"dB\" "
    "DefaultValue=\"3\"/></IO>"
    "</Outputs></IOS></Module>";

class FieldDrawTest : public SymbolTest {
protected:
    std::vector<std::string> Draw(CIO_T* field, int x, int y)
    {
        RecordingCanvas canvas(3 * W, 200);
        field->Draw(x, y, W, H, canvas);
        return canvas.Entries();
    }
};

using Entries = std::vector<std::string>;

TEST_F(FieldDrawTest, BoundSelectedCurrentInput)
{
    CLogicModule_T* symbol = Load(kDefinition);
    CIO_T* in = symbol->Inputs[0];
    Bind(in, "sig");
    in->IsSelected = true;
    symbol->CurrentIO = in;
    EXPECT_EQ(Draw(in, 0, 0), (Entries{
                                  "TextRect 0,0,95,18 2,2 \"sig\" font=0xFFFFFF brush=0x8000001A",
                                  "MoveTo 0,18",
                                  "LineTo 90,18 pen=0xFF0000 w=2",
                                  "DrawFocusRect 0,0,95,20",
                                  "Polygon 85,13 85,23 95,18 pen=0x000000 w=1 brush=0xFFFFFF",
                                  // Output 0 stands beside it without parameters: half the middle column.
                                  "TextRect 102,1,150,19 104,3 \"In1\" font=0x0000FF brush=0x8000000F",
                              }));
}

TEST_F(FieldDrawTest, CommentedUnselectedInputAndUnboundSelectedOutput)
{
    CLogicModule_T* symbol = Load(kDefinition);
    CIO_T* in = symbol->Inputs[0];
    Bind(in, "sig");
    in->SetCommentOut(true);
    EXPECT_EQ(Draw(in, 0, 20)[0], "TextRect 0,20,95,38 2,22 \"//sig\" font=0x000000 brush=0xFFFFFF");

    CIO_T* out = symbol->Outputs[0];
    out->IsSelected = true;
    EXPECT_EQ(Draw(out, 2 * W, 0),
              (Entries{
                  "TextRect 200,0,295,18 202,2 \"\" font=0xFFFFFF brush=0x8000001A",
                  "MoveTo 200,18",
                  "LineTo 290,18 pen=0x0000FF w=2",
                  "Polygon 285,13 285,23 295,18 pen=0x000000 w=1 brush=0x000000",
                  // Text width + 7, ending at 2w - 5 (an input stands at position 0: at most w/2 - 2).
                  "TextRect 170,1,195,19 172,3 \"Out\" font=0x0000FF brush=0x8000000F",
              }));
}

TEST_F(FieldDrawTest, OutputParametersWithLabelsOnTheFreeLeftSide)
{
    CLogicModule_T* symbol = Load(kDefinition);
    CIO_T* out = symbol->Outputs[1];  // no input at position 1
    CData_T* gain = out->Parameters[0];
    gain->IsSelected = true;
    symbol->CurrentParameter = gain;
    EXPECT_EQ(Draw(out, 2 * W, 20),
              (Entries{
                  "MoveTo 200,38",
                  "LineTo 290,38 pen=0x008000 w=2",
                  "Polygon 285,33 285,43 295,38 pen=0x000000 w=1 brush=0x000000",
                  // Frame of the parameter cell: left and top in the button shadow, right and bottom in the
                  // button highlight.
                  "MoveTo 105,39",
                  "LineTo 105,20 pen=0x80000010 w=1",
                  "LineTo 194,20 pen=0x80000010 w=1",
                  "LineTo 194,39 pen=0x80000014 w=1",
                  "LineTo 104,39 pen=0x80000014 w=1",
                  "TextRect 106,21,194,39 108,23 \"3dB\" font=0xFFFFFF brush=0x8000001A",
                  // The label, right-aligned, ending 2 pixels before the middle column.
                  "TextRect 92,21,98,39 92,23 \"G\" font=0x0000FF brush=0xFFFFFF",
                  "DrawFocusRect 105,19,195,40",
              }));
}

TEST_F(FieldDrawTest, InputParametersWithLabelsOnTheFreeRightSide)
{
    CLogicModule_T* symbol = Load(kDefinition);
    CIO_T* cmd = symbol->Inputs[2];  // no output at position 2
    const Entries entries = Draw(cmd, 0, 40);
    const Entries labels = {
        "TextRect 106,41,194,59 108,43 \"on\" font=0x000000 brush=0x8000000F",
        "TextRect 202,41,295,59 203,43 \"Txt\" font=0x0000FF brush=0xFFFFFF",
        // The second parameter is empty and not selected: no value cell; its row is h + 5 lower.
        "TextRect 202,66,295,84 203,68 \"Alt\" font=0x0000FF brush=0xFFFFFF",
    };
    for (const std::string& label : labels) {
        EXPECT_NE(std::find(entries.begin(), entries.end(), label), entries.end()) << label;
    }
    EXPECT_NE(std::find(entries.begin(), entries.end(), "LineTo 90,58 pen=0x000000 w=2"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "MoveTo 105,84"), entries.end());
}

TEST_F(FieldDrawTest, LongLabelsOfOneRowNeitherCutEachOtherNorOverlap)
{
    // "Received" (48 wide) beside the short input "Send": both fit, the output takes what it needs.
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"X\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"Send\"/><IO StartPos=\"1\" BaseStr=\"Transmitted\"/>"
        "</Inputs><Outputs><IO StartPos=\"0\" BaseStr=\"Received\"/><IO StartPos=\"1\" BaseStr=\"Acknowledged\"/>"
        "</Outputs></IOS></Module>");
    const auto label = [&](CIO_T* field) {
        for (const std::string& entry : Draw(field, 0, 0)) {
            if (entry.find("font=0x0000FF") != std::string::npos) {
                return entry;
            }
        }
        return std::string();
    };
    EXPECT_EQ(label(symbol->Outputs[0]), "TextRect 140,1,195,19 142,3 \"Received\" font=0x0000FF brush=0x8000000F");
    EXPECT_EQ(label(symbol->Inputs[0]), "TextRect 102,1,140,19 104,3 \"Send\" font=0x0000FF brush=0x8000000F");
    // "Transmitted" (66) and "Acknowledged" (72) do not fit side by side: half the column each,
    // shortened so that the whole of what is drawn shows.
    EXPECT_EQ(label(symbol->Inputs[1]), "TextRect 102,1,150,19 104,3 \"Tran...\" font=0x0000FF brush=0x8000000F");
    EXPECT_EQ(label(symbol->Outputs[1]), "TextRect 147,1,195,19 149,3 \"Ackn...\" font=0x0000FF brush=0x8000000F");
}

TEST_F(FieldDrawTest, LabelsGiveWayToParameterCellsBeside)
{
    // Output 0 without parameters beside an input with parameters, and an input beside an output
    // with parameters: neither writes its label.
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"X\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"A\"><Parameter/><Parameter/></IO><IO StartPos=\"1\" BaseStr=\"B\"/>"
        "</Inputs><Outputs><IO StartPos=\"0\" BaseStr=\"P\"/><IO StartPos=\"1\" BaseStr=\"Q\"><Parameter/></IO>"
        "<IO StartPos=\"2\" BaseStr=\"R\"/><IO StartPos=\"3\" BaseStr=\"S\"/></Outputs></IOS></Module>");
    const auto labelled = [&](CIO_T* field) {
        for (const std::string& entry : Draw(field, 0, 0)) {
            if (entry.find("font=0x0000FF") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(labelled(symbol->Outputs[0]));
    EXPECT_FALSE(labelled(symbol->Inputs[1]));
    // No input at 2: input 0's two parameter rows reach row 2? Only when it has more than 2.
    EXPECT_TRUE(labelled(symbol->Outputs[2]));
    EXPECT_TRUE(labelled(symbol->Outputs[3]));
    auto* third = new CData_T(symbol->Inputs[0]);
    third->Description = symbol->InputSections[0]->ParameterTemplates[0];
    third->Index = 2;
    symbol->Inputs[0]->Parameters.push_back(third);
    EXPECT_FALSE(labelled(symbol->Outputs[2]));
    EXPECT_TRUE(labelled(symbol->Outputs[3]));
}

}  // namespace
