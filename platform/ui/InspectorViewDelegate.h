#pragma once

// The editors of the inspector view's value column: a line edit for text rows, a
// drop-down list (non-editable combo box) for rows with a pick list, a spin box for rows
// given a range. What the user types
// or picks becomes the inspector's pending edit at once; closing the editor with Enter or
// by leaving it commits that edit (if it is still pending), Escape drops it.
//
// A committed edit runs the inspector's edited handler while the editor's own code is still
// on the stack (inside the list's signal, inside the view's commit). A handler may open a modal
// dialog; the dialog takes the focus, the view closes the editor and lets go of it, and the
// dialog's event loop would delete it. So an editor the view lets go of while this delegate is
// inside its signal or its commit is deleted only once that has returned.

#include "platform/ui/InspectorViewModel.h"

#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace platform::ui {

class InspectorViewDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit InspectorViewDelegate(InspectorViewModel& model, QObject* parent = nullptr);

    // Rows for which the rule gives a range are edited with a spin box held to it (the
    // value as a decimal text). No rule: every row without a pick list gets a line edit.
    using SpinRangeRule = std::function<std::optional<std::pair<int, int>>(const InspectorRow&)>;
    void SetSpinRangeRule(SpinRangeRule rule) { spinRangeRule_ = std::move(rule); }

    // The row an open editor of this delegate edits; null for any other widget or when the
    // row is gone.
    InspectorRow* RowOfEditor(const QWidget* editor) const;
    // True for an editor of this delegate whose cell has gone (its row was deleted or the
    // inspector cleared); the view has let go of such an editor already.
    bool EditsGoneCell(const QWidget* editor) const;

    // The part of the row a cell of a category row draws on: the heading reads across both
    // columns, from the caption cell's left edge to the end of the last column. Other cells:
    // their own rectangle. Kept in the delegate, so the view stores nothing per heading.
    QRect HeadingRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // A category row's cells each draw their part of the caption laid out over HeadingRect.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Deletes the editor later, or, while it is in use (see above), once it is no longer.
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

signals:
    // The user picked another item of a row's pick list; it is the pending edit now.
    void PickChanged(platform::ui::InspectorRow* row);

private:
    // Marks an editor in use while it lives; the outermost one deletes an editor the view let go
    // of meanwhile.
    class EditorInUse;

    InspectorRow* RowAt(const QModelIndex& index) const;
    void EditTyped(const QModelIndex& index, const QString& text) const;

    InspectorViewModel& model_;
    SpinRangeRule spinRangeRule_;
    // Editors in use, with how many times (nested); those released meanwhile are to be deleted.
    mutable std::unordered_map<const QWidget*, int> editorsInUse_;
    mutable std::unordered_set<const QWidget*> editorsReleased_;
};

}  // namespace platform::ui
