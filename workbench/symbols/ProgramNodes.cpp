/*
 * Classifies program tree nodes by data, children, parent and caption, and numbers them by
 * climbing the tree. Captions are compared with the string table, so the table must be filled
 * before these tests can match.
 */
#include "workbench/symbols/ProgramNodes.h"

#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/QuendralStrings.h"

bool IsGroupNode(const platform::ui::TreeNode* node)
{
    return node != nullptr && node->IsGroupMarker();
}

bool IsLogicRootNode(const platform::ui::TreeNode* node)
{
    return node != nullptr && !node->HasData() && node->Caption() == platform::ui::AppStrings().Get(kStrLogic);
}

bool IsSymbolNode(const platform::ui::TreeNode* node)
{
    if (node == nullptr || node->DataAs<CLogicModule_T>() == nullptr || !node->HasChildren()) {
        return false;
    }
    const platform::ui::TreeNode* parent = node->Parent();
    if (!IsLogicRootNode(parent) && !IsGroupNode(parent)) {
        return false;
    }
    return node->FirstChild()->Caption() == platform::ui::AppStrings().Get(kStrInputs);
}

std::string GetNodeNumber(const platform::ui::TreeNode* node)
{
    if (!IsSymbolNode(node) && !IsGroupNode(node)) {
        return std::string();
    }
    const platform::ui::TreeNode* parent = node->Parent();
    const std::string position = std::to_string(node->Index() + 1);
    if (IsLogicRootNode(parent)) {
        return position;
    }
    // The recursion climbs through groups until one sits directly under the root: the second child
    // of the root's third child gets "3" + "." + "2".
    if (IsGroupNode(parent)) {
        const std::string parentNumber = GetNodeNumber(parent);
        // A group chain that never reaches the root has no number, and its members stay unnumbered
        // too.
        return parentNumber.empty() ? std::string() : parentNumber + "." + position;
    }
    return std::string();
}
