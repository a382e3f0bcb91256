// Typed texts applied to a symbol's fields: the warning each refusal shows, and silence otherwise.

#include "workbench/symbols/ApplyTypedValues.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/MessageBoxScript.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;

namespace {

// The tests rely on these positions: input 0 is digital and input 1 analog; parameter 0 is an
// integer from 1 to 100 with default 10 that may not be empty, parameter 1 a date and parameter 2
// a time.
constexpr const char* kDefinition =
    "<Module ID=\"40\" Caption=\"APP\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"D\" SignalType=\"0\"/>"
    "<IO StartPos=\"1\" BaseStr=\"A\" SignalType=\"1\"/>"
    "</Inputs></IOS><Parameters>"
    "<Parameter StartPos=\"0\" DataType=\"1\" MinValue=\"1\" MaxValue=\"100\" BaseStr=\"N\" DefaultValue=\"10\" "
    "IsCanBeNull=\"0\"/>"
    "<Parameter StartPos=\"1\" DataType=\"3\" BaseStr=\"Dt\" DefaultValue=\"24/01/01\"/>"
    "<Parameter StartPos=\"2\" DataType=\"4\" BaseStr=\"Tm\" DefaultValue=\"08:00\"/>"
    "</Parameters></Module>";

// Gives each test its own freshly loaded and placed symbol, so values and signals set in one test
// don't reach the next.
class ApplyTypedValuesTest : public SymbolTest {
protected:
    void SetUp() override
    {
        SymbolTest::SetUp();
        symbol = Load(kDefinition);
        Place(symbol);
    }

    CLogicModule_T* symbol = nullptr;
};

// The cases run in order on one symbol, so a value stored by one case is the starting value of the
// next. Parameter 0 still holds its default 10 when "10" is typed, because the three refusals
// before it changed nothing.
TEST_F(ApplyTypedValuesTest, ParameterRefusalsShowTheirWarningAndKeepTheValue)
{
    const struct {
        int parameter;
        const char* text;
        const char* warning;  // nullptr: no box
    } cases[] = {
        {0, "", "The Parameter's value can not be null!"},
        {0, "101", "The value is out of AvailableIn!"},
        {0, "abc", "The value is invalid!"},
        {1, "2024/01/01", "Date Format:YY/MM/DD"},
        {2, "8:00", "Time Format:HH:MM"},
        {0, "10", nullptr},  // the same text again: nothing to do
        {0, "55", nullptr},
    };
    for (const auto& c : cases) {
        CData_T* parameter = symbol->Parameters[static_cast<std::size_t>(c.parameter)];
        // Taken anew for each case, to show that a refused text leaves the value as it was.
        const std::string before = parameter->Value;
        testsupport::MessageBoxScript boxes;
        // The answer is queued before the call, because the box is shown and answered while the
        // text is being applied.
        if (c.warning != nullptr) {
            boxes.Answer(platform::ui::IdOk);
        }
        ApplyParameterText(symbol, parameter, c.text);
        if (c.warning != nullptr) {
            // The count is asserted first, since the checks after it read the first call.
            ASSERT_EQ(boxes.Calls().size(), 1u) << c.text;
            EXPECT_EQ(boxes.Calls()[0].text, c.warning);
            EXPECT_EQ(boxes.Calls()[0].caption, "Warning");
            EXPECT_EQ(boxes.Calls()[0].flags, platform::ui::MbOk | platform::ui::MbIconWarning);
            EXPECT_EQ(parameter->Value, before) << c.text;
        } else {
            EXPECT_TRUE(boxes.Calls().empty()) << c.text;
            EXPECT_EQ(parameter->Value, c.text);
        }
    }
}

// Each block has its own script, so box counts start again at zero, while the signals bound in one
// block are still there in the next.
TEST_F(ApplyTypedValuesTest, SignalRefusalsShowTheirWarning)
{
    CIO_T* digital = symbol->Inputs[0];
    CIO_T* analog = symbol->Inputs[1];
    {
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        ApplySignalName(symbol, digital, "9lights");
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The first letter of signal's name must be '_' or 'a'~'z' !");
        EXPECT_EQ(digital->Signal, nullptr);
    }
    {
        testsupport::MessageBoxScript boxes;
        // The names "0" and "1" are accepted although "9lights" was refused for its first
        // character. Each field is then bound to a signal of that name.
        ApplySignalName(symbol, digital, "0");
        ApplySignalName(symbol, analog, "1");
        ApplySignalName(symbol, analog, "");  // an empty name changes nothing
        EXPECT_TRUE(boxes.Calls().empty());
        ASSERT_NE(digital->Signal, nullptr);
        EXPECT_EQ(digital->Signal->Name, "0");
        ASSERT_NE(analog->Signal, nullptr);
        EXPECT_EQ(analog->Signal->Name, "1");
    }
    {
        testsupport::MessageBoxScript boxes;
        // This binding moves the analog input from "1" to "level". No answer is queued yet because
        // no box is expected.
        ApplySignalName(symbol, analog, "level");
        boxes.Answer(platform::ui::IdOk);
        ApplySignalName(symbol, digital, "level");  // a digital input on an analog signal
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The signal's type matching error!");
        // The refused field keeps the signal "0" it got in the block before.
        EXPECT_EQ(digital->Signal->Name, "0");
    }
}

// The texts are ones that would be refused with a warning if both pointers were set, so the
// silence shows that the null arguments are caught before the text is judged.
TEST_F(ApplyTypedValuesTest, NullArgumentsDoNothing)
{
    testsupport::MessageBoxScript boxes;
    ApplyParameterText(nullptr, symbol->Parameters[0], "");
    ApplyParameterText(symbol, nullptr, "");
    ApplySignalName(nullptr, symbol->Inputs[0], "9x");
    ApplySignalName(symbol, nullptr, "9x");
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(symbol->Parameters[0]->Value, "10");
}

// ---- in-place edits of the program tree ----

TEST_F(ApplyTypedValuesTest, EmptyFieldTextUnbindsAndMarksTheProjectModified)
{
    CIO_T* digital = symbol->Inputs[0];
    ASSERT_EQ(symbol->ConnectSignal(digital, "lights"), ConnectBound);
    // Clears the mark after the set-up binding, so that the check below sees only what the edit
    // does.
    project->SetModified(false);
    std::string text;
    testsupport::MessageBoxScript boxes;
    // The text is both input and output: it goes in as typed and comes back as the caption the
    // node is to show.
    EXPECT_EQ(CommitFieldEdit(*digital, text), symbol);
    EXPECT_EQ(digital->Signal, nullptr);
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(text, digital->GetCaption());
    EXPECT_EQ(text.find("lights"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix.
    EXPECT_EQ(symbol->TreeNode->Caption().rfind("*!* ", 0), 0u) << "no complete field is left";

    // Unbinding an unbound field changes nothing.
    project->SetModified(false);
    // The first commit wrote the caption into the text, so it has to be emptied again to ask for
    // another unbinding.
    text.clear();
    CommitFieldEdit(*digital, text);
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(ApplyTypedValuesTest, FieldTextBindsOrWarns)
{
    CIO_T* digital = symbol->Inputs[0];
    std::string text = "lights";
    EXPECT_EQ(CommitFieldEdit(*digital, text), symbol);
    ASSERT_NE(digital->Signal, nullptr);
    EXPECT_EQ(digital->Signal->Name, "lights");
    EXPECT_EQ(text, digital->GetCaption());

    // The script starts after the accepted name, so its single call belongs to the refused one.
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    text = "9lights";
    CommitFieldEdit(*digital, text);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The first letter of signal's name must be '_' or 'a'~'z' !");
    EXPECT_EQ(digital->Signal->Name, "lights");
    EXPECT_EQ(text, digital->GetCaption()) << "the node shows the field as it stays";
}

// An empty text means "back to the default" here, whereas ApplyParameterText refuses it for the
// same parameter.
TEST_F(ApplyTypedValuesTest, EmptyParameterTextRestoresTheDefault)
{
    CData_T* count = symbol->Parameters[0];
    const platform::ui::TreeNode* node = count->TreeNode;
    ASSERT_NE(node, nullptr);
    // Moves the value away from its default of 10, so that the restoring has something to change.
    ASSERT_EQ(symbol->SetParameterText(count, "55"), ParameterStored);
    project->SetModified(false);

    std::string text;
    testsupport::MessageBoxScript boxes;
    EXPECT_EQ(CommitParameterEdit(*node, *count, text), symbol);
    EXPECT_EQ(count->Value, "10");
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(text, count->GetCaption());

    // At the default already: nothing changes, the project stays as it was.
    project->SetModified(false);
    // The text holds the caption from the first commit and would otherwise be taken as a typed
    // value.
    text.clear();
    CommitParameterEdit(*node, *count, text);
    EXPECT_EQ(count->Value, "10");
    EXPECT_FALSE(project->IsModified());
    EXPECT_TRUE(boxes.Calls().empty()) << "restoring never asks, even where an empty value is refused";
}

// Goes through both outcomes on one parameter: 42 lies within 1 to 100 and is stored, 101 is
// refused and leaves 42 in place. In both cases the text comes back as the caption.
TEST_F(ApplyTypedValuesTest, ParameterTextIsCheckedAndStored)
{
    CData_T* count = symbol->Parameters[0];
    std::string text = "42";
    EXPECT_EQ(CommitParameterEdit(*count->TreeNode, *count, text), symbol);
    EXPECT_EQ(count->Value, "42");
    EXPECT_EQ(text, count->GetCaption());

    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    text = "101";
    CommitParameterEdit(*count->TreeNode, *count, text);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "The value is out of AvailableIn!");
    EXPECT_EQ(count->Value, "42");
    EXPECT_EQ(text, count->GetCaption());
}

TEST_F(ApplyTypedValuesTest, ParameterOutsideASymbolNodeIsStoredWithoutASymbol)
{
    // A parameter node that hangs nowhere below a symbol: the value is still reset, but no
    // symbol is named and no project is marked.
    CData_T* count = symbol->Parameters[0];
    // A value other than the default is needed to show that the reset still takes place.
    ASSERT_EQ(symbol->SetParameterText(count, "55"), ParameterStored);
    project->SetModified(false);
    platform::ui::Tree loose;
    // The symbol is looked for from the node passed in, not from the parameter's own node, which
    // does hang below the symbol. This node stands alone in a separate tree, so the search finds
    // none and null is returned.
    platform::ui::TreeNode* node = loose.AddChild(nullptr, "loose");
    std::string text;
    EXPECT_EQ(CommitParameterEdit(*node, *count, text), nullptr);
    EXPECT_EQ(count->Value, "10");
    EXPECT_FALSE(project->IsModified());
}

}  // namespace
