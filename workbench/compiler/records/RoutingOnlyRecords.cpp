// Record bodies that carry only the routing of the outputs and the constant inputs.

#include "workbench/compiler/Compile.h"

void Compile_T::EmitType26(CLogicModule_T* symbol)
{
    WriteRoutingTable(symbol);
    WriteAllConstantInputs(symbol);
}

void Compile_T::EmitType24(CLogicModule_T* symbol)
{
    EmitType26(symbol);
}

void Compile_T::EmitType9(CLogicModule_T* symbol)
{
    WriteAllConstantInputs(symbol);
}
