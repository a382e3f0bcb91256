// The record body of type 300: one level per input position from the input's own parameter 0
// (0 to 100 scaled to 0 to 65535), after a routing table with the single entry of output 0.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>

void Compile_T::EmitType300(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    std::size_t bound = 0;
    std::size_t texted = 0;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input != nullptr && input->Signal != nullptr) {
            NoteConstantInput(input, static_cast<std::int64_t>(position), ones, zeros);
            bound = position + 1;
        }
        if (!OwnTextOrEmpty(input, 0).empty()) {
            texted = position + 1;
        }
    }
    const std::size_t count = std::max(bound, texted);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    m_pStream->WriteU16(1);
    m_pStream->WriteU16(0);
    WriteTargetList(OutputOrNone(symbol, 0));
    for (std::size_t position = 0; position < count; ++position) {
        // No text (an empty position, an input without parameters) is level 0; above 100 too.
        const std::string text = OwnTextOrEmpty(symbol->Inputs[position], 0);
        m_pStream->WriteU16(text.empty() ? 0 : LevelWord(text));
    }
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
