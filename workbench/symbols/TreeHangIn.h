#pragma once

// Small steps shared by the symbol classes when they hang themselves into the program tree and the
// program inspector. Nodes and rows are made through the installed views (SymbolViews); without
// them nothing is made (null).

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

// Deletes an owned node and row (each with its children) and clears the references.
void DeleteNodeAndRow(platform::ui::TreeNode*& node, platform::ui::InspectorRow*& row);

// Stores a new node and row in place of the owned ones; old ones that differ from the new ones are
// deleted.
void ReplaceNodeAndRow(platform::ui::TreeNode*& node, platform::ui::InspectorRow*& row, platform::ui::TreeNode* newNode,
                       platform::ui::InspectorRow* newRow);

// A node with an empty caption, last under the parent (null parent: nothing is made).
platform::ui::TreeNode* NewNodeUnder(platform::ui::TreeNode* parent);
// A node with an empty caption directly before the sibling.
platform::ui::TreeNode* NewNodeBefore(platform::ui::TreeNode* sibling);
// A value row with empty caption and value, last under the parent row. A null parent row makes no
// row: a row never lands at the top level of the inspector by accident.
platform::ui::InspectorRow* NewValueRowUnder(platform::ui::InspectorRow* parent);
// A value row with empty caption and value directly after the given row, at its level (null: none).
platform::ui::InspectorRow* NewValueRowAfter(platform::ui::InspectorRow* row);
