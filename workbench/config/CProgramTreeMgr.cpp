#include "workbench/config/CProgramTreeMgr.h"

#include "platform/ui/TreeNodes.h"

CProgramTreeMgr_T* g_pProgramTreeMgr = nullptr;

CProgramTreeMgr_T::CProgramTreeMgr_T(platform::ui::Tree& tree) : m_Tree(tree) {}

platform::ui::TreeNode* CProgramTreeMgr_T::AddBlankNode()
{
    return m_Tree.AddChild(m_Tree.NodeAt(0), std::string());
}

platform::ui::TreeNode* CProgramTreeMgr_T::AddNode(platform::ui::TreeNode* parent, const std::string& caption)
{
    return m_Tree.AddChild(parent, caption);
}

platform::ui::TreeNode* CProgramTreeMgr_T::InsertNode(platform::ui::TreeNode* sibling, const std::string& caption)
{
    return m_Tree.Insert(sibling, caption);
}

platform::ui::TreeNode* CProgramTreeMgr_T::AddGroupNode(platform::ui::TreeNode* parent, const std::string& caption)
{
    platform::ui::TreeNode* node = AddNode(parent, caption);
    if (node != nullptr) {
        node->SetImageIndex(0);
        node->SetSelectedIndex(1);
    }
    return node;
}
