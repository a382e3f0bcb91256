// The selection of a symbol's fields and parameters in its detail window.

#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/PositionLists.h"

#include <algorithm>

void CLogicModule_T::SelectIO(CIO_T* field)
{
    if (field == nullptr) {
        return;
    }
    CurrentIO = field;
    field->IsSelected = true;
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
