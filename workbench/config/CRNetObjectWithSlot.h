#pragma once

#include "workbench/config/CNetObject.h"
#include "workbench/config/CRIOPort.h"

#include <memory>
#include <string>
#include <vector>

class CInterSubObject_T;

// The network object with ports (the one class CNetObjFactory_T makes): a column of ports and
// relays shown in its own module window, and for type 2 one logic symbol of its own.
class CRNetObjectWithSlot_T : public CNetObject_T {
public:
    CRNetObjectWithSlot_T();
    // Deletes the sub-objects (with their symbols) before the object's own nodes go.
    ~CRNetObjectWithSlot_T() override;

    // The attributes, then its nodes: a system-tree node under the host's network parent node
    // (the card of type 3; at the top level without one), and a program-tree node and category
    // row under the host's "NetWork Modules" node and row (none without a host); the own symbol
    // (type 2) and the sub-objects. False without a document.
    bool Load(platform::xml::XmlDocument* doc) override;
    // The "NetObject" element, then inside it the own symbol (type 2, when present) and each
    // sub-object's element.
    void Save(platform::xml::XmlOutput* doc) override;

    // The accept-string rule on AcceptStr.
    void CheckAccept(ObjectMessage_T& message) override;

    // On the system panel, for a point inside the cell: a mouse-down opens the module window
    // (when the object has one); a drop makes the device symbol "Logic<Param>.CMX" and places it
    // (PlaceSymbol); a drag-over follows the accept-string rule; a double-click shows the
    // properties; all true. Outside, or any other message: false.
    bool HandleMessage(ObjectMessage_T& message) override;
    // In the module window: a mouse-down selects the port hit (the right button pops up its menu);
    // every other message is offered to the ports in order.
    bool HandleFormMessage(ObjectMessage_T& message) override;
    // Paints the module window (nothing without one): the caption and the column of ports.
    void Paint() override;
    // Opens the module window: made the first time with the icon TreeImageID and the height for
    // PortCout ports; at (0, 2) with Caption, shown.
    void OpenModuleForm();

    // In its cell: the image centred for a width of 32, the NetID in two hex digits centred at
    // top + 32 (only when it fits the cell), Caption centred one text line below, clipped to it.
    void Draw(platform::ui::Canvas& canvas) override;
    // Below the picture: the NetID line and the caption's lines.
    int DrawnBottom(platform::ui::Canvas& canvas) const override;

    // "Name" shows Caption; the serial, port and RF rows are hidden; the NetID rows are shown
    // with the NetID pick list (less the NetIDs of the host's other network objects) unless the
    // NetID is 253 or 254.
    void ShowProperties() override;
    // Caption from "Name", the NetID from the "NetID" row (hexadecimal; a text that is no
    // hexadecimal byte leaves the NetID as it is); the host re-sorts and redraws its network area.
    void ApplyProperties(const TDeviceRowValues& values) override;
    // Tag 0 shows the properties; tag 1 asks and deletes the object (this object is destroyed).
    void MenuCommand(const TMenuItem& sender) override;
    // The NetID pick list for this object.
    std::vector<std::string> NetIDPickItems() const;

    // Gives a symbol dropped on the object to one of its serial ports: the first port that holds
    // fewer symbols than the first sub-object (when that one holds exactly one), the last such
    // port otherwise, else the first sub-object. The symbol is owned by the port from then on,
    // its owner device becomes the port and it hangs under the object's program-tree node; the
    // project is marked modified. Returns the chosen sub-object's index, -1 when no serial port
    // took it (the symbol is then unregistered and deleted).
    int PlaceSymbol(CLogicModule_T* symbol);

    const std::vector<std::unique_ptr<CInterSubObject_T>>& GetSubObjects() const { return m_SubObjects; }

    // Port layout of the module window: that of the port cards.
    static constexpr int kPortGap = CRIOPort_T::kPortGap;
    static constexpr int kPortHeight = CRIOPort_T::kPortHeight;

private:
    std::vector<std::unique_ptr<CInterSubObject_T>> m_SubObjects;
};
