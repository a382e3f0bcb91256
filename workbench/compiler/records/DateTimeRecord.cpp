// The record body of type 87: the count of input positions in use, the routing of output 5, and
// a date from output 5's own parameter 0 and a time from parameter 0 as packed decimal bytes.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

namespace {

// The two characters from the 1-based start (fewer when the text ends) as an integer, its low 8
// bits as packed decimal: 12 gives 0x12, 123 gives 0xC3. A piece that is no number, the empty
// piece past the end included, raises the conversion error.
std::uint8_t PackedPiece(const std::string& text, std::size_t start)
{
    const std::string piece = start - 1 < text.size() ? text.substr(start - 1, 2) : std::string();
    const unsigned value = static_cast<std::uint32_t>(platform::text::StrToInt(piece)) & 0xFFu;
    return static_cast<std::uint8_t>(((value / 10) * 16 + value % 10) & 0xFFu);
}

}  // namespace

void Compile_T::EmitType87(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    std::size_t count = 0;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input != nullptr && input->Signal != nullptr) {
            NoteConstantInput(input, static_cast<std::int64_t>(position), ones, zeros);
            count = position + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(count));
    m_pStream->WriteU16(0);
    const CIO_T* output = OutputOrNone(symbol, 5);
    WriteTargetList(output);

    const std::string* date = OwnText(output, 0);
    if (date == nullptr) {
        throw EDamagedProject("the date of " + (symbol->Name.empty() ? symbol->Caption : symbol->Name) +
                              " (output 6) is missing");
    }
    const std::string& time = ParameterText(symbol, 0);
    for (const std::size_t start : {1u, 4u, 7u}) {
        m_pStream->WriteU8(PackedPiece(*date, start));
    }
    for (const std::size_t start : {1u, 4u}) {
        m_pStream->WriteU8(PackedPiece(time, start));
    }
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
