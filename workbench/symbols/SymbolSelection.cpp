// The selection of a symbol's fields and parameters in its detail window.

#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/PositionLists.h"

#include <algorithm>

// Makes the field current even when it is selected already. Null is ignored, which lets
// SelectAllSignals pass position lists with gaps straight through.
void CLogicModule_T::SelectIO(CIO_T* field)
{
    if (field == nullptr) {
        return;
    }
    CurrentIO = field;
    field->IsSelected = true;
    // Each field is listed once, so a single erase in Deselect is enough to take it out.
    if (std::find(SelectedIOs.begin(), SelectedIOs.end(), field) == SelectedIOs.end()) {
        SelectedIOs.push_back(field);
    }
}

void CLogicModule_T::SelectParameter(CData_T* parameter)
{
    if (parameter == nullptr) {
        return;
    }
    CurrentParameter = parameter;
    parameter->IsSelected = true;
    if (std::find(SelectedParameters.begin(), SelectedParameters.end(), parameter) == SelectedParameters.end()) {
        SelectedParameters.push_back(parameter);
    }
}

// The flags are reset through the list, so this has to happen before the list is emptied.
// CurrentIO is left as it is.
void CLogicModule_T::ClearIOSelection()
{
    for (CIO_T* field : SelectedIOs) {
        field->IsSelected = false;
    }
    SelectedIOs.clear();
}

void CLogicModule_T::ClearParameterSelection()
{
    for (CData_T* parameter : SelectedParameters) {
        parameter->IsSelected = false;
    }
    SelectedParameters.clear();
}

void CLogicModule_T::ClearSelection()
{
    ClearIOSelection();
    ClearParameterSelection();
}

namespace {

// Takes a selected member out of its selection list; when it was current, the first remaining
// entry becomes current (none when the list is empty).
template <class T>
void Deselect(T* entry, std::vector<T*>& selected, T*& current)
{
    // The flag is a quick test; the list decides. A flagged member missing from this list keeps
    // its flag.
    if (entry == nullptr || !entry->IsSelected) {
        return;
    }
    const auto it = std::find(selected.begin(), selected.end(), entry);
    if (it == selected.end()) {
        return;
    }
    entry->IsSelected = false;
    selected.erase(it);
    if (current == entry) {
        // With A, B and C selected and B current, deselecting B leaves A and C, and A becomes
        // current.
        current = selected.empty() ? nullptr : selected.front();
    }
}

}  // namespace

void CLogicModule_T::DeselectIO(CIO_T* field)
{
    Deselect(field, SelectedIOs, CurrentIO);
}

void CLogicModule_T::DeselectParameter(CData_T* parameter)
{
    Deselect(parameter, SelectedParameters, CurrentParameter);
}

// The last field passed to SelectIO ends up current: the last output, or the last input when there
// are no outputs.
void CLogicModule_T::SelectAllSignals()
{
    ClearSelection();
    CurrentParameter = nullptr;
    for (CIO_T* field : Inputs) {
        SelectIO(field);
    }
    for (CIO_T* field : Outputs) {
        SelectIO(field);
    }
}

// Walks the positions through GetBodyField, so where input and output at one position both have
// parameters, only the input's are selected.
void CLogicModule_T::SelectAllIOParameters()
{
    ClearSelection();
    CurrentIO = nullptr;
    const int count = GetMaxIOCount();
    for (int pos = 0; pos < count; ++pos) {
        if (CIO_T* field = GetBodyField(pos)) {
            for (CData_T* parameter : field->Parameters) {
                SelectParameter(parameter);
            }
        }
    }
}

void CLogicModule_T::SelectAllLogicParameters()
{
    ClearSelection();
    CurrentIO = nullptr;
    for (CData_T* parameter : Parameters) {
        SelectParameter(parameter);
    }
}

void CLogicModule_T::SortIOSelection()
{
    // Fields that compare equal keep the order in which they were selected.
    std::stable_sort(SelectedIOs.begin(), SelectedIOs.end(), CompareIOByPos);
}

// The input wins over the output at the same position, but only when it has parameters. Null means
// that neither side has any there.
CIO_T* CLogicModule_T::GetBodyField(int pos) const
{
    CIO_T* input = EntryAt(Inputs, pos);
    if (input != nullptr && !input->Parameters.empty()) {
        return input;
    }
    CIO_T* output = EntryAt(Outputs, pos);
    if (output != nullptr && !output->Parameters.empty()) {
        return output;
    }
    return nullptr;
}

// Removes every reference the selection holds to the field and its parameters. It reads the
// field's parameter list, so the field must still exist. Unlike DeselectIO it picks no successor:
// CurrentIO becomes null.
void CLogicModule_T::ForgetField(CIO_T* field)
{
    if (field == nullptr) {
        return;
    }
    EraseMember(SelectedIOs, field);
    if (CurrentIO == field) {
        CurrentIO = nullptr;
    }
    for (CData_T* parameter : field->Parameters) {
        ForgetParameter(parameter);
    }
}

// Works for unselected parameters too, and clears CurrentParameter even when the parameter is not
// in the list.
void CLogicModule_T::ForgetParameter(CData_T* parameter)
{
    if (parameter == nullptr) {
        return;
    }
    EraseMember(SelectedParameters, parameter);
    if (CurrentParameter == parameter) {
        CurrentParameter = nullptr;
    }
}
