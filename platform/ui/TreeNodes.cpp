/*
 * Stores what a tree node shows and supplies the caption order the tree sorts by. Each setter here
 * returns early when the value is unchanged, so NotifyChanged runs only for a real difference. New
 * nodes are built for this tree and handed straight to the base hierarchy for placing.
 */
#include "platform/ui/TreeNodes.h"

#include <utility>

namespace platform::ui {

TreeNode::TreeNode(Tree& tree, std::string caption) : HierarchyNode<TreeNode>(tree), caption_(std::move(caption)) {}

void TreeNode::SetCaption(std::string caption)
{
    if (caption == caption_) {
        return;
    }
    caption_ = std::move(caption);
    NotifyChanged();
}

void TreeNode::SetImageIndex(int index)
{
    if (index == imageIndex_) {
        return;
    }
    imageIndex_ = index;
    NotifyChanged();
}

void TreeNode::SetSelectedIndex(int index)
{
    if (index == selectedIndex_) {
        return;
    }
    selectedIndex_ = index;
    NotifyChanged();
}

void TreeNode::SetBold(bool bold)
{
    if (bold == bold_) {
        return;
    }
    bold_ = bold;
    NotifyChanged();
}

Tree& TreeNode::OwnerTree() const
{
    // The downcast holds because the private constructor accepts only a Tree as owner.
    return static_cast<Tree&>(OwnerHierarchy());
}

TreeNode* Tree::AddChild(TreeNode* parent, std::string caption)
{
    // std::make_unique could not reach the private constructor; Tree is a friend, so it calls new
    // itself.
    return AddNode(parent, std::unique_ptr<TreeNode>(new TreeNode(*this, std::move(caption))));
}

TreeNode* Tree::Insert(TreeNode* sibling, std::string caption)
{
    return InsertNode(sibling, std::unique_ptr<TreeNode>(new TreeNode(*this, std::move(caption))));
}

void Tree::SortChildren(TreeNode* parent, bool recursive)
{
    Hierarchy<TreeNode>::SortChildren(
        parent, [](const TreeNode& a, const TreeNode& b) { return CompareCaptions(a.Caption(), b.Caption()) < 0; },
        recursive);
}

namespace {

unsigned char Folded(char c)
{
    // Where char is signed, bytes from 0x80 up would otherwise be negative and sort before ASCII.
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

int CompareCaptions(std::string_view a, std::string_view b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = Folded(a[i]);
        const unsigned char cb = Folded(b[i]);
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    // One caption is a prefix of the other: "Slot" against "slot-0a" gives -1.
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform::ui
