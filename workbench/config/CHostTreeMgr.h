#pragma once

#include <string>

namespace platform::ui {
class Tree;
class TreeNode;
}  // namespace platform::ui

class TLibraryTreeView;

// The system tree's helper: it makes the nodes the device objects hang themselves into, and
// decides what a library item dragged over the system tree may do and does when dropped there.
// The nodes carry the device object they show (NodeObject); the first node is the host's.
class CHostTreeMgr_T {
public:
    // The tree must outlive the helper (the main window's system tree does).
    explicit CHostTreeMgr_T(platform::ui::Tree& tree);
    CHostTreeMgr_T(const CHostTreeMgr_T&) = delete;
    CHostTreeMgr_T& operator=(const CHostTreeMgr_T&) = delete;

    // The tree's first node gets the caption and image 45 (also when selected) and is returned;
    // an empty tree gets one first.
    platform::ui::TreeNode* SetRootNode(const std::string& caption);
    // A node with an empty caption, last child of the tree's first node (made first when the tree
    // is empty).
    platform::ui::TreeNode* AddBlankNode();
    // A node with an empty caption, last child of the parent; a null parent (or one of another
    // tree) makes it a top-level node.
    platform::ui::TreeNode* AddBlankChildNode(platform::ui::TreeNode* parent);

    // A drag over the system tree. `target` is the node under the point (null: none); `source`
    // is the library tree the item is dragged from (null: the drag comes from anything else,
    // which is accepted nowhere); its selected node's record gives the item's kind (TypeID) and
    // number (ModueID). Accepted are: with an open project without host, a host item (kind 1)
    // over the first node; with a host, whatever the target node's device object accepts by its
    // accept rule. A failure is reported and refuses the drag.
    void DragOver(platform::ui::TreeNode* target, const TLibraryTreeView* source, int x, int y, bool& accept);
    // A drop on the system tree. It is acted on only when DragOver accepts it at this place now.
    // With a host, the target's device object decides by its kind: the host replaces itself by
    // the host definition the item names (after asking), a card adds the network object the item
    // names. Without a host, a host item loads the host definition it names as the project's
    // host (a missing or broken definition is reported). A failure is reported.
    void DragDrop(platform::ui::TreeNode* target, const TLibraryTreeView* source, int x, int y);

    platform::ui::Tree& GetTree() const { return m_Tree; }

private:
    bool Accepts(platform::ui::TreeNode* target, int kind, int number, int x, int y) const;

    platform::ui::Tree& m_Tree;
};

// The one helper on the main window's system tree; made and deleted by the project manager.
extern CHostTreeMgr_T* g_pHostTreeMgr;
