/*
 * Carries out copy, cut and paste for a symbol's detail fields, and paste for a whole symbol, all
 * through the global clipboard. The clipboard's kind decides what a paste does: signal names go to
 * inputs or outputs, text goes to the current parameter, and a symbol goes into the project. The
 * functions report with false or null that there was nothing to act on.
 */
#include "workbench/ui/ProgramEditCommands.h"

#include "workbench/config/CProject.h"
#include "workbench/symbols/ApplyTypedValues.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <cstddef>
#include <memory>

bool CopyDetailFields(CLogicModule_T& symbol, bool cut)
{
    if (g_pClipboard == nullptr) {
        return false;
    }
    if (symbol.CurrentIO == nullptr && symbol.CurrentParameter != nullptr) {
        // A value is only copied: cutting leaves the parameter as it is.
        const std::string text = symbol.CurrentParameter->Value;
        g_pClipboard->Clear();
        g_pClipboard->SetText(text);
        return true;
    }
    if (symbol.CurrentIO == nullptr) {
        return false;
    }
    g_pClipboard->Clear();
    // Names are stored in the order of the loop below, and a paste hands them out in that same
    // order.
    symbol.SortIOSelection();
    bool unbound = false;
    for (CIO_T* field : symbol.SelectedIOs) {
        if (field == nullptr) {
            continue;
        }
        // A field without a signal still adds an empty name, which keeps the places of the names
        // after it. The name is taken before a cut disconnects the signal.
        g_pClipboard->AddSignalName(field->Signal != nullptr ? field->Signal->Name : std::string());
        if (cut && field->Signal != nullptr) {
            field->DisconnectSignal();
            unbound = true;
        }
    }
    // Cutting fields that had no signals changes nothing, so the project is not marked as
    // modified.
    if (unbound) {
        symbol.GetTreeCaption();
        if (symbol.Project != nullptr) {
            symbol.Project->SetModified(true);
        }
    }
    return true;
}

bool PasteIntoDetail(CLogicModule_T& symbol)
{
    if (g_pClipboard == nullptr) {
        return false;
    }
    if (g_pClipboard->Kind == CClipboard_T::KindSignalNames) {
        CIO_T* current = symbol.CurrentIO;
        if (current == nullptr) {
            return false;
        }
        const IO_vector& list = current->IsInput() ? symbol.Inputs : symbol.Outputs;
        const std::vector<std::string>& names = g_pClipboard->SignalNames;
        std::size_t next = 0;
        // Starts at the current field and stops at the end of the list or of the names. Names "A",
        // "" and "B" pasted at position 2 give "A" to field 2, leave field 3 alone and give "B" to
        // field 4. A negative position pastes nothing.
        for (std::size_t pos = current->Pos >= 0 ? static_cast<std::size_t>(current->Pos) : list.size();
             pos < list.size() && next < names.size(); ++pos) {
            CIO_T* field = list[pos];
            if (field == nullptr) {
                continue;
            }
            // Counted only for a field that exists, so an empty slot in the list uses up no name.
            const std::string& name = names[next++];
            if (!name.empty()) {
                ApplySignalName(&symbol, field, name);
            }
        }
        return true;
    }
    if (g_pClipboard->Kind == CClipboard_T::KindText) {
        if (symbol.CurrentParameter == nullptr) {
            return false;
        }
        // The pasted text is checked like a typed one: the compiler never sees a value the
        // symbol would refuse.
        ApplyParameterText(&symbol, symbol.CurrentParameter, g_pClipboard->Text);
        return true;
    }
    return false;
}

CLogicModule_T* PasteSymbolIntoProject()
{
    if (g_pClipboard == nullptr || g_pProject == nullptr || g_pClipboard->Kind != CClipboard_T::KindSymbol) {
        return nullptr;
    }
    std::unique_ptr<CLogicModule_T> made = g_pClipboard->PasteSymbol(g_pProject);
    if (made == nullptr) {
        return nullptr;
    }
    // The raw pointer is handed on to the project, so the smart pointer must let go of the symbol
    // and not delete it on return.
    CLogicModule_T* symbol = made.release();
    // Last in the program, whatever node is selected.
    g_pProject->AddLogicModule(symbol, g_pProject->GetLogicNode(), nullptr, g_pProject->GetLogicRow(), nullptr);
    symbol->ShowDetailForm();
    g_pProject->SetModified(true);
    return symbol;
}
