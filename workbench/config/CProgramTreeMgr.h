#pragma once

#include <string>

namespace platform::ui {
class Tree;
class TreeNode;
}  // namespace platform::ui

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
