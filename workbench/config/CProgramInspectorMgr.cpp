/*
 * Makes rows in the program inspector and translates between the program tree's nodes and those
 * rows. A node leads to its row through the object it carries, through its parent symbol when it
 * is a heading, or by position when it is a sub-group. Nothing is stored for the way back, so
 * FindNodeForRow walks down the tree and asks FindRowForNode about each candidate. The class works
 * on the inspector it was given, while both searches use MainForm's tree. Since sub-groups are
 * matched by position, nodes and rows of program items have to be added, moved and deleted in
 * pairs.
 */
#include "workbench/config/CProgramInspectorMgr.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramSymbolViews.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

CProgramInspectorMgr_T* g_pProgramInspectorMgr = nullptr;

CProgramInspectorMgr_T::CProgramInspectorMgr_T(platform::ui::Inspector& inspector) : m_Inspector(inspector)
{
    // CProgramTreeMgr_T's constructor makes this call too, so it has been made as soon as either
    // helper exists.
    InstallProgramSymbolViews();
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddNumberedRow()
{
    platform::ui::InspectorRow* row = m_Inspector.AddRow(m_Inspector.RowAt(0), std::to_string(m_RowCounter));
    if (row != nullptr) {
        row->SetCategory(true);
    }
    // The number is used up even when no row came back, so a caption is not given out twice but
    // the sequence can have a gap.
    ++m_RowCounter;
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddCategoryRow(platform::ui::InspectorRow* parent,
                                                                   const std::string& caption)
{
    platform::ui::InspectorRow* row = m_Inspector.AddRow(parent, caption);
    if (row != nullptr) {
        row->SetCategory(true);
    }
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddGroupRow(platform::ui::InspectorRow* parent,
                                                                const std::string& caption)
{
    return AddCategoryRow(parent, caption);
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::AddValueRow(platform::ui::InspectorRow* parent,
                                                                const std::string& caption, const std::string& value)
{
    platform::ui::InspectorRow* row = m_Inspector.AddRow(parent, caption);
    if (row != nullptr) {
        row->SetValue(value);
    }
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::InsertTopRow(platform::ui::InspectorRow* before,
                                                                 const std::string& caption)
{
    platform::ui::InspectorRow* row = m_Inspector.InsertTopRow(before, caption);
    if (row != nullptr) {
        row->SetCategory(true);
    }
    return row;
}

platform::ui::InspectorRow* CProgramInspectorMgr_T::InsertValueRowAfter(platform::ui::InspectorRow* row,
                                                                        const std::string& caption,
                                                                        const std::string& value)
{
    if (row == nullptr) {
        return nullptr;
    }
    platform::ui::InspectorRow* next = row->NextSibling();
    // "After row" is expressed as "before its next sibling": with rows A and B, a field added
    // after A goes in before B. A last row has no next sibling, and appending under its parent
    // gives the same place. The inspector is called directly because this class's own InsertTopRow
    // would turn the new row into a category.
    platform::ui::InspectorRow* added =
        next != nullptr ? m_Inspector.InsertTopRow(next, caption) : m_Inspector.AddRow(row->Parent(), caption);
    if (added != nullptr) {
        added->SetValue(value);
    }
    return added;
}

// ---- rows and nodes ----

namespace {

// Node and object must point at each other. When the object names another node as its own, the
// answer is null and not the row of that other node.
template <class Object>
platform::ui::InspectorRow* RowOfObject(const Object* object, const platform::ui::TreeNode* node)
{
    return object != nullptr && object->TreeNode == node ? object->InspectorRow : nullptr;
}

// A device object's row, when the node is its program-tree node.
platform::ui::InspectorRow* RowOfDevice(const CBase_T* object, const platform::ui::TreeNode* node)
{
    if (const auto* card = dynamic_cast<const CInterObject_T*>(object)) {
        return card->GetProgramTreeNode() == node ? card->GetInspectorRow() : nullptr;
    }
    if (const auto* net = dynamic_cast<const CNetObject_T*>(object)) {
        return net->GetProgramTreeNode() == node ? net->GetInspectorRow() : nullptr;
    }
    // A mismatch here does not end the search as it does for cards and network objects: the node
    // is part of the condition, so a port reached through another node goes on to the
    // CInterSubObject_T test below. The null check stops a port that has no such node from
    // matching a null one.
    if (const auto* port = dynamic_cast<const CInterSubCom_T*>(object);
        port != nullptr && node != nullptr && port->GetMissingNode() == node) {
        // The node of the devices the port keeps without their module.
        return port->GetMissingRow();
    }
    if (const auto* sub = dynamic_cast<const CInterSubObject_T*>(object)) {
        return sub->GetProgramTreeNode() == node ? sub->GetInspectorRow() : nullptr;
    }
    return nullptr;
}

// "Inputs", "Outputs" and "Parameters" of a symbol.
platform::ui::InspectorRow* RowOfHeading(const platform::ui::TreeNode* node)
{
    const platform::ui::TreeNode* parent = node->Parent();
    const CLogicModule_T* symbol = parent != nullptr ? parent->DataAs<CLogicModule_T>() : nullptr;
    // A heading carries no object, so it is recognised by its parent's symbol, and only if that
    // symbol names the parent as its own node.
    if (symbol == nullptr || symbol->TreeNode != parent) {
        return nullptr;
    }
    if (node == symbol->InputsNode) {
        return symbol->InputsRow;
    }
    if (node == symbol->OutputsNode) {
        return symbol->OutputsRow;
    }
    if (node == symbol->ParametersNode) {
        return symbol->ParametersRow;
    }
    return nullptr;
}

// The fixed nodes of the main window, the host and the project.
platform::ui::InspectorRow* RowOfFixedNode(const platform::ui::TreeNode* node)
{
    // FindRowForNode has already turned a null node away, so a node that the project or host does
    // not have, and reports as null, cannot match by accident.
    if (MainForm != nullptr && node == MainForm->ProViewTree.First()) {
        return MainForm->dxInspectorProViewRow1;
    }
    if (g_pProject != nullptr) {
        if (node == g_pProject->GetSignalListNode()) {
            return g_pProject->GetSignalListRow();
        }
        if (const CRHost_T* host = g_pProject->GetHost()) {
            if (node == host->GetLogicNode()) {
                return host->GetLogicRow();
            }
            if (node == host->GetNetworkNode()) {
                return host->GetNetworkRow();
            }
        }
    }
    // The program root that the window knows as such.
    if (MainForm != nullptr && node == MainForm->LogicRootNode()) {
        return MainForm->LogicRootRow();
    }
    return nullptr;
}

}  // namespace

platform::ui::InspectorRow* FindRowForNode(const platform::ui::TreeNode* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    // A nested group climbs until an ancestor finds its row by other means, then comes down by
    // index. For a group at index 2 inside a group at index 1 of "Logic", the "Logic" row gives
    // Child(1), and that row gives Child(2). One row too many or too few before the group would
    // yield a neighbour's row.
    if (node->IsGroupMarker()) {
        // Program items keep their rows in the same order as their nodes.
        platform::ui::InspectorRow* parentRow = FindRowForNode(node->Parent());
        return parentRow != nullptr ? parentRow->Child(node->Index()) : nullptr;
    }
    if (const auto* symbol = node->DataAs<CLogicModule_T>()) {
        return RowOfObject(symbol, node);
    }
    if (const auto* field = node->DataAs<CIO_T>()) {
        return RowOfObject(field, node);
    }
    if (const auto* value = node->DataAs<CData_T>()) {
        return RowOfObject(value, node);
    }
    if (const auto* signal = node->DataAs<CSignal_T>()) {
        return RowOfObject(signal, node);
    }
    if (const CBase_T* object = node->DataAs<CBase_T>()) {
        return RowOfDevice(object, node);
    }
    // Headings and fixed nodes carry no data, so a node with data of some other kind stops here
    // and is not compared with them.
    if (node->HasData()) {
        return nullptr;
    }
    if (platform::ui::InspectorRow* row = RowOfHeading(node)) {
        return row;
    }
    return RowOfFixedNode(node);
}

namespace {

// Resolves the parent row first, by recursion up to the top level, and then looks among that
// node's children for the one whose row is this one. Only one level is searched for each step of
// the path, not the whole tree.
platform::ui::TreeNode* LinkedNode(const platform::ui::InspectorRow* row)
{
    if (MainForm == nullptr) {
        return nullptr;
    }
    const platform::ui::InspectorRow* parentRow = row->Parent();
    platform::ui::TreeNode* parent = nullptr;
    if (parentRow != nullptr) {
        parent = LinkedNode(parentRow);
        // A null parent means "top level" in the loop below, so a parent row without a node has to
        // end the search here; otherwise the row would be looked for among the wrong nodes.
        if (parent == nullptr) {
            return nullptr;
        }
    }
    const platform::ui::Tree& tree = MainForm->ProViewTree;
    const int count = parent != nullptr ? parent->Count() : tree.TopLevelCount();
    for (int i = 0; i < count; ++i) {
        platform::ui::TreeNode* node = parent != nullptr ? parent->Child(i) : tree.TopLevel(i);
        if (FindRowForNode(node) == row) {
            return node;
        }
    }
    return nullptr;
}

}  // namespace

platform::ui::TreeNode* FindNodeForRow(const platform::ui::InspectorRow* row)
{
    // Only the first row itself is refused. LinkedNode still accepts it as a parent, so rows below
    // it can be found.
    if (row == nullptr || MainForm == nullptr || row == MainForm->dxInspectorProViewRow1) {
        return nullptr;
    }
    return LinkedNode(row);
}
