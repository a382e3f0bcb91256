/*
 * Packs a library item into mime data that also keeps a link to its tree node. The record and
 * caption are copied at the start, so they outlast the node. Drop code gets the object back
 * through LibraryDragOf and calls ChooseEntry.
 */
#include "workbench/ui/LibraryDragData.h"

#include "platform/ui/TreeNodes.h"
#include "workbench/config/LibraryTreeView.h"
#include "workbench/config/PaletteControl.h"

namespace {

// The drag's format; the payload itself lives in the object, which never leaves the program.
const QString kLibraryItemFormat = QStringLiteral("application/x-quendral-library-item");

}  // namespace

TLibraryDragData::TLibraryDragData(TLibraryTreeView& tree, const TPaletteButton& button)
    : m_Origin(Origin::PaletteButton),
      m_Tree(&tree),
      m_TreeLifetime(tree.Lifetime()),
      m_Node(button.Node),
      m_Caption(button.Caption)
{
    // The node is read only once the tree is known to hold it; otherwise it is dropped and the
    // record stays as constructed.
    if (m_Node != nullptr && tree.Items.Contains(m_Node)) {
        if (const _TREENODEDATA* record = m_Node->DataAs<_TREENODEDATA>()) {
            m_Record = *record;
        }
    } else {
        m_Node = nullptr;
    }
    setData(kLibraryItemFormat, QByteArray::fromStdString(m_Caption));
}

TLibraryDragData::TLibraryDragData(TLibraryTreeView& tree)
    : m_Origin(Origin::LibraryTree), m_Tree(&tree), m_TreeLifetime(tree.Lifetime()), m_Node(tree.Selected())
{
    if (m_Node != nullptr) {
        m_Caption = m_Node->Caption();
    }
    if (const _TREENODEDATA* record = tree.SelectedRecord()) {
        m_Record = *record;
    }
    setData(kLibraryItemFormat, QByteArray::fromStdString(m_Caption));
}

TLibraryTreeView* TLibraryDragData::Tree() const
{
    // The raw pointer is given out only while the tree's lifetime token is alive.
    return m_TreeLifetime.expired() ? nullptr : m_Tree;
}

_TREENODEDATA TLibraryDragData::ChooseEntry() const
{
    TLibraryTreeView* tree = Tree();
    // Tree and node are checked again, as either may have gone during the drag.
    if (tree == nullptr || m_Node == nullptr || !tree->Items.Contains(m_Node)) {
        return m_Record;
    }
    tree->Select(m_Node);
    const _TREENODEDATA* record = m_Node->DataAs<_TREENODEDATA>();
    return record != nullptr ? *record : m_Record;
}

const TLibraryDragData* LibraryDragOf(const QMimeData* data)
{
    return qobject_cast<const TLibraryDragData*>(data);
}
