/*
 * Creates, swaps and deletes the tree nodes and inspector rows that symbol classes hold. New ones
 * come from the installed views with empty texts, and null comes back when the anchor or the views
 * are missing, so callers must expect null.
 */
#include "workbench/symbols/TreeHangIn.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/SymbolViews.h"

void DeleteNodeAndRow(platform::ui::TreeNode*& node, platform::ui::InspectorRow*& row)
{
    if (node != nullptr) {
        node->Delete();
        // The pointer is the caller's own, passed by reference, so clearing it makes a second call
        // harmless.
        node = nullptr;
    }
    if (row != nullptr) {
        row->Delete();
        row = nullptr;
    }
}

void ReplaceNodeAndRow(platform::ui::TreeNode*& node, platform::ui::InspectorRow*& row, platform::ui::TreeNode* newNode,
                       platform::ui::InspectorRow* newRow)
{
    // Passing the current node again keeps it, and the same goes for the row. A null replacement
    // deletes the old one and leaves the reference null.
    if (node != nullptr && node != newNode) {
        node->Delete();
    }
    if (row != nullptr && row != newRow) {
        row->Delete();
    }
    node = newNode;
    row = newRow;
}

platform::ui::TreeNode* NewNodeUnder(platform::ui::TreeNode* parent)
{
    if (parent == nullptr || SymbolViews() == nullptr) {
        return nullptr;
    }
    return SymbolViews()->AddNode(parent, std::string());
}

platform::ui::TreeNode* NewNodeBefore(platform::ui::TreeNode* sibling)
{
    if (sibling == nullptr || SymbolViews() == nullptr) {
        return nullptr;
    }
    return SymbolViews()->InsertNode(sibling, std::string());
}

platform::ui::InspectorRow* NewValueRowUnder(platform::ui::InspectorRow* parent)
{
    if (parent == nullptr || SymbolViews() == nullptr) {
        return nullptr;
    }
    return SymbolViews()->AddValueRow(parent, std::string(), std::string());
}

platform::ui::InspectorRow* NewValueRowAfter(platform::ui::InspectorRow* row)
{
    if (row == nullptr || SymbolViews() == nullptr) {
        return nullptr;
    }
    return SymbolViews()->InsertValueRowAfter(row, std::string(), std::string());
}
