#pragma once

#include <cstdint>
#include <string>

// The item data of one node of a library tree (device library, symbol library): what the item
// makes when it is dragged and dropped. The library tree's manager owns it; the node carries a
// pointer to it (TreeNode::SetData / DataAs<_TREENODEDATA>), and the drop handlers of the system
// tree, the system panel and the program tree read it from the dragged tree's selected node.
struct _TREENODEDATA {
    std::int32_t TypeID = 0;   // kind of object the item makes: 1 a host, 2 a network object, ...
    std::int32_t ModueID = 0;  // the item's number within its kind (e.g. n of "Host<n>.hst")
    std::string Hint;          // hint of the palette button
};
