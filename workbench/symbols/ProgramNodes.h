#pragma once

// Tests and numbering of the program tree's nodes: plain functions over the tree. The program
// items are the symbols and sub-groups below the root "Logic".

#include <string>

namespace platform::ui {
class TreeNode;
}  // namespace platform::ui

// A program sub-group: the node carries the group marker.
bool IsGroupNode(const platform::ui::TreeNode* node);
// The program root: a node without data captioned string 1011 "Logic".
bool IsLogicRootNode(const platform::ui::TreeNode* node);
// A program symbol node: it carries a symbol, has children, its parent is "Logic" or a sub-group,
// and its first child is captioned string 1001 "Inputs".
bool IsSymbolNode(const platform::ui::TreeNode* node);
// The hierarchical number of a program symbol or group: "i" directly under "Logic", the parent's
// number, "." and i inside a group (i counted from 1 among the siblings); "" for a null node and
// for every other node.
std::string GetNodeNumber(const platform::ui::TreeNode* node);
