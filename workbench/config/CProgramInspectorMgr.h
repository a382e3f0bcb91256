#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class Inspector;
class InspectorRow;
class TreeNode;
}  // namespace platform::ui

// Creates the rows of the program inspector. It only creates them: the caller keeps the row and
// later changes or deletes it. It does not own the inspector.
class CProgramInspectorMgr_T {
public:
    explicit CProgramInspectorMgr_T(platform::ui::Inspector& inspector);

    // A category row last under the inspector's first row, captioned with the row counter in
    // decimal; the counter then goes up. The counter runs for the helper's whole life: closing a
    // project and opening another does not reset it. In an empty inspector the row becomes the
    // first top-level row.
    platform::ui::InspectorRow* AddNumberedRow();
    // A category row with the caption, last under the parent (null: last top-level row).
    platform::ui::InspectorRow* AddCategoryRow(platform::ui::InspectorRow* parent, const std::string& caption);
    // The same operation, used for program sub-groups.
    platform::ui::InspectorRow* AddGroupRow(platform::ui::InspectorRow* parent, const std::string& caption);
    // A value row (not a category) with caption and value, last under the parent.
    platform::ui::InspectorRow* AddValueRow(platform::ui::InspectorRow* parent, const std::string& caption,
                                            const std::string& value);
    // A category row at the inspector's top level, directly before `before`, or last when it is null.
    platform::ui::InspectorRow* InsertTopRow(platform::ui::InspectorRow* before, const std::string& caption);
    // A value row directly after `row`, at its level, so that a field inserted into the program
    // tree after another gets its row at the matching place. Null when `row` is null.
    platform::ui::InspectorRow* InsertValueRowAfter(platform::ui::InspectorRow* row, const std::string& caption,
                                                    const std::string& value);

private:
    platform::ui::Inspector& m_Inspector;
    std::int32_t m_RowCounter = 0;
};

// The one helper on the main window's program inspector; made and deleted by the project manager.
extern CProgramInspectorMgr_T* g_pProgramInspectorMgr;

// ---- rows and nodes ----
// Every node of the main window's program tree (MainForm) has its row in the program inspector.
// The objects that make a node and its row keep both (symbols with their "Inputs", "Outputs" and
// "Parameters", fields, values, signals, cards, ports and network objects, the host with "Logic"
// and "NetWork Modules", the project with "Signal List"), so a row is found from its node through
// the node's object, never through the captions. A sub-group has no object: its row stands at the
// group's place below its parent's row. The tree's fixed first node has the inspector's first row.

// The row that shows the node; null for null and for a node nothing links to a row.
platform::ui::InspectorRow* FindRowForNode(const platform::ui::TreeNode* node);

// The program-tree node the row shows; null for null, for a row of no node and for the inspector's
// first row ("Ostrabel Modules", a heading only). A row's node is looked for among the children of
// its parent row's node, so the search follows the row's path down from the top.
platform::ui::TreeNode* FindNodeForRow(const platform::ui::InspectorRow* row);
