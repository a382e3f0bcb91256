#pragma once

#include "workbench/config/CNetObject.h"

// The network object with ports (the one class CNetObjFactory_T makes). So far it reads its
// attributes and makes its tree nodes; its ports, own symbol, module window and drawing come with
// the network objects' own code.
class CRNetObjectWithSlot_T : public CNetObject_T {
public:
    CRNetObjectWithSlot_T() = default;

    // The attributes, then its nodes: a system-tree node under the host's network parent node
    // (the card of type 3; at the top level without one), and a program-tree node and category
    // row under the host's "NetWork Modules" node and row (none without a host). False without a
    // document.
    bool Load(platform::xml::XmlDocument* doc) override;

    // The accept-string rule on AcceptStr.
    void CheckAccept(ObjectMessage_T& message) override;

    // Port layout of the module window.
    static constexpr int kPortGap = 4;
    static constexpr int kPortHeight = 35;
};
