// Record bodies that route every output and carry a time word or a level word of parameter 0:
// types 83, 85, 86, 97 and 104 (all outputs, time), 84 (output 0 and a route back into the symbol
// itself, the time twice) and 100 (all outputs, level).

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CLogicModule.h"

void Compile_T::EmitType83(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    CollectConstantInputs(symbol, ones, zeros);
    WriteOutputEntries(symbol, symbol->Outputs.size(), 0);
    m_pStream->WriteU32(TimeWord(ParameterText(symbol, 0)));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType84(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    // The second entry of position 0 leads back to input 0 of the symbol itself.
    m_pStream->WriteU16(0);
    m_pStream->WriteU16(1);
    m_pStream->WriteU16(ModuleNumber(symbol));
    m_pStream->WriteU16(0);
    const std::uint32_t time = TimeWord(ParameterText(symbol, 0));
    m_pStream->WriteU32(time);
    m_pStream->WriteU32(time);
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}

void Compile_T::EmitType100(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);
    WriteOutputEntries(symbol, symbol->Outputs.size(), 0);
    m_pStream->WriteU16(LevelWord(ParameterText(symbol, 0)));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
