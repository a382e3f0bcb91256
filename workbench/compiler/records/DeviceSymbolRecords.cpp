// Record bodies of the own symbols of cards (types 5, 6, 7, 20, 21) and network objects (types 15,
// 22, 28): a byte from the owning device, then for most of them the routing of the outputs.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/records/RecordFields.h"

std::uint8_t Compile_T::SlotCode(const CLogicModule_T* symbol) const
{
    const auto code = static_cast<std::uint8_t>((OwningCardSlot(OwnerOf(symbol), symbol) & 0xFF) - 8);
    return code == 1 || code == 2 ? code : 0;
}

void Compile_T::WriteByteCountedRouting(const CLogicModule_T* symbol)
{
    const std::size_t count = UsedOutputEnd(symbol);
    m_pStream->WriteU8(ByteCount(count, symbol));
    WriteOutputEntries(symbol, count, 0);
    WriteAllConstantInputs(symbol);
}

void Compile_T::EmitType6(CLogicModule_T* symbol)
{
    m_pStream->WriteU8(SlotCode(symbol));
}

void Compile_T::EmitType5(CLogicModule_T* symbol)
{
    EmitType6(symbol);
    WriteSignalTable(symbol);
}

void Compile_T::EmitType21(CLogicModule_T* symbol)
{
    EmitType6(symbol);
    WriteByteCountedRouting(symbol);
}

void Compile_T::EmitType15(CLogicModule_T* symbol)
{
    m_pStream->WriteU8(OwningNetID(OwnerOf(symbol), symbol));
    WriteByteCountedRouting(symbol);
}
