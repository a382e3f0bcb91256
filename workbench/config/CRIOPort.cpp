/*
 * Builds a port card from its XML element, writes it back and tears it down. Loading runs from the
 * card's attributes to its tree nodes and inspector row, then to the own symbol and the
 * sub-objects, which are hung below those nodes. Saving follows the same order of content.
 */
#include "workbench/config/CRIOPort.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/DeviceFactories.h"
#include "workbench/config/ModuleFormPorts.h"
#include "workbench/symbols/CLogicModule.h"

CRIOPort_T::CRIOPort_T() = default;

// The window is inherited and would outlive m_SubObjects if left to the base class, while its list
// box handler may still hold a pointer to a port.
CRIOPort_T::~CRIOPort_T()
{
    // The window first, then the ports it shows.
    m_pModuleForm.reset();
    m_SubObjects.clear();
}

bool CRIOPort_T::Load(platform::xml::XmlDocument* doc)
{
    if (!CInterObject_T::Load(doc)) {
        return false;
    }
    if (m_Type != 3) {
        if (g_pHostTreeMgr != nullptr) {
            SetSysTreeNode(g_pHostTreeMgr->AddBlankNode());
        }
        if (g_pProgramTreeMgr != nullptr) {
            SetProgramTreeNode(g_pProgramTreeMgr->AddBlankNode());
        }
        if (g_pProgramInspectorMgr != nullptr) {
            SetInspectorRow(g_pProgramInspectorMgr->AddNumberedRow());
        }
    }
    // IntoElem and OutOfElem pair up, leaving the document at the card's own element for the
    // caller.
    doc->IntoElem();
    if (m_Type == 2 && m_pOwnSymbol == nullptr) {
        m_pOwnSymbol = LoadOwnSymbol(*doc, *this, m_pProgramTreeNode, m_pInspectorRow);
    }
    LoadSubObjects(*doc, m_SubObjects, m_pSysTreeNode, this, nullptr, m_pProgramTreeNode, m_pInspectorRow);
    doc->OutOfElem();
    return true;
}

void CRIOPort_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    CInterObject_T::Save(doc);
    SaveOwnSymbolAndSubObjects(*doc, m_Type == 2 ? m_pOwnSymbol : nullptr, m_SubObjects);
}
