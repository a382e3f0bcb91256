// The system tree's helper: the nodes it makes for the device objects, and dragging library items
// over the system tree and dropping them there.

#include "workbench/config/ProgramFolder.h"
#include "workbench/config/tests/DeviceTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/LibraryNodeData.h"
#include "workbench/config/LibraryTreeView.h"

#include <stdexcept>

using namespace devicetest;
using platform::ui::IdNo;
using platform::ui::IdOk;
using platform::ui::Tree;
using platform::ui::TreeNode;

namespace {

// Covers how the system tree gets its nodes and how a library item dragged over it is judged and
// dropped. The manager makes blank nodes that are later tied to device objects. For a drag, the
// item is the selected node of the source tree, whose record gives a kind (1 a host, 2 a network
// object) and a number. Without a host, just the first node takes a host; with one, the object
// behind the target node decides by its accept string. A drop makes these checks itself and then
// changes the project.
TEST(HostTreeMgr, MakesTheHostsNodeAndBlankNodes)
{
    Tree tree;
    CHostTreeMgr_T manager(tree);
    // In an empty tree the first node is made on the way.
    TreeNode* card = manager.AddBlankNode();
    // The single call above made two nodes, the root and the blank card below it.
    TreeNode* root = tree.First();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(card->Parent(), root);
    EXPECT_EQ(card->Caption(), "");

    // The node made on the way is renamed and reused, so no second root appears.
    EXPECT_EQ(manager.SetRootNode("Rack"), root);
    EXPECT_EQ(root->Caption(), "Rack");
    EXPECT_EQ(root->ImageIndex(), 45);
    EXPECT_EQ(root->SelectedIndex(), 45);

    TreeNode* second = manager.AddBlankNode();
    EXPECT_EQ(root->Child(1), second);
    TreeNode* port = manager.AddBlankChildNode(card);
    EXPECT_EQ(port->Parent(), card);
    TreeNode* topLevel = manager.AddBlankChildNode(nullptr);
    EXPECT_EQ(topLevel->Parent(), nullptr);
    // The two are the root and the node made with a null parent; the others hang below them.
    EXPECT_EQ(tree.TopLevelCount(), 2);

    // A parent of another tree is not used.
    Tree other;
    TreeNode* foreign = other.AddChild(nullptr, "x");
    // The new node goes to the top level of the manager's own tree, and the other tree stays
    // unchanged.
    EXPECT_EQ(manager.AddBlankChildNode(foreign)->Parent(), nullptr);
    EXPECT_EQ(foreign->Count(), 0);
}

class HostTreeDragTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        WritePicture("host.bmp", 600, 150);
        // Only written to disk here: the system stays empty until a test drops host 2 or loads
        // another host.
        WriteHostDefinition(2,
                            HostElement("ID=\"0\" DeviceName=\"Host B\" AcceptStr=\"01002\" ImageName=\"host.bmp\""));
        WriteNetLibrary(NetRecord(3, "Keypad"));
        m_node = m_source.Items.AddChild(nullptr, "item");
        // The node keeps the address of the record, so Drag can change the item later without
        // touching the tree.
        m_node->SetData(&m_record);
        m_source.Select(m_node);
    }

    // The dragged library item.
    void Drag(int kind, int number)
    {
        m_record.TypeID = kind;
        m_record.ModueID = number;
    }

    bool Accepted(TreeNode* target, const TLibraryTreeView* source, int x = 3, int y = 4)
    {
        // Starts as true, so a refusal counts only when DragOver clears the flag itself.
        bool accept = true;
        g_pHostTreeMgr->DragOver(target, source, x, y, accept);
        return accept;
    }

    // Calls DragDrop without a DragOver before it, so the drop's own checks are what is tested.
    void Drop(TreeNode* target, const TLibraryTreeView* source) { g_pHostTreeMgr->DragDrop(target, source, 3, 4); }

    // A host with a card of type 3 that takes network object 3.
    void LoadHostWithNetCard()
    {
        LoadHost("<Object ID=\"0\" DeviceName=\"Net card\" type=\"3\" AcceptStr=\"02003\"/>\r\n");
    }

    // The tree has a first node even when no host is loaded; it then shows kEmptySystemCaption.
    TreeNode* Root() { return Form().SysTree.First(); }

    TLibraryTreeView m_source;
    TreeNode* m_node = nullptr;
    _TREENODEDATA m_record;
};

TEST_F(HostTreeDragTest, EmptySystemAcceptsOnlyAHostOnItsFirstNode)
{
    TreeNode* other = Form().SysTree.AddChild(nullptr, "other");
    const struct {
        const char* name;
        TreeNode* target;
        bool fromTree;
        int kind;
        bool accepted;
    } cases[] = {
        {"host on the first node", Root(), true, 1, true}, {"network object on the first node", Root(), true, 2, false},
        {"host on another node", other, true, 1, false},   {"host on no node", nullptr, true, 1, false},
        {"host not from a tree", Root(), false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.kind, 2);
        EXPECT_EQ(Accepted(c.target, c.fromTree ? &m_source : nullptr), c.accepted);
    }
    // A node without a record gives kind 0.
    m_node->ClearData();
    // The same target took a host in the first case of the table, so the missing record alone
    // makes the difference.
    EXPECT_FALSE(Accepted(Root(), &m_source));
}

TEST_F(HostTreeDragTest, NothingIsAcceptedWithoutAProject)
{
    delete g_pProject;
    // delete leaves the pointer dangling, so it is set to null by hand before the drag and the
    // drop run against it.
    g_pProject = nullptr;
    Drag(1, 2);
    EXPECT_FALSE(Accepted(Root(), &m_source));
    Drop(Root(), &m_source);
    EXPECT_EQ(g_pProject, nullptr);
}

// Kind and number both have to match. "02003" takes kind 2 with number 3; number 4 fails on the
// number, and a host with number 3 fails on the kind.
TEST_F(HostTreeDragTest, WithAHostTheNodesObjectDecidesByItsAcceptString)
{
    LoadHostWithNetCard();
    TreeNode* cardNode = Root()->Child(0);
    TreeNode* bare = Form().SysTree.AddChild(nullptr, "no object");
    const struct {
        const char* name;
        TreeNode* target;
        int kind, number;
        bool accepted;
    } cases[] = {
        // The host's AcceptStr "01000001".
        {"host 1 on the host", Root(), 1, 1, true},
        {"host 2 on the host", Root(), 1, 2, false},
        // The card's AcceptStr "02003".
        {"network object 3 on the card", cardNode, 2, 3, true},
        {"network object 4 on the card", cardNode, 2, 4, false},
        {"host on the card", cardNode, 1, 3, false},
        {"a node without object", bare, 2, 3, false},
        {"no node", nullptr, 2, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drag(c.kind, c.number);
        EXPECT_EQ(Accepted(c.target, &m_source), c.accepted);
    }
}

// Number 2 is the definition written in SetUp. The first node takes over the name of the host that
// was loaded.
TEST_F(HostTreeDragTest, HostDroppedOnTheEmptySystemLoadsItsDefinition)
{
    Drag(1, 2);
    Drop(Root(), &m_source);
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(Host()->GetDeviceName(), "Host B");
    EXPECT_NE(Host()->GetPicture(), nullptr);
    EXPECT_EQ(Root()->Caption(), "Host B");
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(HostTreeDragTest, HostWithoutDefinitionIsReportedAndNotMade)
{
    Drag(1, 5);
    boxes.Answer(IdOk);
    Drop(Root(), &m_source);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Host File  Not Exist! Or File is Error!");
    EXPECT_EQ(Host(), nullptr);
    EXPECT_EQ(Root()->Caption(), kEmptySystemCaption);
}

// Nothing here went through DragOver first, so the refusals come from DragDrop alone.
TEST_F(HostTreeDragTest, DropIsCheckedAgainWhereItLands)
{
    // A host dropped anywhere but the first node, or a card dropped on the empty system.
    TreeNode* other = Form().SysTree.AddChild(nullptr, "other");
    Drag(1, 2);
    Drop(other, &m_source);
    Drop(nullptr, &m_source);
    Drag(2, 2);
    Drop(Root(), &m_source);
    EXPECT_EQ(Host(), nullptr);

    // A network object the card does not accept.
    LoadHostWithNetCard();
    Drag(2, 4);
    Drop(Root()->Child(0), &m_source);
    EXPECT_TRUE(Host()->NetObjects().empty());
}

TEST_F(HostTreeDragTest, NetworkObjectDroppedOnACardIsAdded)
{
    LoadHostWithNetCard();
    Drag(2, 3);
    Drop(Root()->Child(0), &m_source);
    ASSERT_EQ(Host()->NetObjects().size(), 1u);
    // The first free NetID is 4. The object's node hangs below the card's, as the card is of type
    // 3.
    EXPECT_EQ(Host()->NetObjects()[0]->GetNetID(), 4);
    EXPECT_EQ(Root()->Child(0)->Child(0)->Caption(), "Keypad");
}

TEST_F(HostTreeDragTest, HostDroppedOnTheHostAsksToReplaceIt)
{
    LoadHostWithNetCard();
    Drag(1, 1);
    boxes.Answer(IdNo);
    Drop(Root(), &m_source);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The question names the host that would be lost, not the one being dropped. After No it is
    // still in place.
    EXPECT_EQ(boxes.Calls()[0].text, "Replace  Host A");
    EXPECT_EQ(Host()->GetDeviceName(), "Host A");
}

TEST_F(HostTreeDragTest, FailedReplacementIsNotTriedTwice)
{
    // Host 1's definition names a picture that is not there: the old host goes, the new one
    // fails to load, and the drop does not try the definition a second time.
    WriteHostDefinition(1, HostElement("DeviceName=\"Host C\" ImageName=\"none.bmp\""));
    LoadHostWithNetCard();
    Drag(1, 1);
    // One answer for the question, one for the missing picture and one for the failed load. A
    // second try would bring more than these three boxes.
    boxes.Answer({platform::ui::IdYes, IdOk, IdOk});
    Drop(Root(), &m_source);
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].text, "Resource not exist!\n" + DataFolder() + "none.bmp");
    EXPECT_EQ(calls[2].text, "Host Init Error");
    EXPECT_EQ(Host(), nullptr);
    EXPECT_EQ(Root()->Caption(), kEmptySystemCaption);
}

// A card whose accept check fails.
class ThrowingCard : public CInterObject_T {
public:
    ThrowingCard() { SetKind(2); }
    // DragOver and DragDrop both ask the target's object through this method, so one override
    // makes both fail.
    void CheckAccept(ObjectMessage_T&) override { throw std::runtime_error("'0A' is not a valid integer value"); }
};

TEST_F(HostTreeDragTest, FailureInsideADragIsReportedAndRefusesIt)
{
    LoadHostWithNetCard();
    CInterObject_T* card = Host()->AddSlotObject(std::make_unique<ThrowingCard>());
    // A card added in code gets its node by hand. This call ties the two together, and through the
    // node the drag finds the card.
    card->SetSysTreeNode(g_pHostTreeMgr->AddBlankNode());
    Drag(2, 3);
    boxes.Answer({IdOk, IdOk});
    // The exception does not leave DragOver: its text goes into a box and the flag, true at the
    // start, comes back false. The drop below reports it the same way and adds nothing.
    EXPECT_FALSE(Accepted(card->GetSysTreeNode(), &m_source));
    Drop(card->GetSysTreeNode(), &m_source);
    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.text, "'0A' is not a valid integer value");
        EXPECT_EQ(call.caption, "error");
    }
    EXPECT_TRUE(Host()->NetObjects().empty());
}

}  // namespace
