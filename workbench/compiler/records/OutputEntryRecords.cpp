// Record bodies that describe output 0 alone: where it leads and which inputs are constant.

#include "workbench/compiler/Compile.h"

void Compile_T::EmitType12(CLogicModule_T* symbol)
{
    m_pStream->WriteU16(static_cast<std::int64_t>(UsedInputEnd(symbol)));
    WriteOutputEntry(0, OutputAt(symbol, 0));
    WriteAllConstantInputs(symbol);
}

void Compile_T::EmitType34(CLogicModule_T* symbol)
{
    // Only input 0 is looked at; its word in the lists is its position, 0.
    WriteOutputEntry(0, OutputAt(symbol, 0));
    WriteConstantInputsAt(symbol, {0});
}
