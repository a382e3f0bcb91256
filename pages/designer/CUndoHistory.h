#pragma once

// The undo and redo history of one design canvas. Each step is a snapshot (a deep copy of the
// page's control list) with the names of the controls selected when it was taken and the
// names of the controls an undo took out of the list. Undo and redo apply a snapshot to the
// live list: controls at the same positions take the snapshot's properties, and controls an
// edit added or removed are taken out or made again by name and position. At most ten undo
// steps are kept; a new step empties the redo side.

#include "pages/model/CDFCControl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pages::designer {

class CPaldrinView;

using Snapshot = std::vector<std::unique_ptr<model::CDFCControl>>;
// List index (or a running key) to control Name; an otherwise empty map holds 1 -> "Valid".
using NameMap = std::map<int, std::string>;

inline constexpr int MaxUndoSteps = 10;
inline constexpr const char* PlaceholderName = "Valid";

class CUndoHistory {
public:
    CUndoHistory() = default;
    ~CUndoHistory() = default;
    CUndoHistory(const CUndoHistory&) = delete;
    CUndoHistory& operator=(const CUndoHistory&) = delete;

    // Records the view's current page as the newest undo step.
    void Push(CPaldrinView& view);
    // Undoes the newest step / redoes the newest undone step; nothing on an empty side.
    void Undo(CPaldrinView& view);
    void Redo(CPaldrinView& view);
    // Empties both sides.
    void ClearAll();
    // Empties the redo side.
    void Clear();

    bool CanUndo() const { return m_canUndo; }
    bool CanRedo() const { return m_canRedo; }
    int UndoCount() const { return static_cast<int>(m_undo.size()); }
    int RedoCount() const { return static_cast<int>(m_redo.size()); }

    // The list indexes of the last cut on this canvas, and the document a cut is being pasted
    // into on its own page (null otherwise).
    std::vector<int> m_cutPositions;
    const void* m_cutSource = nullptr;

    // A deep copy of the list: each control a new one of its class (the control-id counter
    // untouched) with the source's properties; copies of buttons stay out of the lock groups.
    static Snapshot MakeSnapshot(const std::vector<std::unique_ptr<model::CDFCControl>>& source);
    // A new control of the source's class with its properties, for the view's page.
    static std::unique_ptr<model::CDFCControl> MakeControlLike(const model::CDFCControl& source, CPaldrinView& view,
                                                               bool touchIdCounter);

private:
    enum Direction { Undoing = 0, Redoing = 1 };
    void Rebuild(CPaldrinView& view, const Snapshot& source, Direction direction);
    void RestoreByIndex(CPaldrinView& view, const Snapshot& source);
    void RestoreByName(CPaldrinView& view, const Snapshot& source);
    void RemoveByName(CPaldrinView& view);

    std::vector<Snapshot> m_undo;
    std::vector<Snapshot> m_redo;
    std::vector<NameMap> m_undoSelection;
    std::vector<NameMap> m_redoSelection;
    std::vector<NameMap> m_undoSide;
    std::vector<NameMap> m_redoSide;
    bool m_canUndo = false;
    bool m_canRedo = false;
    int m_restoreMode = -1;
};

}  // namespace pages::designer
