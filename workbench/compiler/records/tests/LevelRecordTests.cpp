// The record body of type 300: a level per input.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

using LevelRecordTest = LogicRecordTest;

// Checks how type 300 turns the level text of each input into a 16-bit word, after the input count
// and the routing table and before the constant lists. An empty text or one outside 0 to 100 gives
// 0, while a text that is no number throws. The same table stands in
// LevelAndDateTimeRecordsTests.cpp, so a change of the format has to be made in both.
TEST_F(LevelRecordTest, Type300)
{
    const auto levels = [this](std::vector<std::string> texts) {
        return [this, texts] {
            CLogicModule_T* symbol = AddLogic(300, "t", Positions(static_cast<int>(texts.size()), 1));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // Gives the input exactly one own parameter, even for an empty text.
                SetOwnTexts(symbol->Inputs[i], {texts[i]});
            }
            return symbol;
        };
    };
    CheckBodies({
        {"four unbound inputs: 0, empty, 100, 50", levels({"0", "", "100", "50"}),
         "04 00 01 00 00 00 00 00 | 00 00 00 00 FF FF FF 7F"},
        {"150 and -1 are 0", levels({"150", "-1", "1"}), "03 00 01 00 00 00 00 00 | 00 00 00 00 8F 02"},
        {"no bound input and no text", levels({"", ""}), "00 00 01 00 00 00 00 00"},
        {"inputs 0 and 1 bound, all texts empty",
         [this] {
             CLogicModule_T* symbol = AddLogic(300, "t", Positions(3, 1));
             Bind(symbol->Inputs[0], "A");
             Bind(symbol->Inputs[1], "B");
             return symbol;
         },
         "02 00 01 00 00 00 00 00 | 00 00 00 00"},
        {"constant inputs, output 0 routed, an empty position below the count",
         [this] {
             SymbolShape shape;
             shape.inputs = {0, 2, 3};
             shape.outputs = {0};
             CLogicModule_T* symbol = AddLogic(300, "t", shape);
             SetOwnTexts(symbol->Inputs[2], {"100"});
             Bind(symbol->Inputs[0], "0");
             // Input 3 has no text, but its constant raises the count to 4. It is listed after FE,
             // the list of inputs tied to 1, and input 0 after FD.
             Bind(symbol->Inputs[3], "1");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Number({sink});
             return symbol;
         },
         "04 00 01 00 00 00 01 00 01 00 00 00 | 00 00 00 00 FF FF 00 00 | FE 01 00 03 00 FD 01 00 00 00"},
    });
    // The table leaves its last project behind, so the throwing case needs a new one.
    Fresh();
    CLogicModule_T* symbol = levels({"high"})();
    EXPECT_THROW(Body(symbol), platform::text::EConvertError);
}

}  // namespace
