// Program-tree node tests and the numbering of program items.

#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using platform::ui::InspectorRow;
using platform::ui::TreeNode;

namespace {

class ProgramNumberingTest : public SymbolTest {};

TEST_F(ProgramNumberingTest, SymbolsAndGroupsAreNumberedHierarchically)
{
    // The four symbols share one definition, so their captions differ only by the number that
    // renumbering gives them.
    CLogicModule_T* one = Load(kAndDefinition);
    CLogicModule_T* inner1 = Load(kAndDefinition);
    CLogicModule_T* inner2 = Load(kAndDefinition);
    CLogicModule_T* three = Load(kAndDefinition);
    Place(one);
    auto [group, groupRow] = AddGroup("New Sub Group", logicNode, logicRow);
    Place(inner1, group, groupRow);
    Place(inner2, group, groupRow);
    Place(three);
    // A group takes a place in the same sequence as the symbols beside it: the group in second
    // place becomes 2, its members 2.1 and 2.2, and the symbol placed after it 3.
    Form().RenumberProgramItems(0);

    EXPECT_EQ(GetNodeNumber(one->TreeNode), "1");
    EXPECT_EQ(GetNodeNumber(group), "2");
    EXPECT_EQ(GetNodeNumber(inner1->TreeNode), "2.1");
    EXPECT_EQ(GetNodeNumber(inner2->TreeNode), "2.2");
    EXPECT_EQ(GetNodeNumber(three->TreeNode), "3");
    // A group caption without ":" gets its number in front; the row follows.
    EXPECT_EQ(group->Caption(), "2:New Sub Group");
    EXPECT_EQ(groupRow->Caption(), "2:New Sub Group");
    EXPECT_EQ(inner2->TreeNode->Caption(), "*!* 2.2 : AND");
    EXPECT_EQ(inner2->InspectorRow->Caption(), "*!* 2.2 : AND");

    // A nested group; renumbering replaces the old number.
    auto [nested, nestedRow] = AddGroup("9:Deep", group, groupRow);
    CLogicModule_T* deep = Load(kAndDefinition);
    Place(deep, nested, nestedRow);
    // The argument is a zero-based top-level index, so 1 starts at the group numbered 2.
    // Renumbering goes down through the item's whole subtree: the nested group is the third child
    // after 2.1 and 2.2, hence 2.3, and the symbol in it 2.3.1.
    Form().RenumberProgramItems(1);
    EXPECT_EQ(nested->Caption(), "2.3:Deep");
    EXPECT_EQ(deep->TreeNode->Caption(), "*!* 2.3.1 : AND");

    // Deleting the first item and renumbering shifts the rest.
    symbols.erase(symbols.begin());
    // The erased symbol's node has left the tree with it, so the group is now at index 0. Only the
    // leading part changes further down: 2.3.1 becomes 1.3.1, and the last symbol goes from 3 to
    // 2.
    Form().RenumberProgramItems(0);
    EXPECT_EQ(group->Caption(), "1:New Sub Group");
    EXPECT_EQ(deep->TreeNode->Caption(), "*!* 1.3.1 : AND");
    EXPECT_EQ(three->TreeNode->Caption(), "*!* 2 : AND");
}

TEST_F(ProgramNumberingTest, RenumberingStartsAtTheIndex)
{
    CLogicModule_T* a = Load(kAndDefinition);
    CLogicModule_T* b = Load(kAndDefinition);
    Place(a);
    Place(b);
    // The dummy captions show which nodes get rewritten. Starting at index 1 leaves the first
    // untouched, yet the second still gets 2, because the number comes from its position and not
    // from where the renumbering began.
    a->TreeNode->SetCaption("stale");
    b->TreeNode->SetCaption("stale");
    Form().RenumberProgramItems(1);
    EXPECT_EQ(a->TreeNode->Caption(), "stale");
    EXPECT_EQ(b->TreeNode->Caption(), "*!* 2 : AND");
    Form().RenumberProgramItems(-5);  // from the first
    EXPECT_EQ(a->TreeNode->Caption(), "*!* 1 : AND");
    Form().RenumberProgramItems(7);  // past the end: nothing
}

TEST_F(ProgramNumberingTest, NodeKinds)
{
    // One input with one parameter gives the symbol an Inputs node, an input node and a parameter
    // node, which the table below needs as nodes that are neither symbols nor groups.
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"P\"><IOS><Inputs><IO StartPos=\"0\"><Parameter/></IO></Inputs></IOS></Module>");
    Place(symbol);
    auto [group, groupRow] = AddGroup("G", logicNode, logicRow);
    CLogicModule_T* device = Load(kAndDefinition);
    MakeDeviceSymbol(device);
    // The null parent puts this node at the top level, outside Logic. The device symbol has the
    // same definition as a program symbol but must get neither the symbol kind nor a number.
    TreeNode* portNode = g_pProgramTreeMgr->AddNode(nullptr, "Port1");
    device->AttachToTree(portNode, g_pProgramInspectorMgr->AddCategoryRow(nullptr, "Port1"));

    const struct {
        const char* name;
        const TreeNode* node;
        bool symbolNode;
        bool groupNode;
        const char* number;
    } cases[] = {
        {"program symbol", symbol->TreeNode, true, false, "1"},
        {"group", group, false, true, "2"},
        {"Logic root", logicNode, false, false, ""},
        {"Inputs node", symbol->InputsNode, false, false, ""},
        {"input", symbol->Inputs[0]->TreeNode, false, false, ""},
        {"parameter", symbol->Inputs[0]->Parameters[0]->TreeNode, false, false, ""},
        {"device symbol outside the program", portNode, false, false, ""},
        {"Signal List", project->GetSignalListNode(), false, false, ""},
        {"null", nullptr, false, false, ""},
    };
    // Nodes that are not program items, and null, yield an empty number instead of failing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSymbolNode(c.node), c.symbolNode);
        EXPECT_EQ(IsGroupNode(c.node), c.groupNode);
        EXPECT_EQ(GetNodeNumber(c.node), c.number);
    }
    EXPECT_TRUE(IsLogicRootNode(logicNode));
    EXPECT_FALSE(IsLogicRootNode(group));

    // A symbol node whose first child is not "Inputs" is no symbol node.
    symbol->InputsNode->SetCaption("Other");
    EXPECT_FALSE(IsSymbolNode(symbol->TreeNode));
}

}  // namespace
