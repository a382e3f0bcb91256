// Record bodies of type 300 (a level per input) and type 87 (a date and a time as packed decimal).

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

using LevelAndDateTimeRecordsTest = LogicRecordTest;

// Covers two bodies whose values come from texts, partly from own parameters of inputs or outputs.
// Type 300 scales a level from 0 to 100 per input to a 16-bit word; type 87 packs a date and a
// time into five bytes. The tables compare bytes through CheckBodies. Texts that end the body with
// an exception are tested outside them, and there Fresh has to be called by hand before the symbol
// is built.
TEST_F(LevelAndDateTimeRecordsTest, Type300)
{
    const auto levels = [this](std::vector<std::string> texts) {
        return [this, texts] {
            CLogicModule_T* symbol = AddLogic(300, "t", Positions(static_cast<int>(texts.size()), 1));
            for (std::size_t i = 0; i < texts.size(); ++i) {
                SetOwnTexts(symbol->Inputs[i], {texts[i]});
            }
            return symbol;
        };
    };
    // 100 gives FFFF, 50 gives 32767 (7FFF) and 1 gives 655 (028F), fractions being cut off. The
    // leading count reaches up to the last input that is bound or has a text, so two empty unbound
    // inputs give 0.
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
             // Position 1 is missing but still takes a level word of 0, so input 2's FFFF stays
             // third.
             shape.inputs = {0, 2, 3};
             shape.outputs = {0};
             CLogicModule_T* symbol = AddLogic(300, "t", shape);
             SetOwnTexts(symbol->Inputs[2], {"100"});
             Bind(symbol->Inputs[0], "0");
             Bind(symbol->Inputs[3], "1");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Number({sink});
             return symbol;
         },
         "04 00 01 00 00 00 01 00 01 00 00 00 | 00 00 00 00 FF FF 00 00 | FE 01 00 03 00 FD 01 00 00 00"},
    });
    Fresh();
    CLogicModule_T* symbol = levels({"high"})();
    EXPECT_THROW(Body(symbol), platform::text::EConvertError);
}

// The date is the own text of output 5 and the time is parameter 0. Each piece becomes one byte
// with a decimal digit in each half, so 31 is written as 31 hexadecimal.
TEST_F(LevelAndDateTimeRecordsTest, Type87)
{
    const auto dated = [this](const char* date, const char* time) {
        return [this, date, time] {
            CLogicModule_T* symbol = AddLogic(87, "Clock", Positions(4, 6, 1));
            SetOwnTexts(symbol->Outputs[5], {date});
            SetParameter(symbol, 0, time);
            return symbol;
        };
    };
    CheckBodies({
        {"24/05/31 at 08:30, nothing bound", dated("24/05/31", "08:30"), "00 00 00 00 00 00 | 24 05 31 08 30"},
        {"inputs 0 and 3 bound, 1 and 2 not; output 5 routed",
         [this, dated] {
             CLogicModule_T* symbol = dated("99/12/01", "23:59")();
             Bind(symbol->Inputs[0], "1");
             // Being bound is enough here: nothing drives "Go", yet input 3 raises the count to 4.
             Bind(symbol->Inputs[3], "Go");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
             Wire(symbol, 5, sink, 0, "A");
             Wire(symbol, 0, sink, 1, "B");  // only output 5 is routed
             Number({sink});
             return symbol;
         },
         "04 00 00 00 | 01 00 01 00 00 00 | 99 12 01 23 59 | FE 01 00 00 00"},
        {"no range test: a negative piece and a short last one", dated("01/-1/9", "07:5"),
         "00 00 00 00 00 00 | 01 95 09 07 05"},
    });
}

TEST_F(LevelAndDateTimeRecordsTest, Type87PieceThatIsNoNumberEndsTheBody)
{
    // A missing third date piece or missing minutes fail just as letters do, with EConvertError.
    for (const auto& [date, time] : std::vector<std::pair<std::string, std::string>>{
             {"24/05", "08:30"}, {"24/05/31", "08"}, {"aa/05/31", "08:30"}}) {
        SCOPED_TRACE(date + " " + time);
        Fresh();
        CLogicModule_T* symbol = AddLogic(87, "Clock", Positions(1, 6, 1));
        SetOwnTexts(symbol->Outputs[5], {date});
        SetParameter(symbol, 0, time);
        EXPECT_THROW(Body(symbol), platform::text::EConvertError);
    }
    // Without output 5's date there is nothing to write.
    Fresh();
    // Output 5 gets no own text here, which is EDamagedProject and not a conversion error.
    CLogicModule_T* symbol = AddLogic(87, "Clock", Positions(1, 6, 1));
    SetParameter(symbol, 0, "08:30");
    EXPECT_THROW(Body(symbol), EDamagedProject);
}

}  // namespace
