/*
 * Holds the selection as a bare pointer into Items; a listener subscribed to Items clears it
 * before its node goes. Hit testing and drag starting are forwarded to functions set from outside
 * and do nothing until these are set.
 */
#include "workbench/config/LibraryTreeView.h"

#include "workbench/config/LibraryNodeData.h"

#include <utility>

TLibraryTreeView::TLibraryTreeView()
    : m_SelectionSubscription(Items.Subscribe(m_SelectionKeeper)), m_Lifetime(std::make_shared<int>(0))
{}

// Members are destroyed in reverse order, so the subscription goes before the listener and the
// Items it was made from.
TLibraryTreeView::~TLibraryTreeView() = default;

void TLibraryTreeView::Select(platform::ui::TreeNode* node)
{
    m_Selected = node != nullptr && Items.Contains(node) ? node : nullptr;
}

const _TREENODEDATA* TLibraryTreeView::SelectedRecord() const
{
    return m_Selected != nullptr ? m_Selected->DataAs<_TREENODEDATA>() : nullptr;
}

platform::ui::TreeNode* TLibraryTreeView::GetNodeAt(int x, int y) const
{
    if (!m_NodeAt) {
        return nullptr;
    }
    platform::ui::TreeNode* node = m_NodeAt(x, y);
    // A node that the hit test returns from another tree counts as none.
    return node != nullptr && Items.Contains(node) ? node : nullptr;
}

void TLibraryTreeView::SetNodeAtFunction(NodeAtFunction function)
{
    m_NodeAt = std::move(function);
}

void TLibraryTreeView::BeginDrag(int threshold)
{
    if (m_DragStarter) {
        m_DragStarter(threshold);
    }
}

void TLibraryTreeView::SetDragStarter(DragStarter starter)
{
    m_DragStarter = std::move(starter);
}

void TLibraryTreeView::SelectionKeeper::NodeAboutToBeRemoved(platform::ui::TreeNode& node)
{
    if (m_View.m_Selected == &node) {
        m_View.m_Selected = nullptr;
    }
}

void TLibraryTreeView::SelectionKeeper::AboutToBeCleared()
{
    m_View.m_Selected = nullptr;
}
