// Rows of a symbol's detail window, and the input counts by type.

#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;

namespace {

// Inputs: digital, null, digital with two parameters, analog, serial, digital.
// Outputs: analog with three parameters at 1, serial at 2.
std::string PagedDefinition(int type)
{
    return "<Module ID=\"" + std::to_string(type) +
           "\" Caption=\"DEV\"><IOS><Inputs>"
           "<IO StartPos=\"0\" SignalType=\"0\"/>"
           "<IO StartPos=\"2\" SignalType=\"0\"><Parameter/><Parameter/></IO>"
           "<IO StartPos=\"3\" SignalType=\"1\"/>"
           "<IO StartPos=\"4\" SignalType=\"2\"/>"
           "<IO StartPos=\"5\" SignalType=\"0\"/>"
           "</Inputs><Outputs>"
           "<IO StartPos=\"1\" SignalType=\"1\"><Parameter/><Parameter/><Parameter/></IO>"
           "<IO StartPos=\"2\" SignalType=\"2\"/>"
           "</Outputs></IOS></Module>";
}

class DetailRowCountTest : public SymbolTest {
protected:
    // A device symbol of the type whose detail window shows the mode.
    CLogicModule_T* DeviceSymbolInMode(int type, int mode)
    {
        CLogicModule_T* symbol = Load(PagedDefinition(type));
        MakeDeviceSymbol(symbol);
        nextFormMode = mode;
        symbol->CreateDetailForm();
        return symbol;
    }
};

TEST_F(DetailRowCountTest, OrdinarySymbolsCountEveryEntry)
{
    // Program symbols count the same whatever their type; so do device symbols of other types.
    CLogicModule_T* program = Load(PagedDefinition(24));
    EXPECT_EQ(program->GetInputRowCount(), 1 + 1 + 2 + 1 + 1 + 1);
    EXPECT_EQ(program->GetOutputRowCount(), 1 + 3 + 1);
    EXPECT_EQ(program->GetMaxIOCount(), 6);
    EXPECT_EQ(program->GetDetailRowCount(), 7);

    CLogicModule_T* device = DeviceSymbolInMode(23, 2);
    EXPECT_EQ(device->GetInputRowCount(), 7);
    EXPECT_EQ(device->GetOutputRowCount(), 5);
}

TEST_F(DetailRowCountTest, PagedDeviceTypesCountByDisplayMode)
{
    const struct {
        int mode;
        int inputs;
        int outputs;
    } modes[] = {
        // mode 0: digital fields until the first of another type; a null entry counts 1.
        {0, 1 + 1 + 2, 1},
        // mode 1: digital skipped, serial ends the count.
        {1, 1 + 1, 1 + 3},
        // mode 2: digital and analog skipped.
        {2, 1 + 1, 1 + 1},
        {3, 0, 0},
    };
    for (int type : {24, 25, 54, 55, 57, 58}) {
        for (const auto& m : modes) {
            SCOPED_TRACE("type " + std::to_string(type) + " mode " + std::to_string(m.mode));
            CLogicModule_T* symbol = DeviceSymbolInMode(type, m.mode);
            EXPECT_EQ(symbol->DetailDisplayMode(), m.mode);
            EXPECT_EQ(symbol->GetInputRowCount(), m.inputs);
            EXPECT_EQ(symbol->GetOutputRowCount(), m.outputs);
            EXPECT_EQ(symbol->GetDetailRowCount(), std::max(m.inputs, m.outputs));
        }
    }
}

TEST_F(DetailRowCountTest, PagedDeviceSymbolWithoutWindowCountsInModeZero)
{
    CLogicModule_T* symbol = Load(PagedDefinition(55));
    MakeDeviceSymbol(symbol);
    EXPECT_EQ(symbol->DetailDisplayMode(), 0);
    EXPECT_EQ(symbol->GetInputRowCount(), 4);
}

TEST_F(DetailRowCountTest, GrowingFirstInputPutsOutputsBelowTheInputs)
{
    const std::string definition =
        "<Module ID=\"9\" Caption=\"SEQ\"><IOS><Inputs>"
        "<IO StartPos=\"0\" IsActiveIO=\"1\" MaxCount=\"4\"><Parameter IsActiveParameter=\"ACTIVE\"/></IO>"
        "</Inputs><Outputs><IO StartPos=\"0\"/><IO StartPos=\"3\"/></Outputs></IOS></Module>";
    const struct {
        const char* name;
        const char* active;  // IsActiveParameter of the first input's parameter
        int expected;
    } cases[] = {
        {"expandable parameter", "1", 1 + 2},  // one input row, then the two outputs
        {"fixed parameter", "0", 4},           // side by side: the four output entries
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = definition;
        text.replace(text.find("ACTIVE"), 6, c.active);
        CLogicModule_T* symbol = Load(text);
        EXPECT_EQ(symbol->GetDetailRowCount(), c.expected);
    }
}

TEST_F(DetailRowCountTest, CountInputsByTypeAddsToTheCounters)
{
    CLogicModule_T* symbol = DeviceSymbolInMode(57, 1);
    int mode = -1;
    std::uint16_t digital = 5;
    std::uint16_t analog = 1;
    symbol->CountInputsByType(mode, digital, analog);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(digital, 5 + 3);
    EXPECT_EQ(analog, 1 + 1);

    // The counters are 16 bits wide.
    std::uint16_t full = 0xFFFF;
    std::uint16_t none = 0;
    CLogicModule_T* plain = Load(PagedDefinition(57));
    plain->CountInputsByType(mode, full, none);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(full, 2);
    EXPECT_EQ(none, 1);
}

}  // namespace
