#pragma once

// What a drag from a library palette button (or from a library tree) carries: the library item's
// record (its kind TypeID and number ModueID), the caption, and the library tree node the item
// was made from. The node is linked directly, so two items of the same caption are never taken
// for one another; when the drag arrives, that node becomes the library tree's selected node, as
// the drop handlers of the model read the dragged item from there.

#include "workbench/config/LibraryNodeData.h"

#include <QMimeData>

#include <memory>
#include <string>

class TLibraryTreeView;
struct TPaletteButton;

namespace platform::ui {
class TreeNode;
}

class TLibraryDragData final : public QMimeData {
    Q_OBJECT

public:
    // Where the drag started.
    enum class Origin { PaletteButton, LibraryTree };

    // A drag of the button's item; `tree` is the library tree behind the button's palette.
    TLibraryDragData(TLibraryTreeView& tree, const TPaletteButton& button);
    // A drag of the tree's selected node (an empty record when none is selected).
    explicit TLibraryDragData(TLibraryTreeView& tree);

    Origin GetOrigin() const { return m_Origin; }
    const std::string& Caption() const { return m_Caption; }
    // The record as it was when the drag started.
    const _TREENODEDATA& Record() const { return m_Record; }
    // The library tree the item belongs to; null once that tree has gone.
    TLibraryTreeView* Tree() const;
    bool IsFromTree(const TLibraryTreeView& tree) const { return Tree() == &tree; }

    // Makes the item's node the tree's selected node (when both still exist) and gives the item's
    // record: the node's own record when it still carries one, else the one taken at the start.
    _TREENODEDATA ChooseEntry() const;

private:
    Origin m_Origin;
    TLibraryTreeView* m_Tree;
    std::weak_ptr<const void> m_TreeLifetime;
    platform::ui::TreeNode* m_Node = nullptr;
    std::string m_Caption;
    _TREENODEDATA m_Record;
};

// The library drag a drag event carries; null for any other drag.
const TLibraryDragData* LibraryDragOf(const QMimeData* data);
