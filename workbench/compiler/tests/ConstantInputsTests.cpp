// The lists of inputs tied to the constant signals "1" and "0".

#include "workbench/compiler/tests/CompilerTestFixture.h"

using namespace compilertest;
using namespace std::string_view_literals;

namespace {

// Ties the inputs of one symbol to signals by name, then checks the exact bytes written for the
// positions tied to "1" and to "0". A list with entries is a marker byte, FE for ones or FD for
// zeros, then a 16-bit count and the 16-bit positions, low byte first.
class ConstantInputsTest : public CompilerTest {
protected:
    std::string ListsOf(CLogicModule_T* symbol)
    {
        auto compiler = MakeCompiler(Host(0));
        std::vector<std::uint16_t> ones;
        std::vector<std::uint16_t> zeros;
        Compile_T::CollectConstantInputs(symbol, ones, zeros);
        compiler->WriteConstantInputLists(ones, zeros);
        return compiler->Stream().Bytes();
    }
};

TEST_F(ConstantInputsTest, PositionsCountEmptySlotsOnesBeforeZeros)
{
    SymbolShape shape;
    shape.inputs = {0, 1, 3, 4};  // position 2 is empty
    CLogicModule_T* symbol = AddLogic(12, "s", shape);
    Bind(symbol->Inputs[0], "1");
    Bind(symbol->Inputs[3], "0");
    Bind(symbol->Inputs[4], "1");
    // FE, count 2, positions 0 and 4, then FD, count 1, position 3: the missing slot still uses up
    // its number.
    EXPECT_TRUE(testsupport::BytesEqual("\xFE\x02\x00\x00\x00\x04\x00\xFD\x01\x00\x03\x00"sv, ListsOf(symbol)));
}

TEST_F(ConstantInputsTest, OnlyZerosStartWithTheZeroMarker)
{
    CLogicModule_T* symbol = AddLogic(12, "s", Positions(2, 0));
    Bind(symbol->Inputs[1], "0");
    EXPECT_TRUE(testsupport::BytesEqual("\xFD\x01\x00\x01\x00"sv, ListsOf(symbol)));
}

TEST_F(ConstantInputsTest, OtherSignalsAddNothing)
{
    CLogicModule_T* symbol = AddLogic(12, "s", Positions(3, 1));
    Bind(symbol->Inputs[0], "Lamp");
    // A name has to match as a whole, so "10" and "01" are ordinary signals.
    Bind(symbol->Inputs[1], "10");
    Bind(symbol->Inputs[2], "01");
    Bind(symbol->Outputs[0], "1");  // an output is no input
    EXPECT_EQ(ListsOf(symbol), "");
}

}  // namespace
