// The keyboard on a symbol's detail sheet: the arrow keys move the current field, Shift+Up and
// Shift+Down grow or shrink the selection around it (as in a list box), Home and End find the
// first and last field of a kind.

#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/PositionLists.h"

#include <algorithm>

namespace {

template <class T>
T* FirstFilled(const std::vector<T*>& list)
{
    const auto it = std::find_if(list.begin(), list.end(), [](const T* entry) { return entry != nullptr; });
    return it != list.end() ? *it : nullptr;
}

template <class T>
T* LastFilled(const std::vector<T*>& list)
{
    const auto it = std::find_if(list.rbegin(), list.rend(), [](const T* entry) { return entry != nullptr; });
    return it != list.rend() ? *it : nullptr;
}

template <class T>
void Unmark(T* entry, std::vector<T*>& selected)
{
    entry->IsSelected = false;
    selected.erase(std::remove(selected.begin(), selected.end(), entry), selected.end());
}

template <class T>
void Mark(T* entry, std::vector<T*>& selected)
{
    entry->IsSelected = true;
    selected.push_back(entry);
}

// One Shift+Up (step -1) or Shift+Down (step 1) in a position list around the anchor at p: on the
// far side a run of selected slots next to the nearest selected one loses its outer end; without
// one, the nearest unselected filled slot on the near side joins the selection.
template <class T>
bool ExtendInList(std::vector<T*>& list, int p, int step, std::vector<T*>& selected)
{
    // The far side: below the anchor for Shift+Up, above it for Shift+Down.
    T* outer = nullptr;
    for (int i = p - step; HasEntry(list, i); i -= step) {
        T* entry = list[static_cast<std::size_t>(i)];
        if (entry == nullptr) {
            continue;
        }
        if (!entry->IsSelected) {
            if (outer != nullptr) {
                break;
            }
            continue;
        }
        outer = entry;
    }
    if (outer != nullptr) {
        Unmark(outer, selected);
        return true;
    }
    for (int i = p + step; HasEntry(list, i); i += step) {
        T* entry = list[static_cast<std::size_t>(i)];
        if (entry != nullptr && !entry->IsSelected) {
            Mark(entry, selected);
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- Home and End ----

CIO_T* CLogicModule_T::GetFirstInput() const
{
    return FirstFilled(Inputs);
}

CIO_T* CLogicModule_T::GetFirstOutput() const
{
    return FirstFilled(Outputs);
}

CData_T* CLogicModule_T::GetFirstLogicParameter() const
{
    return FirstFilled(Parameters);
}

CIO_T* CLogicModule_T::GetLastInput() const
{
    return LastFilled(Inputs);
}

CIO_T* CLogicModule_T::GetLastOutput() const
{
    return LastFilled(Outputs);
}

CData_T* CLogicModule_T::GetLastLogicParameter() const
{
    return LastFilled(Parameters);
}

namespace {

// The first (last) field parameter in body order: the first parameter of the first field that
// carries any, or the last parameter of the last one.
CData_T* BodyEndParameter(const CLogicModule_T& symbol, bool last)
{
    const int count = symbol.GetMaxIOCount();
    for (int i = 0; i < count; ++i) {
        if (const CIO_T* field = symbol.GetBodyField(last ? count - 1 - i : i)) {
            return last ? field->Parameters.back() : field->Parameters.front();
        }
    }
    return nullptr;
}

}  // namespace

CData_T* CLogicModule_T::GetFirstIOParameter() const
{
    return BodyEndParameter(*this, false);
}

CData_T* CLogicModule_T::GetLastIOParameter() const
{
    return BodyEndParameter(*this, true);
}

// ---- the arrow keys ----

namespace {

// Left (toRight false) or Right (toRight true). From an input or output on the near side of its
// row (an output for Left, an input for Right): its own first parameter when it has any, else the
// field across the row (its first parameter when it has any). From a field parameter: the field
// on the row's side the key points to.
bool MoveAcross(CLogicModule_T& symbol, bool toRight)
{
    IO_vector& farList = toRight ? symbol.Outputs : symbol.Inputs;
    if (CIO_T* own = symbol.CurrentIO) {
        if (own->IsInput() != toRight) {
            return false;
        }
        CIO_T* target = !own->Parameters.empty() ? own : EntryAt(farList, own->Pos);
        if (target == nullptr) {
            return false;
        }
        if (!target->Parameters.empty()) {
            symbol.SelectParameter(target->Parameters.front());
            symbol.ClearIOSelection();
            symbol.CurrentIO = nullptr;
        } else {
            symbol.ClearIOSelection();
            symbol.SelectIO(target);
        }
        return true;
    }
    if (symbol.CurrentParameter == nullptr || symbol.CurrentParameter->Owner == nullptr) {
        return false;
    }
    CIO_T* owner = symbol.CurrentParameter->Owner;
    CIO_T* target = owner->IsInput() != toRight ? owner : EntryAt(farList, owner->Pos);
    if (target == nullptr) {
        return false;
    }
    symbol.ClearIOSelection();
    symbol.SelectIO(target);
    symbol.CurrentParameter = nullptr;
    symbol.ClearParameterSelection();
    return true;
}

// Down (step 1) or Up (step -1): the nearest filled slot in the current field's list; from a field
// parameter the next (previous) one in body order; from a symbol parameter the nearest filled slot.
bool MoveAlong(CLogicModule_T& symbol, int step)
{
    if (const CIO_T* current = symbol.CurrentIO) {
        CIO_T* next = NextFilled(current->IsInput() ? symbol.Inputs : symbol.Outputs, current->Pos, step);
        if (next == nullptr) {
            return false;
        }
        symbol.ClearIOSelection();
        symbol.SelectIO(next);
        return true;
    }
    const CData_T* current = symbol.CurrentParameter;
    if (current == nullptr) {
        return false;
    }
    CData_T* next = nullptr;
    if (const CIO_T* owner = current->Owner) {
        next = EntryAt(owner->Parameters, current->Index + step);
        const int count = symbol.GetMaxIOCount();
        for (int pos = owner->Pos + step; next == nullptr && pos >= 0 && pos < count; pos += step) {
            if (const CIO_T* field = symbol.GetBodyField(pos)) {
                next = step > 0 ? field->Parameters.front() : field->Parameters.back();
            }
        }
    } else {
        next = NextFilled(symbol.Parameters, current->Index, step);
    }
    if (next == nullptr) {
        return false;
    }
    symbol.ClearParameterSelection();
    symbol.SelectParameter(next);
    return true;
}

}  // namespace

bool CLogicModule_T::MoveCurrentLeft()
{
    return MoveAcross(*this, false);
}

bool CLogicModule_T::MoveCurrentRight()
{
    return MoveAcross(*this, true);
}

bool CLogicModule_T::MoveCurrentDown()
{
    return MoveAlong(*this, 1);
}

bool CLogicModule_T::MoveCurrentUp()
{
    return MoveAlong(*this, -1);
}

// ---- Shift+Up and Shift+Down ----

namespace {

// The field parameters in body order.
Paramete_vector BodyOrderParameters(const CLogicModule_T& symbol)
{
    Paramete_vector all;
    const int count = symbol.GetMaxIOCount();
    for (int pos = 0; pos < count; ++pos) {
        if (const CIO_T* field = symbol.GetBodyField(pos)) {
            all.insert(all.end(), field->Parameters.begin(), field->Parameters.end());
        }
    }
    return all;
}

// Shift+Up (step -1) or Shift+Down (step 1) around a field parameter: the selected parameter
// farthest from the anchor on the far side (walking in from the end) is deselected; without one,
// the nearest unselected parameter on the near side is selected.
bool ExtendParameters(CLogicModule_T& symbol, CData_T* anchor, int step)
{
    Paramete_vector all = BodyOrderParameters(symbol);
    const auto it = std::find(all.begin(), all.end(), anchor);
    if (it == all.end()) {
        return false;
    }
    const int a = static_cast<int>(it - all.begin());
    const int end = static_cast<int>(all.size());
    // The far side, walked from its outer end towards the anchor.
    for (int i = step < 0 ? end - 1 : 0; i != a; i += step) {
        CData_T* parameter = all[static_cast<std::size_t>(i)];
        if (parameter != nullptr && parameter->IsSelected) {
            Unmark(parameter, symbol.SelectedParameters);
            return true;
        }
    }
    for (int i = a + step; i >= 0 && i < end; i += step) {
        CData_T* parameter = all[static_cast<std::size_t>(i)];
        if (parameter != nullptr && !parameter->IsSelected) {
            Mark(parameter, symbol.SelectedParameters);
            return true;
        }
    }
    return false;
}

// Shift+Up (step -1) or Shift+Down (step 1) around the current field or parameter.
bool ExtendSelection(CLogicModule_T& symbol, int step)
{
    if (const CIO_T* current = symbol.CurrentIO) {
        return ExtendInList(current->IsInput() ? symbol.Inputs : symbol.Outputs, current->Pos, step,
                            symbol.SelectedIOs);
    }
    CData_T* current = symbol.CurrentParameter;
    if (current == nullptr) {
        return false;
    }
    if (current->Owner == nullptr) {
        return ExtendInList(symbol.Parameters, current->Index, step, symbol.SelectedParameters);
    }
    return ExtendParameters(symbol, current, step);
}

}  // namespace

bool CLogicModule_T::ExtendSelectionUp()
{
    return ExtendSelection(*this, -1);
}

bool CLogicModule_T::ExtendSelectionDown()
{
    return ExtendSelection(*this, 1);
}
