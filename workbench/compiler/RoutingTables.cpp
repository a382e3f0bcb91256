// Routing of outputs to the inputs of other symbols by module number and input index.

#include "workbench/compiler/Compile.h"

#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

namespace {

bool HasTargets(const CIO_T* output)
{
    return output != nullptr && output->Signal != nullptr && !output->Signal->Targets.empty();
}

}  // namespace

// Counts only the inputs that are present: with inputs A, empty, B, the index of B is 1, or 5 for
// a type from 500 on, where indexes start at 4. An input that is not in the list gets the number
// of present inputs, without the 4.
std::uint32_t Compile_T::InputIndex(const CLogicModule_T* symbol, const CIO_T* input) const
{
    std::uint32_t present = 0;
    for (const CIO_T* field : symbol->Inputs) {
        if (field == nullptr) {
            continue;
        }
        if (field == input) {
            return symbol->ID >= 500 ? present + 4 : present;
        }
        ++present;
    }
    return present;
}

void Compile_T::WriteTargetList(const CIO_T* output)
{
    if (!HasTargets(output)) {
        // The zero count is written even when nothing is routed, so that a reader finds a complete
        // entry after each output number.
        m_pStream->WriteU16(0);
        return;
    }
    const IO_vector& targets = output->Signal->Targets;
    m_pStream->WriteU16(static_cast<std::int64_t>(targets.size()));
    for (const CIO_T* target : targets) {
        CLogicModule_T* owner = target->Owner;
        // A target without an owner still writes its two words as 0, because the count above
        // includes it. ModuleNumber also gives 0 for an owner that is not compiled.
        m_pStream->WriteU16(owner != nullptr ? ModuleNumber(owner) : 0);
        m_pStream->WriteU16(owner != nullptr ? InputIndex(owner, target) : 0);
    }
}

void Compile_T::WriteOutputEntry(std::int64_t k, const CIO_T* output)
{
    m_pStream->WriteU16(k);
    WriteTargetList(output);
}

// The count is 1 + the highest position that has targets. If outputs 0 and 3 of five are routed,
// it is 4: a present but unrouted output 2 gets an entry with no targets, and output 4 gets none.
// The symbol must not be null.
void Compile_T::WriteSignalTable(CLogicModule_T* symbol)
{
    std::size_t count = 0;
    for (std::size_t k = 0; k < symbol->Outputs.size(); ++k) {
        if (HasTargets(symbol->Outputs[k])) {
            count = k + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    for (std::size_t k = 0; k < count; ++k) {
        // This table leaves empty positions out (record bodies write an entry for them).
        if (symbol->Outputs[k] != nullptr) {
            WriteOutputEntry(static_cast<std::int64_t>(k), symbol->Outputs[k]);
        }
    }
}
