// Record bodies of types 2 and 8: the routing of the outputs under a one-byte count (an output
// commented out does not raise it), for type 2 also the constant inputs that are not commented out.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

namespace {

// 1 + the highest position of an output that is present, not commented out and has targets.
std::size_t CountedOutputEnd(const CLogicModule_T* symbol)
{
    std::size_t end = 0;
    for (std::size_t position = 0; position < symbol->Outputs.size(); ++position) {
        const CIO_T* output = symbol->Outputs[position];
        if (output != nullptr && !output->IsComment && IsUsedOutput(output)) {
            end = position + 1;
        }
    }
    return end;
}

}  // namespace

void Compile_T::WriteCountedOutputs(const CLogicModule_T* symbol)
{
    const std::size_t count = CountedOutputEnd(symbol);
    m_pStream->WriteU8(ByteCount(count, symbol));
    for (std::size_t k = 0; k < count; ++k) {
        // Within the count every present output is routed, commented out or not; an empty
        // position writes nothing.
        if (symbol->Outputs[k] != nullptr) {
            WriteOutputEntry(static_cast<std::int64_t>(k), symbol->Outputs[k]);
        }
    }
}

void Compile_T::EmitType8(CLogicModule_T* symbol)
{
    WriteCountedOutputs(symbol);
}

void Compile_T::EmitType2(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input == nullptr || input->IsComment || input->Signal == nullptr) {
            continue;
        }
        if (input->Signal->Name == "1") {
            ones.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
        } else if (input->Signal->Name == "0") {
            zeros.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
        }
    }
    WriteCountedOutputs(symbol);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
