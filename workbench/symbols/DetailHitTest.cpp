// The mouse on a symbol's detail sheet: which field lies under a point, and how a click with Shift
// or Ctrl changes the selection. A point hits the cell drawn under it (the rows come from the
// sheet geometry), so a field with several parameters answers on every row it is drawn on.

#include "platform/ui/Canvas.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/DetailSheetView.h"
#include "workbench/symbols/PositionLists.h"

#include <algorithm>

namespace {

// Where a point lies on the sheet.
struct TSheetPoint {
    int h = 0;         // row height
    int p = 0;         // row pitch
    int w = 0;         // column width
    int column = 0;    // 0 inputs, 1 body, 2 outputs
    int row = 0;       // row of the input/output area
    int gap = 0;       // pixels below the top of the row's pitch (the first 5 are the gap)
    int inColumn = 0;  // pixels from the left edge of the column
};

// The field of the list drawn on the row (its signal cell), or null.
CIO_T* FieldOnRow(const IO_vector& list, const std::vector<int>& rows, int row)
{
    for (std::size_t i = 0; i < rows.size() && i < list.size(); ++i) {
        if (rows[i] == row) {
            return list[i];
        }
    }
    return nullptr;
}

// The parameter whose value cell is drawn on the row of the body column: the parameters of a field
// take the rows from the field's own row on. Inputs are looked at before outputs.
CData_T* ParameterOnRow(const IO_vector& list, const std::vector<int>& rows, int row)
{
    for (std::size_t i = 0; i < rows.size() && i < list.size(); ++i) {
        const CIO_T* field = list[i];
        if (field == nullptr || rows[i] < 0) {
            continue;
        }
        const int k = row - rows[i];
        if (k >= 0 && k < static_cast<int>(field->Parameters.size())) {
            return field->Parameters[static_cast<std::size_t>(k)];
        }
    }
    return nullptr;
}

template <class T>
void Mark(T* entry, std::vector<T*>& selected)
{
    if (entry != nullptr && !entry->IsSelected) {
        entry->IsSelected = true;
        selected.push_back(entry);
    }
}

// Marks the filled slots of the list from position a to position b, whichever comes first.
template <class T>
void MarkRange(const std::vector<T*>& list, int a, int b, std::vector<T*>& selected)
{
    const int hi = std::max(a, b);
    for (int k = std::min(a, b); k <= hi; ++k) {
        Mark(EntryAt(list, k), selected);
    }
}

// Steps shared by the three lookups: the sheet and the point's place on it; false for a point
// outside the sheet (the margins, above the first row, below the sheet) or without a sheet.
bool LocatePoint(const CLogicModule_T& symbol, int x, int y, TSheetPoint& at)
{
    TDetailSheetView* sheet = symbol.DetailSheet();
    if (sheet == nullptr) {
        return false;
    }
    const int width = sheet->SheetClientWidth();
    at.h = symbol.GetRowHeight();
    at.p = at.h + 5;
    at.w = width / 3;
    if (at.w <= 0 || x < 5 || x > width - 5 || y < at.h + 25 || y > symbol.GetDetailHeight()) {
        return false;
    }
    at.column = x / at.w;
    at.row = (y - (at.h + 20)) / at.p;
    at.gap = (y - (at.h + 20)) % at.p;
    at.inColumn = x % at.w;
    return true;
}

// The symbol parameter slot under a point below the input/output rows, or null.
CData_T* LogicParameterAt(const CLogicModule_T& symbol, const TSheetPoint& at, int y)
{
    const int y0 = (symbol.GetDetailRowCount() + 1) * at.p + 30;
    if (y < y0 || at.column != 1 || at.inColumn < 5 || at.inColumn > at.w - 5 || (y - y0) % at.p < 5) {
        return nullptr;
    }
    return EntryAt(symbol.Parameters, (y - y0) / at.p);
}

// The input/output area's margins: the gap under a row, the first 6 and the last 4 pixels of a column.
bool InFieldCell(const TSheetPoint& at)
{
    return at.gap >= 5 && at.inColumn >= 6 && at.inColumn <= at.w - 5;
}

// A click on a parameter: the field selection goes. Symbol parameters and field parameters never
// share the parameter selection: Ctrl toggles the parameter (dropping a selection of the other
// kind first), Shift marks the run from the current parameter when it is of the same kind (else
// selects the parameter alone), a plain click selects the parameter alone.
void ClickParameter(CLogicModule_T& symbol, CData_T* found, bool shift, bool ctrl)
{
    symbol.ClearIOSelection();
    symbol.CurrentIO = nullptr;
    const CData_T* anchor = symbol.CurrentParameter;
    const bool sameKind = anchor != nullptr && (anchor->Owner == nullptr) == (found->Owner == nullptr);
    if (ctrl) {
        if (anchor != nullptr && !sameKind) {
            symbol.ClearParameterSelection();
        }
        if (found->IsSelected) {
            symbol.DeselectParameter(found);
        } else {
            symbol.SelectParameter(found);
        }
        return;
    }
    symbol.ClearParameterSelection();
    if (!shift || !sameKind) {
        symbol.SelectParameter(found);
    } else if (found->Owner == nullptr) {
        MarkRange(symbol.Parameters, anchor->Index, found->Index, symbol.SelectedParameters);
    } else if (anchor->Owner == found->Owner) {
        MarkRange(anchor->Owner->Parameters, anchor->Index, found->Index, symbol.SelectedParameters);
    } else {
        // From the anchor to the found parameter in body order: the first field from the upper
        // one's parameter on, the fields between entirely, the last one up to the lower one's
        // parameter.
        const int a = anchor->Owner->Pos;
        const int b = found->Owner->Pos;
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        for (int pos = lo; pos <= hi; ++pos) {
            const CIO_T* field = symbol.GetBodyField(pos);
            if (field == nullptr) {
                continue;
            }
            const int from = pos == lo ? (a == lo ? anchor->Index : found->Index) : 0;
            const int to =
                pos == hi ? (a == hi ? anchor->Index : found->Index) : static_cast<int>(field->Parameters.size()) - 1;
            for (int k = from; k <= to; ++k) {
                Mark(EntryAt(field->Parameters, k), symbol.SelectedParameters);
            }
        }
    }
}

}  // namespace

CIO_T* CLogicModule_T::GetIOAtPoint(int x, int y) const
{
    TSheetPoint at;
    if (!LocatePoint(*this, x, y, at) || at.row >= GetDetailRowCount() || !InFieldCell(at)) {
        return nullptr;
    }
    if (at.column == 0) {
        return FieldOnRow(Inputs, GetInputSheetRows(), at.row);
    }
    if (at.column == 2) {
        return FieldOnRow(Outputs, GetOutputSheetRows(), at.row);
    }
    return nullptr;
}

CIO_T* CLogicModule_T::GetLabelAtPoint(int x, int y) const
{
    TSheetPoint at;
    if (!LocatePoint(*this, x, y, at) || at.row >= GetDetailRowCount() || at.column != 1) {
        return nullptr;
    }
    // The input's label starts at the left of the middle column, the output's ends at its right.
    CIO_T* input = FieldOnRow(Inputs, GetInputSheetRows(), at.row);
    CIO_T* output = FieldOnRow(Outputs, GetOutputSheetRows(), at.row);
    if (input == nullptr || output == nullptr) {
        return input != nullptr ? input : output;
    }
    return at.inColumn < at.w / 2 ? input : output;
}

CData_T* CLogicModule_T::GetParameterAtPoint(int x, int y) const
{
    TSheetPoint at;
    if (!LocatePoint(*this, x, y, at)) {
        return nullptr;
    }
    if (at.row >= GetDetailRowCount()) {
        return LogicParameterAt(*this, at, y);
    }
    if (!InFieldCell(at) || at.column != 1) {
        return nullptr;
    }
    if (CData_T* parameter = ParameterOnRow(Inputs, GetInputSheetRows(), at.row)) {
        return parameter;
    }
    return ParameterOnRow(Outputs, GetOutputSheetRows(), at.row);
}

bool CLogicModule_T::SelectAtPoint(int x, int y, bool shift, bool ctrl)
{
    TSheetPoint at;
    if (!LocatePoint(*this, x, y, at)) {
        return false;
    }

    if (at.row >= GetDetailRowCount()) {
        CData_T* found = LogicParameterAt(*this, at, y);
        if (found == nullptr) {
            return false;
        }
        ClickParameter(*this, found, shift, ctrl);
        return true;
    }

    if (!InFieldCell(at)) {
        return false;
    }

    if (at.column == 1) {
        CData_T* found = ParameterOnRow(Inputs, GetInputSheetRows(), at.row);
        if (found == nullptr) {
            found = ParameterOnRow(Outputs, GetOutputSheetRows(), at.row);
        }
        if (found == nullptr) {
            return false;
        }
        ClickParameter(*this, found, shift, ctrl);
        return true;
    }

    const bool inputs = at.column == 0;
    IO_vector& list = inputs ? Inputs : Outputs;
    CIO_T* found = FieldOnRow(list, inputs ? GetInputSheetRows() : GetOutputSheetRows(), at.row);
    if (found == nullptr) {
        return false;
    }
    ClearParameterSelection();
    CurrentParameter = nullptr;
    if (ctrl) {
        if (found->IsSelected) {
            DeselectIO(found);
        } else {
            SelectIO(found);
        }
    } else if (shift) {
        ClearIOSelection();
        if (CurrentIO == nullptr || CurrentIO->IsInput() != inputs) {
            SelectIO(found);
        } else {
            MarkRange(list, CurrentIO->Pos, found->Pos, SelectedIOs);
        }
    } else if (found->IsSelected) {
        CurrentIO = found;
    } else {
        ClearIOSelection();
        SelectIO(found);
    }
    return true;
}
