// The text line of a diagnostic record.

#include "workbench/compiler/tests/CompilerTestFixture.h"

using namespace compilertest;

namespace {

class ErrorsTest : public CompilerTest {
protected:
    std::string Line(int code, CLogicModule_T* module, CSignal_T* signal, int position, CIO_T* io = nullptr)
    {
        TErrors record;
        record.Set(code, module, signal, position);
        record.IO = io;
        return FormatText(record);
    }
};

TEST_F(ErrorsTest, FormatsByTheFieldsThatAreSet)
{
    CSignal_T* s = AddSignal("S");
    CLogicModule_T* gate = AddLogic(12, "gate1");
    EXPECT_EQ(Line(5000, nullptr, s, -1), "[Hint]   S(Signal) has no driver");
    EXPECT_EQ(Line(6000, nullptr, s, -1), "[Warning]   S(Signal) has no target,it doesn't be compiled");
    EXPECT_EQ(Line(7000, gate, nullptr, 1), "[Error]   gate1(Module) the 1th parameter error");
    EXPECT_EQ(Line(6001, gate, nullptr, -1), "[Warning]   gate1(Module) has no singal,it doesn't be compiled");
    // With a position the symbol's text gets it too; a text without a place for it ignores it.
    EXPECT_EQ(Line(6001, gate, nullptr, 0), "[Warning]   gate1(Module) has no singal,it doesn't be compiled");
    EXPECT_EQ(Line(7002, nullptr, nullptr, -1), "[Error]   Compiler inter error !");
}

// What a record names without a symbol or signal goes where its text has a place for it; a text
// without one (the internal error, which then names the program file the run could not write and
// why) has it after two blanks.
TEST_F(ErrorsTest, ASubjectGoesInItsPlaceOrFollowsATextWithoutOne)
{
    const struct {
        int code;
        const char* subject;
        const char* line;
    } cases[] = {
        {7010, "Lamp", "[Error]   Lamp(Device) has no module file in the library,nothing is saved"},
        {7002, "Cannot create file \"/p/Hall.pgu\". 100% full",
         "[Error]   Compiler inter error !  Cannot create file \"/p/Hall.pgu\". 100% full"},
    };
    for (const auto& c : cases) {
        TErrors record;
        record.Set(c.code, nullptr, nullptr, -1);
        record.Subject = c.subject;
        EXPECT_EQ(FormatText(record), c.line) << c.code;
    }
}

TEST_F(ErrorsTest, SymbolAndSignalTogetherGiveTheTextUnformatted)
{
    CSignal_T* s = AddSignal("S");
    CLogicModule_T* gate = AddLogic(12, "gate1");
    EXPECT_EQ(Line(7000, gate, s, 2), "[Error]   %s(Module) the %dth parameter error");
}

TEST_F(ErrorsTest, SymbolAndSlotNameTheSlotsSignalAboveZeroOnly)
{
    CLogicModule_T* gate = AddLogic(12, "gate1");
    Bind(gate->Inputs[0], "Lamp");
    EXPECT_EQ(Line(7001, gate, nullptr, 3, gate->Inputs[0]),
              "[Error]   gate1(Module) Lamp(Signal) the 3th parameter error");
    EXPECT_EQ(Line(7001, gate, nullptr, 0, gate->Inputs[0]), "[Error]   ");
    EXPECT_EQ(Line(7001, gate, nullptr, 2, gate->Outputs[0]),
              "[Error]   gate1(Module) (Signal) the 2th parameter error");
}

TEST_F(ErrorsTest, PrefixFollowsTheRangeAndAMissingTextLeavesThePrefix)
{
    EXPECT_EQ(Line(5999, nullptr, nullptr, -1), "[Hint]   ");
    EXPECT_EQ(Line(6999, nullptr, nullptr, -1), "[Warning]   ");
    EXPECT_EQ(Line(7999, nullptr, nullptr, -1), "[Error]   ");
    platform::ui::AppStrings().Add(4999, "plain");
    EXPECT_EQ(Line(4999, nullptr, nullptr, -1), "plain");
    EXPECT_EQ(Line(8000, nullptr, nullptr, -1), "");
}

TEST_F(ErrorsTest, NamesAreArgumentsNeverFormats)
{
    CSignal_T* s = AddSignal("%s%d%n%%");
    CLogicModule_T* gate = AddLogic(12, "%s %d");
    EXPECT_EQ(Line(5000, nullptr, s, -1), "[Hint]   %s%d%n%%(Signal) has no driver");
    // The position has no place of its own left: the pattern takes what it was given, in order.
    EXPECT_EQ(Line(7000, gate, nullptr, -1), "[Error]   %s %d(Module) the th parameter error");
}

TEST(FormatPatternTest, FillsDirectivesInOrder)
{
    EXPECT_EQ(FormatPattern("%s-%d-%s", {"a", "1"}), "a-1-");
    EXPECT_EQ(FormatPattern("100%% %s", {"x", "y"}), "100% x");
    EXPECT_EQ(FormatPattern("%x %", {"a"}), "%x %");
}

TEST(SeverityTest, ByNumberRange)
{
    EXPECT_EQ(SeverityOf(4999), TDiagnosticSeverity::None);
    EXPECT_EQ(SeverityOf(5000), TDiagnosticSeverity::Hint);
    EXPECT_EQ(SeverityOf(6000), TDiagnosticSeverity::Warning);
    EXPECT_EQ(SeverityOf(7999), TDiagnosticSeverity::Error);
    EXPECT_EQ(SeverityOf(8000), TDiagnosticSeverity::None);
}

}  // namespace
