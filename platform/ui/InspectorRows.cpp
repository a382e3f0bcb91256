/*
 * Implements the rows of an inspector and the one pending edit the inspector keeps for them. Row
 * setters store a value and then call NotifyChanged, mostly only when something really differs. An
 * edit goes in two steps: SetPendingEdit holds the row and its text without touching the row's
 * value, and CommitPendingEdit later moves the text into the row and calls the edited handler.
 * Creation and insertion go through the base hierarchy, which takes each new row as a unique_ptr.
 */
#include "platform/ui/InspectorRows.h"

#include <utility>

namespace platform::ui {

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) {
            const auto u = static_cast<unsigned char>(c);
            // Only A to Z are folded: 'Q' (81) becomes 81 - 65 + 97 = 113, 'q'. Bytes above 127,
            // such as those of UTF-8 letters, must match exactly.
            return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
        };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

InspectorRow::InspectorRow(Inspector& inspector, std::string name, std::string caption)
    : HierarchyNode<InspectorRow>(inspector), name_(std::move(name)), caption_(std::move(caption))
{}

void InspectorRow::SetCaption(std::string caption)
{
    if (caption == caption_) {
        return;
    }
    caption_ = std::move(caption);
    NotifyChanged();
}

void InspectorRow::SetValue(std::string value)
{
    if (value == value_) {
        return;
    }
    value_ = std::move(value);
    NotifyChanged();
}

void InspectorRow::SetCategory(bool category)
{
    if (category == category_) {
        return;
    }
    category_ = category;
    NotifyChanged();
}

void InspectorRow::SetVisible(bool visible)
{
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    NotifyChanged();
}

void InspectorRow::SetReadOnly(bool readOnly)
{
    if (readOnly == readOnly_) {
        return;
    }
    readOnly_ = readOnly;
    NotifyChanged();
}

void InspectorRow::SetPickItems(std::vector<std::string> items)
{
    // Set even for an empty list, and with no comparison to the old items, so each call notifies.
    hasPickList_ = true;
    pickItems_ = std::move(items);
    pickItemIndex_ = -1;
    NotifyChanged();
}

int InspectorRow::PickIndexOf(std::string_view text) const
{
    for (size_t i = 0; i < pickItems_.size(); ++i) {
        if (EqualIgnoringAsciiCase(pickItems_[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool InspectorRow::DeletePickItem(int index)
{
    if (index < 0 || index >= static_cast<int>(pickItems_.size())) {
        return false;
    }
    pickItems_.erase(pickItems_.begin() + index);
    // With item 3 current, deleting item 1 makes the current index 2, deleting item 3 makes it -1,
    // and deleting item 5 leaves it at 3.
    if (pickItemIndex_ == index) {
        pickItemIndex_ = -1;
    } else if (pickItemIndex_ > index) {
        --pickItemIndex_;
    }
    NotifyChanged();
    return true;
}

void InspectorRow::SetPickItemIndex(int index)
{
    // Normalised before the comparison below, so a bad index notifies nobody when there is already
    // no current item.
    if (index < 0 || index >= static_cast<int>(pickItems_.size())) {
        index = -1;
    }
    if (index == pickItemIndex_) {
        return;
    }
    pickItemIndex_ = index;
    NotifyChanged();
}

Inspector& InspectorRow::OwnerInspector() const
{
    // The downcast holds because the private constructor accepts only an Inspector as owner.
    return static_cast<Inspector&>(OwnerHierarchy());
}

InspectorRow* Inspector::AddRow(InspectorRow* parent, std::string caption)
{
    return AddNamedRow(parent, std::string(), std::move(caption));
}

InspectorRow* Inspector::AddNamedRow(InspectorRow* parent, std::string name, std::string caption)
{
    // std::make_unique could not reach the private constructor; Inspector can, as a friend.
    return AddNode(parent, std::unique_ptr<InspectorRow>(new InspectorRow(*this, std::move(name), std::move(caption))));
}

InspectorRow* Inspector::InsertTopRow(InspectorRow* before, std::string caption)
{
    return InsertNode(before,
                      std::unique_ptr<InspectorRow>(new InspectorRow(*this, std::string(), std::move(caption))));
}

// Tests the row before its children, which gives the depth-first order FindByName relies on.
InspectorRow* Inspector::FindIn(InspectorRow* row, std::string_view name)
{
    if (row->Name() == name) {
        return row;
    }
    for (int i = 0; i < row->Count(); ++i) {
        if (InspectorRow* found = FindIn(row->Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

InspectorRow* Inspector::FindByName(std::string_view name) const
{
    // Rows made without a name store an empty one, so an empty search would otherwise match the
    // first of them.
    if (name.empty()) {
        return nullptr;
    }
    for (int i = 0; i < TopLevelCount(); ++i) {
        if (InspectorRow* found = FindIn(TopLevel(i), name)) {
            return found;
        }
    }
    return nullptr;
}

bool Inspector::SetPendingEdit(InspectorRow* row, std::string text)
{
    // Contains comes before the flag tests, so a foreign row's state is never read. A refusal
    // leaves an earlier pending edit in place.
    if (row == nullptr || !Contains(row) || !row->IsVisible() || row->IsCategory() || row->IsReadOnly()) {
        return false;
    }
    pendingRow_ = row;
    pendingText_ = std::move(text);
    return true;
}

void Inspector::CancelPendingEdit()
{
    pendingRow_ = nullptr;
    pendingText_.clear();
}

bool Inspector::CommitPendingEdit()
{
    if (pendingRow_ == nullptr) {
        return false;
    }
    // Row and text are taken out and the edit cleared before SetValue and the handler run, so a
    // nested commit finds nothing and a new edit started there survives.
    InspectorRow* row = pendingRow_;
    std::string text = std::move(pendingText_);
    CancelPendingEdit();
    // The row may have become read-only, hidden or a heading since the edit began: such a row
    // takes no value, as it would not have accepted the edit in the first place.
    if (!row->IsVisible() || row->IsCategory() || row->IsReadOnly()) {
        return false;
    }
    row->SetValue(std::move(text));
    if (editedHandler_) {
        editedHandler_(*row);
    }
    return true;
}

void Inspector::NodeGoing(InspectorRow& row)
{
    // pendingRow_ does not own its row and would dangle if it outlived it.
    if (pendingRow_ == &row) {
        CancelPendingEdit();
    }
}

}  // namespace platform::ui
