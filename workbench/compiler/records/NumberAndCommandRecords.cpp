// Record bodies with a single output entry and values of their own: types 105 and 106 (three
// plain numbers, checked with diagnostics), 109 (a row of zero words sized by output 2's own
// parameters), 116 (no body), 128 (a command text of parameter 0) and 160 (one command text per
// input, from the inputs' own parameters).

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

void Compile_T::EmitType105(CLogicModule_T* symbol)
{
    // Word 0 and the target lists of all outputs: for one output this is its entry (0, 0).
    m_pStream->WriteU16(0);
    for (const CIO_T* output : symbol->Outputs) {
        WriteTargetList(output);
    }
    for (int p = 0; p < 3; ++p) {
        int value = 0;
        if (!platform::text::TryStrToInt(ParameterText(symbol, static_cast<std::size_t>(p)), value)) {
            // The word keeps its place; the run has an error and saves no file.
            RaiseParameterError(symbol, p + 1);
            value = 0;
        }
        m_pStream->WriteU16(value);
    }
}

void Compile_T::EmitType109(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    NoteConstantInput(InputOrNone(symbol, 1), 1, ones, zeros);
    const CIO_T* output = OutputOrNone(symbol, 2);
    const std::size_t own = output != nullptr ? output->Parameters.size() : 0;
    std::size_t count = 0;
    for (std::size_t k = 0; k < own; ++k) {
        if (!OwnTextOrEmpty(output, k).empty()) {
            count = k + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    for (std::size_t k = 0; k < count; ++k) {
        const std::string text = OwnTextOrEmpty(output, k);
        if (!text.empty()) {
            // The word is 0 whatever the text holds, but the text must be a number.
            platform::text::StrToInt(text);
        }
        m_pStream->WriteU16(0);
    }
    WriteOutputEntry(0, output);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType116(CLogicModule_T*)
{
    // The record is its record byte alone.
}

void Compile_T::EmitType128(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    WriteUnescapedText(ParameterText(symbol, 0));
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType160(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    std::size_t count = 0;
    for (std::size_t i = 0; i < symbol->Inputs.size(); ++i) {
        const CIO_T* input = symbol->Inputs[i];
        if (input == nullptr || input->Signal == nullptr) {
            continue;
        }
        if (IsConstantSignal(input->Signal)) {
            NoteConstantInput(input, static_cast<std::int64_t>(i), ones, zeros);
            count = i + 1;
        } else if (IsDriven(input)) {
            count = i + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const CIO_T* input = symbol->Inputs[i];
        if (input == nullptr) {
            continue;  // an empty position has no item: the items after it move up
        }
        const std::string text = input->Signal != nullptr ? OwnTextOrEmpty(input, 0) : std::string();
        if (text.empty()) {
            m_pStream->WriteU16(0);
        } else {
            WriteUnescapedText(text);
        }
    }
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
