// Reads by position: an empty position is none, a position past the list is a damaged project.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "workbench/compiler/CompileExceptions.h"

using namespace compilertest;

namespace {

// Checks the reads of a symbol's inputs, outputs and parameters by position, on symbols of known
// shape. The reads of a member return null for an empty position and throw EDamagedProject past
// the end of the list. The read of a parameter's text needs a value, so it throws in both cases
// with a message naming position and symbol.
class ModuleReadsTest : public CompilerTest {};

TEST_F(ModuleReadsTest, PositionsInsideTheListsGiveTheMemberOrNone)
{
    SymbolShape shape;
    // The inputs sit at 0 and 2, so place 1 between them is null; the only output sits at 1,
    // behind a null at 0.
    shape.inputs = {0, 2};
    shape.outputs = {1};
    shape.parameters = 2;
    CLogicModule_T* symbol = AddLogic(12, "gate", shape);
    symbol->Parameters[1]->Value = "42";
    EXPECT_EQ(Compile_T::InputAt(symbol, 0), symbol->Inputs[0]);
    EXPECT_EQ(Compile_T::InputAt(symbol, 1), nullptr);
    EXPECT_EQ(Compile_T::OutputAt(symbol, 0), nullptr);
    EXPECT_EQ(Compile_T::OutputAt(symbol, 1), symbol->Outputs[1]);
    EXPECT_EQ(Compile_T::ParameterAt(symbol, 0), symbol->Parameters[0]);
    EXPECT_EQ(Compile_T::ParameterText(symbol, 1), "42");
}

TEST_F(ModuleReadsTest, PositionsPastTheListsAreADamagedProject)
{
    CLogicModule_T* symbol = AddLogic(12, "gate", Positions(1, 1, 0));
    EXPECT_THROW(Compile_T::InputAt(symbol, 1), EDamagedProject);
    EXPECT_THROW(Compile_T::OutputAt(symbol, 5), EDamagedProject);
    EXPECT_THROW(Compile_T::ParameterAt(symbol, 2), EDamagedProject);
    try {
        Compile_T::ParameterText(symbol, 0);
        // Reached only if nothing was thrown; without it the test would pass silently.
        ADD_FAILURE() << "no failure";
    } catch (const EDamagedProject& failure) {
        EXPECT_STREQ(failure.what(), "parameter 0 of gate is missing");
    }
}

TEST_F(ModuleReadsTest, AnEmptyParameterPositionIsADamagedProjectWhereAValueMustBe)
{
    CLogicModule_T* symbol = AddLogic(12, "", Positions(1, 1, 2));
    delete symbol->Parameters[0];
    // The place stays in the list and only its object goes, so this is an empty position and not
    // one past the end.
    symbol->Parameters[0] = nullptr;
    EXPECT_EQ(Compile_T::ParameterAt(symbol, 0), nullptr);
    try {
        Compile_T::ParameterText(symbol, 0);
        ADD_FAILURE() << "no failure";
    } catch (const EDamagedProject& failure) {
        EXPECT_STREQ(failure.what(), "parameter 0 of T12 is missing");  // unnamed: its caption
    }
}

}  // namespace
