/*
 * Presents the rows of an inspector to Qt views as a tree with a caption and a value column, and
 * carries edits back to it. Reads start from RowOf, which turns an index into a row; an index
 * without a row yields an empty answer. Writes pass through the inspector's pending edit, which is
 * set first and then committed.
 */
#include "platform/ui/InspectorViewModel.h"

#include <QFont>
#include <QString>

namespace platform::ui {

namespace {

QString Text(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

InspectorViewModel::InspectorViewModel(Inspector& inspector, QObject* parent)
    : TreeViewHierarchyModel<InspectorRow>(inspector, parent), inspector_(inspector)
{}

QModelIndex InspectorViewModel::IndexOf(const InspectorRow* row, int column) const
{
    if (row == nullptr || &row->OwnerInspector() != &inspector_ || column < 0 || column >= columnCount()) {
        return {};
    }
    return IndexOfNode(row, column);
}

bool InspectorViewModel::IsEditable(const InspectorRow& row)
{
    return row.IsVisible() && !row.IsCategory() && !row.IsReadOnly();
}

std::string InspectorViewModel::EditText(const InspectorRow& row) const
{
    // Rows are compared by address, so another row with the same caption or value still gets its
    // own value.
    return inspector_.PendingEditRow() == &row ? inspector_.PendingEditText() : row.Value();
}

QVariant InspectorViewModel::data(const QModelIndex& index, int role) const
{
    InspectorRow* row = RowOf(index);
    if (row == nullptr) {
        return {};
    }
    const bool valueColumn = index.column() == ValueColumn;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (!valueColumn) {
                return Text(row->Caption());
            }
            // This reads the row's value even while an edit of it is pending; only EditText
            // prefers the pending text.
            return row->IsCategory() ? QVariant() : QVariant(Text(row->Value()));
        case Qt::FontRole:
            // The rule is tested before the call because calling an empty std::function throws.
            if (row->IsCategory() || (valueColumn && boldValueRule_ && boldValueRule_(*row))) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case RowRole:
            return QVariant::fromValue(row);
        default:
            return {};
    }
}

Qt::ItemFlags InspectorViewModel::flags(const QModelIndex& index) const
{
    const InspectorRow* row = RowOf(index);
    if (row == nullptr) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ValueColumn && IsEditable(*row)) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

int InspectorViewModel::columnCount(const QModelIndex& parent) const
{
    // Only the root and caption cells have columns below them, so a value cell as parent reports 0
    // and child rows hang under the caption alone.
    return parent.isValid() && parent.column() != CaptionColumn ? 0 : 2;
}

bool InspectorViewModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    InspectorRow* row = RowOf(index);
    if (row == nullptr || role != Qt::EditRole || index.column() != ValueColumn || !IsEditable(*row)) {
        return false;
    }
    // A text the inspector does not take ends here, so no commit runs for it.
    if (!inspector_.SetPendingEdit(row, value.toString().toStdString())) {
        return false;
    }
    inspector_.CommitPendingEdit();
    return true;
}

}  // namespace platform::ui
