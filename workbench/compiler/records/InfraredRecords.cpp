// Record bodies of infrared symbols (type 4: per function input its code words and the channel of
// its port) and of the own symbols of network objects of types 16, 18, 19 and 29 (the NetID).

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/compiler/records/InfraredCodes.h"
#include "workbench/compiler/records/RecordFields.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CDataDescription.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"

namespace {

// The code text of a function input: the MaxValue of its first own parameter's description.
const std::string& CodeText(const CLogicModule_T* symbol, std::size_t position, const CIO_T* input)
{
    if (input->Parameters.empty() || input->Parameters[0] == nullptr || input->Parameters[0]->Description == nullptr) {
        throw EDamagedProject("input " + std::to_string(position) + " of " + SymbolLabel(symbol) + " has no code");
    }
    return input->Parameters[0]->Description->MaxValue;
}

}  // namespace

void Compile_T::EmitType4(CLogicModule_T* symbol)
{
    const std::uint8_t mask = ChannelMask(platform::text::StrToInt(OwningPortSlot(OwnerOf(symbol), symbol)));

    std::size_t count = 0;
    for (std::size_t position = 0; position < symbol->Inputs.size(); ++position) {
        if (IsDrivenInput(symbol->Inputs[position])) {
            count = position + 1;
        }
    }
    m_pStream->WriteU16(static_cast<std::int64_t>(count));

    for (std::size_t position = 0; position < count; ++position) {
        const CIO_T* input = symbol->Inputs[position];
        if (input == nullptr) {
            continue;  // an empty position has no entry at all
        }
        std::vector<std::uint16_t> words;
        if (IsDrivenInput(input)) {
            words = ParseHexWords(CodeText(symbol, position, input)).value_or(std::vector<std::uint16_t>{});
        }
        m_pStream->WriteU16(static_cast<std::int64_t>(words.size()));
        m_pStream->WriteU8(mask);
        for (const std::uint16_t word : words) {
            m_pStream->WriteU16(word);
        }
    }
}

void Compile_T::EmitType16(CLogicModule_T* symbol)
{
    m_pStream->WriteU8(OwningNetID(OwnerOf(symbol), symbol));
    m_pStream->WriteU8(0);
}
