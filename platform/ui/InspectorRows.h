#pragma once

// The rows of an inspector (the program inspector and the device property inspector) as
// plain data: caption, value, category flag, visibility, read-only flag, an optional pick
// list and the model's object, in a hierarchy like the tree's. A Qt view follows through an
// InspectorListener; the model's "value edited" handler hears of committed edits.

#include "platform/ui/TreeHierarchy.h"
#include "platform/ui/TreeNodeData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

class Inspector;
class InspectorRow;

using InspectorListener = HierarchyListener<InspectorRow>;

class InspectorRow final : public HierarchyNode<InspectorRow> {
public:
    // The name given at creation (AddNamedRow); empty for other rows.
    const std::string& Name() const { return name_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // The edit text (value column).
    const std::string& Value() const { return value_; }
    void SetValue(std::string value);

    // A category row is a heading without a value.
    bool IsCategory() const { return category_; }
    void SetCategory(bool category);

    // New rows are visible and editable.
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // The pick list: a row has one once its items were set (even to none).
    bool HasPickList() const { return hasPickList_; }
    const std::vector<std::string>& PickItems() const { return pickItems_; }
    // Replaces the items; the current item becomes none (-1).
    void SetPickItems(std::vector<std::string> items);
    // Position of the first item equal to `text` with the ASCII letters compared without
    // regard to case; -1 when there is none.
    int PickIndexOf(std::string_view text) const;
    // Removes the item at `index`; false (nothing changed) when out of range. The current
    // item follows its item, and becomes none when it was the removed one.
    bool DeletePickItem(int index);
    // The list's current item, -1 for none; an index out of range sets none.
    int PickItemIndex() const { return pickItemIndex_; }
    void SetPickItemIndex(int index);

    // The model's object in this row (not owned); see NodeData.
    const NodeData& Data() const { return data_; }
    void SetData(const NodeData& data) { data_ = data; }
    template <class T>
    void SetData(T* object)
    {
        data_ = NodeData::Of(object);
    }
    template <class T>
    T* DataAs() const
    {
        return data_.template As<T>();
    }
    bool HasData() const { return !data_.IsEmpty(); }
    void ClearData() { data_ = NodeData(); }
    void SetGroupMarker() { data_ = NodeData::GroupMarker(); }
    bool IsGroupMarker() const { return data_.IsGroupMarker(); }

    Inspector& OwnerInspector() const;

private:
    friend class Inspector;
    friend struct std::default_delete<InspectorRow>;

    InspectorRow(Inspector& inspector, std::string name, std::string caption);
    ~InspectorRow() = default;

    std::string name_;
    std::string caption_;
    std::string value_;
    bool category_ = false;
    bool visible_ = true;
    bool readOnly_ = false;
    bool hasPickList_ = false;
    std::vector<std::string> pickItems_;
    int pickItemIndex_ = -1;
    NodeData data_;
};

class Inspector final : public Hierarchy<InspectorRow> {
public:
    // Told of each committed edit, after the row's value was set.
    using EditedHandler = std::function<void(InspectorRow& row)>;

    Inspector() = default;

    // A new row captioned `caption` as the last child of `parent`; with a null parent, the
    // last top-level row. A parent of another inspector gives null.
    InspectorRow* AddRow(InspectorRow* parent, std::string caption);

    // The same, for a row the program finds again by its name (FindByName).
    InspectorRow* AddNamedRow(InspectorRow* parent, std::string name, std::string caption);

    // A new row directly before `before`, at its level; with a null `before`, the last
    // top-level row. A row of another inspector gives null.
    InspectorRow* InsertTopRow(InspectorRow* before, std::string caption);

    // The row at a depth-first position (0 = the first row), null when out of range.
    InspectorRow* RowAt(int index) const { return NodeAt(index); }

    // The first row (depth first) with that name; null for an empty name or none.
    InspectorRow* FindByName(std::string_view name) const;

    // The pending edit: text typed into a row but not yet confirmed. Starting one replaces
    // an earlier one. Refused (false) for a null or foreign row, a category row and a
    // read-only row. Deleting the row, or clearing, drops its pending edit.
    bool SetPendingEdit(InspectorRow* row, std::string text);
    bool HasPendingEdit() const { return pendingRow_ != nullptr; }
    InspectorRow* PendingEditRow() const { return pendingRow_; }
    const std::string& PendingEditText() const { return pendingText_; }
    void CancelPendingEdit();

    // Applies the pending edit: the row's value becomes the text, the edit is no longer
    // pending, then the edited handler is told. Returns false when nothing was pending. A
    // commit from inside the handler finds nothing pending, so an edit is applied once.
    bool CommitPendingEdit();

    void SetEditedHandler(EditedHandler handler) { editedHandler_ = std::move(handler); }

protected:
    void NodeGoing(InspectorRow& row) override;

private:
    static InspectorRow* FindIn(InspectorRow* row, std::string_view name);

    InspectorRow* pendingRow_ = nullptr;
    std::string pendingText_;
    EditedHandler editedHandler_;
};

}  // namespace platform::ui
