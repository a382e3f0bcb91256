#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <string>

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

// The open project. So far it holds what the symbol model needs of it: the modified flag, the
// signals of the program with their "Signal List" node and row, and the signal lookup.
class CProject_T {
public:
    // Makes the "Signal List" node at the top level of the program tree (image 0, selected image 1,
    // string 139) and the matching category row last at the top level of the program inspector.
    CProject_T();
    CProject_T(const CProject_T&) = delete;
    CProject_T& operator=(const CProject_T&) = delete;
    // Deletes the remaining signals, then the "Signal List" node and row.
    virtual ~CProject_T();

    // Stores the flag; the main window's Save action is enabled exactly while it is set.
    void SetModified(bool modified);
    bool IsModified() const;

    // The first signal whose name equals `name` when both are taken in upper case; null when none.
    CSignal_T* FindSignal(const std::string& name) const;
    // Deletes a signal of the list (its node and row go with it) and takes it out; false for a
    // signal the list does not hold. The project is not marked modified here.
    bool RemoveSignal(CSignal_T* signal);

    // Where signals hang in: the "Signal List" node, and the top-level inspector row captioned
    // "Signal List" (the project's own row when no such row is found).
    platform::ui::TreeNode* GetSignalListNode() const;
    platform::ui::InspectorRow* GetSignalListRow() const;

    Signal_vector Signals;  // owned, in order of creation

private:
    bool m_Modified = false;
    platform::ui::TreeNode* m_SignalListNode = nullptr;    // owned
    platform::ui::InspectorRow* m_SignalListRow = nullptr;  // owned
};

// The current project, 0 when none is open.
extern CProject_T* g_pProject;
