// Looking at the demo's devices changes nothing: selecting each host, card, network object and port
// and taking back the device rows it shows, untouched, leaves the project unmodified and its file
// byte for byte as it was.

#include "data/tests/DemoProject.h"
#include "data/tests/OpenDemoFixture.h"
#include "platform/ui/InspectorRows.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/config/ObjectMessage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class DemoSelection : public datatest::OpenDemoTest {
protected:
    // Clicks every port of the module window, each click followed by taking back the rows it shows.
    void ClickEveryPort(TModuleForm* form, const std::vector<std::unique_ptr<CInterSubObject_T>>& ports)
    {
        ASSERT_NE(form, nullptr);
        for (const auto& port : ports) {
            SCOPED_TRACE(port->GetDeviceName());
            ASSERT_TRUE(form->FormMouseDown(OM_LEFT_BUTTON, port->GetRect().left + 2, port->GetRect().top + 2));
            ASSERT_EQ(g_pProject->GetSelectedObject(), port.get());
            kinds.insert(port->GetKind() * 10 + (port->GetSymbols().empty() ? 0 : 1 + port->GetType()));
            ApplyUntouchedRows();
        }
    }

    // What the main window does when a row is left after a click that typed nothing: the row keeps
    // its text, and the selected device takes the rows back.
    void ApplyUntouchedRows()
    {
        CBase_T* selected = g_pProject->GetSelectedObject();
        ASSERT_NE(selected, nullptr);
        for (int i = 0; const platform::ui::InspectorRow* row = Form().dxInspector.RowAt(i); ++i) {
            if (row->IsVisible() && !row->IsCategory()) {
                ++rowsShown;
            }
        }
        selected->ApplyProperties(Form().DeviceRowValues());
    }

    std::set<int> kinds;
    int rowsShown = 0;
};

TEST_F(DemoSelection, SelectingEveryDeviceAndApplyingUntouchedRowsChangesNothing)
{
    const std::string before = datatest::DemoFileBytes();
    CRHost_T& host = *g_pProject->GetHost();

    host.ShowProperties();
    for (CRIOPort_T* portCard : CardsWithForms()) {
        SCOPED_TRACE(portCard->GetCaption());
        ASSERT_TRUE(ClickOnPanel(portCard->GetRect()));
        ClickEveryPort(portCard->GetModuleForm(), portCard->GetSubObjects());
    }
    for (CRNetObjectWithSlot_T* netObject : NetObjectsWithForms()) {
        SCOPED_TRACE(netObject->GetCaption());
        ASSERT_TRUE(ClickOnPanel(netObject->GetRect()));
        ASSERT_EQ(g_pProject->GetSelectedObject(), netObject);
        ApplyUntouchedRows();
        ClickEveryPort(netObject->GetModuleForm(), netObject->GetSubObjects());
    }

    // The demo has serial, infrared and RF ports with symbols, relays and empty ports.
    EXPECT_GE(kinds.size(), 4u);
    EXPECT_GT(rowsShown, 0);
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(datatest::DemoFileBytes(), before);
    EXPECT_TRUE(boxes.Calls().empty());
}

// A new project on the shipped controller: a card dragged from the library onto each empty slot
// is accepted there, plugged in, and shows in the system tree and the program tree.
class NewControllerCards : public datatest::ShippedDataTest {};

TEST_F(NewControllerCards, CardDroppedOnAnEmptySlotIsPluggedIn)
{
    ASSERT_TRUE(g_pProMgr->NewProject());
    g_pProject->LoadHostDefinition(datatest::kDemoHost);
    CRHost_T* host = g_pProject->GetHost();
    ASSERT_NE(host, nullptr);
    const int systemNodesBefore = Form().SysTree.Count();
    const int programNodesBefore = Form().ProViewTree.Count();

    constexpr int kCardItem = 4;
    int plugged = 0;
    for (const auto& slotObject : host->SlotObjects()) {
        auto* slot = dynamic_cast<CRSlotInterObject_T*>(slotObject.get());
        if (slot == nullptr) {
            continue;
        }
        // The library's cards 1 (four serial ports) and 2 (eight infrared ports), in turn.
        const int card = 1 + plugged % 2;
        SCOPED_TRACE(slot->GetSlot());
        const TDeviceRect rect = slot->GetRect();
        const int x = (rect.left + rect.right) / 2;
        const int y = (rect.top + rect.bottom) / 2;
        ObjectMessage_T over{kCardItem, OM_DRAGOVER, x, y, card};
        EXPECT_TRUE(host->HandleMessage(over));
        EXPECT_EQ(over.Data, OM_ACCEPT);
        ObjectMessage_T drop{kCardItem, OM_DRAGDROP, x, y, card};
        EXPECT_TRUE(host->HandleMessage(drop));
        ASSERT_TRUE(slot->HasInterObject());
        const CInterObject_T* plugIn = slot->GetInterObject();
        EXPECT_EQ(plugIn->GetRect().left, rect.left);
        ASSERT_NE(plugIn->GetSysTreeNode(), nullptr);
        EXPECT_TRUE(Form().SysTree.Contains(plugIn->GetSysTreeNode()));
        ASSERT_NE(plugIn->GetProgramTreeNode(), nullptr);
        EXPECT_TRUE(Form().ProViewTree.Contains(plugIn->GetProgramTreeNode()));
        ++plugged;
    }
    EXPECT_GE(plugged, 2);
    EXPECT_GT(Form().SysTree.Count(), systemNodesBefore);
    EXPECT_GT(Form().ProViewTree.Count(), programNodesBefore);
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_TRUE(boxes.Calls().empty());
}

}  // namespace
