#pragma once

// The property grid over an Inspector: a tree view with the columns caption and value.
// Category rows are bold headings across both columns without a value; hidden rows are
// not shown; read-only rows cannot be edited; other rows are edited in the value column as
// text, rows with a pick list with a drop-down list. The view follows every change of the
// inspector; new rows come expanded.
//
// Editing: what the user types or picks is the inspector's pending edit at once. Enter,
// leaving the editor, or the inspector's CommitPendingEdit applies it (the edited handler
// hears of it exactly once); Escape drops it. An editor whose row stops being editable
// (hidden, read-only, a category) closes and drops the row's pending edit.
//
// The name column fits the widest caption of the inspector's rows at their depth (headings span
// both columns and do not count); it is fitted again when rows are added, when the model is
// reset and when the font changes. The user drags the divider between name and value to set
// the width; that width then holds until the model is reset or the font changes.

#include "platform/ui/InspectorRows.h"

#include <QTreeView>

#include <unordered_set>

namespace platform::ui {

class InspectorViewDelegate;
class InspectorViewModel;

class InspectorView : public QTreeView {
    Q_OBJECT

public:
    // The inspector must outlive the view.
    explicit InspectorView(Inspector& inspector, QWidget* parent = nullptr);

    Inspector& SourceInspector() const;
    InspectorViewModel& Model() const { return *model_; }
    InspectorViewDelegate& Delegate() const { return *delegate_; }

    // The row's index in a column (InspectorViewModel::Column); invalid for null or a row
    // of another inspector.
    QModelIndex IndexOf(const InspectorRow* row, int column = 0) const;
    // The row of an index of this view's model; null otherwise.
    InspectorRow* RowAt(const QModelIndex& index) const;
    // The row under a point of the viewport; null where there is none.
    InspectorRow* RowAtPoint(const QPoint& viewportPoint) const;

    // Sets the name column to the width its captions need.
    void FitCaptionColumn();

signals:
    // The user picked another item of a row's pick list; it is the pending edit now (a
    // handler may commit it at once with the inspector's CommitPendingEdit).
    void PickChanged(platform::ui::InspectorRow* row);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Brings the view's own state (hidden, expanded) of rows first..last of
    // `parent` and everything below them up to date with the rows.
    void ShowRows(const QModelIndex& parent, int first, int last, bool expandNew);
    void ShowAllRows(bool expandAll);
    void RowsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void ShowAllRowsAfterReset();

    // The rows folded in this view, so that they stay folded when the view starts over after a
    // batch of the inspector; a row that goes leaves the set.
    class FoldedRows : public InspectorListener {
    public:
        void NodeAboutToBeRemoved(InspectorRow& row) override { rows.erase(&row); }
        void AboutToBeCleared() override { rows.clear(); }
        std::unordered_set<const InspectorRow*> rows;
    };

    // The widest caption below `parent` (rows at `depth`), indent included.
    int CaptionWidthBelow(const QModelIndex& parent, int depth) const;
    // Fits the name column once the events queued now have run (many rows may arrive at once).
    void QueueFit();
    // Whether a viewport x lies on the divider between name and value.
    bool OnDivider(int x) const;

    InspectorViewModel* model_;
    InspectorViewDelegate* delegate_;
    bool userSizedColumn_ = false;
    bool draggingDivider_ = false;
    bool fitQueued_ = false;
    FoldedRows folded_;
    Subscription foldedSubscription_;
};

}  // namespace platform::ui
