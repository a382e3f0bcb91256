// The record body of type 134: parameter 0 as a flag byte, written as 0 and stored as "0" when
// it is empty, then the routing table and the constant lists of inputs 0 and 1.

#include "workbench/compiler/records/tests/LogicRecordFixture.h"

using namespace compilertest;

namespace {

using FlagByteRecordTest = LogicRecordTest;

// Makes one type 134 symbol per table row, lets the emitter write its body and compares the bytes
// and the diagnostics. The builders only describe a symbol: CheckBodies runs them after Fresh, so
// AddLogic and Number act on that row's own project and compiler. The second test stands outside
// the table because it also looks at what writing the body changes in the project.
TEST_F(FlagByteRecordTest, Type134)
{
    const auto byte = [this](const char* text) {
        return [this, text] {
            CLogicModule_T* symbol = AddLogic(134, "Sw", Positions(2, 1, 1));
            SetParameter(symbol, 0, text);
            return symbol;
        };
    };
    // SetParameter counts positions from 0 but ParameterError from 1, so a fault in parameter 0 is
    // reported as 1.
    CheckBodies({
        {"1", byte("1"), "01 | 00 00"},
        {"2 is diagnosed and still written", byte("2"), "02 | 00 00", {ParameterError("Sw", 1)}},
        {"256 is 0 in 8 bits", byte("256"), "00 | 00 00"},
        {"no number: one diagnostic, 0", byte("abc"), "00 | 00 00", {ParameterError("Sw", 1)}},
        {"inputs 0 and 1 feed the lists, input 2 does not",
         [this] {
             CLogicModule_T* symbol = AddLogic(134, "Sw", Positions(3, 1, 1));
             Bind(symbol->Inputs[0], "1");
             Bind(symbol->Inputs[1], "0");
             Bind(symbol->Inputs[2], "1");
             return symbol;
         },
         "00 | 00 00 | FE 01 00 00 00 FD 01 00 01 00"},
        {"the routing table has an entry for an empty position",
         [this] {
             // Outputs 0 and 2 give three entries of low-byte-first words: position, number of
             // targets, then module and input of a target. Position 1 has no output and still
             // takes 01 00 00 00; position 2 leads to module 1, input 0.
             SymbolShape shape;
             shape.inputs = {0, 1};
             shape.outputs = {0, 2};
             shape.parameters = 1;
             CLogicModule_T* symbol = AddLogic(134, "Sw", shape);
             CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
             Wire(symbol, 2, sink, 0, "A");
             Number({sink});
             return symbol;
         },
         "00 | 03 00 | 00 00 00 00 | 01 00 00 00 | 02 00 01 00 01 00 00 00"},
    });
}

TEST_F(FlagByteRecordTest, Type134WritesZeroForAnEmptyParameterAndStoresIt)
{
    CLogicModule_T* first = AddLogic(12, "first", Positions(1, 0));
    CLogicModule_T* symbol = AddLogic(134, "Sw", Positions(2, 1, 1));
    CLogicModule_T* sink = AddLogic(12, "sink", Positions(2, 0));
    SetParameter(symbol, 0, "");
    Wire(symbol, 0, sink, 1, "A");
    Number({first, symbol, sink});
    // Cleared after the setup, so that the flag tested below can only come from writing the body.
    project->SetModified(false);

    EXPECT_TRUE(testsupport::BytesEqual(Hex("00 | 01 00 | 00 00 01 00 03 00 01 00"), Body(symbol)));
    EXPECT_EQ(symbol->Parameters[0]->Value, "0");
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
