// Editing support of a symbol's detail sheet: where the in-place editor goes and what it starts
// with, clearing the selected fields, and filling the current field from the one before it.

#include "platform/ui/Canvas.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/DetailSheetView.h"
#include "workbench/symbols/PositionLists.h"
#include "workbench/symbols/SymbolOwner.h"
#include "workbench/symbols/TextHelpers.h"

using platform::ui::CanvasPoint;

// Turns the symbol's current field into a pixel position, a start text or an edit. The methods
// that serve either kind of field test CurrentIO before CurrentParameter, so an input or output
// wins if both are set. Positions use the same row lists as hit-testing, which keeps the editor on
// the row a click would find. FillFromPrevious gets its source from GetPreviousIO or
// GetPreviousParameter and passes the changed text to ConnectSignal or SetParameterText.
bool CLogicModule_T::GetCurrentFieldOrigin(CanvasPoint& origin) const
{
    if (CurrentIO != nullptr) {
        return GetIOFieldOrigin(CurrentIO, origin);
    }
    if (CurrentParameter != nullptr) {
        return GetParameterFieldOrigin(CurrentParameter, origin);
    }
    return false;
}

bool CLogicModule_T::GetIOFieldOrigin(const CIO_T* field, CanvasPoint& origin) const
{
    const TDetailSheetView* sheet = DetailSheet();
    if (field == nullptr || sheet == nullptr || field->Pos < 0) {
        return false;
    }
    const bool input = field->IsInput();
    // The lists are indexed by Pos and hold -1 for a slot that is not drawn, such as a field of
    // another page.
    const std::vector<int> rows = input ? GetInputSheetRows() : GetOutputSheetRows();
    const auto pos = static_cast<std::size_t>(field->Pos);
    if (pos >= rows.size() || rows[pos] < 0) {
        return false;  // not on the page shown
    }
    const int p = GetRowHeight() + 5;
    // Dividing before doubling gives the column edge hit-testing uses: a width of 302 puts outputs
    // at 200, not 201.
    origin.x = input ? 5 : 2 * (sheet->SheetClientWidth() / 3);
    // With a row height of 18, p is 23, so row 0 starts at 43 and row 2 at 89, just below each
    // row's 5-pixel gap.
    origin.y = p * (rows[pos] + 1) + 20;
    return true;
}

// Use origin only after a true result: x is already written when the owner's row lookup fails.
bool CLogicModule_T::GetParameterFieldOrigin(const CData_T* parameter, CanvasPoint& origin) const
{
    const TDetailSheetView* sheet = DetailSheet();
    if (parameter == nullptr || sheet == nullptr) {
        return false;
    }
    const int p = GetRowHeight() + 5;
    origin.x = sheet->SheetClientWidth() / 3 + 5;
    if (parameter->Owner == nullptr) {
        const int n = static_cast<int>(Parameters.size());
        // Symbol parameters are placed upwards from the sheet's bottom. With p 23, two field rows
        // and three parameters the height is 168, so index 0 starts at 168 + 5 - 69 = 104.
        origin.y = GetDetailHeight() + 5 - (n - parameter->Index) * p;
        return true;
    }
    // A field's parameter j is drawn j rows below the field's own row.
    CanvasPoint fieldOrigin;
    if (!GetIOFieldOrigin(parameter->Owner, fieldOrigin)) {
        return false;
    }
    origin.y = fieldOrigin.y + parameter->Index * p;
    return true;
}

std::string CLogicModule_T::GetCurrentFieldText() const
{
    if (CurrentIO != nullptr) {
        return CurrentIO->Signal != nullptr ? CurrentIO->Signal->Name : std::string();
    }
    // An empty value gets no unit, so the editor never starts with a unit alone.
    if (CurrentParameter != nullptr && !CurrentParameter->Value.empty()) {
        const CDataDescription_T* description = CurrentParameter->Description;
        return CurrentParameter->Value + (description != nullptr ? description->Unit : std::string());
    }
    return std::string();
}

bool CLogicModule_T::ClearSelectedFields()
{
    if (CurrentIO != nullptr) {
        // Looping over a copy of the pointers keeps the iteration valid even if disconnecting
        // changes SelectedIOs.
        const IO_vector selected = SelectedIOs;
        for (CIO_T* field : selected) {
            if (field->Signal != nullptr) {
                field->DisconnectSignal();
            }
        }
    } else if (CurrentParameter != nullptr) {
        const Paramete_vector selected = SelectedParameters;
        for (CData_T* parameter : selected) {
            parameter->ResetToDefault();
        }
    } else {
        return false;
    }
    GetTreeCaption();
    if (Project != nullptr) {
        Project->SetModified(true);
    }
    return true;
}

CIO_T* CLogicModule_T::GetPreviousIO() const
{
    if (CurrentIO == nullptr) {
        return nullptr;
    }
    return NextFilled(CurrentIO->IsInput() ? Inputs : Outputs, CurrentIO->Pos, -1);
}

// Symbol parameters step back within their own list; field parameters follow body order across
// inputs and outputs.
CData_T* CLogicModule_T::GetPreviousParameter() const
{
    if (CurrentParameter == nullptr) {
        return nullptr;
    }
    const CIO_T* owner = CurrentParameter->Owner;
    if (owner == nullptr) {
        return NextFilled(Parameters, CurrentParameter->Index, -1);
    }
    if (CurrentParameter->Index > 0) {
        return EntryAt(owner->Parameters, CurrentParameter->Index - 1);
    }
    // From the first parameter of the field at position 3, positions 2, 1 and 0 are tried in turn.
    for (int pos = owner->Pos - 1; pos >= 0; --pos) {
        if (const CIO_T* field = GetBodyField(pos)) {
            // Calling back() relies on GetBodyField returning only fields that have parameters.
            return field->Parameters.back();
        }
    }
    return nullptr;
}

bool CLogicModule_T::FillFromPrevious()
{
    if (CurrentIO != nullptr) {
        const CIO_T* previous = GetPreviousIO();
        // A previous field without a signal leaves the current one as it is.
        if (previous != nullptr && previous->Signal != nullptr) {
            ConnectSignal(CurrentIO, IncrementTrailingNumber(previous->Signal->Name));
        }
    } else if (CurrentParameter != nullptr) {
        const CData_T* previous = GetPreviousParameter();
        if (previous != nullptr && !previous->Value.empty()) {
            // The source is the bare value, without the unit that GetCurrentFieldText appends.
            SetParameterText(CurrentParameter, IncrementTrailingNumber(previous->Value));
        }
    }
    return false;
}
