// Typed texts applied to a symbol's fields: the warning each refusal shows, and silence otherwise.

#include "workbench/symbols/ApplyTypedValues.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/MessageBoxScript.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;

namespace {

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
        const std::string before = parameter->Value;
        testsupport::MessageBoxScript boxes;
        if (c.warning != nullptr) {
            boxes.Answer(platform::ui::IdOk);
        }
        ApplyParameterText(symbol, parameter, c.text);
        if (c.warning != nullptr) {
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
        ApplySignalName(symbol, analog, "level");
        boxes.Answer(platform::ui::IdOk);
        ApplySignalName(symbol, digital, "level");  // a digital input on an analog signal
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, "The signal's type matching error!");
        EXPECT_EQ(digital->Signal->Name, "0");
    }
}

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

}  // namespace
