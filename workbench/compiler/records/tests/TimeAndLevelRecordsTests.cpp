// Record bodies that route outputs and carry time or level words: types 83 to 86, 97, 104, 100,
// and the counted tables with one level per output of types 96, 101 and 103.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/text/NumberConversion.h"

using namespace compilertest;

namespace {

using TimeAndLevelRecordsTest = LogicRecordTest;

// Each output writes its position, its number of targets and, per target, module number and input
// position. The time follows as a 32-bit count of twentieths, then the inputs tied to 1 (FE) and
// to 0 (FD), a list being left out when it has no entry. A time of 1.5 is thus 30, or 1E 00 00 00.
// Type 84 adds a second routing group that leads to its own input 0, and writes the time twice.
TEST_F(TimeAndLevelRecordsTest, TypesWithATimeWordRouteEveryOutput)
{
    CheckBodies({
        {"83: only output 1 routed, to two inputs",
         [this] {
             CLogicModule_T* symbol = AddLogic(83, "t", Positions(0, 3, 1));
             SetParameter(symbol, 0, "1.5");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
             Wire(symbol, 1, sink, 0, "A");
             Bind(sink->Inputs[1], "A");
             // Module numbers follow this order from 1, so output 1 writes two targets, 01 00 00
             // 00 and 01 00 01 00, both on sink.
             Number({sink, symbol});
             return symbol;
         },
         "00 00 00 00 | 01 00 02 00 01 00 00 00 01 00 01 00 | 02 00 00 00 | 1E 00 00 00"},
        {"83: input 2 tied to 1, input 0 to 0",
         [this] {
             CLogicModule_T* symbol = AddLogic(83, "t", Positions(3, 1, 1));
             SetParameter(symbol, 0, "1");
             Bind(symbol->Inputs[2], "1");
             Bind(symbol->Inputs[0], "0");
             return symbol;
         },
         "00 00 00 00 | 14 00 00 00 | FE 01 00 02 00 FD 01 00 00 00"},
        {"83: signals named One and _1 are ordinary",
         [this] {
             CLogicModule_T* symbol = AddLogic(83, "t", Positions(2, 1, 1));
             SetParameter(symbol, 0, "1");
             Bind(symbol->Inputs[0], "One");
             // Neither name makes its input a constant, so no FE or FD list follows the time.
             Bind(symbol->Inputs[1], "_1");
             return symbol;
         },
         "00 00 00 00 | 14 00 00 00"},
        {"83: the product is rounded to single precision before truncation",
         [this] {
             CLogicModule_T* symbol = AddLogic(83, "t", Positions(1, 1, 1));
             // The double nearest 1.15 lies just below it, so the exact product with 20 is
             // slightly under 23 and would truncate to 22. Rounding to single precision first
             // gives 23, or 17 hex.
             SetParameter(symbol, 0, "1.15");
             return symbol;
         },
         "00 00 00 00 | 17 00 00 00"},
        {"83: a target on a symbol that is not compiled has module number 0",
         [this] {
             CLogicModule_T* symbol = AddLogic(83, "t", Positions(0, 1, 1));
             // -0.07 times 20 is -1.4; truncation goes toward zero and gives -1, or FF FF FF FF.
             SetParameter(symbol, 0, "-0.07");
             CLogicModule_T* skipped = AddLogic(12, "skipped", Positions(3, 0));
             skipped->IsComment = true;
             Wire(symbol, 0, skipped, 2, "A");
             Number({symbol});
             return symbol;
         },
         "00 00 01 00 00 00 02 00 | FF FF FF FF"},
        {"84: output 0 unbound still routes back into the symbol, the time twice",
         [this] {
             CLogicModule_T* other = AddLogic(12, "other", Positions(1, 0));
             CLogicModule_T* symbol = AddLogic(84, "t", Positions(2, 1, 1));
             SetParameter(symbol, 0, "1.5");
             Bind(symbol->Inputs[0], "0");
             Bind(symbol->Inputs[1], "1");  // input 1 is not looked at
             // As module 2 the symbol is its own target: 00 00 01 00 02 00 00 00 is one target,
             // module 2, input 0.
             Number({other, symbol});
             return symbol;
         },
         "00 00 00 00 | 00 00 01 00 02 00 00 00 | 1E 00 00 00 | 1E 00 00 00 | FD 01 00 00 00"},
        {"84: output 0 routed",
         [this] {
             CLogicModule_T* symbol = AddLogic(84, "t", Positions(1, 1, 1));
             SetParameter(symbol, 0, "0.05");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Number({symbol, sink});
             return symbol;
         },
         "00 00 01 00 02 00 00 00 | 00 00 01 00 01 00 00 00 | 01 00 00 00 | 01 00 00 00"},
    });
}

// The level is a percentage of 65535, truncated to a 16-bit word: 50 percent is 32767.5 and writes
// FF 7F. A value outside the range writes 0 instead of the nearest limit.
TEST_F(TimeAndLevelRecordsTest, Type100WritesTheLevelWordOfParameter0)
{
    const auto level = [this](const char* text) {
        return [this, text] {
            CLogicModule_T* symbol = AddLogic(100, "lv", Positions(2, 2, 1));
            SetParameter(symbol, 0, text);
            Bind(symbol->Inputs[0], "1");
            Bind(symbol->Inputs[1], "0");  // input 0 alone feeds the lists
            return symbol;
        };
    };
    CheckBodies({
        {"100", level("100"), "00 00 00 00 01 00 00 00 | FF FF | FE 01 00 00 00"},
        {"50", level("50"), "00 00 00 00 01 00 00 00 | FF 7F | FE 01 00 00 00"},
        {"101 is above the range", level("101"), "00 00 00 00 01 00 00 00 | 00 00 | FE 01 00 00 00"},
        {"-1 is 65535 in 16 bits", level("-1"), "00 00 00 00 01 00 00 00 | 00 00 | FE 01 00 00 00"},
    });
}

TEST_F(TimeAndLevelRecordsTest, EveryTypeOfTheTimeBodyWritesIt)
{
    // These five types share one body: an unrouted output 0, then 20 twentieths as 14 00 00 00.
    for (const int type : {83, 85, 86, 97, 104}) {
        SCOPED_TRACE(type);
        Fresh();
        CLogicModule_T* symbol = AddLogic(type, "t", Positions(1, 1, 1));
        SetParameter(symbol, 0, "1");
        EXPECT_TRUE(testsupport::BytesEqual(Hex("00 00 00 00 14 00 00 00"), Body(symbol)));
    }
}

TEST_F(TimeAndLevelRecordsTest, ParameterThatIsNoNumberEndsTheBody)
{
    for (const int type : {83, 84, 100}) {
        SCOPED_TRACE(type);
        Fresh();
        CLogicModule_T* symbol = AddLogic(type, "t", Positions(1, 1, 1));
        SetParameter(symbol, 0, "");
        EXPECT_THROW(Body(symbol), platform::text::EConvertError);
    }
}

// The count is the last routed position plus one; type 103 also counts an output with a text.
// Routing up to the count comes first, then one 16-bit level per position and, in type 96, the
// time. The types differ on levels outside 0 to 100, where 96 does not limit the value and 101 and
// 103 write 0, and on a position without an output, which is FFFF in 96 and 0 in 101.
TEST_F(TimeAndLevelRecordsTest, CountedLevelTables)
{
    CheckBodies({
        {"96: nothing routed writes the count 0 and still the time",
         [this] {
             CLogicModule_T* symbol = AddLogic(96, "t", Positions(1, 2, 1));
             SetParameter(symbol, 0, "1");
             SetOwnTexts(symbol->Outputs[0], {"x"});  // not read below the count 0
             return symbol;
         },
         "00 00 | 14 00 00 00"},
        {"96: output 2 routed, outputs 0 and 1 unbound; levels without limit",
         [this] {
             CLogicModule_T* symbol = AddLogic(96, "t", Positions(1, 3, 1));
             SetParameter(symbol, 0, "2");
             SetOwnTexts(symbol->Outputs[0], {"50"});
             // 200 percent is 131070, or 1FFFE hex, and just its low word FE FF is kept.
             SetOwnTexts(symbol->Outputs[1], {"200"});
             SetOwnTexts(symbol->Outputs[2], {"100"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 2, sink, 0, "A");
             Bind(symbol->Inputs[0], "1");
             Number({sink});
             return symbol;
         },
         "03 00 | 00 00 00 00 | 01 00 00 00 | 02 00 01 00 01 00 00 00 | FF 7F FE FF FF FF | 28 00 00 00 | "
         "FE 01 00 00 00"},
        {"96: an empty position below the count is FFFF; -1 wraps through 32 bits",
         [this] {
             SymbolShape shape;
             shape.inputs = {0};
             // Output 1 does not exist, but the routed output 2 makes the count 3, so position 1
             // still writes a routing entry without targets and a level.
             shape.outputs = {0, 2};
             shape.parameters = 1;
             CLogicModule_T* symbol = AddLogic(96, "t", shape);
             SetParameter(symbol, 0, "1");
             SetOwnTexts(symbol->Outputs[0], {"-1"});
             SetOwnTexts(symbol->Outputs[2], {"0"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 2, sink, 0, "A");
             return symbol;
         },
         "03 00 | 00 00 00 00 | 01 00 00 00 | 02 00 01 00 00 00 00 00 | E2 FA FF FF 00 00 | 14 00 00 00"},
        {"101: input 1 tied to 1 appends 0",
         [this] {
             CLogicModule_T* symbol = AddLogic(101, "t", Positions(2, 2));
             SetOwnTexts(symbol->Outputs[0], {"101"});
             SetOwnTexts(symbol->Outputs[1], {"50"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 1, sink, 0, "A");
             Bind(symbol->Inputs[0], "Ordinary");
             // Type 101 lists an input tied to 1 as 0, whatever its position: input 1 gives FE 01
             // 00 00 00. Two such inputs are not merged but give two entries.
             Bind(symbol->Inputs[1], "1");
             return symbol;
         },
         "02 00 | 00 00 00 00 | 01 00 01 00 00 00 00 00 | 00 00 FF 7F | FE 01 00 00 00"},
        {"101: both inputs tied to 1 give two entries 0",
         [this] {
             CLogicModule_T* symbol = AddLogic(101, "t", Positions(2, 1));
             Bind(symbol->Inputs[0], "1");
             Bind(symbol->Inputs[1], "1");
             return symbol;
         },
         "00 00 | FE 02 00 00 00 00 00"},
        {"101: an empty position below the count has level 0",
         [this] {
             SymbolShape shape;
             shape.inputs = {0, 1};
             shape.outputs = {0, 2};
             CLogicModule_T* symbol = AddLogic(101, "t", shape);
             // 1 percent is 655.35, truncated to 655, or 8F 02.
             SetOwnTexts(symbol->Outputs[0], {"1"});
             SetOwnTexts(symbol->Outputs[2], {"-5"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 2, sink, 0, "A");
             return symbol;
         },
         "03 00 | 00 00 00 00 | 01 00 00 00 | 02 00 01 00 00 00 00 00 | 8F 02 00 00 00 00"},
        {"103: only output 4 has a text and nothing is routed",
         [this] {
             CLogicModule_T* symbol = AddLogic(103, "t", Positions(1, 6));
             // Output 4 has no target, but its text alone raises the count to 5; output 5 has
             // neither and is left out.
             SetOwnTexts(symbol->Outputs[4], {"100"});
             Bind(symbol->Inputs[0], "0");
             return symbol;
         },
         "01 00 | 05 00 | 00 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 | "
         "00 00 00 00 00 00 00 00 FF FF | FD 01 00 00 00"},
        {"103: routed outputs with empty, above-range and negative texts",
         [this] {
             CLogicModule_T* symbol = AddLogic(103, "t", Positions(1, 3));
             // An empty text is level 0 in type 103, whereas in types 96 and 101 it ends the body.
             SetOwnTexts(symbol->Outputs[0], {""});
             SetOwnTexts(symbol->Outputs[1], {"150"});
             SetOwnTexts(symbol->Outputs[2], {"-1"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             return symbol;
         },
         "01 00 | 03 00 | 00 00 01 00 00 00 00 00 | 01 00 00 00 | 02 00 00 00 | 00 00 00 00 00 00"},
    });
}

TEST_F(TimeAndLevelRecordsTest, LevelTextThatIsNoNumberEndsTheBody)
{
    for (const int type : {96, 101}) {
        SCOPED_TRACE(type);
        Fresh();
        CLogicModule_T* symbol = AddLogic(type, "t", Positions(1, 1, 1));
        SetParameter(symbol, 0, "1");
        SetOwnTexts(symbol->Outputs[0], {""});
        CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
        // The route brings output 0 under the count, without which its text would not be read. The
        // valid parameter 0 keeps the time of type 96 from being the cause of the exception.
        Wire(symbol, 0, sink, 0, "A");
        EXPECT_THROW(Body(symbol), platform::text::EConvertError);
    }
}

}  // namespace
