#include "platform/ui/InspectorView.h"

#include "platform/ui/InspectorViewDelegate.h"
#include "platform/ui/InspectorViewModel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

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

    connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        // A row that had no children shows its first ones expanded, as every new row does.
        if (parent.isValid() && model_->rowCount(parent) == last - first + 1) {
            setExpanded(parent, true);
        }
        ShowRows(parent, first, last, true);
    });
    connect(model_, &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex& destination, int row) {
                ShowRows(destination, row, row, false);
            });
    connect(model_, &QAbstractItemModel::dataChanged, this, &InspectorView::RowsChanged);
    connect(model_, &QAbstractItemModel::modelReset, this, &InspectorView::ShowAllRowsAfterReset);
    foldedSubscription_ = inspector.Subscribe(folded_);
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (const InspectorRow* row = RowAt(index)) {
            folded_.rows.insert(row);
        }
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) { folded_.rows.erase(RowAt(index)); });
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { ShowAllRows(false); });
    connect(delegate_, &InspectorViewDelegate::PickChanged, this, &InspectorView::PickChanged);

    // The name column: fitted to the captions, and the divider can be dragged.
    viewport()->setMouseTracking(true);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        userSizedColumn_ = false;
        QueueFit();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { QueueFit(); });

    ShowAllRows(true);
    FitCaptionColumn();
}

namespace {

// Room around a caption in its cell: the item's margins on both sides and a little air.
constexpr int kCaptionPadding = 16;
// The narrowest the name column gets, in average characters.
constexpr int kMinimumCaptionChars = 3;
// How near the divider (pixels either side) a press takes it.
constexpr int kDividerGrip = 3;

}  // namespace

int InspectorView::CaptionWidthBelow(const QModelIndex& parent, int depth) const
{
    const QFontMetrics metrics(font());
    const int indent = indentation() * (depth + (rootIsDecorated() ? 1 : 0));
    int widest = 0;
    const int count = model_->rowCount(parent);
    for (int r = 0; r < count; ++r) {
        const QModelIndex index = model_->index(r, InspectorViewModel::CaptionColumn, parent);
        const InspectorRow* row = model_->RowOf(index);
        if (row == nullptr) {
            continue;
        }
        // A heading spans both columns: its caption does not need the name column.
        if (!row->IsCategory()) {
            widest = std::max(widest, indent + metrics.horizontalAdvance(QString::fromStdString(row->Caption())));
        }
        widest = std::max(widest, CaptionWidthBelow(index, depth + 1));
    }
    return widest;
}

void InspectorView::FitCaptionColumn()
{
    fitQueued_ = false;
    const int minimum = QFontMetrics(font()).averageCharWidth() * kMinimumCaptionChars;
    const int width = std::max(minimum, CaptionWidthBelow(QModelIndex(), 0) + kCaptionPadding);
    if (header()->sectionSize(InspectorViewModel::CaptionColumn) != width) {
        header()->resizeSection(InspectorViewModel::CaptionColumn, width);
    }
}

void InspectorView::QueueFit()
{
    if (userSizedColumn_ || fitQueued_) {
        return;
    }
    fitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        if (fitQueued_ && !userSizedColumn_) {
            FitCaptionColumn();
        }
        fitQueued_ = false;
    });
}

bool InspectorView::OnDivider(int x) const
{
    const int divider = columnViewportPosition(InspectorViewModel::ValueColumn);
    return divider > 0 && std::abs(x - divider) <= kDividerGrip;
}

void InspectorView::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        userSizedColumn_ = false;
        FitCaptionColumn();
    }
}

void InspectorView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDivider(event->position().toPoint().x())) {
        draggingDivider_ = true;
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void InspectorView::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (draggingDivider_) {
        const int minimum = QFontMetrics(font()).averageCharWidth() * kMinimumCaptionChars;
        const int left = columnViewportPosition(InspectorViewModel::CaptionColumn);
        header()->resizeSection(InspectorViewModel::CaptionColumn, std::max(minimum, x - left));
        userSizedColumn_ = true;
        event->accept();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        if (OnDivider(x)) {
            viewport()->setCursor(Qt::SplitHCursor);
        } else {
            viewport()->unsetCursor();
        }
    }
    QTreeView::mouseMoveEvent(event);
}

void InspectorView::mouseReleaseEvent(QMouseEvent* event)
{
    if (draggingDivider_) {
        draggingDivider_ = false;
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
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
        if (row == nullptr) {
            continue;
        }
        if (isRowHidden(r, parent) != !row->IsVisible()) {
            setRowHidden(r, parent, !row->IsVisible());
        }
        // Only rows with children are stored as expanded (QTreeView keeps a persistent index for
        // each); a row is expanded when its first children come (see the rowsInserted handler).
        if (expandNew && row->Count() > 0) {
            setExpanded(index, true);
        }
        ShowRows(index, 0, row->Count() - 1, expandNew);
    }
}

void InspectorView::ShowAllRows(bool expandAll)
{
    ShowRows(QModelIndex(), 0, model_->rowCount() - 1, expandAll);
}

void InspectorView::ShowAllRowsAfterReset()
{
    // Every row comes expanded, but for those folded before.
    const std::unordered_set<const InspectorRow*> folded = folded_.rows;
    ShowAllRows(true);
    for (const InspectorRow* row : folded) {
        setExpanded(IndexOf(row), false);
    }
}

void InspectorView::RowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex parent = topLeft.parent();
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        const QModelIndex valueIndex = model_->index(r, InspectorViewModel::ValueColumn, parent);
        const InspectorRow* row = model_->RowOf(valueIndex);
        if (row == nullptr) {
            continue;
        }
        // Headings need nothing here: the delegate draws them across both columns.
        if (isRowHidden(r, parent) != !row->IsVisible()) {
            setRowHidden(r, parent, !row->IsVisible());
        }
        if (!InspectorViewModel::IsEditable(*row)) {
            if (QWidget* editor = indexWidget(valueIndex)) {
                closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            }
        }
    }
}

void InspectorView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A commit whose handler deleted the row (or rebuilt the inspector) leaves the delegate
    // closing an editor the view has released already.
    if (delegate_->EditsGoneCell(editor)) {
        return;
    }
    // Escape, or a row that cannot be edited any more: what was typed is dropped.
    if (hint == QAbstractItemDelegate::RevertModelCache) {
        Inspector& inspector = SourceInspector();
        InspectorRow* row = delegate_->RowOfEditor(editor);
        if (row != nullptr && inspector.PendingEditRow() == row) {
            inspector.CancelPendingEdit();
        }
    }
    QTreeView::closeEditor(editor, hint);
}

}  // namespace platform::ui
