#include "workbench/symbols/CClipboard.h"

#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/SymbolOwner.h"

CClipboard_T* g_pClipboard = nullptr;

namespace {

// The signal names of a position list, unbinding each field of the list.
std::vector<std::string> TakeSignalNames(IO_vector& fields)
{
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (CIO_T* field : fields) {
        if (field == nullptr || field->Signal == nullptr) {
            names.emplace_back();
            continue;
        }
        names.push_back(field->Signal->Name);
        // The signal stays: the field of the copied symbol still uses it.
        field->DisconnectSignal();
    }
    return names;
}

void BindByName(CLogicModule_T& symbol, IO_vector& fields, const std::vector<std::string>& names)
{
    for (std::size_t i = 0; i < fields.size() && i < names.size(); ++i) {
        if (fields[i] != nullptr) {
            symbol.ConnectSignal(fields[i], names[i]);
        }
    }
}

}  // namespace

CClipboard_T::CClipboard_T() = default;

CClipboard_T::~CClipboard_T()
{
    Clear();
}

void CClipboard_T::Clear()
{
    Symbol.reset();
    InputSignalNames.clear();
    OutputSignalNames.clear();
    SignalNames.clear();
    Text.clear();
    Kind = KindNothing;
}

void CClipboard_T::CopySymbol(CLogicModule_T* symbol)
{
    if (symbol == nullptr) {
        return;
    }
    // Copied before clearing: the symbol may be the stored one itself.
    auto copy = std::make_unique<CLogicModule_T>(*symbol);
    Clear();
    Symbol = std::move(copy);
    Kind = KindSymbol;
    InputSignalNames = TakeSignalNames(Symbol->Inputs);
    OutputSignalNames = TakeSignalNames(Symbol->Outputs);
    // Unbound now, the copy needs no project; it may outlive the one it came from.
    Symbol->Project = nullptr;
    Symbol->OwnerDevice = nullptr;
}

std::unique_ptr<CLogicModule_T> CClipboard_T::PasteSymbol(TSymbolOwner* project) const
{
    if (Symbol == nullptr || project == nullptr) {
        return nullptr;
    }
    auto copy = std::make_unique<CLogicModule_T>(*Symbol);
    copy->Project = project;
    copy->OwnerDevice = nullptr;
    BindByName(*copy, copy->Inputs, InputSignalNames);
    BindByName(*copy, copy->Outputs, OutputSignalNames);
    return copy;
}

void CClipboard_T::AddSignalName(const std::string& name)
{
    SignalNames.push_back(name);
    Kind = KindSignalNames;
}

void CClipboard_T::SetText(const std::string& text)
{
    Text = text;
    Kind = KindText;
}
