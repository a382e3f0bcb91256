// Pieces shared by the record bodies that route outputs and list constant inputs: the output
// routing table that writes every position below its count, numbered output entries, the counts
// of used inputs and outputs, and the constant lists of chosen input positions.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

// The count is the end of the used range, not the number of used outputs: with only outputs 0 and
// 2 used it is 3, and the unused output 1 still gets its entry.
void Compile_T::WriteRoutingTable(const CLogicModule_T* symbol)
{
    const std::size_t count = UsedOutputEnd(symbol);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
}

// Entries are numbered from 0 whatever the start: first 2 and count 3 read outputs 2, 3 and 4 but
// write them as 0, 1 and 2. A position past the last output is passed on as null, so the number of
// entries always matches the count.
void Compile_T::WriteOutputEntries(const CLogicModule_T* symbol, std::size_t count, std::size_t first)
{
    for (std::size_t x = 0; x < count; ++x) {
        const std::size_t position = first + x;
        const CIO_T* output = position < symbol->Outputs.size() ? symbol->Outputs[position] : nullptr;
        WriteOutputEntry(static_cast<std::int64_t>(x), output);
    }
}

// The result is an absolute position plus one, not a distance from first: starting at 5 with
// output 7 the last one used gives 8. It is 0 when no output from first on is used.
std::size_t Compile_T::UsedOutputEnd(const CLogicModule_T* symbol, std::size_t first)
{
    std::size_t end = 0;
    for (std::size_t position = first; position < symbol->Outputs.size(); ++position) {
        if (IsUsedOutput(symbol->Outputs[position])) {
            end = position + 1;
        }
    }
    return end;
}

std::size_t Compile_T::UsedInputEnd(const CLogicModule_T* symbol)
{
    std::size_t end = 0;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        if (IsUsedInput(symbol->Inputs[position])) {
            end = position + 1;
        }
    }
    return end;
}

// Positions are listed in the order given. An absent or unbound input, or one on any signal not
// named "1" or "0", goes into neither list.
void Compile_T::WriteConstantInputsAt(const CLogicModule_T* symbol, std::initializer_list<std::size_t> positions)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    for (const std::size_t position : positions) {
        const CIO_T* input = InputAt(symbol, position);
        if (input == nullptr || input->Signal == nullptr) {
            continue;
        }
        if (input->Signal->Name == "1") {
            ones.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
        } else if (input->Signal->Name == "0") {
            zeros.push_back(static_cast<std::uint16_t>(position & 0xFFFF));
        }
    }
    // Called even when both lists are empty.
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::WriteAllConstantInputs(const CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
