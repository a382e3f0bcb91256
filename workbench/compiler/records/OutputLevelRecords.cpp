// Record bodies whose outputs each carry a level from their own parameter 0: types 96 (levels
// scaled without limit, then a time word), 101 and 103 (level words). Each has a counted table of
// output entries with one entry for every position below its count, empty ones included, and one
// word per entry after the table.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>

namespace {

// The word of type 96: the text's integer value as an unsigned 16-bit v, then v * 65535 taken as a
// signed 32-bit number (so it wraps for v above 32768), divided by 100 toward zero, low 16 bits.
// No upper limit: 200 gives 0xFFFE.
std::uint16_t UnlimitedLevel(const std::string& text)
{
    const auto v = static_cast<std::int64_t>(static_cast<std::uint32_t>(platform::text::StrToInt(text)) & 0xFFFFu);
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>((v * 65535) & 0xFFFFFFFF));
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(product / 100) & 0xFFFFu);
}

}  // namespace

void Compile_T::EmitType96(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    const std::size_t count = UsedOutputEnd(symbol);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const CIO_T* output = OutputOrNone(symbol, k);
        // An empty position is marked as such; an output without a level text fails to convert.
        m_pStream->WriteU16(output == nullptr ? 0xFFFF : UnlimitedLevel(OwnTextOrEmpty(output, 0)));
    }
    m_pStream->WriteU32(TimeWord(ParameterText(symbol, 0)));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType101(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    // Both inputs append the word 0, whichever of them is tied.
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    NoteConstantInput(InputOrNone(symbol, 1), 0, ones, zeros);
    const std::size_t count = UsedOutputEnd(symbol);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const CIO_T* output = OutputOrNone(symbol, k);
        // An empty position has no level: 0. An output without a level text fails to convert.
        m_pStream->WriteU16(output == nullptr ? 0 : LevelWord(OwnTextOrEmpty(output, 0)));
    }
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType103(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    m_pStream->WriteU16(1);
    std::size_t texted = 0;
    for (std::size_t k = 0; k < symbol->Outputs.size(); ++k) {
        if (!OwnTextOrEmpty(symbol->Outputs[k], 0).empty()) {
            texted = k + 1;
        }
    }
    const std::size_t count = std::max(UsedOutputEnd(symbol), texted);
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    WriteOutputEntries(symbol, count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string text = OwnTextOrEmpty(OutputOrNone(symbol, k), 0);
        m_pStream->WriteU16(text.empty() ? 0 : LevelWord(text));
    }
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
