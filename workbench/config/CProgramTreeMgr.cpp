/*
 * Creates nodes in the program tree and, on top of that, inserts and deletes whole sub-groups.
 * CProgramTreeMgr_T touches the tree alone; the free functions pair it with the inspector helper
 * and the project. A sub-group has no object to remember its row, so FindRowForNode finds the row
 * by position, and each insertion or deletion must treat node and row alike.
 */
#include "workbench/config/CProgramTreeMgr.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramSymbolViews.h"
#include "workbench/symbols/CLogicModule.h"

CProgramTreeMgr_T* g_pProgramTreeMgr = nullptr;

CProgramTreeMgr_T::CProgramTreeMgr_T(platform::ui::Tree& tree) : m_Tree(tree)
{
    InstallProgramSymbolViews();
}

platform::ui::TreeNode* CProgramTreeMgr_T::AddBlankNode()
{
    return m_Tree.AddChild(m_Tree.NodeAt(0), std::string());
}

platform::ui::TreeNode* CProgramTreeMgr_T::AddNode(platform::ui::TreeNode* parent, const std::string& caption)
{
    return m_Tree.AddChild(parent, caption);
}

platform::ui::TreeNode* CProgramTreeMgr_T::InsertNode(platform::ui::TreeNode* sibling, const std::string& caption)
{
    return m_Tree.Insert(sibling, caption);
}

platform::ui::TreeNode* CProgramTreeMgr_T::AddGroupNode(platform::ui::TreeNode* parent, const std::string& caption)
{
    // The node is not yet a sub-group to FindRowForNode: the marker is set later, by
    // InsertProgramSubGroup.
    platform::ui::TreeNode* node = AddNode(parent, caption);
    if (node != nullptr) {
        node->SetImageIndex(0);
        node->SetSelectedIndex(1);
    }
    return node;
}

// ---- program items ----

int GetTopLevelIndex(const platform::ui::TreeNode* node)
{
    const platform::ui::TreeNode* root = MainForm != nullptr ? MainForm->LogicRootNode() : nullptr;
    if (node == nullptr || root == nullptr) {
        return -1;
    }
    // For a symbol in a group at index 2 of "Logic", the first pass sees the group as parent and
    // climbs; the second finds "Logic" above the group and returns 2.
    for (const platform::ui::TreeNode* item = node; item != nullptr; item = item->Parent()) {
        if (item->Parent() == root) {
            return item->Index();
        }
    }
    return -1;
}

platform::ui::TreeNode* InsertProgramSubGroup(platform::ui::TreeNode* selected)
{
    if (g_pProgramTreeMgr == nullptr || g_pProgramInspectorMgr == nullptr || selected == nullptr) {
        return nullptr;
    }
    platform::ui::InspectorRow* selectedRow = FindRowForNode(selected);
    platform::ui::TreeNode* parent = nullptr;
    platform::ui::InspectorRow* parentRow = nullptr;
    if (IsSymbolNode(selected) || IsGroupNode(selected)) {
        parent = selected->Parent();
        // A selected node without a row leaves this null, which makes the check below refuse the
        // insertion before anything is created.
        parentRow = selectedRow != nullptr ? selectedRow->Parent() : nullptr;
    } else if (IsLogicRootNode(selected)) {
        parent = selected;
        parentRow = selectedRow;
    } else {
        return nullptr;
    }
    // Without its row the group would put the tree and the inspector out of step.
    if (parent == nullptr || parentRow == nullptr) {
        return nullptr;
    }
    platform::ui::TreeNode* node = g_pProgramTreeMgr->AddGroupNode(parent, kNewSubGroupCaption);
    if (node == nullptr) {
        return nullptr;
    }
    // Node and row are both appended last, so they share an index: after three members, both get
    // index 3.
    g_pProgramInspectorMgr->AddGroupRow(parentRow, kNewSubGroupCaption);
    node->SetGroupMarker();
    if (MainForm != nullptr) {
        MainForm->RenumberProgramItems(GetTopLevelIndex(node));
    }
    if (g_pProject != nullptr) {
        // Counts a change and notifies the listeners, so it comes after node, row and renumbering
        // are done.
        g_pProject->SetModified(true);
    }
    return node;
}

namespace {

// Deletes the group's members and then the group; false when a member had to stay.
bool DeleteGroupMembers(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    while (node->HasChildren()) {
        // Each pass removes the first node together with its row, so the first remaining row
        // belongs to the first remaining node. A member that cannot be removed must end the loop,
        // or the same child would come up again.
        platform::ui::TreeNode* first = node->FirstChild();
        if (CLogicModule_T* symbol = first->DataAs<CLogicModule_T>()) {
            // The symbol takes its node and row along.
            if (g_pProject == nullptr || !g_pProject->DeleteLogicModule(symbol)) {
                return false;
            }
        } else if (!DeleteGroupMembers(first, row != nullptr ? row->FirstChild() : nullptr)) {
            return false;
        }
    }
    // A node that still carries an object (not a group) is that object's: it is not deleted here.
    if (node->HasData() && !IsGroupNode(node)) {
        return false;
    }
    node->Delete();
    if (row != nullptr) {
        row->Delete();
    }
    return true;
}

}  // namespace

bool DeleteProgramGroup(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (!IsGroupNode(node)) {
        return false;
    }
    // A false result can come after some members have already gone; they are not restored.
    return DeleteGroupMembers(node, row);
}
