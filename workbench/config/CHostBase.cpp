#include "workbench/config/CHostBase.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/QuendralStrings.h"

CRHost_T::~CRHost_T()
{
    if (m_pLogicNode != nullptr) {
        m_pLogicNode->Delete();
        m_pLogicNode = nullptr;
    }
    if (m_pLogicRow != nullptr) {
        m_pLogicRow->Delete();
        m_pLogicRow = nullptr;
    }
}

void CRHost_T::MakeLogicNodeAndRow(CProject_T& project)
{
    const std::string& logic = platform::ui::AppStrings().Get(kStrLogic);
    if (m_pLogicNode == nullptr && g_pProgramTreeMgr != nullptr) {
        m_pLogicNode = g_pProgramTreeMgr->InsertNode(project.GetSignalListNode(), logic);
        if (m_pLogicNode != nullptr) {
            m_pLogicNode->SetImageIndex(0);
            m_pLogicNode->SetSelectedIndex(1);
        }
    }
    if (m_pLogicRow == nullptr && g_pProgramInspectorMgr != nullptr) {
        m_pLogicRow = g_pProgramInspectorMgr->InsertTopRow(project.GetSignalListRow(), logic);
    }
}
