#include "workbench/config/CProgramTreeMgr.h"

#include "platform/ui/TreeNodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ui::Tree;
using platform::ui::TreeNode;

namespace {

std::vector<std::string> TopLevel(const Tree& tree)
{
    std::vector<std::string> captions;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        captions.push_back(tree.TopLevel(i)->Caption());
    }
    return captions;
}

using Strings = std::vector<std::string>;

TEST(ProgramTreeMgr, AddNodeAppendsUnderTheParentOrAtTheTopLevel)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    TreeNode* a = mgr.AddNode(nullptr, "A");
    mgr.AddNode(nullptr, "B");
    TreeNode* child = mgr.AddNode(a, "a1");
    mgr.AddNode(a, "a2");
    EXPECT_EQ(TopLevel(tree), (Strings{"A", "B"}));
    EXPECT_EQ(child->Parent(), a);
    EXPECT_EQ(a->LastChild()->Caption(), "a2");
    EXPECT_EQ(child->ImageIndex(), -1);
}

TEST(ProgramTreeMgr, InsertNodeGoesBeforeTheSibling)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    TreeNode* first = mgr.AddNode(nullptr, "Signal List");
    TreeNode* logic = mgr.InsertNode(first, "Logic");
    mgr.InsertNode(logic, "NetWork Modules");
    EXPECT_EQ(TopLevel(tree), (Strings{"NetWork Modules", "Logic", "Signal List"}));
    TreeNode* x = mgr.AddNode(logic, "x");
    mgr.InsertNode(x, "w");
    EXPECT_EQ(logic->FirstChild()->Caption(), "w");
}

TEST(ProgramTreeMgr, GroupNodesShowTheGroupImages)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    TreeNode* group = mgr.AddGroupNode(nullptr, "New Sub Group");
    EXPECT_EQ(group->ImageIndex(), 0);
    EXPECT_EQ(group->SelectedIndex(), 1);
    EXPECT_FALSE(group->HasData());
}

TEST(ProgramTreeMgr, BlankNodesGoUnderTheFirstNode)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    // Without any node the blank node becomes the first node.
    TreeNode* lone = mgr.AddBlankNode();
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->Parent(), nullptr);
    tree.Clear();

    TreeNode* top = mgr.AddNode(nullptr, "Ostrabel Modules");
    mgr.AddNode(nullptr, "Signal List");
    TreeNode* blank1 = mgr.AddBlankNode();
    TreeNode* blank2 = mgr.AddBlankNode();
    EXPECT_EQ(blank1->Parent(), top);
    EXPECT_EQ(blank2->Parent(), top);
    EXPECT_EQ(blank2->Index(), 1);
    EXPECT_EQ(blank1->Caption(), "");
}

}  // namespace
