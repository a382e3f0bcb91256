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
#include "workbench/symbols/CLogicModule.h"

void LoadSubObjects(platform::xml::XmlDocument& doc, std::vector<std::unique_ptr<CInterSubObject_T>>& subObjects,
                    platform::ui::TreeNode* sysParent, CInterObject_T* ownerCard, CNetObject_T* ownerNetObject,
                    platform::ui::TreeNode* programParent, platform::ui::InspectorRow* programRow)
{
    TDeviceRect rect = CRIOPort_T::kFirstPortRect;
    doc.ResetLevelPos();
    while (doc.FindElem("SubObject")) {
        std::unique_ptr<CInterSubObject_T> made =
            g_pInterSubObjectFactory != nullptr ? g_pInterSubObjectFactory->Create(DeviceAttribInt(doc, "ID")) : nullptr;
        if (made != nullptr) {
            CInterSubObject_T* subObject = made.get();
            subObjects.push_back(std::move(made));
            subObject->SetRect(rect.left, rect.top, rect.right, rect.bottom);
            subObject->Load(&doc);
            subObject->SetOwnerCard(ownerCard);
            subObject->SetOwnerNetObject(ownerNetObject);
            if (g_pHostTreeMgr != nullptr) {
                subObject->SetSysTreeNode(g_pHostTreeMgr->AddBlankChildNode(sysParent));
            }
            if (subObject->GetID() == 1) {
                subObject->AttachSymbols(programParent, programRow);
            }
        }
        // An element no factory knows still takes its port position.
        rect.top = rect.bottom + CRIOPort_T::kPortGap;
        rect.bottom = rect.top + CRIOPort_T::kPortHeight;
    }
}

CRIOPort_T::CRIOPort_T() = default;

CRIOPort_T::~CRIOPort_T()
{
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
    doc->IntoElem();
    if (m_Type == 2 && doc->FindElem("Moudle") && g_pProject != nullptr && m_pOwnSymbol == nullptr) {
        m_pOwnSymbol = g_pProject->CreateDeviceModule(doc->GetAttrib("ID"));
        if (m_pOwnSymbol != nullptr) {
            m_pOwnSymbol->OwnerDevice = this;
            if (g_pOptionMgr != nullptr && g_pOptionMgr->IsLoading()) {
                m_pOwnSymbol->LoadFromProject(*doc);
            }
            m_pOwnSymbol->AttachToTree(m_pProgramTreeNode, m_pInspectorRow);
        }
    }
    LoadSubObjects(*doc, m_SubObjects, m_pSysTreeNode, this, nullptr, m_pProgramTreeNode, m_pInspectorRow);
    doc->OutOfElem();
    return true;
}

void CRIOPort_T::Save(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return;
    }
    CInterObject_T::Save(doc);
    if (m_pOwnSymbol == nullptr && m_SubObjects.empty()) {
        return;
    }
    doc->IntoElem();
    if (m_Type == 2 && m_pOwnSymbol != nullptr) {
        m_pOwnSymbol->SaveToProject(*doc);
    }
    for (const std::unique_ptr<CInterSubObject_T>& subObject : m_SubObjects) {
        subObject->Save(doc);
    }
    doc->OutOfElem();
}
