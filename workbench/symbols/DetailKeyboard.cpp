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

// The nearest filled slot after (step 1) or before (step -1) position p.
template <class T>
T* NextFilled(const std::vector<T*>& list, int p, int step)
{
    for (int i = p + step; HasEntry(list, i); i += step) {
        if (list[static_cast<std::size_t>(i)] != nullptr) {
            return list[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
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

CData_T* CLogicModule_T::GetFirstIOParameter() const
{
    const int count = GetMaxIOCount();
    for (int pos = 0; pos < count; ++pos) {
        if (const CIO_T* field = GetBodyField(pos)) {
            return field->Parameters.front();
        }
    }
    return nullptr;
}

CData_T* CLogicModule_T::GetLastIOParameter() const
{
    for (int pos = GetMaxIOCount() - 1; pos >= 0; --pos) {
        if (const CIO_T* field = GetBodyField(pos)) {
            return field->Parameters.back();
        }
    }
    return nullptr;
}

// ---- the arrow keys ----

bool CLogicModule_T::MoveCurrentLeft()
{
    if (CurrentIO != nullptr) {
        if (CurrentIO->IsInput()) {
            return false;
        }
        CIO_T* output = CurrentIO;
        CIO_T* input = EntryAt(Inputs, output->Pos);
        CIO_T* target = !output->Parameters.empty() ? output : input;
        if (target == nullptr) {
            return false;
        }
        if (!target->Parameters.empty()) {
            SelectParameter(target->Parameters.front());
            ClearIOSelection();
            CurrentIO = nullptr;
        } else {
            ClearIOSelection();
            SelectIO(target);
        }
        return true;
    }
    if (CurrentParameter == nullptr || CurrentParameter->Owner == nullptr) {
        return false;
    }
    CIO_T* owner = CurrentParameter->Owner;
    CIO_T* input = owner->IsInput() ? owner : EntryAt(Inputs, owner->Pos);
    if (input == nullptr) {
        return false;
    }
    ClearIOSelection();
    SelectIO(input);
    CurrentParameter = nullptr;
    ClearParameterSelection();
    return true;
}

bool CLogicModule_T::MoveCurrentRight()
{
    if (CurrentIO != nullptr) {
        if (!CurrentIO->IsInput()) {
            return false;
        }
        CIO_T* input = CurrentIO;
        CIO_T* output = EntryAt(Outputs, input->Pos);
        CIO_T* target = !input->Parameters.empty() ? input : output;
        if (target == nullptr) {
            return false;
        }
        if (!target->Parameters.empty()) {
            SelectParameter(target->Parameters.front());
            ClearIOSelection();
            CurrentIO = nullptr;
        } else {
            ClearIOSelection();
            SelectIO(target);
        }
        return true;
    }
    if (CurrentParameter == nullptr || CurrentParameter->Owner == nullptr) {
        return false;
    }
    CIO_T* owner = CurrentParameter->Owner;
    CIO_T* output = owner->IsInput() ? EntryAt(Outputs, owner->Pos) : owner;
    if (output == nullptr) {
        return false;
    }
    ClearIOSelection();
    SelectIO(output);
    CurrentParameter = nullptr;
    ClearParameterSelection();
    return true;
}

bool CLogicModule_T::MoveCurrentDown()
{
    if (CurrentIO != nullptr) {
        CIO_T* next = NextFilled(CurrentIO->IsInput() ? Inputs : Outputs, CurrentIO->Pos, 1);
        if (next == nullptr) {
            return false;
        }
        ClearIOSelection();
        SelectIO(next);
        return true;
    }
    if (CurrentParameter == nullptr) {
        return false;
    }
    CData_T* next = nullptr;
    if (const CIO_T* owner = CurrentParameter->Owner) {
        next = EntryAt(owner->Parameters, CurrentParameter->Index + 1);
        for (int pos = owner->Pos + 1; next == nullptr && pos < GetMaxIOCount(); ++pos) {
            if (const CIO_T* field = GetBodyField(pos)) {
                next = field->Parameters.front();
            }
        }
    } else {
        next = NextFilled(Parameters, CurrentParameter->Index, 1);
    }
    if (next == nullptr) {
        return false;
    }
    ClearParameterSelection();
    SelectParameter(next);
    return true;
}

bool CLogicModule_T::MoveCurrentUp()
{
    if (CurrentIO != nullptr) {
        CIO_T* previous = NextFilled(CurrentIO->IsInput() ? Inputs : Outputs, CurrentIO->Pos, -1);
        if (previous == nullptr) {
            return false;
        }
        ClearIOSelection();
        SelectIO(previous);
        return true;
    }
    if (CurrentParameter == nullptr) {
        return false;
    }
    CData_T* previous = nullptr;
    if (const CIO_T* owner = CurrentParameter->Owner) {
        previous = EntryAt(owner->Parameters, CurrentParameter->Index - 1);
        for (int pos = owner->Pos - 1; previous == nullptr && pos >= 0; --pos) {
            if (const CIO_T* field = GetBodyField(pos)) {
                previous = field->Parameters.back();
            }
        }
    } else {
        previous = NextFilled(Parameters, CurrentParameter->Index, -1);
    }
    if (previous == nullptr) {
        return false;
    }
    ClearParameterSelection();
    SelectParameter(previous);
    return true;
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
    if (step < 0) {
        for (int i = end - 1; i > a; --i) {
            if (all[static_cast<std::size_t>(i)] != nullptr && all[static_cast<std::size_t>(i)]->IsSelected) {
                Unmark(all[static_cast<std::size_t>(i)], symbol.SelectedParameters);
                return true;
            }
        }
    } else {
        for (int i = 0; i < a; ++i) {
            if (all[static_cast<std::size_t>(i)] != nullptr && all[static_cast<std::size_t>(i)]->IsSelected) {
                Unmark(all[static_cast<std::size_t>(i)], symbol.SelectedParameters);
                return true;
            }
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

}  // namespace

bool CLogicModule_T::ExtendSelectionUp()
{
    if (CurrentIO != nullptr) {
        return ExtendInList(CurrentIO->IsInput() ? Inputs : Outputs, CurrentIO->Pos, -1, SelectedIOs);
    }
    if (CurrentParameter == nullptr) {
        return false;
    }
    if (CurrentParameter->Owner == nullptr) {
        return ExtendInList(Parameters, CurrentParameter->Index, -1, SelectedParameters);
    }
    return ExtendParameters(*this, CurrentParameter, -1);
}

bool CLogicModule_T::ExtendSelectionDown()
{
    if (CurrentIO != nullptr) {
        return ExtendInList(CurrentIO->IsInput() ? Inputs : Outputs, CurrentIO->Pos, 1, SelectedIOs);
    }
    if (CurrentParameter == nullptr) {
        return false;
    }
    if (CurrentParameter->Owner == nullptr) {
        return ExtendInList(Parameters, CurrentParameter->Index, 1, SelectedParameters);
    }
    return ExtendParameters(*this, CurrentParameter, 1);
}
