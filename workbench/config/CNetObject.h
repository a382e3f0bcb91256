#pragma once

#include "workbench/config/CBase.h"
#include "workbench/config/ModuleForm.h"

#include <memory>

#include <string>

class CLogicModule_T;
struct TMenuItem;

// A network object (kind 3): a device reached over the controller's network, drawn in a cell of
// the host's network area and known by its NetID. The host owns its network objects and keeps
// them sorted by NetID.
//
// The element "NetObject" (and the records of "NetObject.txt"): "DeviceName" (also the starting
// Caption), "AcceptStr", "type", "ID", "NetID", "ImageID", "PortCout", "HasForm", "TreeImageID";
// "Caption" is written but never read.
class CNetObject_T : public CBase_T {
public:
    // Frees the own symbol (unregistered from the project first), the system-tree node, and the
    // program-tree node and inspector row unless the own symbol took them over.
    ~CNetObject_T() override;

    // Kind 3 and the attributes; false without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
    bool HandleMessage(ObjectMessage_T& message) override;      // false
    void Paint() override;                                      // nothing
    bool HandleFormMessage(ObjectMessage_T& message) override;  // false
    void ShowProperties() override;                             // nothing
    void CheckAccept(ObjectMessage_T& message) override;        // nothing
    // Type 2: opens the own symbol's detail window.
    void ShowSymbolDetail() override;

    // ---- operations of the network-object branch ----

    // Draws the object in its cell of the host's network area (nothing here).
    virtual void Draw(platform::ui::Canvas& canvas);
    // The lowest y that Draw reaches on the canvas (its caption may run below the cell); the
    // cell's bottom when it draws nothing further down.
    virtual int DrawnBottom(platform::ui::Canvas& canvas) const;
    // Appends the "NetObject" element with the attributes at the document's current level (it
    // stays the current element). Nothing without a document.
    virtual void Save(platform::xml::XmlOutput* doc);
    // The click of a popup-menu item: its tag selects Configure (0) or Delete (1). Nothing here.
    virtual void MenuCommand(const TMenuItem& sender);

    // ---- attributes and place ----

    int GetNetID() const { return m_NetID; }
    int GetType() const { return m_Type; }
    int GetID() const { return m_ID; }
    const std::string& GetCaption() const { return m_Caption; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    const std::string& GetAcceptStr() const { return m_AcceptStr; }
    int GetImageID() const { return m_ImageID; }
    int GetTreeImageID() const { return m_TreeImageID; }
    int GetPortCout() const { return m_PortCout; }
    bool HasForm() const { return m_HasForm; }
    bool IsSelected() const { return m_Selected; }
    // The accepted item kind: the first two characters of AcceptStr as a number (0: none).
    int GetAcceptKind() const;

    // Renames the program-tree node ("NetID-<old hex>" becomes "NetID-<new hex>", siblings
    // sorted, the row takes the node's caption), then stores the NetID.
    void SetNetID(int netId);
    // The cell in the host's network area; a point on any edge hits it.
    void SetRect(int left, int top, int right, int bottom);
    const TDeviceRect& GetRect() const { return m_Rect; }
    bool HitTest(int x, int y) const { return m_Rect.Contains(x, y); }
    void SetSelected(bool selected) { m_Selected = selected; }

    // ---- tree nodes ----

    // Keeps the system-tree node: it carries the object, shows TreeImageID and the Caption.
    void SetSysTreeNode(platform::ui::TreeNode* node);
    // Keeps the program-tree node and its inspector row: the node carries the object and shows
    // TreeImageID and "NetID-<hex NetID>", followed by ":  <Caption>" unless the type is 2; the
    // row becomes a category row with the node's caption.
    void SetProgramTreeNode(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
    platform::ui::TreeNode* GetSysTreeNode() const { return m_pSysTreeNode; }
    platform::ui::TreeNode* GetProgramTreeNode() const { return m_pProgramTreeNode; }
    platform::ui::InspectorRow* GetInspectorRow() const { return m_pInspectorRow; }

    // Type 2 owns one logic symbol of its own.
    CLogicModule_T* GetOwnSymbol() const { return m_pOwnSymbol; }

    // ---- module window ----

    // The module window, null until it was first opened.
    TModuleForm* GetModuleForm() const { return m_pModuleForm.get(); }
    // The module window's drawing surface, null without a window.
    platform::ui::Canvas* GetFormCanvas() const;

protected:
    CNetObject_T() = default;

    std::string m_Caption;
    std::string m_AcceptStr;
    std::string m_DeviceName;
    std::int32_t m_NetID = 0;
    std::int32_t m_ImageID = 0;
    std::int32_t m_TreeImageID = 0;
    TDeviceRect m_Rect;
    std::int32_t m_PortCout = 0;
    std::int32_t m_Type = 0;
    std::int32_t m_ID = 0;
    bool m_Selected = false;
    bool m_HasForm = false;
    platform::ui::TreeNode* m_pProgramTreeNode = nullptr;   // owned unless the own symbol took it
    platform::ui::TreeNode* m_pSysTreeNode = nullptr;       // owned
    platform::ui::InspectorRow* m_pInspectorRow = nullptr;  // owned like the program-tree node
    CLogicModule_T* m_pOwnSymbol = nullptr;                 // owned; type 2 only
    std::unique_ptr<TModuleForm> m_pModuleForm;             // owned; made at the first opening
};
