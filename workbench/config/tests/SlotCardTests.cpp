// Port cards and open slots read from the host definition: their ports and relays, the tree
// nodes, the own symbol, plugging a card file in, saving, and what goes when the host goes.

#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDocument.h"
#include "tests/support/BytesEqual.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/symbols/CLogicModule.h"

using namespace devicetest;
using platform::ui::IdOk;

namespace {

// Loads host definitions that hold port cards and open slots, then checks the objects, tree nodes,
// inspector rows and saved text that result. The helpers pick a card by its place among the host's
// slot objects, pick a port by its place on the card, and save a card to text for a byte
// comparison. Symbols and plugged cards come from files in the test folder, so a test writes those
// files before the load or plug-in that reads them. Where a file is to be found missing, the
// answer to the message box is queued first. Symbols made for ports and cards are also listed in
// the project's DeviceModules, which clearing the project empties.
constexpr const char* kGate =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// A port card with a serial port, an element no factory knows, an infrared port and a relay.
const char* const kPortCard =
    "<Object ID=\"0\" DeviceName=\"Amp\" type=\"0\" slot=\"10\" ImageID=\"3\" HasForm=\"1\" PortCout=\"4\" "
    "TreeImageID=\"5\">\r\n"
    "<SubObject ID=\"1\" type=\"0\" ImageID=\"8\" slot=\"1\" DeviceName=\"COM\" TreeImageID=\"9\" AcceptStr=\"03012\" "
    "Band=\"9600\" Data=\"8\" Stop=\"1\" Parity=\"None\" CommStd=\"RS232\" HW=\"No\" SW=\"No\" RF=\"\"/>\r\n"
    "<SubObject ID=\"9\" DeviceName=\"Nothing\"/>\r\n"
    "<SubObject ID=\"1\" type=\"1\" ImageID=\"6\" slot=\"3\" DeviceName=\"IR\" TreeImageID=\"9\"/>\r\n"
    "<SubObject ID=\"0\" type=\"0\" ImageID=\"4\" slot=\"4\" DeviceName=\"Relay 4\" TreeImageID=\"2\"/>\r\n"
    "</Object>\r\n";

// Differs from the input on purpose: attributes come in the order the save uses, ones that were
// absent are written with empty values, the card gains a Caption equal to its DeviceName, and the
// element with ID 9 is gone.
const char* const kPortCardSaved =
    "<Object ID=\"0\" DeviceName=\"Amp\" PortCout=\"4\" AcceptStr=\"\" type=\"0\" ImageID=\"3\" slot=\"10\" "
    "HasForm=\"1\" TreeImageID=\"5\" Caption=\"Amp\">\r\n"
    "<SubObject ID=\"1\" DeviceName=\"COM\" ImageID=\"8\" type=\"0\" slot=\"1\" TreeImageID=\"9\" AcceptStr=\"03012\" "
    "Band=\"9600\" Data=\"8\" Stop=\"1\" Parity=\"None\" CommStd=\"RS232\" HW=\"No\" SW=\"No\" RF=\"\"/>\r\n"
    "<SubObject ID=\"1\" DeviceName=\"IR\" ImageID=\"6\" type=\"1\" slot=\"3\" TreeImageID=\"9\" AcceptStr=\"\" "
    "Band=\"\" Data=\"\" Stop=\"\" Parity=\"\" CommStd=\"\" HW=\"\" SW=\"\" RF=\"\"/>\r\n"
    "<SubObject ID=\"0\" DeviceName=\"Relay 4\" ImageID=\"4\" type=\"0\" slot=\"4\" TreeImageID=\"2\"/>\r\n"
    "</Object>\r\n";

class SlotCardTest : public DeviceTest {
protected:
    // The declaration is left out so that the text starts at the card's element and can be
    // compared with a literal or put into a host definition again.
    std::string SavedCard(CInterObject_T& card)
    {
        platform::xml::XmlDocument doc;
        doc.SetDeclaration(false);
        card.Save(&doc);
        return doc.ToText();
    }

    // The index counts the host's slot objects and is not the slot number: the card with slot="10"
    // in kPortCard is index 0. An index past the end throws.
    CRIOPort_T& PortCard(std::size_t index = 0)
    {
        auto* card = dynamic_cast<CRIOPort_T*>(Host()->SlotObjects().at(index).get());
        EXPECT_NE(card, nullptr);
        return *card;
    }

    // The index counts the sub-objects that were kept, so in kPortCard the infrared port is index
    // 1 although it is the third element. The result is null if the sub-object is of another
    // class.
    static CInterSubCom_T* Port(const CRIOPort_T& card, std::size_t index)
    {
        return dynamic_cast<CInterSubCom_T*>(card.GetSubObjects().at(index).get());
    }
};

TEST_F(SlotCardTest, PortsAndRelaysAreReadInOrderAndWrittenBackByteExact)
{
    LoadHost(kPortCard);
    CRIOPort_T& card = PortCard();
    ASSERT_EQ(card.GetSubObjects().size(), 3u);
    CInterSubCom_T* serial = Port(card, 0);
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->GetKind(), 5);
    EXPECT_EQ(serial->GetBand(), "9600");
    EXPECT_EQ(serial->GetCommStd(), "RS232");
    EXPECT_EQ(serial->GetAcceptKind(), 3);
    EXPECT_EQ(serial->GetOwnerCard(), &card);
    // The serial port and the relay both have type="0", so the kinds 5 and 6 cannot come from that
    // attribute alone.
    EXPECT_EQ(card.GetSubObjects()[2]->GetKind(), 6);
    EXPECT_EQ(dynamic_cast<CSubObjectRelay_T*>(card.GetSubObjects()[2].get()) != nullptr, true);
    testsupport::ExpectBytesEqual(kPortCardSaved, SavedCard(card));

    // Nothing is written without a document.
    card.Save(nullptr);
    card.GetSubObjects()[0]->Save(nullptr);
}

TEST_F(SlotCardTest, PortRectanglesStepByGapAndHeightAndAnUnknownElementKeepsItsPosition)
{
    LoadHost(kPortCard);
    const CRIOPort_T& card = PortCard();
    // The numbers fit four positions of 39 each: 25 + 4 * 39 = 181 for the end of the frame, and
    // 35 more give the form height of 216.
    EXPECT_EQ(card.ModuleFormHeight(), 216);
    EXPECT_EQ(card.ModuleFrameRect(), (TDeviceRect{20, 5, 100, 181}));
    // Positions 0, 2 and 3: the unknown element took position 1.
    EXPECT_EQ(card.GetSubObjects()[0]->GetRect(), (TDeviceRect{100, 25, 200, 60}));
    // Each position takes 39, a height of 35 and a gap of 4. Position 2 starts at 25 + 2 * 39 =
    // 103 and ends at 138; position 3 starts at 142 and ends at 177.
    EXPECT_EQ(card.GetSubObjects()[1]->GetRect(), (TDeviceRect{100, 103, 200, 138}));
    EXPECT_EQ(card.GetSubObjects()[2]->GetRect(), (TDeviceRect{100, 142, 200, 177}));
}

TEST_F(SlotCardTest, CaptionsOfTheCardAndItsPortsInTheThreeTrees)
{
    // Has the same name and slot number as the first card, so the differences in the captions come
    // from the type.
    const std::string type2 = "<Object ID=\"0\" DeviceName=\"Amp\" type=\"2\" slot=\"10\" TreeImageID=\"5\"/>\r\n";
    LoadHost(std::string(kPortCard) + type2);
    const CInterObject_T& type0Card = PortCard(0);
    const CInterObject_T& type2Card = PortCard(1);

    // The slot number is shown as two hexadecimal digits: slot 10 becomes "0A".
    EXPECT_EQ(type0Card.GetSysTreeNode()->Caption(), "Slot-0A:  Amp");
    EXPECT_EQ(type0Card.GetProgramTreeNode()->Caption(), "Slot-0A:  Amp");
    EXPECT_EQ(type0Card.GetInspectorRow()->Caption(), "Slot-0A:  Amp");
    EXPECT_EQ(type2Card.GetSysTreeNode()->Caption(), "Slot-0A:  Amp");
    // A card of type 2 shows its name in the system tree only; the program tree and the inspector
    // give just the slot.
    EXPECT_EQ(type2Card.GetProgramTreeNode()->Caption(), "Slot-0A");
    EXPECT_EQ(type2Card.GetInspectorRow()->Caption(), "Slot-0A");
    EXPECT_EQ(type0Card.GetSysTreeNode()->ImageIndex(), 5);
    EXPECT_TRUE(type0Card.GetInspectorRow()->IsCategory());

    // The ports hang under the card's system-tree node: a port shows its slot, a relay its name.
    EXPECT_EQ(Captions(MainForm->SysTree, type0Card.GetSysTreeNode()),
              (std::vector<std::string>{"ID 1:{Empty}", "ID 3:{Empty}", "Relay 4"}));
    // The node leads back to the very object the card holds, not to a copy.
    EXPECT_EQ(NodeObject(type0Card.GetSysTreeNode()->Child(2)), PortCard(0).GetSubObjects()[2].get());
}

TEST_F(SlotCardTest, SymbolsOnPortsHangUnderTheCardAndAreSavedAndReadBack)
{
    // The number in the file name is the ID in the Moudle element, and the file must be there
    // before LoadHost reads the card.
    folder.WriteFile("LogicModules/Logic12.CMX", kGate);
    const std::string card =
        "<Object ID=\"0\" DeviceName=\"Amp\" type=\"0\" slot=\"1\">\r\n"
        "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\">\r\n"
        "<Moudle ID=\"12\" IsComment=\"0\" Name=\"\" IRUID=\"\" Visible=\"0\"/>\r\n</SubObject>\r\n"
        "</Object>\r\n";
    LoadHost(card);
    CRIOPort_T& port = PortCard();
    CInterSubCom_T* serial = Port(port, 0);
    ASSERT_EQ(serial->GetSymbols().size(), 1u);
    CLogicModule_T* symbol = serial->GetSymbols()[0];
    EXPECT_EQ(symbol->OwnerDevice, serial);
    EXPECT_EQ(g_pProject->DeviceModules, (LogicModule_vector{symbol}));
    ASSERT_NE(symbol->TreeNode, nullptr);
    EXPECT_EQ(symbol->TreeNode->Parent(), port.GetProgramTreeNode());
    EXPECT_EQ(symbol->InspectorRow->Parent(), port.GetInspectorRow());
    // The port has no level of its own in the program tree: its symbol hangs directly under the
    // card, and the port answers with the symbol's node.
    EXPECT_EQ(serial->GetProgramTreeNode(), symbol->TreeNode);

    // Saved, read back (as a project load does) and saved again: the same bytes.
    const std::string saved = SavedCard(port);
    // Without this check the comparison at the end could pass even if both saves had lost the
    // symbol.
    EXPECT_NE(saved.find("<Moudle ID=\"12\""), std::string::npos);
    // The card, port and symbol fetched above are not used after this; the reloaded card is
    // fetched anew through PortCard().
    g_pProject->Clear();
    EXPECT_TRUE(g_pProject->DeviceModules.empty());
    g_pOptionMgr->SetLoading(true);
    LoadHost(saved);
    g_pOptionMgr->SetLoading(false);
    testsupport::ExpectBytesEqual(saved, SavedCard(PortCard()));
}

TEST_F(SlotCardTest, OwnSymbolOfCardType2TakesTheCardsNodeAndGoesWithTheCard)
{
    folder.WriteFile("LogicModules/Logic12.CMX", kGate);
    LoadHost(
        "<Object ID=\"0\" DeviceName=\"Amp\" type=\"2\" slot=\"2\">\r\n"
        "<Moudle ID=\"12\"/>\r\n"
        "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\"><Moudle ID=\"12\"/></SubObject>\r\n"
        "</Object>\r\n");
    CRIOPort_T& card = PortCard();
    // The Moudle element directly under the card gives its own symbol; the one inside the
    // SubObject belongs to the port.
    ASSERT_NE(card.GetOwnSymbol(), nullptr);
    EXPECT_EQ(card.GetOwnSymbol()->OwnerDevice, &card);
    EXPECT_EQ(card.GetOwnSymbol()->TreeNode, card.GetProgramTreeNode());
    // The card's own symbol and the port's symbol are both listed.
    EXPECT_EQ(g_pProject->DeviceModules.size(), 2u);

    // Counted before the clear, since the check below asks only that nodes went and not how many.
    const int programNodes = MainForm->ProViewTree.Count();
    g_pProject->Clear();
    EXPECT_TRUE(g_pProject->DeviceModules.empty());
    EXPECT_LT(MainForm->ProViewTree.Count(), programNodes);
}

TEST_F(SlotCardTest, MissingSymbolFilesAreReportedAndAnIdentifierThatIsNoPlainNameNamesNoFile)
{
    // A file exists under the name an unchecked identifier would reach.
    folder.WriteFile("IRModule.irc", kGate);
    folder.WriteFile("IRModules/IRModule123456789012345.irc", kGate);
    // One answer for each symbol that cannot be made: three on the infrared port and one on the
    // serial port. The 15-digit identifier has its file and shows no box.
    boxes.Answer({IdOk, IdOk, IdOk, IdOk});
    LoadHost(
        "<Object ID=\"0\" DeviceName=\"Amp\" slot=\"1\">\r\n"
        "<SubObject ID=\"1\" type=\"1\" slot=\"1\" DeviceName=\"IR\">\r\n"
        "<Moudle IRUID=\"123456789012345\"/><Moudle IRUID=\"\"/><Moudle IRUID=\"../IRModule\"/>\r\n"
        "<Moudle IRUID=\"12 3\"/>\r\n"
        "</SubObject>\r\n"
        "<SubObject ID=\"1\" type=\"0\" slot=\"2\" DeviceName=\"COM\"><Moudle ID=\"77\"/></SubObject>\r\n"
        "</Object>\r\n");
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 4u);
    // The boxes come in reading order, so the three infrared ones precede the one for ID 77 on the
    // second port.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[static_cast<std::size_t>(i)].text, "IR File Not Exist ");
        EXPECT_EQ(calls[static_cast<std::size_t>(i)].caption, "error");
    }
    EXPECT_EQ(calls[3].text, "Logic Module File  Not Exist!");

    CInterSubCom_T* infrared = Port(PortCard(), 0);
    ASSERT_EQ(infrared->GetSymbols().size(), 1u);
    EXPECT_EQ(infrared->GetSymbols()[0]->ImageID, 14);
    EXPECT_TRUE(Port(PortCard(), 1)->GetSymbols().empty());

    // What could not be made is kept as read, in its place, and written back by a save.
    EXPECT_EQ(infrared->GetMissingDevices().size(), 3u);
    ASSERT_EQ(Port(PortCard(), 1)->GetMissingDevices().size(), 1u);
    EXPECT_EQ(Port(PortCard(), 1)->GetMissingDevices()[0].Identifier, "77");
    platform::xml::XmlDocument saved;
    saved.SetDocToDeclaration();
    // Both ports are written to one document, so the searches below cover the two of them in a
    // single text.
    infrared->Save(&saved);
    Port(PortCard(), 1)->Save(&saved);
    const std::string text = saved.ToText();
    const std::size_t made = text.find("<Moudle ID=\"12\"");  // the symbol that was made
    // The closing tag is part of the searched text: the three kept elements must stand together,
    // unchanged and in reading order, with nothing after them in the port.
    const std::size_t kept = text.find(
        "<Moudle IRUID=\"\"/>\r\n<Moudle IRUID=\"../IRModule\"/>\r\n"
        "<Moudle IRUID=\"12 3\"/>\r\n</SubObject>");
    ASSERT_NE(made, std::string::npos) << text;
    ASSERT_NE(kept, std::string::npos) << text;
    EXPECT_LT(made, kept);
    EXPECT_NE(text.find("DeviceName=\"COM\""), std::string::npos);
    EXPECT_NE(text.find("<Moudle ID=\"77\"/>\r\n</SubObject>"), std::string::npos) << text;
}

TEST_F(SlotCardTest, IdentifierCheckTable)
{
    // Letters, digits, "_" and "-" pass, and the length is not fixed: 15 and 16 digits are both
    // accepted. The identifier becomes part of a file name, so path separators and ".." must fail,
    // as must a space and an empty identifier.
    const struct {
        const char* id;
        bool plain;
    } cases[] = {
        {"123456789012345", true},
        {"1234567890123456", true},
        {"Ab_9-x", true},
        {"", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {"1 2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CInterSubCom_T::IsPlainSymbolId(c.id), c.plain);
    }
}

// ---- open slots ----

const char* const kOpenSlotWithCard =
    "<Object ID=\"1\" DeviceName=\"Open\" AcceptStr=\"03005\" slot=\"11\">\r\n"
    "<Object ID=\"0\" DeviceName=\"Amp\" type=\"0\" slot=\"3\">\r\n"
    "<SubObject ID=\"0\" slot=\"1\" DeviceName=\"Relay\"/>\r\n"
    "</Object>\r\n"
    "</Object>\r\n";

TEST_F(SlotCardTest, OpenSlotReadsItsPluggedCardRenumberedToTheSlotAndWritesItBack)
{
    LoadHost(kOpenSlotWithCard);
    auto* slot = dynamic_cast<CRSlotInterObject_T*>(Host()->SlotObjects().at(0).get());
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->HasInterObject());
    CInterObject_T* card = slot->GetInterObject();
    EXPECT_NE(dynamic_cast<CRIOPort_T*>(card), nullptr);
    // The card's own slot="3" gives way to the number of the open slot that holds it.
    EXPECT_EQ(card->GetSlot(), 11);
    EXPECT_EQ(card->GetRect(), slot->GetRect());
    // The program node and row take the slot's number; the system tree keeps the card's own.
    EXPECT_EQ(card->GetProgramTreeNode()->Caption(), "Slot-0B:  Amp");
    EXPECT_EQ(card->GetInspectorRow()->Caption(), "Slot-0B:  Amp");
    EXPECT_EQ(card->GetSysTreeNode()->Caption(), "Slot-03:  Amp");

    // The inner card is saved with slot 11 and not with the 3 it was read with, so the new number
    // outlasts a save.
    testsupport::ExpectBytesEqual(
        "<Object ID=\"1\" DeviceName=\"Open\" PortCout=\"0\" AcceptStr=\"03005\" type=\"0\" ImageID=\"0\" slot=\"11\" "
        "HasForm=\"0\" TreeImageID=\"0\" Caption=\"Open\">\r\n"
        "<Object ID=\"0\" DeviceName=\"Amp\" PortCout=\"0\" AcceptStr=\"\" type=\"0\" ImageID=\"0\" slot=\"11\" "
        "HasForm=\"0\" TreeImageID=\"0\" Caption=\"Amp\">\r\n"
        "<SubObject ID=\"0\" DeviceName=\"Relay\" ImageID=\"0\" type=\"0\" slot=\"1\" TreeImageID=\"0\"/>\r\n"
        "</Object>\r\n"
        "</Object>\r\n",
        SavedCard(*slot));
}

TEST_F(SlotCardTest, PlugInReadsTheCardFileOrReportsItMissing)
{
    LoadHost("<Object ID=\"1\" DeviceName=\"Open\" slot=\"4\"/>\r\n");
    auto* slot = dynamic_cast<CRSlotInterObject_T*>(Host()->SlotObjects().at(0).get());
    ASSERT_NE(slot, nullptr);

    // Queued before the call because the box is shown, and needs its answer, inside PlugIn.
    boxes.Answer(IdOk);
    slot->PlugIn(5);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Inter Object File Not Exsit");
    EXPECT_FALSE(slot->HasInterObject());

    // The number given to PlugIn picks the file: 5 reads InterObject5.IMC. The earlier failure
    // left the slot empty, so the same call can now succeed.
    folder.WriteFile("InterModules/InterObject5.IMC",
                     "<?xml version=\"1.0\"?>\r\n<Object ID=\"1\" DeviceName=\"Card\" type=\"0\" slot=\"9\">\r\n"
                     "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\"/>\r\n</Object>\r\n");
    slot->PlugIn(5);
    ASSERT_TRUE(slot->HasInterObject());
    // The file says ID="1", which makes an open slot in a host definition, yet the plugged object
    // is a port card.
    auto* card = dynamic_cast<CRIOPort_T*>(slot->GetInterObject());
    ASSERT_NE(card, nullptr);
    // The slot's number 4 replaces the 9 in the file, and the caption below follows it.
    EXPECT_EQ(card->GetSlot(), 4);
    EXPECT_EQ(card->GetSubObjects().size(), 1u);
    EXPECT_EQ(card->GetProgramTreeNode()->Caption(), "Slot-04:  Card");

    // Selection and hover go to the plugged card.
    slot->SetHighlight(true);
    EXPECT_TRUE(card->IsHighlighted());
    EXPECT_TRUE(slot->IsHighlighted());
    // Still the one box from the missing file: the second PlugIn reported nothing.
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

}  // namespace
