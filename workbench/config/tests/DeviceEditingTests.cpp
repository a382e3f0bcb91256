// The device inspector for network objects and cards: the NetID pick list and edits, the rows
// each device sets and those it leaves alone, and deleting network objects and plugged cards.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/PopupMenuModel.h"

#include <algorithm>

using namespace devicetest;
using platform::ui::IdNo;
using platform::ui::IdYes;
using Strings = std::vector<std::string>;

namespace {

// Gives a network object with a single serial port. The number is written in decimal, although the
// inspector shows and reads NetIDs in hexadecimal. The name goes into the attribute unescaped, so
// it must hold no quotes or markup characters.
std::string NetObjectElement(int netId, const std::string& name)
{
    return "<NetObject ID=\"3\" DeviceName=\"" + name + "\" NetID=\"" + std::to_string(netId) +
           "\" TreeImageID=\"7\">\r\n<SubObject ID=\"1\" type=\"0\" slot=\"1\"/>\r\n</NetObject>\r\n";
}

class DeviceEditingTest : public DeviceTest {
protected:
    // The reference points to an object the host owns, so it ends when that object is deleted.
    // With no null to return, a missing NetID throws, which fails the test at once.
    CRNetObjectWithSlot_T& NetObjectWithNetID(int netId)
    {
        for (const auto& object : Host()->NetObjects()) {
            if (object->GetNetID() == netId) {
                return dynamic_cast<CRNetObjectWithSlot_T&>(*object);
            }
        }
        throw std::runtime_error("no such NetID");
    }

    // Keeps the order of the host's list, so comparing the result checks the sorting as well as
    // the contents.
    std::vector<int> NetIDs() const
    {
        std::vector<int> ids;
        for (const auto& object : Host()->NetObjects()) {
            ids.push_back(object->GetNetID());
        }
        return ids;
    }
};

TEST_F(DeviceEditingTest, NetIDPickListLeavesOutTheOtherObjectsAndAnEditRenamesAndResorts)
{
    LoadHost(NetObjectElement(4, "A") + NetObjectElement(5, "B") + NetObjectElement(6, "C") + NetObjectElement(7, "D") +
             NetObjectElement(9, "E"));
    CRNetObjectWithSlot_T& b = NetObjectWithNetID(5);
    b.ShowProperties();
    const platform::ui::InspectorRow& row = *MainForm->dxNetID;
    EXPECT_TRUE(row.IsVisible());
    EXPECT_TRUE(MainForm->dxNetObjectTitle->IsVisible());
    // The count holds with four of the five loaded NetIDs taken by other objects. The object's own
    // "05" has to stay in the list, being the row's current value.
    EXPECT_EQ(row.PickItems().size(), 243u);
    EXPECT_NE(std::find(row.PickItems().begin(), row.PickItems().end(), "05"), row.PickItems().end());
    EXPECT_EQ(std::find(row.PickItems().begin(), row.PickItems().end(), "09"), row.PickItems().end());
    EXPECT_EQ(row.Value(), "05");
    EXPECT_EQ(MainForm->dxName->Value(), "B");

    // Read as hexadecimal this is 48, which moves the object behind 9. The other rows still hold
    // what ShowProperties put there, so the name stays "B".
    MainForm->dxNetID->SetValue("30");
    b.ApplyProperties(MainForm->DeviceRowValues());
    EXPECT_EQ(b.GetNetID(), 0x30);
    EXPECT_EQ(b.GetProgramTreeNode()->Caption(), "NetID-30:  B");
    EXPECT_EQ(NetIDs(), (std::vector<int>{4, 6, 7, 9, 0x30}));

    // A text that is no hexadecimal byte leaves the NetID.
    for (const char* text : {"", "3G", "100"}) {
        MainForm->dxNetID->SetValue(text);
        b.ApplyProperties(MainForm->DeviceRowValues());
        EXPECT_EQ(b.GetNetID(), 0x30) << text;
    }
}

TEST_F(DeviceEditingTest, FixedNetIDsHideTheirNetIDRows)
{
    // 253 is 0xFD, one of the fixed numbers; 4 is an ordinary one.
    LoadHost(NetObjectElement(253, "Gateway") + NetObjectElement(4, "A"));
    NetObjectWithNetID(253).ShowProperties();
    EXPECT_FALSE(MainForm->dxNetID->IsVisible());
    EXPECT_FALSE(MainForm->dxNetObjectTitle->IsVisible());
    // Showing an ordinary object next proves that the rows come back after being hidden.
    NetObjectWithNetID(4).ShowProperties();
    EXPECT_TRUE(MainForm->dxNetID->IsVisible());
}

TEST_F(DeviceEditingTest, RowsSetByOneDeviceAreLeftByTheNextWhereItsRuleSaysNothing)
{
    // Both ports below refer to module 12, so its definition is written before the host is loaded.
    folder.WriteFile("LogicModules/Logic12.CMX",
                     "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
                     "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
                     "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
                     "</IOS>\r\n</Module>\r\n");
    LoadHost(
        "<Object ID=\"0\" DeviceName=\"Amp\" slot=\"1\">\r\n"
        "<SubObject ID=\"1\" type=\"2\" slot=\"1\" DeviceName=\"Radio\" RF=\"10\"><Moudle ID=\"12\"/></SubObject>\r\n"
        "<SubObject ID=\"0\" slot=\"2\" DeviceName=\"Relay\"/>\r\n"
        "<SubObject ID=\"1\" type=\"0\" slot=\"3\" DeviceName=\"COM\"><Moudle ID=\"12\"/></SubObject>\r\n"
        "</Object>\r\n" +
        NetObjectElement(4, "Keypad"));
    auto& card = dynamic_cast<CRIOPort_T&>(*Host()->SlotObjects().at(0));
    // The order of the steps matters from here on: the form is shared, and several checks look for
    // what an earlier device left in it.
    TMainFormModel& form = *MainForm;

    // An RF port shows the RF and port-set rows.
    card.GetSubObjects()[0]->ShowProperties();
    EXPECT_TRUE(form.dxRF->IsVisible());
    EXPECT_TRUE(form.dxPortSet->IsVisible());
    // A relay shows nothing and changes nothing.
    card.GetSubObjects()[1]->ShowProperties();
    // Still the state set by the RF port, as is the name "Radio"; the relay's own name "Relay"
    // does not appear.
    EXPECT_TRUE(form.dxRF->IsVisible());
    EXPECT_EQ(form.dxName->Value(), "Radio");
    // A serial port names dxPortSet nowhere: it keeps its state.
    card.GetSubObjects()[2]->ShowProperties();
    // Visible since the RF port was shown. Starting with the serial port would not test this.
    EXPECT_TRUE(form.dxPortSet->IsVisible());
    EXPECT_FALSE(form.dxRF->IsVisible());
    EXPECT_TRUE(form.dxBaud->IsVisible());
    // A card shows only its name.
    card.ShowProperties();
    EXPECT_EQ(form.dxName->Value(), "Amp");
    EXPECT_TRUE(form.dxName->IsVisible());
    EXPECT_FALSE(form.dxBaud->IsVisible());
    // The card does hide the port-set row, where the serial port left it as it was.
    EXPECT_FALSE(form.dxPortSet->IsVisible());
    // A network object shows its name and NetID.
    NetObjectWithNetID(4).ShowProperties();
    EXPECT_EQ(form.dxName->Value(), "Keypad");
    EXPECT_TRUE(form.dxNetID->IsVisible());
    EXPECT_FALSE(form.dxRF->IsVisible());
    // Back on the serial port: the NetID rows go.
    card.GetSubObjects()[2]->ShowProperties();
    EXPECT_FALSE(form.dxNetID->IsVisible());
    EXPECT_FALSE(form.dxNetObjectTitle->IsVisible());
}

TEST_F(DeviceEditingTest, DeletingANetworkObjectAsksThenRemovesItAndItsNodes)
{
    LoadHost(NetObjectElement(4, "A") + NetObjectElement(5, "B"));
    CRNetObjectWithSlot_T& b = NetObjectWithNetID(5);
    // The selection is a port of the object, not the object itself, so deleting has to clear a
    // selection of something it contains.
    g_pProject->SetSelectedObject(b.GetSubObjects()[0].get());
    const int sysNodes = MainForm->SysTree.Count();
    TMenuItem deleteItem{"Delete", 1, true, {}};

    // Answering No first shows that the question comes before anything is removed.
    boxes.Answer(IdNo);
    b.MenuCommand(deleteItem);
    EXPECT_EQ(NetIDs(), (std::vector<int>{4, 5}));

    // Cleared so that the flag checked below can come only from the deletion.
    g_pProject->SetModified(false);
    boxes.Answer(IdYes);
    b.MenuCommand(deleteItem);  // b is gone
    EXPECT_EQ(boxes.Calls().back().text, "Delete B");
    EXPECT_EQ(NetIDs(), (std::vector<int>{4}));
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
    // Its system-tree node and its port's node left the tree.
    EXPECT_EQ(MainForm->SysTree.Count(), sysNodes - 2);
}

TEST_F(DeviceEditingTest, UnpluggingACardClearsASelectionThatIsOneOfItsPorts)
{
    LoadHost(
        "<Object ID=\"1\" DeviceName=\"Open\" slot=\"2\">\r\n"
        "<Object ID=\"0\" DeviceName=\"Amp\"><SubObject ID=\"1\" type=\"0\" slot=\"1\"/></Object>\r\n"
        "</Object>\r\n");
    auto& slot = dynamic_cast<CRSlotInterObject_T&>(*Host()->SlotObjects().at(0));
    // The slot owns the card, so this reference must not be used after the Delete command below.
    auto& card = dynamic_cast<CRIOPort_T&>(*slot.GetInterObject());
    g_pProject->SetSelectedObject(card.GetSubObjects()[0].get());
    g_pProject->SetModified(false);

    boxes.Answer(IdYes);
    slot.MenuCommand(TMenuItem{"Delete", 1, true, {}});
    // The question names the slot, "Open", although it is the card "Amp" that goes; the slot
    // itself stays in the host.
    EXPECT_EQ(boxes.Calls().back().text, "Delete Open");
    EXPECT_FALSE(slot.HasInterObject());
    EXPECT_EQ(g_pProject->GetSelectedObject(), nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
}

}  // namespace
