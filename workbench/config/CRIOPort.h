#pragma once

#include "workbench/config/CInterObject.h"

#include <memory>
#include <vector>

class CInterSubObject_T;

// A port card (card identifier 0): a column of ports and relays shown in its own module window,
// and for card type 2 one logic symbol of its own.
//
// Its "Object" element holds, for card type 2, one "Moudle" with the own symbol, then one
// "SubObject" per port or relay.
class CRIOPort_T : public CInterObject_T {
public:
    CRIOPort_T();
    // Deletes the sub-objects (with their symbols) before the card's own nodes go.
    ~CRIOPort_T() override;

    // The card attributes; unless the card type is 3 its system-tree node, program-tree node and
    // inspector row; the own symbol (type 2); the sub-objects with their port rectangles, owner,
    // system-tree nodes and, for ports, their symbols' program-tree nodes. False without a
    // document.
    bool Load(platform::xml::XmlDocument* doc) override;
    // The "Object" element, then inside it the own symbol (type 2, when present) and each
    // sub-object's element.
    void Save(platform::xml::XmlOutput* doc) override;

    // On the system panel, for a point inside the card: a mouse-down opens the module window (when
    // the card has one), a dropped network object (Data 2) joins the host, a drag-over follows the
    // accept-string rule, a double-click does nothing more; all true. Outside, or any other
    // message: false.
    bool HandleMessage(ObjectMessage_T& message) override;
    // In the module window: a mouse-down selects the port hit (a port holding several symbols
    // lists them in the window's list box; the right button pops up the port's menu); every other
    // message is offered to the ports in order.
    bool HandleFormMessage(ObjectMessage_T& message) override;
    // Paints the module window (nothing without one): the raised outer frame, Caption in its
    // sunken caption box, and the column of ports and relays.
    void Paint() override;
    // Opens the module window: made the first time with the icon ImageID and the height
    // ModuleFormHeight(); at (0, 2) with Caption, shown.
    void OpenModuleForm();

    // In its slot: magenta when highlighted, else the gradient inactive caption colour; a sunken
    // frame and white text when selected, raised and black otherwise; the slot number in two hex
    // digits at the top left and Caption centred 12 pixels below the top.
    void Draw(platform::ui::Canvas& canvas) override;

    // "Name" shows Caption; every other device row is hidden.
    void ShowProperties() override;
    // Caption from "Name"; the host redraws its cards.
    void ApplyProperties(const TDeviceRowValues& values) override;
    // Tag 0 shows the properties.
    void MenuCommand(const TMenuItem& sender) override;

    // The module window's height, (port gap + port height) x PortCout + 60, and the outer frame
    // drawn in it: (20, 5, 100, (port gap + port height) x PortCout + 25).
    int ModuleFormHeight() const { return (kPortGap + kPortHeight) * m_PortCout + 60; }
    TDeviceRect ModuleFrameRect() const { return {20, 5, 100, (kPortGap + kPortHeight) * m_PortCout + 25}; }

    const std::vector<std::unique_ptr<CInterSubObject_T>>& GetSubObjects() const { return m_SubObjects; }

    // Port layout of the module window: the first port's rectangle and the step between ports.
    static constexpr int kPortGap = 4;
    static constexpr int kPortHeight = 35;
    static constexpr TDeviceRect kFirstPortRect{100, 25, 200, 60};

protected:
    std::vector<std::unique_ptr<CInterSubObject_T>> m_SubObjects;
};
