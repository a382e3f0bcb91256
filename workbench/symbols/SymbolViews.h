#pragma once

// Where the symbol model shows itself: the program tree, the program inspector and the main
// window's list of detail windows. Symbols, fields, values and signals make their nodes and rows
// and their detail windows only through this interface; the program that shows them installs one
// implementation (SetSymbolViews). Without one nothing is made: no node, no row, no window.

#include "workbench/symbols/DetailFormHandle.h"

#include <memory>
#include <string>

namespace platform::ui {
class InspectorRow;
class TreeNode;
}  // namespace platform::ui

class CLogicModule_T;
class CSignalIndex_T;

class TSymbolViews {
public:
    virtual ~TSymbolViews() = default;

    // ---- program tree (null: no node made) ----

    // A node with the caption, last child of the parent.
    virtual platform::ui::TreeNode* AddNode(platform::ui::TreeNode* parent, const std::string& caption) = 0;
    // A node with the caption, directly before the sibling at its level.
    virtual platform::ui::TreeNode* InsertNode(platform::ui::TreeNode* sibling, const std::string& caption) = 0;

    // ---- program inspector (null: no row made) ----

    // A category row with the caption, last under the parent.
    virtual platform::ui::InspectorRow* AddCategoryRow(platform::ui::InspectorRow* parent,
                                                       const std::string& caption) = 0;
    // A value row with caption and value, last under the parent.
    virtual platform::ui::InspectorRow* AddValueRow(platform::ui::InspectorRow* parent, const std::string& caption,
                                                    const std::string& value) = 0;
    // A value row directly after `row`, at its level.
    virtual platform::ui::InspectorRow* InsertValueRowAfter(platform::ui::InspectorRow* row, const std::string& caption,
                                                            const std::string& value) = 0;

    // ---- main window ----

    // Renumbers the program items (the children of "Logic") from the 0-based index to the last.
    virtual void RenumberProgramItems(int index) = 0;

    // ---- loads (a load batches its views and finishes some work once, at its end) ----

    // Takes the renumbering from `index` for the end of the running load; false (the caller
    // renumbers now) when no load runs.
    virtual bool DeferRenumbering(int /*index*/) { return false; }
    // Inside a load a new signal's node goes last under `list`, which is sorted once when the load
    // ends; false (the caller puts the node in its place now) when no load runs.
    virtual bool DeferSignalSort(platform::ui::TreeNode* /*list*/, CSignalIndex_T* /*index*/) { return false; }
    // Makes a detail window for the symbol and lists it among the open ones; null when none is made.
    virtual std::unique_ptr<TDetailFormHandle> CreateDetailForm(CLogicModule_T& symbol, TDetailFormKind kind) = 0;
    // Takes a window out of the list of open ones (nothing when it is not listed).
    virtual void RemoveDetailForm(TDetailFormHandle* form) = 0;
};

// The installed views; null when there are none. GUI thread only.
TSymbolViews* SymbolViews();
// Installs the views (null: none). The caller keeps them alive while they are installed.
void SetSymbolViews(TSymbolViews* views);
