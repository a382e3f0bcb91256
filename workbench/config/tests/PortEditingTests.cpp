// Ports at work: drops (the question before replacing, infrared accumulation), deletion, the
// device inspector's rows by port type, and the RF move.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/PopupMenuModel.h"
#include "workbench/symbols/CLogicModule.h"

using namespace devicetest;
using platform::ui::IdNo;
using platform::ui::IdOk;
using platform::ui::IdYes;
using Strings = std::vector<std::string>;

namespace {

// A definition with one input and one output. The tests tell the symbols apart by the caption, so
// each file gets its own.
std::string Gate(int id, const std::string& caption)
{
    return "<?xml version=\"1.0\"?>\r\n<Module ID=\"" + std::to_string(id) + "\" Caption=\"" + caption +
           "\">\r\n<IOS>\r\n<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
           "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" "
           "SignalType=\"0\"/>\r\n</Outputs>\r\n</IOS>\r\n</Module>\r\n";
}

class PortEditingTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because the files below are written into its folder.
        // They have to be there before a host is loaded or an item dropped, since that is when
        // definitions are looked up by name: item 12 on a serial port leads to Logic12.CMX.
        DeviceTest::SetUp();
        folder.WriteFile("LogicModules/Logic12.CMX", Gate(12, "AND"));
        folder.WriteFile("LogicModules/Logic1.CMX", Gate(1, "Serial"));
        folder.WriteFile("LogicModules/Logic5.CMX", Gate(5, "S"));
        folder.WriteFile("LogicModules/Logic6.CMX", Gate(6, "T"));
        folder.WriteFile("IRModules/IRModule123456789012345.irc", Gate(40, "TV"));
    }

    // A port card in slot 1 whose sub-objects are the given elements.
    CRIOPort_T& Card(const std::string& subObjects)
    {
        // The card belongs to the loaded host, so the reference returned here is good only as long
        // as that host's slot objects are.
        LoadHost("<Object ID=\"0\" DeviceName=\"Amp\" type=\"0\" slot=\"1\">\r\n" + subObjects + "</Object>\r\n");
        auto* card = dynamic_cast<CRIOPort_T*>(Host()->SlotObjects().at(0).get());
        EXPECT_NE(card, nullptr);
        return *card;
    }

    static CInterSubCom_T& PortOf(const std::vector<std::unique_ptr<CInterSubObject_T>>& list, std::size_t index)
    {
        // Both at() and the cast to a reference throw on a mismatch, so a wrong index or a
        // sub-object of another kind ends the test instead of going on with a bad port.
        return dynamic_cast<CInterSubCom_T&>(*list.at(index));
    }

    // A drop of the library item on the port's rectangle.
    static bool Drop(CInterSubObject_T& port, int item)
    {
        // The point is one pixel inside the top left corner. The rectangle is read from the port
        // at the time of the drop, so no test depends on the layout of the card.
        ObjectMessage_T message{2, OM_DRAGDROP, port.GetRect().left + 1, port.GetRect().top + 1, item};
        return port.HandleMessage(message);
    }

    static Strings SymbolCaptions(const CInterSubObject_T& port)
    {
        Strings captions;
        for (const CLogicModule_T* symbol : port.GetSymbols()) {
            captions.push_back(symbol->Caption);
        }
        return captions;
    }
};

TEST_F(PortEditingTest, SerialPortAsksBeforeReplacingAndKeepsItsSymbolOnNoOrWhenTheNewOneIsMissing)
{
    CRIOPort_T& card = Card("<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\"/>\r\n");
    CInterSubCom_T& port = PortOf(card.GetSubObjects(), 0);
    // Cleared after loading, so that the flag checked below can only come from the drop.
    g_pProject->SetModified(false);
    EXPECT_TRUE(Drop(port, 12));
    ASSERT_EQ(SymbolCaptions(port), Strings{"AND"});
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(port.GetProgramTreeNode()->Parent(), card.GetProgramTreeNode());
    EXPECT_TRUE(boxes.Calls().empty());
    // Kept to compare by address later: after a refused replacement the port must hold this very
    // object, not an equal one loaded again.
    CLogicModule_T* first = port.GetSymbols()[0];

    // The answer has to be queued before the drop, because the question is asked and answered
    // inside HandleMessage.
    boxes.Answer(IdNo);
    EXPECT_TRUE(Drop(port, 5));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Replace  COM");
    EXPECT_EQ(boxes.Calls()[0].caption, "Configuration manager");
    EXPECT_EQ(port.GetSymbols(), (std::vector<CLogicModule_T*>{first}));

    // Yes, but the new definition is missing: the old symbol stays.
    boxes.Answer({IdYes, IdOk});
    // Two boxes come up, the question and then the notice, hence the two answers. The old symbol
    // may be removed only once the new definition has been loaded; removing it on Yes would leave
    // the port empty here.
    EXPECT_TRUE(Drop(port, 77));
    EXPECT_EQ(boxes.Calls().back().text, "Logic Module File  Not Exist!");
    EXPECT_EQ(port.GetSymbols(), (std::vector<CLogicModule_T*>{first}));

    boxes.Answer(IdYes);
    EXPECT_TRUE(Drop(port, 5));
    EXPECT_EQ(SymbolCaptions(port), Strings{"S"});
    // The project's list must lose the old symbol as well. If only the port let go of it, the
    // count would be 2.
    EXPECT_EQ(g_pProject->DeviceModules.size(), 1u);
    // The replaced symbol's node went with it: one port node is left under the card.
    EXPECT_EQ(card.GetProgramTreeNode()->Count(), 1);
}

TEST_F(PortEditingTest, InfraredPortAccumulatesWithoutAskingAndAnUnknownItemNamesNoFile)
{
    folder.WriteFile("QuarvDB/IRLib.txt",
                     "<?xml version=\"1.0\"?>\r\n<IR>\r\n<Record ID=\"1\" IRID=\"123456789012345\"/>\r\n</IR>\r\n");
    // An infrared item is found in two steps: item 1 matches the record with ID 1, and its IRID
    // completes the file name, IRModule123456789012345.irc. The library has to be loaded again
    // because the file was written after the set-up.
    g_pProMgr->ReloadIRLibrary(folder.PathOf("QuarvDB/IRLib.txt"));
    // A trap: this is the name that results when the IRID is empty. An unknown item must end in
    // the message below and not load this definition.
    folder.WriteFile("IRModules/IRModule.irc", Gate(40, "Wrong"));
    CRIOPort_T& card = Card("<SubObject ID=\"1\" type=\"1\" slot=\"2\" DeviceName=\"IR\"/>\r\n");
    CInterSubCom_T& port = PortOf(card.GetSubObjects(), 0);
    // The same item three times gives three symbols, so duplicates are kept and the earlier ones
    // are not replaced.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Drop(port, 1));
    }
    EXPECT_EQ(SymbolCaptions(port), (Strings{"TV", "TV", "TV"}));
    EXPECT_EQ(port.GetSymbols()[2]->ImageID, 14);
    EXPECT_TRUE(boxes.Calls().empty());

    boxes.Answer(IdOk);
    EXPECT_TRUE(Drop(port, 9));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "IR File Not Exist ");
    EXPECT_EQ(port.GetSymbols().size(), 3u);
}

TEST_F(PortEditingTest, DragOverAndDropByPortType)
{
    CRIOPort_T& card = Card(
        "<SubObject ID=\"1\" type=\"3\" slot=\"1\" AcceptStr=\"03012\"/>\r\n"
        "<SubObject ID=\"1\" type=\"1\" slot=\"2\" AcceptStr=\"05\"/>\r\n"
        "<SubObject ID=\"0\" slot=\"3\"/>\r\n");
    CInterSubCom_T& fixed = PortOf(card.GetSubObjects(), 0);
    // HandleMessage returns true although nothing is added: a port of type 3 takes the message and
    // refuses the item. The result says who handled the drop, not whether it succeeded.
    EXPECT_TRUE(Drop(fixed, 12));
    EXPECT_TRUE(fixed.GetSymbols().empty());

    // Port 0 refuses 3 although that digit is in its AcceptStr, because its type is 3. Port 1
    // takes the 5 its AcceptStr names and refuses 3. Sub-object 2, with ID 0, does not handle the
    // message at all.
    const struct {
        std::size_t index;
        int data;
        bool handled;
        bool accepted;
    } cases[] = {{0, 3, true, false}, {1, 5, true, true}, {1, 3, true, false}, {2, 5, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CInterSubObject_T& sub = *card.GetSubObjects()[c.index];
        // The left and bottom edges are used on purpose: a point on the border still counts as
        // inside the port.
        ObjectMessage_T message{c.data, OM_DRAGOVER, sub.GetRect().left, sub.GetRect().bottom, 0};
        EXPECT_EQ(sub.HandleMessage(message), c.handled);
        // The answer comes back in the message itself, whose Data is overwritten with OM_ACCEPT,
        // apart from the return value.
        EXPECT_EQ(message.Data == OM_ACCEPT, c.accepted);
    }
    // Outside the port nothing is handled.
    ObjectMessage_T outside{5, OM_DRAGDROP, 0, 0, 12};
    EXPECT_FALSE(fixed.HandleMessage(outside));
}

TEST_F(PortEditingTest, DeleteAsksAndOnAHostWithID1LeavesInfraredSymbols)
{
    // The nested element puts symbol 12 on the port while the host loads, so there is something to
    // delete without a drop.
    CRIOPort_T& card =
        Card("<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\"><Moudle ID=\"12\"/></SubObject>\r\n");
    CInterSubCom_T& port = PortOf(card.GetSubObjects(), 0);
    TMenuItem deleteItem{"Delete", 1, true, {}};
    boxes.Answer(IdNo);
    port.MenuCommand(deleteItem);
    EXPECT_EQ(port.GetSymbols().size(), 1u);
    EXPECT_EQ(boxes.Calls().back().text, "Delete COM");
    // Cleared between the two commands, so that the flag at the end belongs to the confirmed
    // deletion.
    g_pProject->SetModified(false);
    boxes.Answer(IdYes);
    port.MenuCommand(deleteItem);
    EXPECT_TRUE(port.GetSymbols().empty());
    EXPECT_TRUE(g_pProject->DeviceModules.empty());
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(PortEditingTest, RowsByPortTypeAndRowsNotNamedKeepTheirState)
{
    CRIOPort_T& card = Card(
        "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\" Band=\"9600\" CommStd=\"RS485\">"
        "<Moudle ID=\"1\"/></SubObject>\r\n"
        "<SubObject ID=\"1\" type=\"3\" slot=\"2\" DeviceName=\"Fixed\" CommStd=\"RS232\">"
        "<Moudle ID=\"12\"/></SubObject>\r\n"
        "<SubObject ID=\"1\" type=\"2\" slot=\"3\" DeviceName=\"Radio\" RF=\"30\">"
        "<Moudle ID=\"12\"/></SubObject>\r\n"
        "<SubObject ID=\"1\" type=\"1\" slot=\"4\" DeviceName=\"IR\"/>\r\n");
    TMainFormModel& form = *MainForm;
    const auto& subs = card.GetSubObjects();

    // Both rows are shown beforehand so that a row the port leaves alone can be told from one it
    // hides. Each ShowProperties below starts from what the previous one left, so the order of
    // these steps matters.
    form.dxPortSet->SetVisible(true);
    form.dxPort->SetVisible(true);
    subs[0]->ShowProperties();
    EXPECT_EQ(form.dxName->Value(), "COM");
    EXPECT_TRUE(form.dxBaud->IsVisible());
    EXPECT_EQ(form.dxBaud->Value(), "9600");
    EXPECT_FALSE(form.dxBaud->IsReadOnly());  // first symbol of type code 1
    EXPECT_TRUE(form.dxComm->IsVisible());
    EXPECT_FALSE(form.dxRF->IsVisible());
    EXPECT_TRUE(form.dxPortSet->IsVisible());  // not named for type 0: unchanged
    EXPECT_TRUE(form.dxPort->IsVisible());

    // Hidden by hand after type 0 had shown it. The next port must fill in its value, RS232,
    // without showing it again: value and visibility are set separately.
    form.dxComm->SetVisible(false);
    subs[1]->ShowProperties();
    EXPECT_TRUE(form.dxBaud->IsReadOnly());
    EXPECT_FALSE(form.dxComm->IsVisible());  // type 3 keeps the line-standard row's visibility
    EXPECT_EQ(form.dxComm->Value(), "RS232");

    subs[2]->ShowProperties();
    EXPECT_TRUE(form.dxRF->IsVisible());
    EXPECT_EQ(form.dxRF->Value(), "30");
    EXPECT_TRUE(form.dxPortSet->IsVisible());
    EXPECT_FALSE(form.dxPort->IsVisible());
    EXPECT_FALSE(form.dxBaud->IsVisible());
    EXPECT_FALSE(form.dxSerialTitle->IsVisible());

    // A port without symbols hides every device row.
    subs[3]->ShowProperties();
    EXPECT_FALSE(form.dxName->IsVisible());
    EXPECT_FALSE(form.dxRF->IsVisible());
}

TEST_F(PortEditingTest, RFMoveTakesTheSymbolToThePortAtTheAddress)
{
    LoadHost(
        "<NetObject ID=\"3\" DeviceName=\"Radio\" NetID=\"4\">\r\n"
        "<SubObject ID=\"1\" type=\"2\" slot=\"1\" DeviceName=\"R1\" RF=\"10\"><Moudle ID=\"5\"/></SubObject>\r\n"
        "<SubObject ID=\"1\" type=\"2\" slot=\"2\" DeviceName=\"R2\" RF=\"20\"/>\r\n"
        "<SubObject ID=\"1\" type=\"2\" slot=\"3\" DeviceName=\"R3\" RF=\"40\"><Moudle ID=\"6\"/></SubObject>\r\n"
        "<SubObject ID=\"0\" slot=\"4\" DeviceName=\"Relay\"/>\r\n"
        "</NetObject>\r\n");
    auto& object = dynamic_cast<CRNetObjectWithSlot_T&>(*Host()->NetObjects().at(0));
    CInterSubCom_T& port1 = PortOf(object.GetSubObjects(), 0);
    CInterSubCom_T& port2 = PortOf(object.GetSubObjects(), 1);
    CLogicModule_T* s = port1.GetSymbols().at(0);

    port1.ShowProperties();
    // The steps of 0x10 from 10 to F0, with 40 left out. The port's own 10 stays in the list, and
    // so does 20, whose port has no symbol yet.
    const Strings expected{"10", "20", "30", "50", "60", "70", "80", "90", "A0", "B0", "C0", "D0", "E0", "F0"};
    EXPECT_EQ(MainForm->dxRF->PickItems(), expected);

    platform::ui::TreeNode* node = port1.GetProgramTreeNode();
    ASSERT_NE(node, nullptr);
    // rfind with position 0 compares at the start only, so this is a test for the prefix.
    EXPECT_EQ(node->Caption().rfind("Port-1 : ", 0), 0u) << node->Caption();

    // Out of range, onto a relay or onto the port itself: nothing moves.
    for (const char* rf : {"0", "60", "40zz", "10", "  "}) {
        // Each value leaves the symbol where it is, and the loop goes on with an unchanged port.
        // The blank entry must be refused too, not read as an address.
        SCOPED_TRACE(rf);
        MainForm->dxRF->SetValue(rf);
        port1.ApplyProperties(MainForm->DeviceRowValues());
        EXPECT_EQ(port1.GetSymbols().size(), 1u);
    }
    // Addresses count in steps of 0x10 from position 0, so 0x40 / 0x10 - 1 = 3. The call reports
    // the refusal by returning false.
    EXPECT_FALSE(port1.MoveToRF(0x40 + 0x10 * 0));  // position 3 is the relay

    g_pProject->SetModified(false);
    // Spaces around the number are accepted, unlike the trailing letters refused above.
    MainForm->dxRF->SetValue(" 20 ");
    port1.ApplyProperties(MainForm->DeviceRowValues());
    EXPECT_TRUE(port1.GetSymbols().empty());
    // The symbol itself moves, not a copy: same address, with its owner changed to the new port.
    EXPECT_EQ(port2.GetSymbols(), (std::vector<CLogicModule_T*>{s}));
    EXPECT_EQ(s->OwnerDevice, &port2);
    // The tree node goes along with the symbol and only its caption is renewed, so pointers to the
    // node stay good and the old port is left without one.
    EXPECT_EQ(port2.GetProgramTreeNode(), node);
    EXPECT_EQ(port1.GetProgramTreeNode(), nullptr);
    EXPECT_EQ(node->Caption().rfind("Port-02 : ", 0), 0u) << node->Caption();
    // The value typed in the row chooses the target and is not stored: both ports keep their own
    // RF.
    EXPECT_EQ(port1.GetRF(), "10");
    EXPECT_EQ(port2.GetRF(), "20");
    EXPECT_TRUE(g_pProject->IsModified());
}

}  // namespace
