#pragma once

#include "workbench/config/CBase.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

class QImage;

class CInterObject_T;
class CNetObject_T;
class CProject_T;
class TPaintSurface;

// The host (kind 1): the controller at the root of the system tree, drawn as a picture on the main
// window's system panel with a row of slots for its cards below the picture's top and a network
// area for its network objects below the picture. It owns its cards and network objects, its
// program-tree nodes "NetWork Modules" and "Logic" and their inspector rows.
//
// The element "CONTROL": "ID", "PortCout", "DeviceName", "AcceptStr", "AcceptNetStr", "ImageName";
// one "Object" child per card, then one "NetObject" child per network object.
class CRHost_T : public CBase_T {
public:
    // Picture placement, slot row and network-area layout.
    static constexpr int kPictureLeft = 15;
    static constexpr int kPictureTop = 8;
    static constexpr int kSlotGap = 11;
    static constexpr int kSlotHeight = 40;
    static constexpr int kSlotWidth = 75;
    static constexpr int kFirstSlotLeft = 36;   // from the picture's left
    static constexpr int kFirstSlotTop = 100;   // from the picture's top
    static constexpr int kNetworkAreaGap = 10;  // between the picture and the network area
    static constexpr int kNetCellSize = 58;
    static constexpr int kNetCellGap = 4;
    static constexpr int kNetCellIndent = 38;  // of the first cell from the network area's left
    static constexpr int kNetworkPanelHeight = 245;

    // Deletes the network objects and the cards, turns the system tree's first node back into the
    // empty-system node ("Drop Quendral Here ..."), frees its program-tree nodes and rows and sets
    // the system panel back to 671 x 245.
    ~CRHost_T() override;

    // The host's part of loading: kind 1, the attributes, the picture "QuarvDB/<ImageName>" and the
    // layout; the system panel grows to hold the picture and the network area. A picture that is
    // missing, unreadable or not named by a plain file name shows string 111 and gives false.
    bool Load(platform::xml::XmlDocument* doc) override;
    bool HandleMessage(ObjectMessage_T& message) override;  // false
    // The picture (the panel's horizontal scroll range follows it), the cards, the network area.
    void Paint() override;
    // The "Name" row shows DeviceName; every other device row is hidden.
    void ShowProperties() override;
    void CheckAccept(ObjectMessage_T& message) override;  // nothing

    // ---- operations of the host branch ----

    virtual void DrawNetObjects();   // nothing here
    virtual void DrawSlotObjects();  // nothing here
    // Appends "CONTROL" with its attributes at the document's current level, then the cards and
    // network objects inside it. Nothing without a document.
    virtual void Save(platform::xml::XmlOutput* doc);
    // Replaces the project's host by the host definition that Param names (nothing here).
    virtual void ReplaceHost(ObjectMessage_T& message);
    // Whether a network object may be dropped (false here).
    virtual bool CheckAcceptNet(ObjectMessage_T& message);

    // ---- attributes ----

    int GetID() const { return m_ID; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    const std::string& GetAcceptStr() const { return m_AcceptStr; }
    const std::string& GetAcceptNetStr() const { return m_AcceptNetStr; }
    const std::string& GetImageName() const { return m_ImageName; }
    int GetPortCout() const { return m_PortCout; }
    // The accepted item kinds: the first two characters of AcceptStr / AcceptNetStr as a number.
    int GetAcceptKind() const;
    int GetAcceptNetKind() const;

    // ---- placement ----

    // The surface the host, its cards and its network objects draw on (not owned; null: none).
    void SetCanvas(platform::ui::Canvas* canvas) { m_pCanvas = canvas; }
    platform::ui::Canvas* GetCanvas() const { return m_pCanvas; }
    // Keeps the host's system-tree node and stores the host in it.
    void SetTreeNode(platform::ui::TreeNode* node);
    platform::ui::TreeNode* GetTreeNode() const { return m_pTreeNode; }

    // The picture, null when there is none.
    const QImage* GetPicture() const { return m_pBitmap.get(); }
    // The picture's place (edges included in the hit test).
    const TDeviceRect& GetPictureRect() const { return m_PictureRect; }
    bool HitPicture(int x, int y) const;
    int GetNetworkAreaLeft() const { return m_NetAreaLeft; }
    int GetNetworkAreaTop() const { return m_NetAreaTop; }

    // ---- tree nodes ----

    // The "Logic" node and row; null until the host made them.
    platform::ui::TreeNode* GetLogicNode() const { return m_pLogicNode; }
    platform::ui::InspectorRow* GetLogicRow() const { return m_pLogicRow; }
    // The "NetWork Modules" node and row; null until the host made them.
    platform::ui::TreeNode* GetNetworkNode() const { return m_pNetworkNode; }
    platform::ui::InspectorRow* GetNetworkRow() const { return m_pNetworkRow; }
    // The system-tree node of the card of type 3, under which the network objects hang; null when
    // there is none.
    platform::ui::TreeNode* GetNetParentNode() const { return m_pNetParentNode; }

    // ---- cards and network objects ----

    // The cards in slot order (a skipped "Object" element leaves no entry) and the network objects
    // sorted by NetID; owned.
    const std::vector<std::unique_ptr<CInterObject_T>>& SlotObjects() const { return m_SlotObjects; }
    const std::vector<std::unique_ptr<CNetObject_T>>& NetObjects() const { return m_NetObjects; }

    // Appends a card to the slot row (no layout: the caller gives it its rectangle).
    CInterObject_T* AddSlotObject(std::unique_ptr<CInterObject_T> card);
    // Appends a network object, then arranges the network objects.
    CNetObject_T* AddNetObject(std::unique_ptr<CNetObject_T> netObject);
    // Takes a network object out of the list and gives it back to the caller (null when the host
    // does not own it); the network area is not arranged again.
    std::unique_ptr<CNetObject_T> RemoveNetObject(CNetObject_T* netObject);
    // Sorts the network objects by NetID and gives each a cell of the network area, row by row as
    // wide as the system panel; the panel's height becomes 245 (or the height the network area's
    // first row needs, when more) plus 62 for every further row.
    void ArrangeNetObjects();
    // The smallest NetID that a new network object may take (from 0x04 up, skipping 0x80 and
    // 0x90, up to 0xFC) and that no network object of the host uses; 0 when none is free.
    int GetFreeNetID() const;

protected:
    CRHost_T();

    // Makes the "Logic" node (string 1011, image 0, selected image 1) right before the project's
    // "Signal List" node, and the "Logic" row right before the project's "Signal List" row.
    void MakeLogicNodeAndRow(CProject_T& project);
    // Makes the "NetWork Modules" node (string 138, image 0, selected image 1) right before the
    // "Logic" node, and its row right before the "Logic" row.
    void MakeNetworkNodeAndRow();

    // The system panel the host lays itself out on; null without a main window.
    static TPaintSurface* SystemPanel();

    std::unique_ptr<QImage> m_pBitmap;
    std::int32_t m_ID = 0;
    std::int32_t m_SlotGap = kSlotGap;
    std::int32_t m_SlotHeight = kSlotHeight;
    std::int32_t m_SlotWidth = kSlotWidth;
    std::int32_t m_NetAreaLeft = 0;
    std::int32_t m_NetAreaTop = 0;
    std::string m_ImageName;
    TDeviceRect m_PictureRect;
    std::string m_DeviceName;
    std::string m_AcceptStr;
    std::string m_AcceptNetStr;
    platform::ui::TreeNode* m_pTreeNode = nullptr;        // not owned (the system tree's first node)
    platform::ui::TreeNode* m_pNetworkNode = nullptr;     // owned
    platform::ui::TreeNode* m_pNetParentNode = nullptr;   // not owned (the type-3 card's node)
    platform::ui::TreeNode* m_pLogicNode = nullptr;       // owned
    platform::ui::InspectorRow* m_pLogicRow = nullptr;    // owned
    platform::ui::InspectorRow* m_pNetworkRow = nullptr;  // owned
    platform::ui::Canvas* m_pCanvas = nullptr;            // not owned
    std::int32_t m_PortCout = 0;
    std::vector<std::unique_ptr<CInterObject_T>> m_SlotObjects;
    std::vector<std::unique_ptr<CNetObject_T>> m_NetObjects;
};
