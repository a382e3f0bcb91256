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
    void Save(platform::xml::XmlDocument* doc) override;

    // In its slot: magenta when highlighted, else the gradient inactive caption colour; a sunken
    // frame and white text when selected, raised and black otherwise; the slot number in two hex
    // digits at the top left and Caption centred 12 pixels below the top.
    void Draw(platform::ui::Canvas& canvas) override;

    // "Name" shows Caption; every other device row is hidden.
    void ShowProperties() override;
    // Caption from "Name"; the host redraws its cards.
    void ApplyProperties() override;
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

// Reads the "SubObject" children of the element the document stands in (the caller has stepped
// in) into `subObjects`, giving each the next port rectangle of the column that starts at
// kFirstPortRect; the system-tree node of each is made under `sysParent`. Used by the port card
// and the network object; `attach` hangs a port's symbols into the program tree.
void LoadSubObjects(platform::xml::XmlDocument& doc, std::vector<std::unique_ptr<CInterSubObject_T>>& subObjects,
                    platform::ui::TreeNode* sysParent, CInterObject_T* ownerCard, class CNetObject_T* ownerNetObject,
                    platform::ui::TreeNode* programParent, platform::ui::InspectorRow* programRow);
