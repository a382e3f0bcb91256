#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <string>
#include <vector>

namespace platform::ui {
class TreeNode;
class InspectorRow;
}  // namespace platform::ui

// A named signal of the project. It joins the outputs that drive it (Drivers) to the inputs that
// read it (Targets). The project owns its signals; fields reference them and the signal references
// its fields, neither owning the other. The signal owns its program-tree node and inspector row.
class CSignalIndex_T;
class TSymbolOwner;

class CSignal_T {
public:
    CSignal_T(std::string name, int type);
    CSignal_T(const CSignal_T&) = delete;
    CSignal_T& operator=(const CSignal_T&) = delete;
    // Deletes the node and the row. The fields that reference the signal are left alone: they are
    // unbound before a signal goes.
    virtual ~CSignal_T();

    std::string Name;                            // unique in the project (compared without regard to case)
    int Type;                                    // SignalTypeCode, taken from the field that first named the signal
    platform::ui::TreeNode* TreeNode = nullptr;  // owned, under "Signal List"
    platform::ui::InspectorRow* InspectorRow = nullptr;  // owned, under the "Signal List" row
    IO_vector Drivers;  // bound outputs that are not commented out, in the order they were added
    IO_vector Targets;  // bound inputs that are not commented out, in the order they were added
    // Bound fields that are commented out. They stand in neither Drivers nor Targets (the compiler
    // must not see them) but keep their Signal, so they keep the signal alive.
    IO_vector CommentedFields;
    // The project's index of signals by name while it lists the signal (not owned); it hears of
    // renames and of the signal's end.
    CSignalIndex_T* NameIndex = nullptr;
    // The saved signal names of the bindings that a device keeps while its module is missing (not
    // owned: the texts stand in the record the device keeps). They keep the signal alive as bound
    // fields do, and a rename writes the new name into each of them.
    std::vector<std::string*> KeptBindings;

    // List maintenance. An add appends the field and returns true; it refuses a null field, a
    // field of the wrong kind (an input for the drivers, an output for the targets) and a field
    // already in the list. A remove takes the field out of the list when it is there and returns
    // true when the signal is then used by no field at all (IsUnused); it returns false at once
    // for a null field or a field of the wrong kind.
    bool AddDriver(CIO_T* field);
    bool RemoveDriver(CIO_T* field);
    bool AddTarget(CIO_T* field);
    bool RemoveTarget(CIO_T* field);

    // Lists a field bound to the signal where its comment state puts it: Drivers (output) or
    // Targets (input), or CommentedFields when it is commented out.
    void AddUser(CIO_T* field);

    // Takes a commented-out field out of CommentedFields; true when the signal is then unused.
    bool RemoveCommented(CIO_T* field);

    // Moves a bound field between Drivers/Targets and CommentedFields as it is commented out
    // (true) or in (false).
    void MoveCommented(CIO_T* field, bool commented);

    // Renames the signal (an empty name does nothing): the node's text and the row's caption, and
    // the captions of every field bound to it. The order under "Signal List" is left alone.
    void SetName(const std::string& name);

    // Nothing references the signal any more: Drivers, Targets, CommentedFields and KeptBindings
    // are empty.
    bool IsUnused() const;

    // Gives the signal its node and row: a null node does nothing; otherwise a node and row the
    // signal had are deleted, the node shows the image of the signal type, the name as text and
    // the signal as its data, and the row's caption becomes the name.
    void AttachToTree(platform::ui::TreeNode* node, platform::ui::InspectorRow* row);
};

// The owner's signal of that name (found without regard to case); when there is none, a new one
// of the type, hung in under "Signal List" as a binding's new signal is.
CSignal_T* FindOrMakeSignal(TSymbolOwner& owner, const std::string& name, int type);

// The program-tree image of a signal type (also the image of a field of that type); -1 for a type
// outside 0..3.
int SignalTypeImage(int signalType);
