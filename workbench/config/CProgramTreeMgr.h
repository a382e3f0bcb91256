#pragma once

#include <string>

namespace platform::ui {
class InspectorRow;
class Tree;
class TreeNode;
}  // namespace platform::ui

// The caption of a sub-group made by "Insert Sub Group", before its first renumbering.
inline constexpr const char* kNewSubGroupCaption = "New Sub Group";

// Creates the nodes of the program tree. It only creates them: the caller keeps the node, stores
// its own object in it and later changes or deletes it. It does not own the tree.
class CProgramTreeMgr_T {
public:
    explicit CProgramTreeMgr_T(platform::ui::Tree& tree);

    // A node with an empty caption, last child of the tree's first node (absolute index 0). In an
    // empty tree the node becomes the first top-level node.
    platform::ui::TreeNode* AddBlankNode();
    // A node with the caption, last child of the parent; a null parent makes it the last top-level
    // node.
    platform::ui::TreeNode* AddNode(platform::ui::TreeNode* parent, const std::string& caption);
    // A node with the caption, directly before the sibling at its level (a null sibling appends at
    // the top level).
    platform::ui::TreeNode* InsertNode(platform::ui::TreeNode* sibling, const std::string& caption);
    // As AddNode, then image 0 and selected image 1: a program sub-group.
    platform::ui::TreeNode* AddGroupNode(platform::ui::TreeNode* parent, const std::string& caption);

private:
    platform::ui::Tree& m_Tree;
};

// The one helper on the main window's program tree; made and deleted by the project manager.
extern CProgramTreeMgr_T* g_pProgramTreeMgr;

// ---- program items: positions, sub-groups ----
// The program items are the symbols and sub-groups below the root "Logic" of the main window's
// program tree (MainForm); each has its inspector row at the same place below the "Logic" row.

// The 0-based position, among the children of "Logic", of the node's top-level item: the node
// itself when it stands directly under "Logic", else its ancestor that does. -1 for a null node,
// for "Logic" itself and for a node outside the program.
int GetTopLevelIndex(const platform::ui::TreeNode* node);

// "Insert Sub Group" with `selected` the program tree's selected node: a group "New Sub Group" (the
// group marker as its data) becomes the last member of the selected program symbol's or sub-group's
// own group (or of "Logic"), or the last child of "Logic" when "Logic" is selected; its category row
// is put at the same place below the selected node's row (FindRowForNode). Then the program is
// renumbered from the new group's top-level item and the project is marked modified. Returns the
// new node; null, with nothing made, for any other node or without the helpers.
platform::ui::TreeNode* InsertProgramSubGroup(platform::ui::TreeNode* selected);

// Deletes a sub-group with everything in it; `row` is the group's inspector row. Member by member
// from the first: a program symbol leaves the project (CProject_T::DeleteLogicModule, which takes
// its node and row along), a nested group goes the same way with its row; finally the group's node
// and row. Nothing is renumbered. A node that carries an object the project cannot delete (a symbol
// the project does not list, or a field or value out of place) is never deleted from under its
// object: the deletion stops there and returns false, leaving that member and the groups around it
// in place. True when the group is gone; false as well for a node that is no group.
bool DeleteProgramGroup(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
