#pragma once

// A library tree view (the device library, the symbol library) as the model sees it: its nodes,
// the selected node, the node under a point and the start of a drag. The window layer shows the
// nodes, keeps the selection in step and installs the hit test and the drag start; without them
// no node lies under any point and no drag starts.

#include "platform/ui/TreeNodes.h"

#include <functional>
#include <memory>

struct _TREENODEDATA;

// Mouse buttons as the views report them.
enum class TMouseButton { Left = 0, Right = 1, Middle = 2 };

class TLibraryTreeView {
public:
    using NodeAtFunction = std::function<platform::ui::TreeNode*(int x, int y)>;
    using DragStarter = std::function<void(int threshold)>;

    TLibraryTreeView();
    TLibraryTreeView(const TLibraryTreeView&) = delete;
    TLibraryTreeView& operator=(const TLibraryTreeView&) = delete;
    ~TLibraryTreeView();

    platform::ui::Tree Items;

    // The selected node; null when none. A node that leaves the tree is unselected.
    platform::ui::TreeNode* Selected() const { return m_Selected; }
    // Selects a node of this tree; null or a node of another tree selects none.
    void Select(platform::ui::TreeNode* node);
    // The library record of the selected node; null when none is selected or it carries none.
    const _TREENODEDATA* SelectedRecord() const;

    // The node under the point (view coordinates); null when none.
    platform::ui::TreeNode* GetNodeAt(int x, int y) const;
    void SetNodeAtFunction(NodeAtFunction function);

    // Starts dragging the selected node; the drag begins once the mouse has moved more than
    // `threshold` pixels.
    void BeginDrag(int threshold);
    void SetDragStarter(DragStarter starter);

    // Expires when the view goes; holders of a reference use it to know whether it still lives.
    std::weak_ptr<const void> Lifetime() const { return m_Lifetime; }

private:
    class SelectionKeeper : public platform::ui::TreeListener {
    public:
        explicit SelectionKeeper(TLibraryTreeView& view) : m_View(view) {}
        void NodeAboutToBeRemoved(platform::ui::TreeNode& node) override;
        void AboutToBeCleared() override;

    private:
        TLibraryTreeView& m_View;
    };

    platform::ui::TreeNode* m_Selected = nullptr;
    NodeAtFunction m_NodeAt;
    DragStarter m_DragStarter;
    SelectionKeeper m_SelectionKeeper{*this};
    platform::ui::Subscription m_SelectionSubscription;
    std::shared_ptr<const void> m_Lifetime;
};
