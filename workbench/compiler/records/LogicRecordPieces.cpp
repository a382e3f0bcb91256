// Pieces shared by the record bodies of the parameter-carrying logic symbols: reads by position
// that treat a missing field as an empty position, own parameter texts, texts with a length word
// and parameter diagnostics.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <string_view>

CIO_T* Compile_T::InputOrNone(const CLogicModule_T* symbol, std::size_t position)
{
    return position < symbol->Inputs.size() ? symbol->Inputs[position] : nullptr;
}

CIO_T* Compile_T::OutputOrNone(const CLogicModule_T* symbol, std::size_t position)
{
    return position < symbol->Outputs.size() ? symbol->Outputs[position] : nullptr;
}

const std::string* Compile_T::OwnText(const CIO_T* field, std::size_t position)
{
    if (field == nullptr || position >= field->Parameters.size() || field->Parameters[position] == nullptr) {
        return nullptr;
    }
    return &field->Parameters[position]->Value;
}

std::string Compile_T::OwnTextOrEmpty(const CIO_T* field, std::size_t position)
{
    const std::string* text = OwnText(field, position);
    return text != nullptr ? *text : std::string();
}

bool Compile_T::IsDriven(const CIO_T* field)
{
    return field != nullptr && field->Signal != nullptr && !field->Signal->Drivers.empty();
}

void Compile_T::NoteConstantInput(const CIO_T* field, std::int64_t word, std::vector<std::uint16_t>& ones,
                                  std::vector<std::uint16_t>& zeros)
{
    if (field == nullptr) {
        return;
    }
    const auto value = static_cast<std::uint16_t>(word & 0xFFFF);
    if (IsSignalNamed(field->Signal, "1")) {
        ones.push_back(value);
    } else if (IsSignalNamed(field->Signal, "0")) {
        zeros.push_back(value);
    }
}

void Compile_T::WriteRawText(const std::string& text)
{
    // The length word keeps its low 16 bits, and exactly that many bytes follow it.
    const std::size_t length = text.size() & 0xFFFF;
    m_pStream->WriteU16(static_cast<std::int64_t>(length));
    m_pStream->WriteBytes(std::string_view(text).substr(0, length));
}

void Compile_T::WriteUnescapedText(const std::string& text)
{
    const std::vector<std::uint8_t> bytes = UnescapeCommandString(text);
    WriteRawText(std::string(bytes.begin(), bytes.end()));
}

void Compile_T::RaiseParameterError(CLogicModule_T* symbol, int position)
{
    RaiseDiagnostic(kDiagParameterError, symbol, nullptr, position);
}
