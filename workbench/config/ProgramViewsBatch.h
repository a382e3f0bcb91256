#pragma once

// Holds the main window's trees and inspectors (program tree, program inspector, system tree,
// device inspector) in one batch for its lifetime, so that a load or a clear reaches their views
// as one change instead of one per node. Nothing without a main window. Batches nest.
//
// A batch made with `renumberAtEnd` (a load, which only appends to the program) also takes the
// renumbering each placed symbol asks for (RenumberProgramItems from an index) and renumbers the
// program once when it ends, with exactly the outcome those calls would have had one by one: an
// item is renumbered, with what was below it then, as the last call that reached it saw it.
#include <utility>
#include <vector>

class CSignalIndex_T;
class TMainFormModel;
namespace platform::ui {
class TreeNode;
}  // namespace platform::ui

class TProgramViewsBatch {
public:
    explicit TProgramViewsBatch(bool renumberAtEnd = false);
    ~TProgramViewsBatch();
    TProgramViewsBatch(const TProgramViewsBatch&) = delete;
    TProgramViewsBatch& operator=(const TProgramViewsBatch&) = delete;

    // Takes RenumberProgramItems(index) for the end of the running renumbering batch; false (the
    // caller renumbers now) when none runs.
    static bool DeferRenumbering(int index);
    // Inside a renumbering batch a new signal's node goes last under "Signal List" and the list is
    // sorted once when the batch ends, which leaves the order inserting each at its place gives.
    // False (the caller puts the node in its place now) when no such batch runs.
    static bool DeferSignalSort(platform::ui::TreeNode* list, CSignalIndex_T* index);

private:
    void RenumberDeferred();

    TMainFormModel* m_Form;
    bool m_RenumberAtEnd;
};
