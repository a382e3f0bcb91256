/*
 * Keeps a signal's field lists in step with its bindings and passes its name on to whatever shows
 * or stores it. AddUser and MoveCommented pick the list from a field's comment state and
 * direction, while the add and remove calls check only null, direction and, when adding,
 * duplicates. The remove calls answer with IsUnused, which leaves it to the caller to act on a
 * signal that has lost its last user. SetName and AttachToTree both write the caption of the node
 * and row, so these match Name whichever runs last.
 */
#include "workbench/symbols/CSignal.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/SignalIndex.h"

#include <algorithm>
#include <utility>

namespace {

bool Contains(const IO_vector& list, const CIO_T* field)
{
    return std::find(list.begin(), list.end(), field) != list.end();
}

// Keeps the order of the remaining fields and does nothing when the field is absent; the pointer
// is only compared, not dereferenced.
void Erase(IO_vector& list, const CIO_T* field)
{
    list.erase(std::remove(list.begin(), list.end(), field), list.end());
}

}  // namespace

int SignalTypeImage(int signalType)
{
    switch (signalType) {
        case SignalDigital:
            return 30;
        case SignalAnalog:
            return 22;
        case SignalSerial:
            return 35;
        case SignalAny:
            return 36;
        default:
            return -1;
    }
}

CSignal_T::CSignal_T(std::string name, int type) : Name(std::move(name)), Type(type) {}

CSignal_T::~CSignal_T()
{
    // The index is told first, while Name is still intact.
    if (NameIndex != nullptr) {
        NameIndex->Removed(this);
    }
    if (TreeNode != nullptr) {
        TreeNode->Delete();
        TreeNode = nullptr;
    }
    if (InspectorRow != nullptr) {
        InspectorRow->Delete();
        InspectorRow = nullptr;
    }
    Drivers.clear();
    Targets.clear();
    CommentedFields.clear();
}

bool CSignal_T::AddDriver(CIO_T* field)
{
    if (field == nullptr || field->IsInput() || Contains(Drivers, field)) {
        return false;
    }
    Drivers.push_back(field);
    return true;
}

bool CSignal_T::AddTarget(CIO_T* field)
{
    if (field == nullptr || !field->IsInput() || Contains(Targets, field)) {
        return false;
    }
    Targets.push_back(field);
    return true;
}

bool CSignal_T::RemoveDriver(CIO_T* field)
{
    if (field == nullptr || field->IsInput()) {
        return false;
    }
    Erase(Drivers, field);
    // The answer describes the whole signal, not this call: removing a field that was not listed
    // still gives true if nothing else uses the signal.
    return IsUnused();
}

bool CSignal_T::RemoveTarget(CIO_T* field)
{
    if (field == nullptr || !field->IsInput()) {
        return false;
    }
    Erase(Targets, field);
    return IsUnused();
}

void CSignal_T::AddUser(CIO_T* field)
{
    if (field == nullptr) {
        return;
    }
    // Tested before the direction, because AddDriver and AddTarget do not look at IsComment.
    if (field->IsComment) {
        if (!Contains(CommentedFields, field)) {
            CommentedFields.push_back(field);
        }
    } else if (field->IsInput()) {
        AddTarget(field);
    } else {
        AddDriver(field);
    }
}

bool CSignal_T::RemoveCommented(CIO_T* field)
{
    Erase(CommentedFields, field);
    return IsUnused();
}

void CSignal_T::MoveCommented(CIO_T* field, bool commented)
{
    if (field == nullptr) {
        return;
    }
    if (commented) {
        // Until the field is listed again the signal may look unused, so this uses Erase, which
        // reports nothing, instead of RemoveDriver or RemoveTarget.
        Erase(field->IsInput() ? Targets : Drivers, field);
        if (!Contains(CommentedFields, field)) {
            CommentedFields.push_back(field);
        }
    } else {
        Erase(CommentedFields, field);
        if (field->IsInput()) {
            AddTarget(field);
        } else {
            AddDriver(field);
        }
    }
}

bool CSignal_T::IsUnused() const
{
    return Drivers.empty() && Targets.empty() && CommentedFields.empty() && KeptBindings.empty();
}

void CSignal_T::SetName(const std::string& name)
{
    if (name.empty()) {
        return;
    }
    // The old name is kept for the index, which is called when Name already holds the new one.
    const std::string oldName = std::exchange(Name, name);
    if (NameIndex != nullptr) {
        NameIndex->Renamed(this, oldName);
    }
    if (TreeNode != nullptr) {
        TreeNode->SetCaption(Name);
    }
    if (InspectorRow != nullptr) {
        InspectorRow->SetCaption(Name);
    }
    for (IO_vector* list : {&Drivers, &Targets, &CommentedFields}) {
        for (CIO_T* field : *list) {
            field->GetCaption();
        }
    }
    for (std::string* text : KeptBindings) {
        *text = Name;
    }
}

void CSignal_T::AttachToTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row)
{
    if (node == nullptr) {
        return;
    }
    // Passing the current node again must not delete it, as it is used below.
    if (TreeNode != nullptr && TreeNode != node) {
        TreeNode->Delete();
    }
    // A null row also ends up here: the old row is deleted and the signal is left without one.
    if (InspectorRow != nullptr && InspectorRow != row) {
        InspectorRow->Delete();
    }
    const int image = SignalTypeImage(Type);
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    node->SetCaption(Name);
    node->SetData(this);
    TreeNode = node;
    InspectorRow = row;
    if (InspectorRow != nullptr) {
        InspectorRow->SetCaption(Name);
    }
}
