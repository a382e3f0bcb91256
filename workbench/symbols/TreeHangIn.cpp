#include "workbench/symbols/TreeHangIn.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"

void DeleteNodeAndRow(platform::ui::TreeNode*& node, platform::ui::InspectorRow*& row)
{
    if (node != nullptr) {
        node->Delete();
        node = nullptr;
    }
    if (row != nullptr) {
        row->Delete();
        row = nullptr;
    }
}

void ReplaceNodeAndRow(platform::ui::TreeNode*& node, platform::ui::InspectorRow*& row,
                       platform::ui::TreeNode* newNode, platform::ui::InspectorRow* newRow)
{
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
    if (parent == nullptr || g_pProgramTreeMgr == nullptr) {
        return nullptr;
    }
    return g_pProgramTreeMgr->AddNode(parent, std::string());
}

platform::ui::TreeNode* NewNodeBefore(platform::ui::TreeNode* sibling)
{
    if (sibling == nullptr || g_pProgramTreeMgr == nullptr) {
        return nullptr;
    }
    return g_pProgramTreeMgr->InsertNode(sibling, std::string());
}

platform::ui::InspectorRow* NewValueRowUnder(platform::ui::InspectorRow* parent)
{
    if (parent == nullptr || g_pProgramInspectorMgr == nullptr) {
        return nullptr;
    }
    return g_pProgramInspectorMgr->AddValueRow(parent, std::string(), std::string());
}

platform::ui::InspectorRow* NewValueRowAfter(platform::ui::InspectorRow* row)
{
    if (row == nullptr || g_pProgramInspectorMgr == nullptr) {
        return nullptr;
    }
    return g_pProgramInspectorMgr->InsertValueRowAfter(row, std::string(), std::string());
}
