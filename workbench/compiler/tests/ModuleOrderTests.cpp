// Ordering of the compile list and the module numbers.

#include "workbench/compiler/tests/CompilerTestFixture.h"

using namespace compilertest;

namespace {

// Checks that OrderModules splits the compile list in two, special types first and the rest behind
// them, each part in its former order, and that NumberModules numbers the list by place. The tests
// fill the list through TCompileProbe instead of running the passes, so the starting order is
// known. OrderModules has to run before NumberModules, since the numbers follow the places.
class ModuleOrderTest : public CompilerTest {
protected:
    std::vector<int> TypesOf(const LogicModule_vector& list)
    {
        std::vector<int> types;
        for (const CLogicModule_T* symbol : list) {
            types.push_back(symbol->ID);
        }
        return types;
    }
};

TEST_F(ModuleOrderTest, SpecialTypesComeFirstInCollectedOrderAndNumbersFollowTheOrder)
{
    auto compiler = MakeCompiler(Host(0));
    for (const int type : {300, 26, 9, 1, 23, 87}) {
        TCompileProbe::Modules(*compiler).push_back(AddLogic(type, "s" + std::to_string(type)));
    }
    compiler->OrderModules();
    // 26, 1 and 87 are special and move up in the order they came; 300, 9 and 23 follow in theirs.
    EXPECT_EQ(TypesOf(compiler->Modules()), (std::vector<int>{26, 1, 87, 300, 9, 23}));

    compiler->NumberModules();
    for (std::size_t i = 0; i < compiler->Modules().size(); ++i) {
        EXPECT_EQ(compiler->ModuleNumber(compiler->Modules()[i]), i + 1) << "type " << compiler->Modules()[i]->ID;
    }
}

TEST_F(ModuleOrderTest, ListsOfOneKindKeepTheirOrder)
{
    // An empty list, one of special types alone and one with none. The symbols themselves are
    // compared, so the repeated 1 and 9 show that equal types don't swap.
    for (const std::vector<int>& types :
         {std::vector<int>{}, std::vector<int>{5, 1, 87, 1, 2}, std::vector<int>{9, 300, 4, 58, 512, 9}}) {
        auto compiler = MakeCompiler(Host(0));
        for (const int type : types) {
            TCompileProbe::Modules(*compiler).push_back(AddLogic(type, ""));
        }
        const LogicModule_vector before = compiler->Modules();
        compiler->OrderModules();
        EXPECT_EQ(compiler->Modules(), before);
    }
}

TEST_F(ModuleOrderTest, OrderReadsTheSymbolsOwnTypeNotTheRecordItGets)
{
    auto compiler = MakeCompiler(Host(0));
    CLogicModule_T* device58 = AddDevice(58, "d58");
    CLogicModule_T* device57 = AddDevice(57, "d57");
    CLogicModule_T* first = AddLogic(12, "first");
    CLogicModule_T* second = AddLogic(12, "second");
    TCompileProbe::Modules(*compiler) = {device58, device57, first, second};
    compiler->OrderModules();
    // 57 and 12 are special and 58 isn't, so only device58 moves, to the end.
    EXPECT_EQ(compiler->Modules(), (LogicModule_vector{device57, first, second, device58}));
}

TEST_F(ModuleOrderTest, NumbersStartAfterTheGroupRecordsAndTheLastPlaceWins)
{
    auto compiler = MakeCompiler(Host(0));
    TCompileProbe::Receivers(*compiler).push_back(std::make_unique<WirelessReceiver_T>());
    TCompileProbe::Receivers(*compiler).push_back(std::make_unique<WirelessReceiver_T>());
    CLogicModule_T* a = AddLogic(9, "a");
    CLogicModule_T* b = AddLogic(9, "b");
    TCompileProbe::Modules(*compiler) = {a, b, a};
    // The two group records take 1 and 2, so the places of a, b, a get 3, 4 and 5, and the later 5
    // replaces a's 3.
    compiler->NumberModules();
    EXPECT_EQ(compiler->ModuleNumber(a), 5u);
    EXPECT_EQ(compiler->ModuleNumber(b), 4u);
}

TEST_F(ModuleOrderTest, ASymbolWithoutNumberIsEnteredWithZero)
{
    auto compiler = MakeCompiler(Host(0));
    CLogicModule_T* stranger = AddLogic(9, "x");
    EXPECT_FALSE(TCompileProbe::ModuleNumbers(*compiler).contains(stranger));
    // The lookup itself enters the symbol, so the check for its absence has to come before it.
    EXPECT_EQ(compiler->ModuleNumber(stranger), 0u);
    EXPECT_TRUE(TCompileProbe::ModuleNumbers(*compiler).contains(stranger));
}

}  // namespace
