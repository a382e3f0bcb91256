// Record bodies made of count words and output entries: types 49 to 52 (outputs 0 and 1), 53 and
// 54 (the outputs from 2 on, and the inputs beyond the outputs counted again), 82 (outputs from 1
// on, then a time word), 98 and 102 (inputs and outputs counted), 111 (outputs counted) and 130
// (a byte of a command text and a number before all outputs).

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>

void Compile_T::EmitType49(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    // Every input appends the word 0, whatever its position.
    for (const CIO_T* input : symbol->Inputs) {
        NoteConstantInput(input, 0, ones, zeros);
    }
    WriteOutputEntries(symbol, 2, 0);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType53(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    const std::size_t outputs = symbol->Outputs.size();
    const std::size_t routedOutputs = outputs > 2 ? outputs - 2 : 0;
    m_pStream->WriteU16(static_cast<std::int64_t>(routedOutputs));

    // The inputs beyond the last output position are listed a second time and counted.
    std::size_t extra = 0;
    for (std::size_t i = outputs; i < symbol->Inputs.size(); ++i) {
        const CIO_T* input = symbol->Inputs[i];
        NoteConstantInput(input, static_cast<std::int64_t>(i), ones, zeros);
        if (IsUsedInput(input)) {
            extra = i - outputs + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(extra));
    WriteOutputEntries(symbol, routedOutputs, 2);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType82(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    // Highest positions, not counts: output o is entry o - 1, and output 0 is not looked at.
    std::size_t highestInput = 0;
    for (std::size_t i = 0; i < symbol->Inputs.size(); ++i) {
        if (IsUsedInput(symbol->Inputs[i])) {
            highestInput = i;
        }
    }
    std::size_t highestOutput = 0;
    for (std::size_t o = 1; o < symbol->Outputs.size(); ++o) {
        if (IsUsedOutput(symbol->Outputs[o])) {
            highestOutput = o;
        }
    }
    const std::size_t count = std::max(highestInput, highestOutput);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 1);
    m_pStream->WriteU32(TimeWord(ParameterText(symbol, 0)));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType98(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    const std::size_t count = std::max(UsedInputEnd(symbol), UsedOutputEnd(symbol));
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType111(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    const std::size_t count = UsedOutputEnd(symbol);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType130(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    // The first byte of the unescaped text; an empty text has none and writes 0.
    const std::vector<std::uint8_t> command = UnescapeCommandString(ParameterText(symbol, 0));
    m_pStream->WriteU8(command.empty() ? 0 : command.front());
    m_pStream->WriteU16(platform::text::StrToInt(ParameterText(symbol, 1)));
    WriteOutputEntries(symbol, symbol->Outputs.size(), 0);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
