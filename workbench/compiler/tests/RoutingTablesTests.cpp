// Output routing tables, target lists and input indexes.

#include "workbench/compiler/tests/CompilerTestFixture.h"

using namespace compilertest;
using namespace std::string_view_literals;

namespace {

// A test places and wires symbols, numbers them where module numbers matter, calls one writer and
// compares the whole stream. The writers append to the stream of the one compiler made in SetUp,
// so two calls in a test show up one after the other.
class RoutingTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        compiler = MakeCompiler(Host(0));
    }

    // The symbols get the numbers 1, 2, ... in the order given.
    void Number(std::initializer_list<CLogicModule_T*> symbols)
    {
        // Replaces the compile list before numbering it. A symbol not given here has no number,
        // and a target on it is written as module 0.
        TCompileProbe::Modules(*compiler) = symbols;
        compiler->NumberModules();
    }

    std::string Written() const { return compiler->Stream().Bytes(); }

    std::unique_ptr<Compile_T> compiler;
};

TEST_F(RoutingTest, OutputsWithoutTargetsGiveTheSingleWordZero)
{
    // One output has no signal and the other has a signal nobody reads, and both count as having
    // no targets. No target is written, so the symbols need no numbers.
    CLogicModule_T* source = AddLogic(12, "src", Positions(1, 2));
    Bind(source->Outputs[0], "Unread");
    compiler->WriteSignalTable(source);
    EXPECT_TRUE(testsupport::BytesEqual("\x00\x00"sv, Written()));
}

TEST_F(RoutingTest, TableRunsToTheLastOutputWithTargets)
{
    // Of the four outputs the last is unbound, so the table stops after position 2 and N is 3. An
    // entry is the position, the number of targets, then a module and input word for each target.
    CLogicModule_T* source = AddLogic(12, "src", Positions(0, 4));
    CLogicModule_T* sink = AddLogic(12, "sink", Positions(3, 0));
    Wire(source, 0, sink, 2, "A");
    Bind(source->Outputs[1], "NoReader");
    Wire(source, 2, sink, 0, "B");
    Bind(sink->Inputs[1], "B");  // a second target of B
    Number({source, sink});
    compiler->WriteSignalTable(source);
    EXPECT_TRUE(testsupport::BytesEqual(Bytes({0x03, 0x00,                                      // N = 3
                                               0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02, 0x00,  // 0: sink input 2
                                               0x01, 0x00, 0x00, 0x00,                          // 1: no targets
                                               0x02, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x00,  // 2: sink 0 and 1
                                               0x02, 0x00, 0x01, 0x00}),
                                        Written()));
}

TEST_F(RoutingTest, EmptyOutputPositionsBelowTheLastAreLeftOut)
{
    SymbolShape shape;
    shape.outputs = {0, 2};  // position 1 is empty
    CLogicModule_T* source = AddLogic(12, "src", shape);
    CLogicModule_T* sink = AddLogic(12, "sink", Positions(1, 0));
    Wire(source, 2, sink, 0, "A");
    Number({sink, source});
    compiler->WriteSignalTable(source);
    // N is 3 because it is the last position with targets plus one, yet two entries follow, for
    // positions 0 and 2. N is therefore no count of entries, and the position word tells which
    // output an entry belongs to.
    EXPECT_TRUE(testsupport::BytesEqual(
        Bytes({0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00}), Written()));
}

TEST_F(RoutingTest, TargetsOutsideTheCompileListGetModuleZero)
{
    CLogicModule_T* source = AddLogic(12, "src", Positions(0, 1));
    CLogicModule_T* skipped = AddLogic(12, "skipped", Positions(2, 0));
    CLogicModule_T* self = source;
    Wire(source, 0, skipped, 1, "A");
    // The skipped symbol is left out of the list on purpose. Its target stays in the table with a
    // count of 1 and input 1, and just the module word becomes 0.
    Number({self});
    compiler->WriteSignalTable(source);
    EXPECT_TRUE(
        testsupport::BytesEqual(Bytes({0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00}), Written()));
}

TEST_F(RoutingTest, InputIndexCountsPresentInputsAndAddsFourFromType500)
{
    SymbolShape shape;
    shape.inputs = {0, 2, 3, 5};  // the third present input is at position 3
    CLogicModule_T* high = AddLogic(512, "high", shape);
    CLogicModule_T* plain = AddLogic(12, "plain", shape);
    // Position 3 has two present inputs before it, at 0 and 2, so its index is 2. Type 512 adds 4
    // and gives 6, while type 12 keeps 2.
    EXPECT_EQ(compiler->InputIndex(high, high->Inputs[3]), 6u);
    EXPECT_EQ(compiler->InputIndex(plain, plain->Inputs[3]), 2u);
    // The 4 here is index 0 plus the added 4. The 4 of the next check is the number of inputs the
    // symbol holds.
    EXPECT_EQ(compiler->InputIndex(high, high->Inputs[0]), 4u);
    // An input the symbol does not hold: the count of its present inputs, without the 4.
    EXPECT_EQ(compiler->InputIndex(high, plain->Inputs[5]), 4u);
}

TEST_F(RoutingTest, OutputEntryOfAnEmptyOrUnboundPositionHasCountZero)
{
    CLogicModule_T* source = AddLogic(12, "src", Positions(0, 1));
    compiler->WriteOutputEntry(7, nullptr);
    // The position is written as a word, so 0x10002 comes out as 2. The unbound output gives the
    // same zero count as the null one above.
    compiler->WriteOutputEntry(0x10002, source->Outputs[0]);
    EXPECT_TRUE(testsupport::BytesEqual("\x07\x00\x00\x00\x02\x00\x00\x00"sv, Written()));
}

}  // namespace
