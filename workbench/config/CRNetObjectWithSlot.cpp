#include "workbench/config/CRNetObjectWithSlot.h"

#include "workbench/config/AcceptString.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"

bool CRNetObjectWithSlot_T::Load(platform::xml::XmlDocument* doc)
{
    if (!CNetObject_T::Load(doc)) {
        return false;
    }
    const CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (g_pHostTreeMgr != nullptr) {
        SetSysTreeNode(g_pHostTreeMgr->AddBlankChildNode(host != nullptr ? host->GetNetParentNode() : nullptr));
    }
    if (host != nullptr && g_pProgramTreeMgr != nullptr && g_pProgramInspectorMgr != nullptr) {
        platform::ui::InspectorRow* row = g_pProgramInspectorMgr->AddCategoryRow(host->GetNetworkRow(), std::string());
        platform::ui::TreeNode* node = g_pProgramTreeMgr->AddNode(host->GetNetworkNode(), std::string());
        SetProgramTreeNode(node, row);
    }
    return true;
}

void CRNetObjectWithSlot_T::CheckAccept(ObjectMessage_T& message)
{
    ApplyAcceptString(m_AcceptStr, message);
}
