// The record body of type 129: the command texts of the inputs, the outputs and parameter 0.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

using namespace compilertest;

namespace {

using CommandTextTableRecordTest = LogicRecordTest;

TEST_F(CommandTextTableRecordTest, Type129)
{
    CheckBodies({
        {"two inputs: no input texts; an output below I is numbered 0",
         [this] {
             CLogicModule_T* symbol = AddLogic(129, "t", Positions(2, 3, 1));
             SetParameter(symbol, 0, "");
             // The text holds a backslash and an n, which come out as 0D 0A, so the length word is
             // 4.
             SetOwnTexts(symbol->Outputs[2], {"AB\\n"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
             Wire(symbol, 2, sink, 0, "A");
             // The sink comes first and so becomes module 1, the number its entry expects.
             Number({sink, symbol});
             return symbol;
         },
         "00 00 | 00 | 01 00 | 04 00 41 42 0D 0A | 00 00 | 00 00 00 00 | 01 00 01 00 01 00 00 00"},
        {"inputs from 2 on, output 0 bound, two routed outputs from I on",
         [this] {
             CLogicModule_T* symbol = AddLogic(129, "t", Positions(4, 6, 1));
             SetParameter(symbol, 0, "P");
             SetOwnTexts(symbol->Inputs[2], {"x"});  // unbound: 00 00
             SetOwnTexts(symbol->Inputs[3], {"q"});
             Bind(symbol->Inputs[3], "Q");
             // Binding output 0 is enough, without a reader: the byte becomes 01 and an entry with
             // no targets comes first.
             Bind(symbol->Outputs[0], "Z");
             SetOwnTexts(symbol->Outputs[4], {"a"});
             SetOwnTexts(symbol->Outputs[5], {"b"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
             Wire(symbol, 4, sink, 0, "A");
             Wire(symbol, 5, sink, 1, "B");
             Number({sink, symbol});
             return symbol;
         },
         "02 00 | 00 00 | 01 00 71 | 01 | 02 00 | 01 00 61 | 01 00 62 | 01 00 50 | 00 00 00 00 | FE FF 00 00 | "
         "FF FF 00 00 | 00 00 00 00 | 01 00 01 00 01 00 00 00 | 02 00 01 00 01 00 01 00"},
        {"an unrouted output before the last routed one writes the empty text, one after it none",
         [this] {
             CLogicModule_T* symbol = AddLogic(129, "t", Positions(2, 5, 1));
             SetParameter(symbol, 0, "");
             // Output 2 lies below the last routed output 3, so it needs a place in the texts, but
             // its own "u" is replaced by the empty text.
             SetOwnTexts(symbol->Outputs[2], {"u"});
             SetOwnTexts(symbol->Outputs[3], {"r"});
             SetOwnTexts(symbol->Outputs[4], {"n"});
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 3, sink, 0, "A");
             // A signal without a reader does not extend the texts, so "n" is missing, while the
             // entry 03 00 00 00 is still written.
             Bind(symbol->Outputs[4], "NoReader");
             Number({sink});
             return symbol;
         },
         "00 00 | 00 | 02 00 | 00 00 | 01 00 72 | 00 00 | 00 00 00 00 | 01 00 00 00 | 02 00 01 00 01 00 00 00 | "
         "03 00 00 00"},
        {"an empty input position from 2 on writes the empty text",
         [this] {
             SymbolShape shape;
             // Position 2 is missing, yet it keeps its place as 00 00, so that the text of input 3
             // stays second.
             shape.inputs = {0, 1, 3};
             shape.outputs = {0};
             shape.parameters = 1;
             CLogicModule_T* symbol = AddLogic(129, "t", shape);
             SetParameter(symbol, 0, "");
             SetOwnTexts(symbol->Inputs[3], {"q"});
             Bind(symbol->Inputs[3], "Q");
             Bind(symbol->Inputs[0], "1");
             return symbol;
         },
         "02 00 | 00 00 | 01 00 71 | 00 | 00 00 | 00 00 | FE 01 00 00 00"},
        {"output 0 routed is entry 0",
         [this] {
             CLogicModule_T* symbol = AddLogic(129, "t", Positions(2, 1, 1));
             SetParameter(symbol, 0, "AB\\n");
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 0, sink, 0, "A");
             Number({sink});
             return symbol;
         },
         "00 00 | 01 | 00 00 | 04 00 41 42 0D 0A | 00 00 01 00 01 00 00 00"},
        {"a single input position has no input texts",
         [this] {
             // One input is fewer than the two skipped ones, and the count is 0, not -1. With I =
             // 1, output 1 is numbered 1.
             CLogicModule_T* symbol = AddLogic(129, "t", Positions(1, 2, 1));
             SetParameter(symbol, 0, "");
             return symbol;
         },
         "00 00 | 00 | 00 00 | 00 00 | 01 00 00 00"},
    });
}

}  // namespace
