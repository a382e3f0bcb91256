/*
 * Holds the attributes of a network object between the project document and the tree views: Load
 * takes them from the document's current element, Save writes them back, and the node setters
 * build captions and pictures from them. The message, paint, draw and menu handlers do nothing
 * here and are left to derived classes. Load has to run before the node setters, since it does not
 * refresh nodes that are already attached.
 */
#include "workbench/config/CNetObject.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/AcceptString.h"
#include "workbench/config/CProject.h"
#include "workbench/config/ModuleFormPorts.h"
#include "workbench/symbols/CLogicModule.h"

CNetObject_T::~CNetObject_T()
{
    // The window goes first: it may not show a device that is being taken apart.
    m_pModuleForm.reset();
    ReleaseOwnSymbolAndNodes(m_pOwnSymbol, m_pSysTreeNode, m_pProgramTreeNode, m_pInspectorRow);
}

bool CNetObject_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    SetKind(kKindNetObject);
    m_DeviceName = doc->GetAttrib("DeviceName");
    m_Caption = doc->GetAttrib("DeviceName");
    m_AcceptStr = doc->GetAttrib("AcceptStr");
    m_Type = DeviceAttribInt(*doc, "type");
    m_ID = DeviceAttribInt(*doc, "ID");
    m_NetID = DeviceAttribInt(*doc, "NetID");
    m_ImageID = DeviceAttribInt(*doc, "ImageID");
    m_PortCout = DeviceAttribInt(*doc, "PortCout");
    // Any non-zero number counts as true, and Save writes it back as 1, so a 2 in the file does
    // not survive a round trip.
    m_HasForm = DeviceAttribInt(*doc, "HasForm") != 0;
    m_TreeImageID = DeviceAttribInt(*doc, "TreeImageID");
    return true;
}

bool CNetObject_T::HandleMessage(ObjectMessage_T&)
{
    return false;
}

void CNetObject_T::Paint() {}

bool CNetObject_T::HandleFormMessage(ObjectMessage_T&)
{
    return false;
}

void CNetObject_T::ShowProperties() {}

void CNetObject_T::CheckAccept(ObjectMessage_T&) {}

void CNetObject_T::Draw(platform::ui::Canvas&) {}

int CNetObject_T::DrawnBottom(platform::ui::Canvas&) const
{
    return m_Rect.bottom;
}

void CNetObject_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    doc->AddElem("NetObject");
    doc->SetAttrib("ID", m_ID);
    doc->SetAttrib("DeviceName", m_DeviceName);
    doc->SetAttrib("PortCout", m_PortCout);
    doc->SetAttrib("AcceptStr", m_AcceptStr);
    doc->SetAttrib("type", m_Type);
    doc->SetAttrib("ImageID", m_ImageID);
    doc->SetAttrib("NetID", m_NetID);
    doc->SetAttrib("HasForm", m_HasForm ? 1 : 0);
    doc->SetAttrib("TreeImageID", m_TreeImageID);
    doc->SetAttrib("Caption", m_Caption);
}

void CNetObject_T::MenuCommand(const TMenuItem&) {}

int CNetObject_T::GetAcceptKind() const
{
    return AcceptStringKind(m_AcceptStr);
}

void CNetObject_T::SetNetID(int netId)
{
    // This must run before the member is overwritten, because the old NetID is needed to recognise
    // the caption being replaced.
    RenumberHexCaption(m_pProgramTreeNode, m_pInspectorRow, "NetID-", m_NetID, netId);
    m_NetID = netId;
}

void CNetObject_T::SetRect(int left, int top, int right, int bottom)
{
    m_Rect = {left, top, right, bottom};
}

void CNetObject_T::SetSysTreeNode(platform::ui::TreeNode* node)
{
    // Null is stored too, which detaches the object; the node held before is not freed here.
    m_pSysTreeNode = node;
    if (node == nullptr) {
        return;
    }
    SetNodeObject(node, this);
    node->SetImageIndex(m_TreeImageID);
    // The selected picture equals the normal one, so the icon stays the same when the node is
    // selected.
    node->SetSelectedIndex(m_TreeImageID);
    node->SetCaption(m_Caption);
}

void CNetObject_T::SetProgramTreeNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    m_pProgramTreeNode = node;
    // The row is kept even when the node is null, but then gets no caption and is not made a
    // category.
    m_pInspectorRow = row;
    if (node == nullptr) {
        return;
    }
    SetNodeObject(node, this);
    node->SetImageIndex(m_TreeImageID);
    node->SetSelectedIndex(m_TreeImageID);
    std::string caption = "NetID-" + HexCaptionNumber(m_NetID);
    if (m_Type != 2) {
        caption += ":  " + m_Caption;
    }
    node->SetCaption(caption);
    if (row != nullptr) {
        row->SetCaption(caption);
        row->SetCategory(true);
    }
}

void CNetObject_T::ShowSymbolDetail()
{
    if (m_Type == 2 && m_pOwnSymbol != nullptr) {
        m_pOwnSymbol->ShowDetailForm();
    }
}

platform::ui::Canvas* CNetObject_T::GetFormCanvas() const
{
    // The canvas belongs to the module window, so the pointer must not be kept beyond the window's
    // life.
    return m_pModuleForm != nullptr ? &m_pModuleForm->Canvas() : nullptr;
}
