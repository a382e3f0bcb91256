#pragma once

#include "workbench/config/CInterObject.h"

// A port card (card identifier 0): a column of ports and relays shown in its own module window.
// So far it reads its card attributes; its ports, own symbol, module window and drawing come with
// the port cards' own code.
class CRIOPort_T : public CInterObject_T {
public:
    CRIOPort_T() = default;

    // The card attributes (false without a document).
    bool Load(platform::xml::XmlDocument* doc) override;

    // Port layout of the module window.
    static constexpr int kPortGap = 4;
    static constexpr int kPortHeight = 35;
};
