// Loading a host from its host definition: picture and layout, cards in the slot row, network
// objects, the tree nodes, and what goes when the host goes.

#include "workbench/config/ProgramFolder.h"
#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/DeviceStrings.h"

using namespace devicetest;
using platform::ui::IdOk;
using platform::ui::TreeNode;
using Strings = std::vector<std::string>;

namespace {

class HostLoadTest : public DeviceTest {};

// The middle element has an ID that no card answers to, placed between two good ones so that a
// shift of the later card would be noticed.
const char* const kCardsWithUnknownId =
    "<Object ID=\"0\" DeviceName=\"Card A\" type=\"1\" slot=\"1\"/>\r\n"
    "<Object ID=\"7\" DeviceName=\"Unknown\" slot=\"2\"/>\r\n"
    "<Object ID=\"0\" DeviceName=\"Card C\" type=\"0\" slot=\"3\"/>\r\n";

TEST_F(HostLoadTest, PictureGivesTheLayoutAndTheSlotRowSkipsUnknownCards)
{
    CRHost_T& host = LoadHost(kCardsWithUnknownId);
    EXPECT_EQ(host.GetKind(), 1);
    EXPECT_EQ(host.GetDeviceName(), "Host A");
    EXPECT_EQ(host.GetAcceptNetStr(), "02003006");
    // The picture starts at (15, 8), so 600 x 150 pixels give the right edge 615 and the bottom
    // 158. The network area starts 10 below that, at 168.
    EXPECT_EQ(host.GetPictureRect(), (TDeviceRect{15, 8, 615, 158}));
    EXPECT_EQ(host.GetNetworkAreaLeft(), 15);
    EXPECT_EQ(host.GetNetworkAreaTop(), 168);

    // The element with ID 7 makes no card but uses up slot 1.
    ASSERT_EQ(host.SlotObjects().size(), 2u);
    EXPECT_EQ(host.SlotObjects()[0]->GetDeviceName(), "Card A");
    EXPECT_EQ(host.SlotObjects()[0]->GetRect(), (TDeviceRect{51, 108, 126, 148}));
    EXPECT_EQ(host.SlotObjects()[1]->GetDeviceName(), "Card C");
    // Slots are 86 apart and cards 75 wide: slot 0 starts at 51, so slot 2 starts at 51 + 2 * 86 =
    // 223 and ends at 298.
    EXPECT_EQ(host.SlotObjects()[1]->GetRect(), (TDeviceRect{223, 108, 298, 148}));
    EXPECT_NE(dynamic_cast<CRIOPort_T*>(host.SlotObjects()[1].get()), nullptr);
    EXPECT_EQ(host.SlotObjects()[1]->GetKind(), 2);
    EXPECT_TRUE(g_pProject->IsModified());
}

// The right and bottom edges count as hits, so (615, 158) belongs to the picture although its last
// painted pixel is (614, 157). Cards lie on the picture, and a point on a card hits both;
// HitPicture does not leave the cards out, so a caller that wants the card must ask it first.
TEST_F(HostLoadTest, HitTestsIncludeAllFourEdges)
{
    CRHost_T& host = LoadHost(kCardsWithUnknownId);
    const CInterObject_T& card = *host.SlotObjects()[0];
    const struct {
        int x, y;
        bool picture, card;
    } cases[] = {
        {15, 8, true, false},   {615, 158, true, false}, {14, 8, false, false},   {615, 159, false, false},
        {51, 108, true, true},  {126, 148, true, true},  {127, 148, true, false}, {126, 149, true, false},
        {50, 130, true, false}, {90, 107, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(host.HitPicture(c.x, c.y), c.picture);
        EXPECT_EQ(card.HitTest(c.x, c.y), c.card);
    }
}

// The panel never gets smaller than 671 x 245. A picture of height 150 needs only 168 + 58 = 226
// rows, so the height stays at 245; height 200 moves the network area to 8 + 200 + 10 = 218 and
// needs 276.
TEST_F(HostLoadTest, SystemPanelGrowsToHoldThePictureAndTheNetworkArea)
{
    const struct {
        int width, height, panelWidth, panelHeight;
    } cases[] = {
        {600, 150, 671, 245},  // fits: the panel keeps its size
        {700, 150, 715, 245},  // wider: right edge 15 + 700
        {600, 200, 671, 276},  // taller: network area top 218 + 58
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        WritePicture("host.bmp", c.width, c.height);
        WriteHostDefinition(0, HostElement(kHostAttributes));
        g_pProject->LoadHostDefinition(0);
        ASSERT_NE(Host(), nullptr);
        EXPECT_EQ(Form().PaintBox.Width(), c.panelWidth);
        EXPECT_EQ(Form().PaintBox.Height(), c.panelHeight);
        // The reset also matters to the next row: a width of 715 kept from the wide picture would
        // break the 671 expected for the tall one.
        g_pProject->Clear();
        // Without a host the panel has its empty size again.
        EXPECT_EQ(Form().PaintBox.Width(), 671);
        EXPECT_EQ(Form().PaintBox.Height(), 245);
    }
}

TEST_F(HostLoadTest, HangsItselfIntoTheSystemTreeAndTheProgramTree)
{
    LoadHost();
    // The host takes over the node that is already there instead of adding one, which is why this
    // pointer can still be used after the project is cleared.
    TreeNode* root = Form().SysTree.First();
    EXPECT_EQ(Host()->GetTreeNode(), root);
    EXPECT_EQ(root->Caption(), "Host A");
    EXPECT_EQ(root->ImageIndex(), 45);
    EXPECT_EQ(root->SelectedIndex(), 45);
    EXPECT_EQ(NodeObject(root), Host());

    EXPECT_EQ(Captions(Form().ProViewTree, nullptr),
              (Strings{"Ostrabel Modules", "NetWork Modules", "Logic", "Signal List"}));
    // The inspector's top rows repeat the program tree's captions in the same order, so a change
    // to one has to be made in the other as well.
    Strings rows;
    for (int i = 0; i < Form().dxInspectorProView.TopLevelCount(); ++i) {
        rows.push_back(Form().dxInspectorProView.TopLevel(i)->Caption());
    }
    EXPECT_EQ(rows, (Strings{"Ostrabel Modules", "NetWork Modules", "Logic", "Signal List"}));
    EXPECT_EQ(Host()->GetNetworkNode()->ImageIndex(), 0);
    EXPECT_EQ(Host()->GetNetworkNode()->SelectedIndex(), 1);
    EXPECT_EQ(g_pProject->GetLogicNode(), Host()->GetLogicNode());

    // Deleting the host turns the first node back into the empty-system node and takes its
    // program nodes and rows along.
    g_pProject->Clear();
    EXPECT_EQ(Form().SysTree.TopLevelCount(), 1);
    EXPECT_EQ(root->Caption(), "Drop Quendral Here or Double-Click to Select from a List");
    EXPECT_EQ(root->ImageIndex(), 0);
    EXPECT_EQ(root->SelectedIndex(), 1);
    // The node outlives the host, so its data must be emptied, or it would go on pointing to a
    // deleted object.
    EXPECT_FALSE(root->HasData());
    EXPECT_EQ(Captions(Form().ProViewTree, nullptr), (Strings{"Ostrabel Modules", "Signal List"}));
    EXPECT_EQ(Form().dxInspectorProView.TopLevelCount(), 2);
}

// With such a card, network objects hang below the card's node and not directly below the root.
// The caption shows the slot as two hexadecimal digits, so slot 10 reads "Slot-0A".
TEST_F(HostLoadTest, CardOfType3HoldsTheNetworkObjectsNodes)
{
    // The library record is there for AddNetObject(3) further down; network objects named in the
    // host definition load without a library, as the next test does.
    WriteNetLibrary(NetRecord(3, "Panel"));
    LoadHost(
        "<Object ID=\"0\" DeviceName=\"Net card\" type=\"3\" slot=\"10\" TreeImageID=\"9\"/>\r\n"
        "<NetObject ID=\"3\" DeviceName=\"Keypad\" NetID=\"5\" TreeImageID=\"7\"/>\r\n");
    TreeNode* root = Form().SysTree.First();
    ASSERT_EQ(root->Count(), 1);
    TreeNode* cardNode = root->Child(0);
    EXPECT_EQ(Host()->GetNetParentNode(), cardNode);
    EXPECT_EQ(cardNode->Caption(), "Slot-0A:  Net card");
    EXPECT_EQ(cardNode->ImageIndex(), 9);
    EXPECT_EQ(NodeObject(cardNode), Host()->SlotObjects()[0].get());
    ASSERT_EQ(cardNode->Count(), 1);
    EXPECT_EQ(cardNode->Child(0)->Caption(), "Keypad");
    EXPECT_EQ(NodeObject(cardNode->Child(0)), Host()->NetObjects()[0].get());

    // A network object added later hangs there too; the host's deletion leaves only the root.
    ASSERT_TRUE(g_pProject->AddNetObject(3));
    EXPECT_EQ(cardNode->Count(), 2);
    g_pProject->Clear();
    EXPECT_EQ(Form().SysTree.Count(), 1);
}

// The host keeps its network objects ordered by NetID, 4 before 9, while the program tree keeps
// the order of loading. An index into NetObjects() is therefore not the index of the object's
// node. The card between the two elements goes to the slot row and does not disturb either list.
TEST_F(HostLoadTest, NetworkObjectsOfTheDefinitionAreLoadedAndSorted)
{
    LoadHost(
        "<NetObject ID=\"3\" DeviceName=\"B\" NetID=\"9\"/>\r\n"
        "<Object ID=\"0\" DeviceName=\"Card\"/>\r\n"
        "<NetObject ID=\"3\" DeviceName=\"A\" NetID=\"4\"/>\r\n");
    ASSERT_EQ(Host()->NetObjects().size(), 2u);
    EXPECT_EQ(Host()->NetObjects()[0]->GetCaption(), "A");
    EXPECT_EQ(Host()->NetObjects()[1]->GetCaption(), "B");
    EXPECT_EQ(Host()->NetObjects()[0]->GetKind(), 3);
    EXPECT_EQ(Captions(Form().ProViewTree, Host()->GetNetworkNode()), (Strings{"NetID-09:  B", "NetID-04:  A"}));
    EXPECT_EQ(Host()->SlotObjects().size(), 1u);
}

// Only a plain file name inside the data folder is accepted as a picture. Files do exist at
// "../host.bmp" and "sub/host.bmp", so these two cases fail because of the name and not because
// nothing is found there.
TEST_F(HostLoadTest, MissingOrUnsafePictureIsReportedAndLeavesNoHost)
{
    const struct {
        const char* imageName;
        bool writePicture;
    } cases[] = {
        {"missing.bmp", false}, {"../host.bmp", true}, {"sub/host.bmp", true}, {"..", false}, {"", false},
    };
    WritePicture("host.bmp", 600, 150);
    folder.MakeFolder("QuarvDB/sub");
    WritePicture("sub/host.bmp", 600, 150);
    // A readable picture outside the data folder, where "../host.bmp" would lead.
    QImage outside(600, 150, QImage::Format_RGB32);
    outside.fill(Qt::red);
    ASSERT_TRUE(outside.save(QString::fromStdString(folder.PathOf("host.bmp")), "BMP"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageName);
        // The element is written out here because kHostAttributes already has an ImageName, and
        // XML does not allow an attribute twice.
        WriteHostDefinition(0, "<CONTROL DeviceName=\"Host A\" ImageName=\"" + std::string(c.imageName) + "\"/>");
        // Each failed load shows two boxes, the missing resource first and the failed host after
        // it, so two answers are needed.
        boxes.Answer({IdOk, IdOk});
        g_pProject->LoadHostDefinition(0);
        const auto calls = boxes.Calls();
        ASSERT_GE(calls.size(), 2u);
        // The message names the file that was looked for.
        EXPECT_EQ(calls[calls.size() - 2].text, "Resource not exist!\n" + DataFolder() + c.imageName);
        EXPECT_EQ(calls[calls.size() - 2].caption, "error");
        EXPECT_EQ(calls.back().text, "Host Init Error");
        EXPECT_EQ(Host(), nullptr);
        // The project counts as modified even though no host remains, unlike a definition that
        // cannot be read, which leaves the flag alone.
        EXPECT_TRUE(g_pProject->IsModified());
        EXPECT_EQ(Form().SysTree.First()->Caption(), kEmptySystemCaption);
        EXPECT_EQ(Captions(Form().ProViewTree, nullptr), (Strings{"Ostrabel Modules", "Signal List"}));
    }
}

// A missing file, broken XML and a root other than CONTROL all end in the same message, before
// anything in the project is touched.
TEST_F(HostLoadTest, MissingOrBrokenDefinitionChangesNothing)
{
    const struct {
        const char* name;
        const char* content;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"not XML", "<CONTROL"},
        {"other root", "<HOST ImageName=\"host.bmp\"/>"},
    };
    WritePicture("host.bmp", 600, 150);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content != nullptr) {
            WriteHostDefinition(4, c.content);
        }
        boxes.Answer(IdOk);
        g_pProject->LoadHostDefinition(4);
        EXPECT_EQ(boxes.Calls().back().text, "Host File  Not Exist! Or File is Error!");
        EXPECT_EQ(Host(), nullptr);
        EXPECT_FALSE(g_pProject->IsModified());
    }
}

// The value 1 makes no host, while 256, whose low byte is 0, does. AddObject only creates the host
// and gives it the panel's canvas; the kind and the tree nodes come with loading a definition.
TEST_F(HostLoadTest, OnlyHostType0IsMade)
{
    g_pProject->AddObject(1, 1);
    EXPECT_EQ(Host(), nullptr);
    g_pProject->AddObject(1, 256);
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(Host()->GetCanvas(), &Form().PaintBox.Canvas());
    // Not loaded yet: no kind, no nodes.
    EXPECT_EQ(Host()->GetKind(), 0);
    EXPECT_EQ(Host()->GetLogicNode(), nullptr);
}

}  // namespace
