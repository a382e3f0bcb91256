// Record bodies of types 140 (a number, the command texts of input 0's own parameters, output 0),
// 141 (parameter 0 in twentieths, outputs 0 and 1) and 55 of the logic program (a number, the
// other inputs on input 0's signal, output 0).

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <optional>

namespace {

// The position of the last bound input (any signal); none when no input is bound.
std::optional<std::size_t> LastBoundInput(const CLogicModule_T* symbol)
{
    for (std::size_t position = symbol->Inputs.size(); position-- > 0;) {
        const CIO_T* input = symbol->Inputs[position];
        if (input != nullptr && input->Signal != nullptr) {
            return position;
        }
    }
    return std::nullopt;
}

}  // namespace

void Compile_T::EmitType140(CLogicModule_T* symbol)
{
    const std::string& first = ParameterText(symbol, 0);
    m_pStream->WriteU16(first.empty() ? 0 : platform::text::StrToInt(first));

    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    const std::optional<std::size_t> last = LastBoundInput(symbol);
    m_pStream->WriteU16(static_cast<std::int64_t>(last.value_or(0)));

    const CIO_T* input = InputOrNone(symbol, 0);
    const std::size_t own = input != nullptr ? input->Parameters.size() : 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < own; ++k) {
        if (!OwnTextOrEmpty(input, k).empty()) {
            count = k + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    for (std::size_t k = 0; k < count; ++k) {
        WriteUnescapedText(OwnTextOrEmpty(input, k));
    }
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType141(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    // Twentieths in single precision, truncated through 64 bits: the time word.
    m_pStream->WriteU32(TimeWord(ParameterText(symbol, 0)));
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteOutputEntry(1, OutputOrNone(symbol, 1));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType55(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    const std::optional<std::size_t> last = LastBoundInput(symbol);
    // Position 0 gives 0xFFFE and position 1 0xFFFF.
    m_pStream->WriteU16(last ? static_cast<std::int64_t>(*last) - 2 : 0);
    m_pStream->WriteU16(platform::text::StrToInt(ParameterText(symbol, 0)));

    // Entry 0: the other inputs on input 0's signal. The count is that of the references written,
    // which leave input 0 itself out.
    m_pStream->WriteU16(0);
    const CIO_T* input = InputOrNone(symbol, 0);
    if (input == nullptr || input->Signal == nullptr) {
        m_pStream->WriteU16(0);
    } else {
        IO_vector others;
        for (CIO_T* target : input->Signal->Targets) {
            if (target != input) {
                others.push_back(target);
            }
        }
        m_pStream->WriteU16(static_cast<std::int64_t>(others.size()));
        for (const CIO_T* target : others) {
            CLogicModule_T* owner = target->Owner;
            m_pStream->WriteU16(owner != nullptr ? ModuleNumber(owner) : 0);
            m_pStream->WriteU16(owner != nullptr ? InputIndex(owner, target) : 0);
        }
    }
    WriteOutputEntry(1, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
