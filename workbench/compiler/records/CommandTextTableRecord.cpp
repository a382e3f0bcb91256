// The record body of type 129: command texts of the inputs from position 2 on and of the routed
// outputs from position I on (I the number of input positions), a command text of parameter 0,
// then the output entries and the constant-input lists.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

void Compile_T::EmitType129(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    const std::size_t inputs = symbol->Inputs.size();

    // One text per input position from 2 on, so that the count always matches: an empty
    // position or an unbound input writes the empty text.
    const std::size_t inputTexts = inputs > 2 ? inputs - 2 : 0;
    m_pStream->WriteU16(static_cast<std::int64_t>(inputTexts));
    for (std::size_t q = 2; q < inputs; ++q) {
        const CIO_T* input = symbol->Inputs[q];
        WriteUnescapedText(input != nullptr && input->Signal != nullptr ? OwnTextOrEmpty(input, 0) : std::string());
    }

    const CIO_T* first = OutputOrNone(symbol, 0);
    m_pStream->WriteU8(first != nullptr && first->Signal != nullptr ? 1 : 0);

    // One text per output position from I up to the last routed one; a position that routes
    // nothing writes the empty text, and outputs after the last routed one write none.
    std::size_t outputTexts = 0;
    for (std::size_t o = inputs; o < symbol->Outputs.size(); ++o) {
        if (IsUsedOutput(symbol->Outputs[o])) {
            outputTexts = o - inputs + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(outputTexts));
    for (std::size_t o = inputs; o < inputs + outputTexts; ++o) {
        const CIO_T* output = symbol->Outputs[o];
        WriteUnescapedText(IsUsedOutput(output) ? OwnTextOrEmpty(output, 0) : std::string());
    }

    WriteUnescapedText(ParameterText(symbol, 0));

    for (std::size_t o = 0; o < symbol->Outputs.size(); ++o) {
        const CIO_T* output = symbol->Outputs[o];
        if (output == nullptr || (o == 0 && output->Signal == nullptr)) {
            continue;
        }
        // Output 0 is entry 0; the others are numbered from 1 at position I (16 bits).
        const std::int64_t k = o == 0 ? 0 : static_cast<std::int64_t>(o) - static_cast<std::int64_t>(inputs) + 1;
        WriteOutputEntry(k, output);
    }
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
