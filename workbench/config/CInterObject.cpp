/*
 * Holds the common behaviour of a card in a host's slot: its attributes, its captions in the trees
 * and inspector, and its release. Load has to run before nodes and rows are attached, because the
 * setters build captions and icons from the slot, caption, type and image read there. Painting,
 * menu and message handling are empty here and left to derived classes. The attached nodes point
 * back to the card, which is how a drop on a node reaches CheckAccept.
 */
#include "workbench/config/CInterObject.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/AcceptString.h"
#include "workbench/config/CProject.h"
#include "workbench/config/ModuleFormPorts.h"
#include "workbench/symbols/CLogicModule.h"

CInterObject_T::~CInterObject_T()
{
    // The window goes first: it may not show a device that is being taken apart.
    m_pModuleForm.reset();
    // The card gives up its symbol, both tree nodes and its inspector row together, so none of
    // them is left showing a card that is gone.
    ReleaseOwnSymbolAndNodes(m_pOwnSymbol, m_pSysTreeNode, m_pProgramTreeNode, m_pInspectorRow);
}

bool CInterObject_T::Load(platform::xml::XmlDocument* doc)
{
    if (doc == nullptr) {
        return false;
    }
    SetKind(kKindSlotCard);
    m_DeviceName = doc->GetAttrib("DeviceName");
    m_Caption = doc->GetAttrib("DeviceName");
    m_AcceptStr = doc->GetAttrib("AcceptStr");
    m_Type = DeviceAttribInt(*doc, "type");
    m_ID = DeviceAttribInt(*doc, "ID");
    m_Slot = DeviceAttribInt(*doc, "slot");
    m_ImageID = DeviceAttribInt(*doc, "ImageID");
    // Any non-zero number counts as true, and Save writes it back as 1: a file with 5 comes out
    // with 1.
    m_HasForm = DeviceAttribInt(*doc, "HasForm") != 0;
    m_PortCout = DeviceAttribInt(*doc, "PortCout");
    m_TreeImageID = DeviceAttribInt(*doc, "TreeImageID");
    return true;
}

bool CInterObject_T::HandleMessage(ObjectMessage_T&)
{
    return false;
}

void CInterObject_T::Paint() {}

bool CInterObject_T::HandleFormMessage(ObjectMessage_T&)
{
    return false;
}

void CInterObject_T::ShowProperties() {}

void CInterObject_T::CheckAccept(ObjectMessage_T& message)
{
    // The verdict is left in the message itself, where the system tree's drag test reads it.
    ApplyAcceptString(m_AcceptStr, message);
}

void CInterObject_T::Draw(platform::ui::Canvas&) {}

void CInterObject_T::Save(platform::xml::XmlOutput* doc)
{
    if (doc == nullptr) {
        return;
    }
    // The element is added without being entered, so the next card the host saves becomes its
    // sibling.
    doc->AddElem("Object");
    doc->SetAttrib("ID", m_ID);
    doc->SetAttrib("DeviceName", m_DeviceName);
    doc->SetAttrib("PortCout", m_PortCout);
    doc->SetAttrib("AcceptStr", m_AcceptStr);
    doc->SetAttrib("type", m_Type);
    doc->SetAttrib("ImageID", m_ImageID);
    doc->SetAttrib("slot", m_Slot);
    doc->SetAttrib("HasForm", m_HasForm ? 1 : 0);
    doc->SetAttrib("TreeImageID", m_TreeImageID);
    doc->SetAttrib("Caption", m_Caption);
}

void CInterObject_T::SetSelected(bool selected)
{
    m_Selected = selected;
}

void CInterObject_T::MenuCommand(const TMenuItem&) {}

void CInterObject_T::SetHighlight(bool highlighted)
{
    m_Highlighted = highlighted;
}

bool CInterObject_T::IsHighlighted() const
{
    return m_Highlighted;
}

int CInterObject_T::GetAcceptKind() const
{
    return AcceptStringKind(m_AcceptStr);
}

void CInterObject_T::SetSlot(int slot)
{
    // Runs before m_Slot changes, since it takes both the old and the new number. The prefix must
    // be the one SlotCaption uses. The system-tree node is not passed, so its caption stays as
    // SetSysTreeNode made it.
    RenumberHexCaption(m_pProgramTreeNode, m_pInspectorRow, "Slot-", m_Slot, slot);
    m_Slot = slot;
}

void CInterObject_T::SetRect(int left, int top, int right, int bottom)
{
    m_Rect = {left, top, right, bottom};
}

std::string CInterObject_T::SlotCaption(bool withName) const
{
    std::string caption = "Slot-" + HexCaptionNumber(m_Slot);
    if (withName) {
        // The name follows a colon and two spaces, after the slot number in hexadecimal.
        caption += ":  " + m_Caption;
    }
    return caption;
}

void CInterObject_T::SetSysTreeNode(platform::ui::TreeNode* node)
{
    // Null just makes the card forget its node; the node itself is not deleted here.
    m_pSysTreeNode = node;
    if (node == nullptr) {
        return;
    }
    SetNodeObject(node, this);
    node->SetImageIndex(m_TreeImageID);
    node->SetSelectedIndex(m_TreeImageID);
    node->SetCaption(SlotCaption(true));
}

void CInterObject_T::SetProgramTreeNode(platform::ui::TreeNode* node)
{
    m_pProgramTreeNode = node;
    if (node == nullptr) {
        return;
    }
    SetNodeObject(node, this);
    node->SetImageIndex(m_TreeImageID);
    node->SetSelectedIndex(m_TreeImageID);
    // A card of type 2 shows its slot number alone in the program tree and the inspector, while
    // the system tree shows the name for every type.
    node->SetCaption(SlotCaption(m_Type != 2));
}

void CInterObject_T::SetInspectorRow(platform::ui::InspectorRow* row)
{
    m_pInspectorRow = row;
    if (row != nullptr) {
        row->SetCaption(SlotCaption(m_Type != 2));
    }
}

void CInterObject_T::ShowSymbolDetail()
{
    // Other types, and a type 2 card without a symbol, ignore the request.
    if (m_Type == 2 && m_pOwnSymbol != nullptr) {
        m_pOwnSymbol->ShowDetailForm();
    }
}

platform::ui::Canvas* CInterObject_T::GetFormCanvas() const
{
    // The canvas belongs to the module window, so the pointer is good just as long as that window
    // exists.
    return m_pModuleForm != nullptr ? &m_pModuleForm->Canvas() : nullptr;
}
