#pragma once

#include "workbench/config/CBase.h"
#include "workbench/config/DeviceRows.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::xml {
struct XmlElement;
}  // namespace platform::xml

class CInterObject_T;
class CLogicModule_T;
class CNetObject_T;
struct TMenuItem;

// A port or relay of a port card or network object, drawn in a column of its owner's module
// window: the relay (CSubObjectRelay_T, kind 6) and the port that carries logic symbols
// (CInterSubCom_T, kind 5). Made by CInterSubObjectFactory_T from the "SubObject" element's "ID".
//
// The element "SubObject" is read in the order "ID", "type", "ImageID", "slot", "DeviceName",
// "TreeImageID" and written in the order "ID", "DeviceName", "ImageID", "type", "slot",
// "TreeImageID".
class CInterSubObject_T : public CBase_T {
public:
    // Frees the system-tree node. The program-tree node belongs to the port's symbol.
    ~CInterSubObject_T() override;

    // The base attributes; false without a document.
    bool Load(platform::xml::XmlDocument* doc) override;

    // ---- operations of the sub-object branch ----

    // Draws the sub-object in its owner's module window (nothing here).
    virtual void Draw(platform::ui::Canvas& canvas);
    // Appends its "SubObject" element with the base attributes at the document's current level
    // (it stays the current element). Nothing without a document.
    virtual void Save(platform::xml::XmlOutput* doc);
    // The click of a popup-menu item (nothing here).
    virtual void MenuCommand(const TMenuItem& sender);
    // Deletes the devices the sub-object keeps without their module, as its menu's delete does
    // (nothing here: only a port keeps such devices). Windows reach a port's kept devices through
    // this, so that they need nothing of the port's own code.
    virtual void DeleteMissingDevices();

    int GetID() const { return m_ID; }
    int GetType() const { return m_Type; }
    const std::string& GetSlot() const { return m_Slot; }
    const std::string& GetDeviceName() const { return m_DeviceName; }
    void SetDeviceName(const std::string& name) { m_DeviceName = name; }
    int GetImageID() const { return m_ImageID; }
    int GetTreeImageID() const { return m_TreeImageID; }

    void SetRect(int left, int top, int right, int bottom) { m_Rect = {left, top, right, bottom}; }
    const TDeviceRect& GetRect() const { return m_Rect; }
    bool HitTest(int x, int y) const { return m_Rect.Contains(x, y); }
    void SetSelected(bool selected) { m_Selected = selected; }
    bool IsSelected() const { return m_Selected; }

    void SetOwnerCard(CInterObject_T* owner) { m_pOwnerCard = owner; }
    void SetOwnerNetObject(CNetObject_T* owner) { m_pOwnerNetObject = owner; }
    CInterObject_T* GetOwnerCard() const { return m_pOwnerCard; }
    CNetObject_T* GetOwnerNetObject() const { return m_pOwnerNetObject; }

    // Keeps the system-tree node: it carries the sub-object, shows TreeImageID and, for a port
    // (identifier 1), "ID <slot>:{Empty}", else DeviceName.
    void SetSysTreeNode(platform::ui::TreeNode* node);
    platform::ui::TreeNode* GetSysTreeNode() const { return m_pSysTreeNode; }
    // The program-tree node of the port's (last attached) symbol; not owned.
    void SetProgramTreeNode(platform::ui::TreeNode* node) { m_pProgramTreeNode = node; }
    platform::ui::TreeNode* GetProgramTreeNode() const { return m_pProgramTreeNode; }
    platform::ui::InspectorRow* GetInspectorRow() const { return m_pInspectorRow; }

    // The symbols the sub-object holds (always empty for a relay); owned by CInterSubCom_T.
    const std::vector<CLogicModule_T*>& GetSymbols() const { return m_Symbols; }

    // Draws the sub-object again on its owner's module window (the network object's when it has
    // one, else the card's); nothing while that window does not exist.
    void RedrawOnOwner();

    // Hangs every symbol under a new node "Port-<slot>" below the parent node and a new category
    // row below the parent row; the sub-object keeps the last node and row. Symbols that already
    // hang in a node are skipped (a symbol hangs in the tree once).
    virtual void AttachSymbols(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow);

protected:
    CInterSubObject_T() = default;

    TDeviceRect m_Rect;
    std::int32_t m_ID = 0;
    std::int32_t m_Type = 0;
    std::int32_t m_ImageID = 0;
    std::int32_t m_TreeImageID = 0;
    std::string m_Slot;
    bool m_Selected = false;
    platform::ui::TreeNode* m_pSysTreeNode = nullptr;       // owned
    platform::ui::TreeNode* m_pProgramTreeNode = nullptr;   // not owned (the symbol's)
    platform::ui::InspectorRow* m_pInspectorRow = nullptr;  // not owned (the symbol's)
    CInterObject_T* m_pOwnerCard = nullptr;                 // not owned
    CNetObject_T* m_pOwnerNetObject = nullptr;              // not owned
    std::string m_DeviceName;
    std::vector<CLogicModule_T*> m_Symbols;  // owned: the port's device symbols
};

// A relay or other passive output (sub-object identifier 0).
class CSubObjectRelay_T : public CInterSubObject_T {
public:
    CSubObjectRelay_T() = default;
    // Kind 6, then the base attributes; false without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
    // Mouse-down: the hit test. Double-click inside: true. Everything else: false.
    bool HandleMessage(ObjectMessage_T& message) override;
    // The relay's picture (image ImageID of the host image list) 52 pixels left of the rectangle
    // and a red line 10 pixels above its bottom.
    void Draw(platform::ui::Canvas& canvas) override;
    // Any menu item shows the (empty) properties.
    void MenuCommand(const TMenuItem& sender) override;
};

// A port that carries logic symbols (sub-object identifier 1). Port type 0 is a serial port, 1 an
// infrared port, 2 an RF port, 3 a serial port whose symbols come from its definition only.
//
// After the base attributes its element carries "AcceptStr", "Band", "Data", "Stop", "Parity",
// "CommStd", "HW", "SW", "RF", and one "Moudle" child per symbol.
class CInterSubCom_T : public CInterSubObject_T {
public:
    CInterSubCom_T() = default;
    // Unregisters every symbol from the project and deletes it.
    ~CInterSubCom_T() override;

    // Kind 5, the attributes, then a symbol per "Moudle" child (by "IRUID" on an infrared port, by
    // "ID" otherwise), whose placed state is read while a project loads. A "Moudle" whose
    // definition is missing (the IR module left the library) is told and kept as it was read, so
    // that the device and its bindings are not lost. False without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
    // The base attributes, the texts, then each symbol inside the element; a kept "Moudle" goes
    // back in its place among them, unchanged.
    void Save(platform::xml::XmlOutput* doc) override;
    // The accept-string rule on AcceptStr.
    void CheckAccept(ObjectMessage_T& message) override;
    // Mouse-down: the hit test. Inside the port: a drop places a symbol (DropSymbol), a drag-over
    // asks whether it is accepted, a double-click shows the properties; all true.
    bool HandleMessage(ObjectMessage_T& message) override;
    // Fills the device inspector's rows by port type; rows a type does not name keep their state.
    // A port without symbols hides every device row.
    void ShowProperties() override;
    // What ShowProperties shows for a port that holds symbols.
    TDeviceRowChanges PropertyRows() const;
    // Takes the edited rows back (only while the port holds symbols): the serial settings of a
    // serial port, or the RF address of an RF port, which moves its symbol to the port at that
    // address. The host repaints.
    void ApplyProperties(const TDeviceRowValues& values) override;
    // Tag 0 shows the properties, tag 1 deletes the port's symbol after asking: the one picked in
    // the card's module-window list box when that shows the port's symbols, else the first; a port
    // that holds only devices kept without their module deletes those (DeleteMissingDevices).
    void MenuCommand(const TMenuItem& sender) override;
    // The slot text right-aligned before the port, the port's picture 56 pixels to the left, a red
    // line along the bottom, and the captions of its symbols (each followed by a blank) in the
    // rectangle: highlighted when selected, on white otherwise. Devices kept without their module
    // follow by name, and a line of their own below says that the module is missing.
    void Draw(platform::ui::Canvas& canvas) override;

    // A symbol dropped from the library (the item number): a serial or RF port asks before it
    // replaces its symbol, and removes the old one only once the new one is made; an infrared
    // port adds one more symbol, except that devices it keeps without their module are replaced
    // as a serial port's symbol is; other types take nothing. The new symbol hangs under a new port
    // node and the project is marked modified. Returns the new symbol or null.
    CLogicModule_T* DropSymbol(int item);
    // Moves the first symbol to the RF port at position rf div 16 - 1 of the owner's list and
    // renames its program-tree node to "Port-<rf div 16, two digits>"; the RF texts stay. Only a
    // different RF port in range is a target; false (nothing moves) otherwise.
    bool MoveToRF(int rf);
    // The RF pick list: "10" ... "F0" without the RF texts of the owner's other ports that hold
    // symbols.
    std::vector<std::string> RFPickItems() const;

    // Makes a symbol from "IRModules/IRModule<id>.irc" (infrared port) or
    // "LogicModules/Logic<id>.CMX" (other types), owned by this port and listed with the project.
    // A missing file, or an id that is not a plain identifier, shows the type's error text and
    // gives null. While a project is opened, the file comes from the open's module files (read once
    // for every symbol of its type).
    CLogicModule_T* CreateSymbol(const std::string& id);
    // Takes the symbol at the index out of the list, unregisters and deletes it. An index outside
    // the list does nothing.
    void RemoveSymbol(int index);
    // Appends a symbol made elsewhere (a drop on a network object, an RF move): the port owns it
    // from then on and becomes its owner device. The project's device list is not changed.
    void AdoptSymbol(CLogicModule_T* symbol);
    // A new port node "Port-<slot> : <DeviceName>" with its row under the owner's program-tree
    // node and row (the network object's when it has one, else the card's); the parent's children
    // are sorted. The port keeps both.
    void AttachPortNode();

    // The base's symbols, then a node "Port-<slot> : <kept device> ..." and its row for the kept
    // devices (once).
    void AttachSymbols(platform::ui::TreeNode* parentNode, platform::ui::InspectorRow* parentRow) override;

    // The devices of this port whose definition was missing when the project was read: kept as
    // read (and written back by Save) until the user deletes or replaces them. Their bindings
    // count as the bindings of a live device do: each names a signal of the project, which they
    // keep alive and whose renames they follow (BindKeptSignals).
    struct TMissingDevice {
        std::size_t Position = 0;  // the number of the port's symbols before it in the file
        std::string Name;          // the placed symbol's "Name"
        std::string Identifier;    // its "IRUID" (infrared port) or "ID"
        std::shared_ptr<platform::xml::XmlElement> Element;
        // The "Signal" values of the inputs and outputs in Element that are bound to a signal of
        // the project (the signal lists them among its KeptBindings).
        std::vector<std::string*> BoundSignals;
    };
    const std::vector<TMissingDevice>& GetMissingDevices() const { return m_MissingDevices; }
    // Binds the kept devices' inputs and outputs to the project's signals by their saved names, as
    // a load binds a live device's (a name the project has no signal of yet makes one, of any
    // type). Called once the whole project is read, so that the live fields give their signals
    // their types first.
    void BindKeptSignals();
    // Forgets the kept devices (the user deleted or replaced them); their program-view row goes,
    // and a signal that only they used goes with them.
    void DropMissingDevices();
    // The program-tree node of the kept devices and its program-inspector row; null without them.
    platform::ui::TreeNode* GetMissingNode() const { return m_pMissingNode; }
    platform::ui::InspectorRow* GetMissingRow() const { return m_pMissingRow; }
    // Deletes the kept devices after the port's delete question ("Delete" and the port's name):
    // Yes drops them, redraws the port and marks the project modified. Nothing without kept
    // devices, or on an infrared port of a host of type 1 (whose infrared devices stay).
    void DeleteMissingDevices() override;
    // The caption of a kept device in the program view: its name and the mark.
    static std::string MissingDeviceCaption(const TMissingDevice& device);
    // The name of a kept device: its "Name", else its identifier.
    static std::string MissingDeviceName(const TMissingDevice& device);
    // What marks a device kept without its module.
    static constexpr const char* kMissingModuleMark = "(module missing)";

    const std::string& GetBand() const { return m_Band; }
    const std::string& GetData() const { return m_Data; }
    const std::string& GetStop() const { return m_Stop; }
    const std::string& GetParity() const { return m_Parity; }
    const std::string& GetCommStd() const { return m_CommStd; }
    const std::string& GetHW() const { return m_HW; }
    const std::string& GetSW() const { return m_SW; }
    const std::string& GetRF() const { return m_RF; }
    const std::string& GetAcceptStr() const { return m_AcceptStr; }
    // The first two characters of AcceptStr as a number (0: none).
    int GetAcceptKind() const;

    // The port's devices may be deleted: not on an infrared port of a host of type 1.
    bool MayDeleteDevices() const;

    // A symbol identifier fit to name a file: letters, digits, '_' and '-' only, not empty.
    static bool IsPlainSymbolId(const std::string& id);

private:
    std::string m_Band;
    std::string m_Data;
    std::string m_Stop;
    std::string m_Parity;
    std::string m_CommStd;
    std::string m_HW;
    std::string m_SW;
    std::string m_RF;
    std::string m_AcceptStr;
    std::vector<TMissingDevice> m_MissingDevices;
    platform::ui::TreeNode* m_pMissingNode = nullptr;     // owned: the kept devices' program node
    platform::ui::InspectorRow* m_pMissingRow = nullptr;  // owned: and its row
};
