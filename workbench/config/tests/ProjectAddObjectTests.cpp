// Adding objects to the project by kind: a host from the control factory, a network object, a
// program symbol with its detail window.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/symbols/CLogicModule.h"

using namespace devicetest;
using platform::ui::IdOk;

namespace {

// One input and one output are enough here; the Caption attribute is what the new symbol must show
// as its own caption.
constexpr const char* kGate =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// Counts how the symbol's detail window is used.
struct WindowLog {
    int made = 0;
    int shows = 0;
};

class CountingDetailForm : public TDetailFormHandle {
public:
    // The log belongs to the test, not to the window, so the counts stay readable whatever becomes
    // of the window. Making and showing are counted apart, because a window could be made without
    // being shown.
    explicit CountingDetailForm(WindowLog& log) : m_Log(log) { ++m_Log.made; }
    void SetCaption(const std::string&) override {}
    void Show() override { ++m_Log.shows; }
    void RestoreNormal() override {}
    void MoveTo(int, int) override {}
    void Close() override {}
    int DisplayMode() const override { return 0; }
    void HideToolButton(int) override {}

private:
    WindowLog& m_Log;
};

class ProjectAddObjectTest : public DeviceTest {
protected:
    WindowLog windows;
};

TEST_F(ProjectAddObjectTest, ProgramSymbolIsPlacedUnderLogicWithItsWindowShown)
{
    folder.WriteFile("LogicModules/Logic312.CMX", kGate);
    // The factory must be in place before AddObject, which makes the window while it adds the
    // symbol.
    Form().SetDetailFormFactory(
        [this](CLogicModule_T&, TDetailFormKind) { return std::make_unique<CountingDetailForm>(windows); });
    LoadHost();
    // Kind 3 is a program symbol and 12 its type, found as Logic312.CMX.
    g_pProject->AddObject(3, 12);
    ASSERT_EQ(g_pProject->LogicModules.size(), 1u);
    CLogicModule_T* symbol = g_pProject->LogicModules[0];
    EXPECT_EQ(symbol->Caption, "AND");
    EXPECT_EQ(symbol->TreeNode->Parent(), g_pProject->GetLogicNode());
    EXPECT_EQ(windows.made, 1);
    EXPECT_EQ(windows.shows, 1);

    // A type without definition file is reported and adds nothing.
    boxes.Answer(IdOk);
    g_pProject->AddObject(3, 13);
    EXPECT_EQ(boxes.Calls().back().text, "Logic Module File  Not Exist!");
    EXPECT_EQ(g_pProject->LogicModules.size(), 1u);
}

TEST_F(ProjectAddObjectTest, NetworkObjectAndUnknownKinds)
{
    // AddObject with kind 2 picks the library record by its number, here 3, and the object takes
    // its device name from that record.
    WriteNetLibrary(NetRecord(3, "Keypad"));
    LoadHost();
    g_pProject->AddObject(2, 3);
    ASSERT_EQ(Host()->NetObjects().size(), 1u);
    EXPECT_EQ(Host()->NetObjects()[0]->GetDeviceName(), "Keypad");
    g_pProject->SetModified(false);
    // The id stays 3, which the library knows, so only the kind can be the reason that nothing is
    // added. The project is not marked as modified either.
    for (int kind : {0, 4, 5, -1}) {
        g_pProject->AddObject(kind, 3);
    }
    EXPECT_EQ(Host()->NetObjects().size(), 1u);
    EXPECT_FALSE(g_pProject->IsModified());
}

}  // namespace
