#pragma once

// The nodes of the program tree, the system tree and the library trees as plain data. The
// model creates nodes, hangs its own objects into them and changes their captions; a Qt
// view follows through a TreeListener. Nothing here touches a widget.

#include "platform/ui/TreeHierarchy.h"
#include "platform/ui/TreeNodeData.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {

class Tree;
class TreeNode;

using TreeListener = HierarchyListener<TreeNode>;

class TreeNode final : public HierarchyNode<TreeNode> {
public:
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // -1 = no image (the value of a new node).
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);

    // A bold caption (false for a new node).
    bool IsBold() const { return bold_; }
    void SetBold(bool bold);

    // The model's object in this node (not owned); see NodeData.
    const NodeData& Data() const { return data_; }
    void SetData(const NodeData& data) { data_ = data; }
    template <class T>
    void SetData(T* object)
    {
        data_ = NodeData::Of(object);
    }
    template <class T>
    T* DataAs() const
    {
        return data_.template As<T>();
    }
    bool HasData() const { return !data_.IsEmpty(); }
    void ClearData() { data_ = NodeData(); }

    // Program sub-groups carry the group marker as their data.
    void SetGroupMarker() { data_ = NodeData::GroupMarker(); }
    bool IsGroupMarker() const { return data_.IsGroupMarker(); }

    Tree& OwnerTree() const;

private:
    friend class Tree;
    friend struct std::default_delete<TreeNode>;

    TreeNode(Tree& tree, std::string caption);
    ~TreeNode() = default;

    std::string caption_;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
    bool bold_ = false;
    NodeData data_;
};

// A tree view's node collection.
class Tree final : public Hierarchy<TreeNode> {
public:
    Tree() = default;

    // A new node captioned `caption` as the last child of `parent`; with a null parent, the
    // last top-level node. A parent of another tree gives null.
    TreeNode* AddChild(TreeNode* parent, std::string caption);

    // A new node directly before `sibling`, at the sibling's level; with a null sibling, the
    // last top-level node. A sibling of another tree gives null.
    TreeNode* Insert(TreeNode* sibling, std::string caption);

    // Sorts the children of `parent` (null = the top-level nodes) by caption, ignoring the
    // case of the letters A-Z (CompareCaptions); nodes whose captions compare equal keep
    // their order. With `recursive` every level below is sorted too.
    void SortChildren(TreeNode* parent, bool recursive = false);
};

// The order of the tree sort: byte by byte with the ASCII letters folded to lower case
// ("slot-0a" and "Slot-0A" are equal; '_' sorts before the letters; bytes from 0x80 up
// after everything else and by value). Negative, zero or positive, as strcmp.
int CompareCaptions(std::string_view a, std::string_view b);

}  // namespace platform::ui
