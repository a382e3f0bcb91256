// What port cards, open slots and network objects do with the system panel's messages (sent
// through the host as the main window sends them), and the detail window of their own symbols.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/symbols/CLogicModule.h"

using namespace devicetest;
using platform::ui::IdOk;

namespace {

// One input and one output under ID 12, the number the Moudle elements and the symbol drops below
// refer to.
constexpr const char* kGate =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// A detail window that only counts how often it was shown.
class CountingDetailForm : public TDetailFormHandle {
public:
    // Holds a reference to the test's counter, so the counter must outlive the windows.
    explicit CountingDetailForm(int& shows) : m_Shows(shows) {}
    void SetCaption(const std::string&) override {}
    void Show() override { ++m_Shows; }
    void RestoreNormal() override {}
    void MoveTo(int, int) override {}
    void Close() override {}
    int DisplayMode() const override { return 0; }
    void HideToolButton(int) override {}

private:
    int& m_Shows;
};

class DeviceMessageTest : public DeviceTest {
protected:
    // The base class prepares the folder first; the definition is then in place before a test
    // loads its host.
    void SetUp() override
    {
        DeviceTest::SetUp();
        folder.WriteFile("LogicModules/Logic12.CMX", kGate);
    }

    // The message as the main window sends it, to the host, at the middle of the rectangle (or
    // at a point given).
    static ObjectMessage_T At(const TDeviceRect& rect, int msg, int data = 0, int param = 0)
    {
        // The fields of the message stand in another order than the parameters here: data comes
        // before msg, and param follows the point.
        return ObjectMessage_T{data, msg, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, param};
    }

    // The message is passed by reference because a device answers a drag by changing Data. Tests
    // that need a device's own return value call its HandleMessage directly instead.
    bool Send(ObjectMessage_T& message) { return Host()->HandleMessage(message); }
};

TEST_F(DeviceMessageTest, PortCardAcceptsByItsAcceptStringAndTakesANetworkObject)
{
    // Record 3 supplies the name "Keypad" of the object that the drop below creates.
    WriteNetLibrary(NetRecord(3, "Keypad"));
    // The accept string joins the kind in two digits and the number in three: "02003" is Data 2
    // with parameter 3.
    LoadHost("<Object ID=\"0\" DeviceName=\"Amp\" slot=\"1\" AcceptStr=\"02003\"/>\r\n");
    CInterObject_T& card = *Host()->SlotObjects().at(0);

    const struct {
        int data, param;
        bool accepted;
    } drags[] = {{2, 3, true}, {2, 4, false}, {1, 3, false}};
    // A refused drag still returns true. The return value says that the point was on the card;
    // acceptance shows only in Data becoming OM_ACCEPT. The refused pairs differ from the accept
    // string in the number (2/4) and in the kind (1/3).
    for (const auto& d : drags) {
        ObjectMessage_T over = At(card.GetRect(), OM_DRAGOVER, d.data, d.param);
        EXPECT_TRUE(card.HandleMessage(over));
        EXPECT_EQ(over.Data == OM_ACCEPT, d.accepted) << d.data << "/" << d.param;
    }
    // One pixel past the right edge: not handled, and Data keeps its 2 although the pair itself
    // would be accepted.
    ObjectMessage_T outside{2, OM_DRAGOVER, card.GetRect().right + 1, card.GetRect().top, 3};
    EXPECT_FALSE(card.HandleMessage(outside));
    EXPECT_EQ(outside.Data, 2);

    // A network object dropped on the card joins the host; any other kind is only taken.
    g_pProject->SetModified(false);
    ObjectMessage_T drop = At(card.GetRect(), OM_DRAGDROP, 2, 3);
    EXPECT_TRUE(Send(drop));
    ASSERT_EQ(Host()->NetObjects().size(), 1u);
    EXPECT_EQ(Host()->NetObjects()[0]->GetCaption(), "Keypad");
    EXPECT_TRUE(g_pProject->IsModified());
    ObjectMessage_T other = At(card.GetRect(), OM_DRAGDROP, 3, 3);
    EXPECT_TRUE(card.HandleMessage(other));
    EXPECT_EQ(Host()->NetObjects().size(), 1u);

    ObjectMessage_T dbl = At(card.GetRect(), OM_DBLCLICK);
    EXPECT_TRUE(card.HandleMessage(dbl));
    ObjectMessage_T move = At(card.GetRect(), OM_MOUSEMOVE);
    EXPECT_FALSE(card.HandleMessage(move));
}

TEST_F(DeviceMessageTest, OpenSlotTakesACardOnlyWhileEmpty)
{
    // The 5 in the file name is the parameter of the drop. The slot 9 in the file is there to be
    // replaced by the 2 of the slot that takes the card.
    folder.WriteFile("InterModules/InterObject5.IMC",
                     "<?xml version=\"1.0\"?>\r\n<Object ID=\"0\" DeviceName=\"Amp\" slot=\"9\" HasForm=\"1\" "
                     "PortCout=\"1\"/>\r\n");
    LoadHost("<Object ID=\"1\" DeviceName=\"Open\" slot=\"2\" AcceptStr=\"04005\"/>\r\n");
    auto& slot = dynamic_cast<CRSlotInterObject_T&>(*Host()->SlotObjects().at(0));

    ObjectMessage_T down = At(slot.GetRect(), OM_MOUSEDOWN);
    EXPECT_TRUE(Send(down));  // an empty slot is hit, nothing more

    ObjectMessage_T over = At(slot.GetRect(), OM_DRAGOVER, 4, 5);
    EXPECT_TRUE(Send(over));
    EXPECT_EQ(over.Data, OM_ACCEPT);

    g_pProject->SetModified(false);
    ObjectMessage_T drop = At(slot.GetRect(), OM_DRAGDROP, 4, 5);
    EXPECT_TRUE(Send(drop));
    ASSERT_TRUE(slot.HasInterObject());
    // A plain pointer into the slot, kept to check later that the second drop did not exchange the
    // card.
    CInterObject_T* card = slot.GetInterObject();
    EXPECT_EQ(card->GetSlot(), 2);
    EXPECT_EQ(card->GetRect(), slot.GetRect());
    EXPECT_TRUE(g_pProject->IsModified());

    // Occupied: the drag is handled but not accepted, and a drop keeps the card.
    ObjectMessage_T again = At(slot.GetRect(), OM_DRAGOVER, 4, 5);
    EXPECT_TRUE(Send(again));
    // Data is still the 4 that was sent, which is how a refusal looks to the sender.
    EXPECT_EQ(again.Data, 4);
    ObjectMessage_T secondDrop = At(slot.GetRect(), OM_DRAGDROP, 4, 5);
    EXPECT_TRUE(slot.HandleMessage(secondDrop));
    EXPECT_EQ(slot.GetInterObject(), card);

    // The mouse-down goes to the plugged card, which opens its window and is selected.
    ObjectMessage_T open = At(slot.GetRect(), OM_MOUSEDOWN);
    // The same message that did nothing on the empty slot at the start now reaches the card.
    EXPECT_TRUE(Send(open));
    EXPECT_NE(card->GetModuleForm(), nullptr);
    EXPECT_TRUE(card->IsSelected());

    ObjectMessage_T outside{0, OM_MOUSEDOWN, slot.GetRect().left - 1, slot.GetRect().top, 0};
    EXPECT_FALSE(slot.HandleMessage(outside));
    // A double click is not handled even inside an occupied slot, unlike on a port card.
    ObjectMessage_T dbl = At(slot.GetRect(), OM_DBLCLICK);
    EXPECT_FALSE(slot.HandleMessage(dbl));
}

TEST_F(DeviceMessageTest, MissingCardFileLeavesTheSlotEmpty)
{
    LoadHost("<Object ID=\"1\" DeviceName=\"Open\" slot=\"2\" AcceptStr=\"04005\"/>\r\n");
    auto& slot = dynamic_cast<CRSlotInterObject_T&>(*Host()->SlotObjects().at(0));
    g_pProject->SetModified(false);
    boxes.Answer(IdOk);
    // Number 6 is not in the accept string "04005" and no file for it is written. The message box
    // shows that the drop goes as far as looking for the file, so refusing by accept string is
    // left to the drag.
    ObjectMessage_T drop = At(slot.GetRect(), OM_DRAGDROP, 4, 6);
    EXPECT_TRUE(Send(drop));
    EXPECT_EQ(boxes.Calls().back().text, "Inter Object File Not Exsit");
    EXPECT_FALSE(slot.HasInterObject());
    // The project counts as changed only once a card is really plugged in.
    EXPECT_FALSE(g_pProject->IsModified());
}

TEST_F(DeviceMessageTest, SymbolDroppedOnANetworkObjectIsPlacedOnAPort)
{
    // The relay comes first on purpose: the symbol has to pass over it and land on the serial port
    // at index 1.
    LoadHost(
        "<NetObject ID=\"3\" DeviceName=\"Keypad\" NetID=\"4\" AcceptStr=\"03012\">\r\n"
        "<SubObject ID=\"0\" slot=\"1\" DeviceName=\"Relay\"/>\r\n"
        "<SubObject ID=\"1\" type=\"0\" slot=\"2\" DeviceName=\"COM\"/>\r\n</NetObject>\r\n");
    auto& object = dynamic_cast<CRNetObjectWithSlot_T&>(*Host()->NetObjects().at(0));

    ObjectMessage_T over = At(object.GetRect(), OM_DRAGOVER, 3, 12);
    EXPECT_TRUE(Send(over));
    EXPECT_EQ(over.Data, OM_ACCEPT);

    g_pProject->SetModified(false);
    ObjectMessage_T drop = At(object.GetRect(), OM_DRAGDROP, 3, 12);
    EXPECT_TRUE(Send(drop));
    const CInterSubObject_T& port = *object.GetSubObjects()[1];
    ASSERT_EQ(port.GetSymbols().size(), 1u);
    CLogicModule_T* symbol = port.GetSymbols()[0];
    EXPECT_EQ(symbol->Caption, "AND");
    EXPECT_EQ(symbol->OwnerDevice, &port);
    // In the program tree the symbol hangs directly below the network object.
    EXPECT_EQ(symbol->TreeNode->Parent(), object.GetProgramTreeNode());
    // The project lists the same symbol object that the port holds, so the two lists have to
    // change together.
    EXPECT_EQ(g_pProject->DeviceModules, std::vector<CLogicModule_T*>{symbol});
    EXPECT_TRUE(g_pProject->IsModified());

    // A missing definition is reported and nothing is placed.
    boxes.Answer(IdOk);
    // No definition 99 exists. Both lists must keep their single symbol after the failed drop.
    ObjectMessage_T missing = At(object.GetRect(), OM_DRAGDROP, 3, 99);
    EXPECT_TRUE(Send(missing));
    EXPECT_EQ(boxes.Calls().back().text, "Logic Module File  Not Exist!");
    EXPECT_EQ(port.GetSymbols().size(), 1u);
    EXPECT_EQ(g_pProject->DeviceModules.size(), 1u);

    // A double click shows the properties; outside the cell nothing is handled.
    MainForm->dxName->SetValue("");
    ObjectMessage_T dbl = At(object.GetRect(), OM_DBLCLICK);
    EXPECT_TRUE(object.HandleMessage(dbl));
    EXPECT_EQ(MainForm->dxName->Value(), "Keypad");
    for (int msg : {OM_MOUSEDOWN, OM_DRAGDROP, OM_DRAGOVER, OM_DBLCLICK}) {
        // Kind 3 with number 12 would be accepted inside the cell, so the position alone makes
        // these fail; the count after the loop confirms that the drop placed nothing.
        ObjectMessage_T outside{3, msg, object.GetRect().right + 1, object.GetRect().top, 12};
        EXPECT_FALSE(object.HandleMessage(outside)) << msg;
    }
    EXPECT_EQ(port.GetSymbols().size(), 1u);
}

TEST_F(DeviceMessageTest, OwnSymbolDetailOpensForType2Only)
{
    int shows = 0;
    // The lambda and the windows it makes refer to the local counter, so the windows have to be
    // gone before the test returns; Clear at the end sees to that.
    MainForm->SetDetailFormFactory([&shows](CLogicModule_T&, TDetailFormKind) {
        return std::unique_ptr<TDetailFormHandle>(new CountingDetailForm(shows));
    });
    // A card and a network object of type 2 with a symbol of their own, and one of each with type
    // 0 and none.
    LoadHost(
        "<Object ID=\"0\" DeviceName=\"Own\" type=\"2\" slot=\"1\"><Moudle ID=\"12\"/></Object>\r\n"
        "<Object ID=\"0\" DeviceName=\"Plain\" type=\"0\" slot=\"2\"/>\r\n"
        "<NetObject ID=\"3\" DeviceName=\"Pad\" type=\"2\" NetID=\"4\"><Moudle ID=\"12\"/></NetObject>\r\n"
        "<NetObject ID=\"3\" DeviceName=\"Pad2\" type=\"0\" NetID=\"5\"/>\r\n");
    CInterObject_T& own = *Host()->SlotObjects().at(0);
    CNetObject_T& ownNet = *Host()->NetObjects().at(0);
    ASSERT_NE(own.GetOwnSymbol(), nullptr);
    ASSERT_NE(ownNet.GetOwnSymbol(), nullptr);

    // The type 0 devices go first, while the counter must still be 0.
    Host()->SlotObjects().at(1)->ShowSymbolDetail();
    Host()->NetObjects().at(1)->ShowSymbolDetail();
    EXPECT_EQ(shows, 0);

    own.ShowSymbolDetail();
    EXPECT_NE(own.GetOwnSymbol()->DetailForm, nullptr);
    ownNet.ShowSymbolDetail();
    EXPECT_NE(ownNet.GetOwnSymbol()->DetailForm, nullptr);
    // One window for each of the two symbols, both kept in the form's list until the project is
    // cleared.
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(MainForm->m_DetailForms.size(), 2u);

    // The host goes with its windows.
    g_pProject->Clear();
    EXPECT_TRUE(MainForm->m_DetailForms.empty());
}

}  // namespace
