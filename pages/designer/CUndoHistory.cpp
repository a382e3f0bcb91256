/*
 * Moves a design page between recorded states by editing the live control list rather than
 * swapping the snapshot in. Each side is held as three parallel stacks (snapshots, selected names,
 * names taken out) that are pushed and popped together, so their last entries describe the same
 * step. Push records the state before an edit; Undo saves the current list for Redo, rebuilds from
 * the newest snapshot and then pops, and Redo mirrors this. Rebuild goes by list length: equal
 * lengths copy properties in place, while a difference means controls were added or removed, and
 * the step's names tell which.
 */
#include "pages/designer/CUndoHistory.h"

#include "pages/designer/CPaldrinView.h"
#include "pages/model/CDFCButton.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/ProjectState.h"

#include <typeinfo>

namespace pages::designer {

namespace {

// The page sits in the same list as its widgets and has to be told apart: Push leaves it out of
// the recorded selection, and Rebuild preserves its name.
bool IsPageType(const model::CDFCControl& control)
{
    return control.GetType() == "DFCForm" || control.GetType() == "DFCSubpage";
}

NameMap Placeholder()
{
    return NameMap{{1, PlaceholderName}};
}

}  // namespace

// The id counter is read before the control is created, so with touchIdCounter false any id used
// up by the creation is given back. If the view has no page control, the new control becomes its
// own form.
std::unique_ptr<model::CDFCControl> CUndoHistory::MakeControlLike(const model::CDFCControl& source, CPaldrinView& view,
                                                                  bool touchIdCounter)
{
    const int counter = model::Project().controlIdCounter;
    std::unique_ptr<model::CDFCControl> copy = model::CDFCControl::CreateByType(source.GetTypeCode());
    if (!touchIdCounter) {
        model::Project().controlIdCounter = counter;
    }
    copy->SetView(&view);
    copy->SetForm(view.PageControl() != nullptr ? view.PageControl() : copy.get());
    copy->CloneFrom(source);
    return copy;
}

Snapshot CUndoHistory::MakeSnapshot(const std::vector<std::unique_ptr<model::CDFCControl>>& source)
{
    Snapshot snapshot;
    snapshot.reserve(source.size());
    const int counter = model::Project().controlIdCounter;
    for (const auto& control : source) {
        std::unique_ptr<model::CDFCControl> copy = model::CDFCControl::CreateByType(control->GetTypeCode());
        copy->SetView(control->GetView());
        copy->SetForm(control->GetForm());
        copy->CloneFrom(*control);
        if (auto* button = dynamic_cast<model::CDFCButton*>(copy.get())) {
            // The copy keeps its group's name; the group itself knows only live buttons.
            model::BtnLock().ForgetButton(button);
        }
        snapshot.push_back(std::move(copy));
    }
    model::Project().controlIdCounter = counter;
    return snapshot;
}

void CUndoHistory::Clear()
{
    m_redo.clear();
    m_redoSelection.clear();
    m_redoSide.clear();
    m_canRedo = false;
}

void CUndoHistory::ClearAll()
{
    m_canUndo = false;
    m_canRedo = false;
    m_undo.clear();
    m_redo.clear();
    m_undoSelection.clear();
    m_redoSelection.clear();
    m_undoSide.clear();
    m_redoSide.clear();
}

void CUndoHistory::Push(CPaldrinView& view)
{
    Clear();
    view.SetRestoring(false);
    m_undo.push_back(MakeSnapshot(view.Controls()));
    if (m_undo.size() > static_cast<size_t>(MaxUndoSteps)) {
        m_undo.erase(m_undo.begin());
    }
    m_canUndo = true;
    // Keys are positions in the full list, page included, because undoing a deletion inserts the
    // controls again at these indexes.
    NameMap selection;
    const auto& controls = view.Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        if (!IsPageType(*controls[i]) && controls[i]->IsSelected() != model::NotSelected) {
            selection[static_cast<int>(i)] = controls[i]->GetName();
        }
    }
    if (selection.empty()) {
        selection = Placeholder();
    }
    // The name stacks drop their oldest entry before the push, the snapshots after it, and both
    // end at the limit. On the eleventh push the snapshots go from 11 to 10 and the names from 10
    // to 9 and back to 10, so the entries stay aligned.
    if (m_undoSelection.size() >= static_cast<size_t>(MaxUndoSteps)) {
        m_undoSelection.erase(m_undoSelection.begin());
    }
    m_undoSelection.push_back(std::move(selection));
    if (m_undoSide.size() >= static_cast<size_t>(MaxUndoSteps)) {
        m_undoSide.erase(m_undoSide.begin());
    }
    // Rebuild replaces this entry if undoing the step takes controls out.
    m_undoSide.push_back(Placeholder());
}

void CUndoHistory::Undo(CPaldrinView& view)
{
    if (m_undo.empty() || m_undoSelection.empty() || m_undoSide.empty()) {
        return;
    }
    const size_t t = m_undo.size() - 1;
    m_canRedo = true;
    m_restoreMode = Undoing;
    m_redo.push_back(MakeSnapshot(view.Controls()));
    // Copied, not moved: RestoreByIndex still reads the undo entry during Rebuild.
    m_redoSelection.push_back(m_undoSelection.back());
    view.DeselectAll();
    Rebuild(view, m_undo[t], Undoing);
    m_undo.pop_back();
    // Handed over only after Rebuild, which may have just written the removed names here for
    // RestoreByName to use on redo.
    m_redoSide.push_back(std::move(m_undoSide.back()));
    m_undoSide.pop_back();
    m_undoSelection.pop_back();
    view.RestorePrimary();
    if (t == 0) {
        m_canUndo = false;
    }
    view.update();
}

void CUndoHistory::Redo(CPaldrinView& view)
{
    if (m_redo.empty() || m_redoSelection.empty() || m_redoSide.empty()) {
        return;
    }
    const size_t t = m_redo.size() - 1;
    m_canUndo = true;
    m_restoreMode = Redoing;
    // No limit check is needed: steps reach the redo side only by leaving the undo side, and Push
    // empties redo, so the two sides together stay within ten.
    m_undo.push_back(MakeSnapshot(view.Controls()));
    m_undoSelection.push_back(m_redoSelection.back());
    m_undoSide.push_back(m_redoSide.back());
    view.DeselectAll();
    Rebuild(view, m_redo[t], Redoing);
    m_redo.pop_back();
    m_redoSide.pop_back();
    m_redoSelection.pop_back();
    view.RestorePrimary();
    if (t == 0) {
        m_canRedo = false;
    }
    view.update();
}

void CUndoHistory::Rebuild(CPaldrinView& view, const Snapshot& source, Direction direction)
{
    auto& target = view.MutableControls();
    if (target.size() == source.size()) {
        // The page's name is no part of a step: it changes only by a rename in the page tree,
        // which renames the window, the tree item and the start page with it.
        const std::string pageName = !target.empty() ? target.front()->GetName() : std::string();
        view.SetRestoring(true);
        for (size_t i = 0; i < target.size(); ++i) {
            if (typeid(*target[i]) == typeid(*source[i])) {
                target[i]->CloneFrom(*source[i]);
            } else {
                // The order changed without a step (or a same-page cut-paste moved classes
                // around): a control never reads another class's snapshot; it is made again.
                std::unique_ptr<model::CDFCControl> remade = MakeControlLike(*source[i], view, false);
                target[i] = std::move(remade);
            }
            // Index 0 is settled first, so if the page control itself was remade, the others are
            // pointed at the new object and not at the destroyed one.
            if (i > 0) {
                target[i]->SetForm(target.front().get());
            }
            target[i]->SetView(&view);
        }
        if (!target.empty() && IsPageType(*target.front())) {
            target.front()->SetName(pageName);
        }
        view.SetRestoring(false);
        return;
    }
    if (source.size() < target.size()) {
        if (direction == Undoing) {
            NameMap taken;
            const size_t surplus = target.size() - source.size();
            // Surplus controls come off the end, where added ones are expected. With 4 live
            // controls and 3 in the snapshot, the last is dropped and recorded as key 1.
            for (size_t k = 1; k <= surplus; ++k) {
                taken[static_cast<int>(k)] = target.back()->GetName();
                target.pop_back();
            }
            if (taken.empty()) {
                taken = Placeholder();
            }
            if (!m_undoSide.empty()) {
                m_undoSide.back() = std::move(taken);
            }
        } else {
            RemoveByName(view);
        }
        return;
    }
    if (direction == Undoing) {
        RestoreByIndex(view, source);
    } else {
        RestoreByName(view, source);
    }
}

void CUndoHistory::RestoreByIndex(CPaldrinView& view, const Snapshot& source)
{
    if (m_undoSelection.empty()) {
        return;
    }
    auto& target = view.MutableControls();
    // The map runs in ascending index order, so each insertion puts later ones in the right place:
    // with {1: A, 3: C} and a live list of page, B, A goes in at 1 and C then lands at 3, after B.
    for (const auto& [index, name] : m_undoSelection.back()) {
        if (name == PlaceholderName || index < 0 || static_cast<size_t>(index) >= source.size()) {
            continue;
        }
        std::unique_ptr<model::CDFCControl> control = MakeControlLike(*source[index], view, true);
        const size_t at = std::min(static_cast<size_t>(index), target.size());
        target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), std::move(control));
    }
}

void CUndoHistory::RestoreByName(CPaldrinView& view, const Snapshot& source)
{
    if (m_redoSide.empty()) {
        return;
    }
    auto& target = view.MutableControls();
    for (const auto& [key, name] : m_redoSide.back()) {
        if (name == PlaceholderName) {
            continue;
        }
        // The snapshot holds the state after the redone edit, so the control is copied from there
        // by name; a name not found adds nothing.
        for (const auto& control : source) {
            if (control->GetName() == name) {
                target.push_back(MakeControlLike(*control, view, true));
                break;
            }
        }
    }
}

void CUndoHistory::RemoveByName(CPaldrinView& view)
{
    if (m_redoSelection.empty()) {
        return;
    }
    auto& target = view.MutableControls();
    const NameMap& names = m_redoSelection.back();
    // The count is taken before anything is erased, because the keys refer to the full list. With
    // four controls and keys 1 and 3, erasing the first leaves three, yet key 3 must still be
    // reached.
    const int count = static_cast<int>(target.size());
    for (int i = 0; i < count; ++i) {
        const auto it = names.find(i);
        if (it == names.end() || it->second == PlaceholderName) {
            continue;
        }
        for (auto c = target.begin(); c != target.end(); ++c) {
            if ((*c)->GetName() == it->second) {
                target.erase(c);
                break;
            }
        }
    }
}

}  // namespace pages::designer
