// Binding inputs and outputs to the project's signals by name.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/SignalIndex.h"
#include "workbench/symbols/SymbolOwner.h"
#include "workbench/symbols/SymbolViews.h"

#include <algorithm>

namespace {

bool IsConstantSignalName(const std::string& name)
{
    return name == "0" || name == "1";
}

bool IsValidFirstCharacter(char c)
{
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool NodesInNameOrder(const platform::ui::TreeNode& list)
{
    for (int i = 1; i < list.Count(); ++i) {
        if (platform::ui::CompareCaptions(list.Child(i - 1)->Caption(), list.Child(i)->Caption()) > 0) {
            return false;
        }
    }
    return true;
}

// The child of the list before which a node captioned `name` belongs in name order, after the
// nodes that compare equal; null for the end.
platform::ui::TreeNode* NameOrderPlace(const platform::ui::TreeNode& list, const std::string& name)
{
    int low = 0;
    int high = list.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (platform::ui::CompareCaptions(list.Child(middle)->Caption(), name) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return list.Child(low);
}

// A new signal of the project: a node under "Signal List" at its place in name order (the list
// sorted again first when it is not in order) and a row last under the "Signal List" row; appended
// to the project's signals.
CSignal_T* NewProjectSignal(TSymbolOwner& project, const std::string& name, int type)
{
    auto* signal = new CSignal_T(name, type);
    platform::ui::TreeNode* listNode = project.GetSignalListNode();
    platform::ui::InspectorRow* listRow = project.GetSignalListRow();
    platform::ui::TreeNode* node = nullptr;
    platform::ui::InspectorRow* row = nullptr;
    CSignalIndex_T& index = project.SignalIndex();
    bool inOrder = true;
    if (listNode != nullptr && SymbolViews() != nullptr) {
        // A load sorts the list once at its end.
        const bool sortLater = SymbolViews()->DeferSignalSort(listNode, &index);
        inOrder = sortLater || index.NodesInOrder(listNode->Count()) || NodesInNameOrder(*listNode);
        platform::ui::TreeNode* before = inOrder && !sortLater ? NameOrderPlace(*listNode, name) : nullptr;
        node = before != nullptr ? SymbolViews()->InsertNode(before, std::string())
                                 : SymbolViews()->AddNode(listNode, std::string());
    }
    if (node != nullptr && listRow != nullptr && SymbolViews() != nullptr) {
        row = SymbolViews()->AddCategoryRow(listRow, std::string());
    }
    signal->AttachToTree(node, row);
    if (node != nullptr && !inOrder) {
        // Renamed signals (or nodes hung in by other means) left the list out of order.
        node->OwnerTree().SortChildren(listNode);
    }
    if (listNode != nullptr && inOrder) {
        index.SetNodesInOrder(listNode->Count());
    }
    project.AddSignal(signal);
    return signal;
}

}  // namespace

CSignal_T* FindOrMakeSignal(TSymbolOwner& owner, const std::string& name, int type)
{
    CSignal_T* signal = owner.FindSignal(name);
    return signal != nullptr ? signal : NewProjectSignal(owner, name, type);
}

void CLogicModule_T::BindKeptFields()
{
    if (Project == nullptr) {
        return;
    }
    for (TKeptField& kept : m_KeptFields) {
        std::string* text = kept.SignalText();
        // Only a name the load would have bound a field to: "0", "1", a name beginning with "_" or
        // a letter, or one saved in a multi-byte code page.
        if (kept.Bound || text == nullptr || text->empty() ||
            (!IsValidFirstCharacter(text->front()) && !IsConstantSignalName(*text) &&
             static_cast<unsigned char>(text->front()) < 0x80)) {
            continue;
        }
        if (CSignal_T* signal = FindOrMakeSignal(*Project, *text, SignalAny)) {
            signal->KeptBindings.push_back(text);
            kept.Bound = true;
        }
    }
}

void CLogicModule_T::ReleaseKeptFields()
{
    for (TKeptField& kept : m_KeptFields) {
        if (!kept.Bound) {
            continue;
        }
        kept.Bound = false;
        std::string* text = kept.SignalText();
        // Found by name: a project that is being closed has let go of the binding already.
        CSignal_T* signal = Project != nullptr && text != nullptr ? Project->FindSignal(*text) : nullptr;
        if (signal == nullptr) {
            continue;
        }
        const auto found = std::find(signal->KeptBindings.begin(), signal->KeptBindings.end(), text);
        if (found == signal->KeptBindings.end()) {
            continue;
        }
        signal->KeptBindings.erase(found);
        if (signal->IsUnused()) {
            Project->RemoveSignal(signal);
        }
    }
}

int CLogicModule_T::ConnectSignal(CIO_T* field, const std::string& name, bool restoring)
{
    if (field == nullptr || name.empty() || Project == nullptr) {
        return ConnectNothingToDo;
    }
    const bool savedMultiByteName = restoring && static_cast<unsigned char>(name.front()) >= 0x80;
    if (!IsValidFirstCharacter(name.front()) && !IsConstantSignalName(name) && !savedMultiByteName) {
        return ConnectBadFirstChar;
    }
    CSignal_T* signal = Project->FindSignal(name);
    bool created = false;
    if (signal == nullptr) {
        const int type = field->Section != nullptr ? field->Section->SignalType : SignalDigital;
        signal = NewProjectSignal(*Project, name, type);
        created = true;
    }
    if (field->Signal == signal) {
        return ConnectBound;
    }
    if (!field->CanConnect(signal)) {
        // A signal made for this call and used by nobody does not stay behind.
        if (created && signal->IsUnused()) {
            Project->RemoveSignal(signal);
        }
        return ConnectTypeMismatch;
    }
    GetTreeCaption();
    Project->SetModified(true);
    return ConnectBound;
}

bool CIO_T::CanConnect(CSignal_T* signal)
{
    if (signal == nullptr) {
        return true;
    }
    const int type = Section != nullptr ? Section->SignalType : SignalDigital;
    const bool compatible =
        type == signal->Type || type == SignalAny || signal->Type == SignalAny || IsConstantSignalName(signal->Name);
    if (!compatible) {
        return false;
    }
    if (Signal != signal) {
        if (Signal != nullptr) {
            DisconnectSignal();
        }
        Signal = signal;
    }
    signal->AddUser(this);
    GetCaption();
    return true;
}
