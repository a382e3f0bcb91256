/*
 * Creates nodes in the system tree and turns library drags over it into checks and changes of the
 * project. DragOver and DragDrop both read the dragged item from the library tree's selected
 * record and put it to the same test, Accepts. That test asks the device object stored in the
 * target node or, while the project has no host, applies its own rule for the first node. A drop
 * that passes goes on to the host or to the project, which do the actual work.
 */
#include "workbench/config/CHostTreeMgr.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/CBase.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/LibraryNodeData.h"
#include "workbench/config/LibraryTreeView.h"

#include <exception>

namespace {

constexpr int kHostNodeImage = 45;

// The dragged library item: kind (TypeID) and number (ModueID); kind 0 for a drag that does not
// come from a library tree or whose node carries no record.
struct DraggedItem {
    int kind = 0;
    int number = 0;
};

DraggedItem ItemOf(const TLibraryTreeView* source)
{
    const _TREENODEDATA* record = source != nullptr ? source->SelectedRecord() : nullptr;
    if (record == nullptr) {
        return {};
    }
    return {record->TypeID, record->ModueID};
}

ObjectMessage_T DragMessage(const DraggedItem& item, int x, int y)
{
    ObjectMessage_T message;
    // Data carries the item's kind on the way in and the answer on the way out, so a message that
    // has been through CheckAccept no longer holds the kind.
    message.Data = item.kind;
    message.Msg = OM_DRAGOVER;
    message.X = x;
    message.Y = y;
    message.Param = item.number;
    return message;
}

}  // namespace

CHostTreeMgr_T::CHostTreeMgr_T(platform::ui::Tree& tree) : m_Tree(tree) {}

platform::ui::TreeNode* CHostTreeMgr_T::SetRootNode(const std::string& caption)
{
    platform::ui::TreeNode* root = m_Tree.First();
    if (root == nullptr) {
        root = m_Tree.AddChild(nullptr, caption);
    }
    root->SetCaption(caption);
    root->SetImageIndex(kHostNodeImage);
    root->SetSelectedIndex(kHostNodeImage);
    return root;
}

platform::ui::TreeNode* CHostTreeMgr_T::AddBlankNode()
{
    platform::ui::TreeNode* root = m_Tree.First();
    if (root == nullptr) {
        root = m_Tree.AddChild(nullptr, std::string());
    }
    return m_Tree.AddChild(root, std::string());
}

platform::ui::TreeNode* CHostTreeMgr_T::AddBlankChildNode(platform::ui::TreeNode* parent)
{
    // A parent that is not in this tree is treated as null, so the new node ends up at the top
    // level.
    if (parent != nullptr && !m_Tree.Contains(parent)) {
        parent = nullptr;
    }
    return m_Tree.AddChild(parent, std::string());
}

bool CHostTreeMgr_T::Accepts(platform::ui::TreeNode* target, int kind, int number, int x, int y) const
{
    if (g_pProject == nullptr || (target != nullptr && !m_Tree.Contains(target))) {
        return false;
    }
    // Without a host there is no device object to ask, so the rule for the empty system stands
    // here.
    if (g_pProject->GetHost() == nullptr) {
        return target != nullptr && target == m_Tree.First() && kind == kKindHost;
    }
    CBase_T* object = NodeObject(target);
    if (object == nullptr) {
        return false;
    }
    ObjectMessage_T message = DragMessage({kind, number}, x, y);
    // The object answers by overwriting Data with OM_ACCEPT. One whose CheckAccept does nothing,
    // such as the base host, leaves the item's kind there, which counts as a refusal unless it
    // equals that code.
    object->CheckAccept(message);
    return message.Data == OM_ACCEPT;
}

void CHostTreeMgr_T::DragOver(platform::ui::TreeNode* target, const TLibraryTreeView* source, int x, int y,
                              bool& accept)
{
    // Set before anything can throw, so the caller gets a refusal on the failure path too.
    accept = false;
    try {
        const DraggedItem item = ItemOf(source);
        accept = Accepts(target, item.kind, item.number, x, y);
    } catch (const std::exception& error) {
        accept = false;
        ShowErrorText(error.what());
    }
}

void CHostTreeMgr_T::DragDrop(platform::ui::TreeNode* target, const TLibraryTreeView* source, int x, int y)
{
    try {
        const DraggedItem item = ItemOf(source);
        // The view may deliver a drop at a point other than the last one it asked about.
        if (!Accepts(target, item.kind, item.number, x, y)) {
            return;
        }
        CProject_T* project = g_pProject;
        if (project->GetHost() != nullptr) {
            // Accepts has just found an object in this node, so the pointer is used without
            // another null test.
            CBase_T* object = NodeObject(target);
            // A fresh message is needed, as the one inside Accepts had its Data replaced by the
            // answer.
            ObjectMessage_T message = DragMessage(item, x, y);
            switch (object->GetKind()) {
                case kKindHost:
                    if (auto* host = dynamic_cast<CRHost_T*>(object)) {
                        // Replacing the host may destroy the object found above, so nothing after
                        // this call uses it.
                        host->ReplaceHost(message);
                    }
                    break;
                case kKindSlotCard:
                    // The card only serves as the drop target; the new network object goes to the
                    // project by its number.
                    project->AddNetObject(item.number);
                    break;
                default:
                    break;
            }
            return;
        }
        // An empty system: the host item's definition becomes the project's host, as on the panel.
        project->LoadHostDefinition(item.number);
    } catch (const std::exception& error) {
        ShowErrorText(error.what());
    }
}
