// Record bodies of types 140 (command texts of input 0's own parameters), 141 (parameter 0 in
// twentieths) and 55 of the logic program (the other inputs on input 0's signal).

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

#include "platform/text/NumberConversion.h"

using namespace compilertest;

namespace {

using ValueAndFirstOutputRecordsTest = LogicRecordTest;

// Three 16-bit words open the body: parameter 0, with 0 for an empty text, the highest bound input
// position, and the number of texts on input 0. The texts follow, each behind its length, then the
// routing and the FE and FD lists. 300 is 12C hex, so 2C 01. Input 0 alone and no bound input both
// give position 0. Trailing empty texts are dropped, but one between others stays with length 0,
// so A, empty, B, empty counts 3.
TEST_F(ValueAndFirstOutputRecordsTest, Type140)
{
    const auto make = [this](const char* first, std::vector<int> bound, std::vector<std::string> texts) {
        return [this, first, bound, texts] {
            CLogicModule_T* symbol = AddLogic(140, "t", Positions(4, 1, 1));
            SetParameter(symbol, 0, first);
            for (const int position : bound) {
                Bind(symbol->Inputs[static_cast<std::size_t>(position)], "S");
            }
            SetOwnTexts(symbol->Inputs[0], texts);
            return symbol;
        };
    };
    CheckBodies({
        {"empty first parameter, nothing bound, no own values", make("", {}, {}),
         "00 00 | 00 00 | 00 00 | 00 00 00 00"},
        {"300", make("300", {0}, {}), "2C 01 | 00 00 | 00 00 | 00 00 00 00"},
        {"inputs bound at 0 and 3", make("1", {0, 3}, {}), "01 00 | 03 00 | 00 00 | 00 00 00 00"},
        {"A, empty, B and a trailing empty", make("", {}, {"A", "", "B", ""}),
         "00 00 | 00 00 | 03 00 | 01 00 41 | 00 00 | 01 00 42 | 00 00 00 00"},
        {"escapes", make("", {}, {"AB\\n", "\\x1B"}),
         "00 00 | 00 00 | 02 00 | 04 00 41 42 0D 0A | 01 00 1B | 00 00 00 00"},
        {"constant inputs, output 0 routed",
         [this, make] {
             CLogicModule_T* symbol = make("", {}, {})();
             Bind(symbol->Inputs[1], "0");
             // Constants count as bound, so input 2 makes the second word 2, and it is listed
             // under FE while input 1 is listed under FD.
             Bind(symbol->Inputs[2], "1");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Number({sink});
             return symbol;
         },
         "00 00 | 02 00 | 00 00 | 00 00 01 00 01 00 00 00 | FE 01 00 02 00 FD 01 00 01 00"},
    });
    Fresh();
    // Unlike an empty text, which gives 0, a text that is no number raises.
    CLogicModule_T* symbol = make("ten", {}, {})();
    EXPECT_THROW(Body(symbol), platform::text::EConvertError);
}

// The twentieths stand ahead of the routing here: 2.5 gives 50, or 32 hex, and -0.3 gives -6, or
// FA FF FF FF. The lists at the end look at input 0 and pass over input 1, even when it is tied to
// 1.
TEST_F(ValueAndFirstOutputRecordsTest, Type141)
{
    const auto make = [this](const char* text) {
        return [this, text] {
            CLogicModule_T* symbol = AddLogic(141, "t", Positions(2, 2, 1));
            SetParameter(symbol, 0, text);
            return symbol;
        };
    };
    CheckBodies({
        {"2.5", make("2.5"), "32 00 00 00 | 00 00 00 00 | 01 00 00 00"},
        {"1.15", make("1.15"), "17 00 00 00 | 00 00 00 00 | 01 00 00 00"},
        {"-0.3", make("-0.3"), "FA FF FF FF | 00 00 00 00 | 01 00 00 00"},
        {"input 0 alone feeds the lists; output 1 routed",
         [this, make] {
             CLogicModule_T* symbol = make("0")();
             Bind(symbol->Inputs[0], "0");
             Bind(symbol->Inputs[1], "1");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 1, sink, 0, "A");
             Number({sink});
             return symbol;
         },
         "00 00 00 00 | 00 00 00 00 | 01 00 01 00 01 00 00 00 | FD 01 00 00 00"},
    });
    Fresh();
    CLogicModule_T* symbol = make("")();
    EXPECT_THROW(Body(symbol), platform::text::EConvertError);
}

// The first word is the highest bound position less 2: position 3 gives 1, position 1 gives -1 and
// position 0 gives -2, while no bound input gives 0. Parameter 0 follows in 16 bits. Routing index
// 0 then lists the other inputs on input 0's signal, leaving out input 0 itself, and index 1 holds
// the targets of output 0.
TEST_F(ValueAndFirstOutputRecordsTest, Type55)
{
    const auto bound = [this](std::vector<int> positions) {
        return [this, positions] {
            CLogicModule_T* symbol = AddLogic(55, "t", Positions(4, 1, 1));
            SetParameter(symbol, 0, "5");
            for (const int position : positions) {
                Bind(symbol->Inputs[static_cast<std::size_t>(position)], "S" + std::to_string(position));
            }
            return symbol;
        };
    };
    CheckBodies({
        {"inputs 0 to 3 bound, input 0 alone on its signal, output 0 unbound", bound({0, 1, 2, 3}),
         "01 00 | 05 00 | 00 00 00 00 | 01 00 00 00"},
        {"only position 0 bound", bound({0}), "FE FF | 05 00 | 00 00 00 00 | 01 00 00 00"},
        {"only position 1 bound", bound({1}), "FF FF | 05 00 | 00 00 00 00 | 01 00 00 00"},
        {"none bound", bound({}), "00 00 | 05 00 | 00 00 00 00 | 01 00 00 00"},
        {"input 0 tied to 1 lists the program's other inputs tied to 1",
         [this] {
             CLogicModule_T* other = AddLogic(12, "other", Positions(2, 0));
             Bind(other->Inputs[0], "1");
             CLogicModule_T* symbol = AddLogic(55, "t", Positions(2, 1, 1));
             SetParameter(symbol, 0, "-1");
             Bind(symbol->Inputs[0], "1");
             // Both inputs of other, module 2, share the constant with input 0 and become the
             // targets 02 00 00 00 and 02 00 01 00.
             Bind(other->Inputs[1], "1");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Number({symbol, other, sink});
             return symbol;
         },
         "FE FF | FF FF | 00 00 02 00 02 00 00 00 02 00 01 00 | 01 00 01 00 03 00 00 00 | FE 01 00 00 00"},
        {"a commented-out input 0 is not on its signal: every target is listed and counted",
         [this] {
             CLogicModule_T* other = AddLogic(12, "other", Positions(1, 0));
             CLogicModule_T* symbol = AddLogic(55, "t", Positions(1, 1, 1));
             SetParameter(symbol, 0, "0");
             Bind(symbol->Inputs[0], "S");
             Bind(other->Inputs[0], "S");
             // The input still counts as bound, so the first word stays -2, or FE FF.
             symbol->Inputs[0]->SetCommentOut(true);
             Number({other});
             return symbol;
         },
         "FE FF | 00 00 | 00 00 01 00 01 00 00 00 | 01 00 00 00"},
    });
    Fresh();
    CLogicModule_T* symbol = bound({})();
    SetParameter(symbol, 0, "");
    EXPECT_THROW(Body(symbol), platform::text::EConvertError);
}

}  // namespace
