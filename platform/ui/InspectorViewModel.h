#pragma once

// A Qt item model over an Inspector: one row per inspector row, two columns (caption,
// value), following every change of the inspector. Edits made through it go the
// inspector's way: they become its pending edit, and committing that edit applies it and
// tells the inspector's edited handler.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeViewHierarchyModel.h"

#include <functional>
#include <string>

namespace platform::ui {

class InspectorViewModel final : public TreeViewHierarchyModel<InspectorRow> {
    Q_OBJECT

public:
    enum Column { CaptionColumn = 0, ValueColumn = 1 };

    // data(RowRole) gives the row as an InspectorRow*.
    static constexpr int RowRole = Qt::UserRole;

    // The inspector must outlive the model.
    explicit InspectorViewModel(Inspector& inspector, QObject* parent = nullptr);

    Inspector& SourceInspector() const { return inspector_; }

    // The row's index in `column`; invalid for null or a row of another inspector.
    QModelIndex IndexOf(const InspectorRow* row, int column = CaptionColumn) const;

    // The row of an index of this model (either column); null otherwise.
    InspectorRow* RowOf(const QModelIndex& index) const { return NodeOf(index); }

    // A row whose value the user may change: shown, not a category, not read-only.
    static bool IsEditable(const InspectorRow& row);

    // The text an editor of the row starts from: the pending edit when it is this row's,
    // otherwise the row's value.
    std::string EditText(const InspectorRow& row) const;

    // Caption column: the caption. Value column: the value (nothing for a category row).
    // Category rows are bold. Texts are the bytes read as UTF-8. RowRole: the row.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Value cells of rows for which the rule answers true are shown bold as well (a property
    // grid marks the values that differ from what the object filled in). No rule: none.
    void SetBoldValueRule(std::function<bool(const InspectorRow&)> rule) { boldValueRule_ = std::move(rule); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    // Setting the value column of an editable row (EditRole) makes the text the pending
    // edit and commits it at once: the row takes the value and the edited handler hears of
    // it once. Anything else is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    Inspector& inspector_;
    std::function<bool(const InspectorRow&)> boldValueRule_;
};

}  // namespace platform::ui
