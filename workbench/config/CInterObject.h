#pragma once

#include "workbench/config/CBase.h"
#include "workbench/config/ModuleForm.h"

#include <memory>

#include <string>

class CLogicModule_T;
struct TMenuItem;

// A card in one of the host's slots (kind 2): a port card (CRIOPort_T) or an open slot that takes
// a port card (CRSlotInterObject_T). It keeps its place in the slot row, its selection and hover
// flags, and its nodes in the system tree, the program tree and the program inspector.
//
// The card element "Object": "DeviceName" (also the starting Caption), "AcceptStr", "type", "ID",
// "slot", "ImageID", "HasForm", "PortCout", "TreeImageID"; "Caption" is written but never read.
class CInterObject_T : public CBase_T {
public:
    // Frees the own symbol (unregistered from the project first), the system-tree node, and the
    // program-tree node and inspector row unless the own symbol took them over.
    ~CInterObject_T() override;

    // Reads the attributes of the current "Object" element; kind 2. False without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
    bool HandleMessage(ObjectMessage_T& message) override;      // false
    void Paint() override;                                      // nothing
    bool HandleFormMessage(ObjectMessage_T& message) override;  // false
    void ShowProperties() override;                             // nothing
    // The accept-string rule on AcceptStr.
    void CheckAccept(ObjectMessage_T& message) override;
    // Card type 2: opens the own symbol's detail window.
    void ShowSymbolDetail() override;

    // ---- operations of the card branch ----

    // Draws the card in its slot on the system panel's canvas (nothing here).
    virtual void Draw(platform::ui::Canvas& canvas);
    // Appends the "Object" element with the attributes at the document's current level (it stays
    // the current element). Nothing without a document.
    virtual void Save(platform::xml::XmlOutput* doc);
    virtual void SetSelected(bool selected);
    // The click of a popup-menu item: its tag selects Configure (0) or Delete (1). Nothing here.
    virtual void MenuCommand(const TMenuItem& sender);
    virtual void SetHighlight(bool highlighted);
    virtual bool IsHighlighted() const;

    // ---- attributes and place ----

    int GetID() const { return m_ID; }
    int GetType() const { return m_Type; }
    int GetSlot() const { return m_Slot; }
    const std::string& GetCaption() const { return m_Caption; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    const std::string& GetAcceptStr() const { return m_AcceptStr; }
    bool IsSelected() const { return m_Selected; }
    bool HasForm() const { return m_HasForm; }
    int GetPortCout() const { return m_PortCout; }
    int GetImageID() const { return m_ImageID; }
    int GetTreeImageID() const { return m_TreeImageID; }
    // The accepted item kind: the first two characters of AcceptStr as a number (0: none).
    int GetAcceptKind() const;

    // Renames the program-tree node and inspector row ("Slot-<old hex>" becomes "Slot-<new hex>",
    // siblings sorted), then stores the slot number. The system-tree caption is left as it is.
    void SetSlot(int slot);

    // The card's place in the slot row; a point on any edge hits it.
    void SetRect(int left, int top, int right, int bottom);
    const TDeviceRect& GetRect() const { return m_Rect; }
    bool HitTest(int x, int y) const { return m_Rect.Contains(x, y); }

    // ---- tree nodes ----

    // Keeps the system-tree node: it carries the card, shows TreeImageID and the caption
    // "Slot-<hex slot>:  <Caption>".
    void SetSysTreeNode(platform::ui::TreeNode* node);
    // Keeps the program-tree node: it carries the card, shows TreeImageID and "Slot-<hex slot>",
    // followed by ":  <Caption>" unless the card type is 2.
    void SetProgramTreeNode(platform::ui::TreeNode* node);
    // Keeps the program-inspector row, captioned like the program-tree node.
    void SetInspectorRow(platform::ui::InspectorRow* row);
    platform::ui::TreeNode* GetSysTreeNode() const { return m_pSysTreeNode; }
    platform::ui::TreeNode* GetProgramTreeNode() const { return m_pProgramTreeNode; }
    platform::ui::InspectorRow* GetInspectorRow() const { return m_pInspectorRow; }

    // Card type 2 owns one logic symbol of its own.
    CLogicModule_T* GetOwnSymbol() const { return m_pOwnSymbol; }

    // ---- module window ----

    // The module window, null until it was first opened.
    TModuleForm* GetModuleForm() const { return m_pModuleForm.get(); }
    // The module window's drawing surface, null without a window.
    platform::ui::Canvas* GetFormCanvas() const;

protected:
    CInterObject_T() = default;

    // "Slot-<hex slot>", and for the long form ":  <Caption>" after it.
    std::string SlotCaption(bool withName) const;

    std::string m_Caption;
    std::string m_AcceptStr;
    std::string m_DeviceName;
    std::int32_t m_Type = 0;
    std::int32_t m_ID = 0;
    std::int32_t m_ImageID = 0;
    std::int32_t m_TreeImageID = 0;
    std::int32_t m_Slot = 0;
    TDeviceRect m_Rect;
    bool m_Selected = false;
    bool m_Highlighted = false;
    bool m_HasForm = false;
    std::int32_t m_PortCout = 0;
    platform::ui::TreeNode* m_pSysTreeNode = nullptr;       // owned
    platform::ui::TreeNode* m_pProgramTreeNode = nullptr;   // owned unless the own symbol took it
    platform::ui::InspectorRow* m_pInspectorRow = nullptr;  // owned like the program-tree node
    CLogicModule_T* m_pOwnSymbol = nullptr;                 // owned; card type 2 only
    std::unique_ptr<TModuleForm> m_pModuleForm;             // owned; made at the first opening
};
