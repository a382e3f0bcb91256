// The geometry of a symbol's detail sheet: row height, sheet height and the row each input and
// output is drawn on. Drawing, hit-testing, the keyboard and the in-place editor all take their
// rows from here, so a field answers where it is drawn.

#include "platform/ui/Canvas.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CIOSectionDescription.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/DetailFormHandle.h"
#include "workbench/symbols/DetailSheetView.h"

#include <algorithm>

TDetailSheetView* CLogicModule_T::DetailSheet() const
{
    return dynamic_cast<TDetailSheetView*>(DetailForm.get());
}

int CLogicModule_T::GetRowHeight() const
{
    TDetailSheetView* sheet = DetailSheet();
    if (sheet == nullptr) {
        return 0;
    }
    return sheet->SheetCanvas().TextHeight("A") + 5;
}

int CLogicModule_T::GetDetailHeight() const
{
    const int p = GetRowHeight() + 5;
    const int n = static_cast<int>(Parameters.size());
    const int height = (GetDetailRowCount() + n + 1) * p + 20;
    return n > 0 ? height + 10 : height;
}

int CLogicModule_T::GetFirstSectionExtraRows() const
{
    const CIO_T* first = Inputs.empty() ? nullptr : Inputs.front();
    if (first == nullptr || first->Section == nullptr) {
        return 0;
    }
    int extra = 0;
    const int count = std::min(first->Section->Count, static_cast<int>(Inputs.size()));
    for (int i = 0; i < count; ++i) {
        if (const CIO_T* field = Inputs[static_cast<std::size_t>(i)]) {
            extra += field->GetRowCount() - 1;
        }
    }
    return extra;
}

bool CLogicModule_T::IsPagedLayout() const
{
    return OwnerDevice != nullptr && IsPagedDeviceType(ID);
}

bool CLogicModule_T::IsStackedLayout() const
{
    if (IsPagedLayout() || Inputs.empty()) {
        return false;
    }
    const CIO_T* first = Inputs.front();
    if (first == nullptr || first->Parameters.empty() || first->Section == nullptr || !first->Section->IsActiveIO) {
        return false;
    }
    const CData_T* parameter = first->Parameters.front();
    return parameter != nullptr && parameter->Description != nullptr && parameter->Description->IsActiveParameter;
}

namespace {

// Paged layout: only the fields of the page's signal type, one after another from row 0.
std::vector<int> PagedRows(const IO_vector& list, int page)
{
    std::vector<int> rows(list.size(), -1);
    int row = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CIO_T* field = list[i];
        if (field != nullptr && field->Section != nullptr && field->Section->SignalType == page) {
            rows[i] = row;
            row += field->GetRowCount();
        }
    }
    return rows;
}

// From the first row on: a field takes its rows, an empty slot one blank row or none.
std::vector<int> StackedRows(const IO_vector& list, int firstRow, int emptyRows)
{
    std::vector<int> rows(list.size(), -1);
    int row = firstRow;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (const CIO_T* field = list[i]) {
            rows[i] = row;
            row += field->GetRowCount();
        } else {
            row += emptyRows;
        }
    }
    return rows;
}

}  // namespace

std::vector<int> CLogicModule_T::GetInputSheetRows() const
{
    if (IsPagedLayout()) {
        return PagedRows(Inputs, DetailDisplayMode());
    }
    return StackedRows(Inputs, 0, 1);
}

std::vector<int> CLogicModule_T::GetOutputSheetRows() const
{
    if (IsPagedLayout()) {
        return PagedRows(Outputs, DetailDisplayMode());
    }
    if (IsStackedLayout()) {
        return StackedRows(Outputs, GetInputRowCount(), 0);
    }
    return StackedRows(Outputs, 0, 1);
}
