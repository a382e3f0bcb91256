#include "platform/ui/InspectorView.h"

#include "platform/ui/InspectorViewDelegate.h"
#include "platform/ui/InspectorViewModel.h"

#include <QHeaderView>

namespace platform::ui {

InspectorView::InspectorView(Inspector& inspector, QWidget* parent)
    : QTreeView(parent),
      model_(new InspectorViewModel(inspector, this)),
      delegate_(new InspectorViewDelegate(*model_, this))
{
    setModel(model_);
    setItemDelegate(delegate_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A property grid edits a value as soon as its cell is entered.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    header()->setSectionResizeMode(InspectorViewModel::CaptionColumn, QHeaderView::Interactive);
    header()->setStretchLastSection(true);

    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) { ShowRows(parent, first, last, true); });
    connect(model_, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex& destination, int row) {
                ShowRows(destination, row, row, false);
            });
    connect(model_, &QAbstractItemModel::dataChanged, this, &InspectorView::RowsChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { ShowAllRows(true); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { ShowAllRows(false); });
    connect(delegate_, &InspectorViewDelegate::PickChanged, this, &InspectorView::PickChanged);

    ShowAllRows(true);
}

Inspector& InspectorView::SourceInspector() const
{
    return model_->SourceInspector();
}

QModelIndex InspectorView::IndexOf(const InspectorRow* row, int column) const
{
    return model_->IndexOf(row, column);
}

InspectorRow* InspectorView::RowAt(const QModelIndex& index) const
{
    return model_->RowOf(index);
}

InspectorRow* InspectorView::RowAtPoint(const QPoint& viewportPoint) const
{
    return RowAt(indexAt(viewportPoint));
}

void InspectorView::ShowRows(const QModelIndex& parent, int first, int last, bool expandNew)
{
    for (int r = first; r <= last; ++r) {
        const QModelIndex index = model_->index(r, InspectorViewModel::CaptionColumn, parent);
        const InspectorRow* row = model_->RowOf(index);
        if (row == nullptr)
            continue;
        if (isRowHidden(r, parent) != !row->IsVisible())
            setRowHidden(r, parent, !row->IsVisible());
        if (isFirstColumnSpanned(r, parent) != row->IsCategory())
            setFirstColumnSpanned(r, parent, row->IsCategory());
        if (expandNew)
            setExpanded(index, true);
        ShowRows(index, 0, row->Count() - 1, expandNew);
    }
}

void InspectorView::ShowAllRows(bool expandAll)
{
    ShowRows(QModelIndex(), 0, model_->rowCount() - 1, expandAll);
}

void InspectorView::RowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex parent = topLeft.parent();
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex valueIndex = model_->index(r, InspectorViewModel::ValueColumn, parent);
        const InspectorRow* row = model_->RowOf(valueIndex);
        if (row == nullptr)
            continue;
        if (isRowHidden(r, parent) != !row->IsVisible())
            setRowHidden(r, parent, !row->IsVisible());
        if (isFirstColumnSpanned(r, parent) != row->IsCategory())
            setFirstColumnSpanned(r, parent, row->IsCategory());
        if (!InspectorViewModel::IsEditable(*row))
            if (QWidget* editor = indexWidget(valueIndex))
                closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

void InspectorView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A commit whose handler deleted the row (or rebuilt the inspector) leaves the delegate
    // closing an editor the view has released already.
    if (delegate_->EditsGoneCell(editor))
        return;
    // Escape, or a row that cannot be edited any more: what was typed is dropped.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        Inspector& inspector = SourceInspector();
        InspectorRow* row = delegate_->RowOfEditor(editor);
        if (row != nullptr && inspector.PendingEditRow() == row)
            inspector.CancelPendingEdit();
    }
    QTreeView::closeEditor(editor, hint);
}

}  // namespace platform::ui
