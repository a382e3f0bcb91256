#pragma once

// What a symbol needs of the project it belongs to: the project's signals and its modified mark.
// The project implements it; the symbol model never sees more of the project than this.

#include "workbench/symbols/SymbolLists.h"

#include <string>

class CSignalIndex_T;

namespace platform::ui {
class InspectorRow;
class TreeNode;
}  // namespace platform::ui

class TSymbolOwner {
public:
    // The first signal whose name equals `name` when both are taken in upper case; null when none.
    virtual CSignal_T* FindSignal(const std::string& name) const = 0;
    // Appends a signal to the owner's list, which owns it from then on.
    virtual void AddSignal(CSignal_T* signal) = 0;
    // Deletes a listed signal (its node and row go with it) and takes it out; false for a signal
    // the list does not hold.
    virtual bool RemoveSignal(CSignal_T* signal) = 0;
    // Where new signals hang in: the "Signal List" node and row (null when there is none).
    virtual platform::ui::TreeNode* GetSignalListNode() const = 0;
    virtual platform::ui::InspectorRow* GetSignalListRow() const = 0;
    // The index of the owner's signals by name, kept in step with the list.
    virtual CSignalIndex_T& SignalIndex() const = 0;
    // Sets or clears the owner's modified mark.
    virtual void SetModified(bool modified) = 0;

protected:
    ~TSymbolOwner() = default;
};
