/*
 * Loads and saves a network object with its sub-objects, and decides which port receives a dropped
 * symbol. Load makes the object's own tree nodes before it reads the child elements, because those
 * nodes are the parents handed to the children. PlaceSymbol takes over the symbol it is given:
 * either a port adopts it or it is destroyed, so the caller must not use the pointer afterwards
 * unless an index comes back.
 */
#include "workbench/config/CRNetObjectWithSlot.h"

#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/AcceptString.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/ModuleFormPorts.h"
#include "workbench/symbols/CLogicModule.h"

CRNetObjectWithSlot_T::CRNetObjectWithSlot_T() = default;

CRNetObjectWithSlot_T::~CRNetObjectWithSlot_T()
{
    // The window first, then the ports it shows.
    m_pModuleForm.reset();
    m_SubObjects.clear();
}

bool CRNetObjectWithSlot_T::Load(platform::xml::XmlDocument* doc)
{
    if (!CNetObject_T::Load(doc)) {
        return false;
    }
    const CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (g_pHostTreeMgr != nullptr) {
        SetSysTreeNode(g_pHostTreeMgr->AddBlankChildNode(host != nullptr ? host->GetNetParentNode() : nullptr));
    }
    // Both parents come from the host, and SetProgramTreeNode needs the node and the row together,
    // so they are made as a pair or not at all.
    if (host != nullptr && g_pProgramTreeMgr != nullptr && g_pProgramInspectorMgr != nullptr) {
        platform::ui::InspectorRow* row = g_pProgramInspectorMgr->AddCategoryRow(host->GetNetworkRow(), std::string());
        platform::ui::TreeNode* node = g_pProgramTreeMgr->AddNode(host->GetNetworkNode(), std::string());
        SetProgramTreeNode(node, row);
    }
    // IntoElem must be matched by OutOfElem below: the host's load loop goes on searching for the
    // next "NetObject" at the outer level.
    doc->IntoElem();
    // An own symbol that already exists is kept, so a repeated Load does not replace it.
    if (m_Type == 2 && m_pOwnSymbol == nullptr) {
        m_pOwnSymbol = LoadOwnSymbol(*doc, *this, m_pProgramTreeNode, m_pInspectorRow);
    }
    LoadSubObjects(*doc, m_SubObjects, m_pSysTreeNode, nullptr, this, m_pProgramTreeNode, m_pInspectorRow);
    doc->OutOfElem();
    return true;
}

void CRNetObjectWithSlot_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    CNetObject_T::Save(doc);
    SaveOwnSymbolAndSubObjects(*doc, m_Type == 2 ? m_pOwnSymbol : nullptr, m_SubObjects);
}

void CRNetObjectWithSlot_T::CheckAccept(ObjectMessage_T& message)
{
    ApplyAcceptString(m_AcceptStr, message);
}

int CRNetObjectWithSlot_T::PlaceSymbol(CLogicModule_T* symbol)
{
    if (symbol == nullptr) {
        return -1;
    }
    // Only ports carry symbols: relays are passed over.
    std::vector<int> ports;
    // The indices kept are positions in m_SubObjects, not port numbers: a relay at 0 followed by
    // two ports gives {1, 2}. The return value is such a position too.
    for (std::size_t i = 0; i < m_SubObjects.size(); ++i) {
        if (dynamic_cast<CInterSubCom_T*>(m_SubObjects[i].get()) != nullptr) {
            ports.push_back(static_cast<int>(i));
        }
    }
    if (ports.empty()) {
        // The project drops its entry before the delete, so it does not keep a pointer to a
        // destroyed symbol.
        if (g_pProject != nullptr) {
            g_pProject->RemoveDeviceModule(symbol);
        }
        delete symbol;
        return -1;
    }
    const auto countOf = [this](int index) {
        return m_SubObjects[static_cast<std::size_t>(index)]->GetSymbols().size();
    };
    const std::size_t c0 = countOf(ports[0]);
    int choice = ports[0];
    // Every port is compared with the first port's count c0, not with the best so far. Counts 3,
    // 1, 2 end on the third port, the last one below 3. With c0 at 1 only an empty port is lower,
    // so 1, 0, 0 stops at the second.
    for (std::size_t k = 1; k < ports.size(); ++k) {
        if (countOf(ports[k]) < c0) {
            choice = ports[k];
            if (c0 == 1) {
                break;
            }
        }
    }
    // The static_cast holds because choice comes from the ports list, which the dynamic_cast above
    // filled.
    auto* port = static_cast<CInterSubCom_T*>(m_SubObjects[static_cast<std::size_t>(choice)].get());
    port->AdoptSymbol(symbol);
    // Only the new symbol gets a node: the port's earlier symbols already hang in the tree.
    port->AttachSymbols(m_pProgramTreeNode, m_pInspectorRow);
    SortProgramChildren(m_pProgramTreeNode, m_pInspectorRow);
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
    Paint();
    return choice;
}
