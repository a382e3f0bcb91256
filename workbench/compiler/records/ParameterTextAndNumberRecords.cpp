// Record bodies of types 135 to 139: a text of parameter 0 as it is typed (135 with the inputs
// counted, 136 with the outputs counted and listed), a 16-bit number of parameter 0 (137, and 138
// with the bound inputs beyond position 14 counted) and the numbers of input 0's own parameters
// (139). A number that does not convert is diagnosed (7000) and written as 0.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

namespace {

// 1 + the highest position whose field is bound to "1", "0" or a driven signal; 0 when none is.
std::size_t ConstantOrDrivenCount(const IO_vector& fields)
{
    std::size_t count = 0;
    for (std::size_t position = 0; position < fields.size(); ++position) {
        const CIO_T* field = fields[position];
        if (field != nullptr && field->Signal != nullptr &&
            (IsConstantSignal(field->Signal) || !field->Signal->Drivers.empty())) {
            count = position + 1;
        }
    }
    return count;
}

}  // namespace

void Compile_T::EmitType135(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    m_pStream->WriteU16(static_cast<std::int64_t>(ConstantOrDrivenCount(symbol->Inputs)));
    WriteRawText(ParameterText(symbol, 0));
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType136(CLogicModule_T* symbol)
{
    // The constant lists of this body hold output positions.
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    for (std::size_t position = 0; position < symbol->Outputs.size(); ++position) {
        NoteConstantInput(symbol->Outputs[position], static_cast<std::int64_t>(position), ones, zeros);
    }
    const std::size_t count = ConstantOrDrivenCount(symbol->Outputs);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteRawText(ParameterText(symbol, 0));
    WriteOutputEntries(symbol, count, 0);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType137(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    int value = 0;
    if (!platform::text::TryStrToInt(ParameterText(symbol, 0), value)) {
        RaiseParameterError(symbol, 1);
        value = 0;
    }
    m_pStream->WriteU16(value);
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType138(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    // The last bound input's position minus 14, as a signed 16-bit value; below 0 it is 0.
    std::int16_t extra = 0;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input != nullptr && input->Signal != nullptr) {
            extra = static_cast<std::int16_t>(static_cast<std::uint16_t>((position - 14) & 0xFFFF));
        }
    }
    m_pStream->WriteU16(extra < 0 ? 0 : extra);
    int value = 0;
    if (!platform::text::TryStrToInt(ParameterText(symbol, 0), value)) {
        RaiseParameterError(symbol, 1);
        value = 0;
    }
    m_pStream->WriteU16(value);
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType139(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    const CIO_T* input = InputOrNone(symbol, 0);
    NoteConstantInput(input, 0, ones, zeros);
    const std::size_t own = input != nullptr ? input->Parameters.size() : 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < own; ++k) {
        if (!OwnTextOrEmpty(input, k).empty()) {
            count = k + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    for (std::size_t k = 0; k < count; ++k) {
        const std::string text = OwnTextOrEmpty(input, k);
        int value = 0;
        if (!text.empty() && !platform::text::TryStrToInt(text, value)) {
            RaiseParameterError(symbol, static_cast<int>(k) + 1);
            value = 0;
        }
        m_pStream->WriteU16(value);
    }
    WriteRoutingTable(symbol);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
