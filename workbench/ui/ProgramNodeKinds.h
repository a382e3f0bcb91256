#pragma once

// Node tests of the program tree beyond the ones the model offers (IsSymbolNode, IsGroupNode,
// IsLogicRootNode in MainFormModel.h). Plain functions over the tree; a null node is no kind.

namespace platform::ui {
class TreeNode;
}

// Any symbol node, of the program or of a device: a node with data whose first child is captioned
// "Inputs" and whose second child is captioned "Outputs".
bool IsModuleNode(const platform::ui::TreeNode* node);
// An input/output node: a leaf with data whose parent is captioned "Inputs" or "Outputs".
bool IsIONode(const platform::ui::TreeNode* node);
// A parameter node: a leaf with data whose parent is captioned "Parameters".
bool IsParameterNode(const platform::ui::TreeNode* node);

// What the edit commands need to know of the program tree's selected node.
enum class TProgramNodeKind {
    None,       // no node selected
    Symbol,     // a program symbol node (IsSymbolNode)
    BoundIO,    // an input/output node whose field is bound to a signal
    UnboundIO,  // an input/output node without a signal
    Other,      // anything else
};

TProgramNodeKind ClassifyProgramNode(const platform::ui::TreeNode* node);
