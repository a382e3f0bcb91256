// The library tree view's selection and hit test stay on live nodes of its own tree.

#include "workbench/config/LibraryTreeView.h"

#include "workbench/config/LibraryNodeData.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::TreeNode;

TEST(LibraryTreeView, SelectionFollowsTheNodesOfItsOwnTree)
{
    TLibraryTreeView view;
    TLibraryTreeView other;
    TreeNode* page = view.Items.AddChild(nullptr, "Page");
    TreeNode* item = view.Items.AddChild(page, "Item");
    TreeNode* foreign = other.Items.AddChild(nullptr, "Foreign");
    _TREENODEDATA record{1, 4, "hint"};
    item->SetData(&record);

    view.Select(item);
    EXPECT_EQ(view.Selected(), item);
    EXPECT_EQ(view.SelectedRecord(), &record);
    view.Select(page);
    EXPECT_EQ(view.SelectedRecord(), nullptr);  // no record on this node
    view.Select(foreign);
    EXPECT_EQ(view.Selected(), nullptr);

    view.Select(item);
    page->Delete();  // the selected node goes with its parent
    EXPECT_EQ(view.Selected(), nullptr);
    TreeNode* again = view.Items.AddChild(nullptr, "Again");
    view.Select(again);
    view.Items.Clear();
    EXPECT_EQ(view.Selected(), nullptr);
}

TEST(LibraryTreeView, HitTestAndDragGoThroughTheViewLayer)
{
    TLibraryTreeView view;
    TLibraryTreeView other;
    TreeNode* node = view.Items.AddChild(nullptr, "Node");
    TreeNode* foreign = other.Items.AddChild(nullptr, "Foreign");
    EXPECT_EQ(view.GetNodeAt(0, 0), nullptr);  // no hit test installed
    view.BeginDrag(0);                         // no drag starter: nothing happens

    TreeNode* answer = node;
    view.SetNodeAtFunction([&answer](int, int) { return answer; });
    EXPECT_EQ(view.GetNodeAt(3, 4), node);
    answer = foreign;
    EXPECT_EQ(view.GetNodeAt(3, 4), nullptr);

    int threshold = -1;
    view.SetDragStarter([&threshold](int t) { threshold = t; });
    view.BeginDrag(0);
    EXPECT_EQ(threshold, 0);
}

}  // namespace
