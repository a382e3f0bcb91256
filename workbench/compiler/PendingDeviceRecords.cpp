// Record bodies of ports, devices, routing and output entries that this program does not have yet. Each stops the run
// with ERecordBodyNotBuilt before writing anything, so a file is never saved with a body missing.
// An emitter that gets built moves out of this file into its own.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/CompileExceptions.h"

namespace {

[[noreturn]] void NotBuilt(const char* emitter)
{
    throw ERecordBodyNotBuilt(emitter);
}

}  // namespace

void Compile_T::EmitSerialPort(CLogicModule_T*)
{
    NotBuilt("EmitSerialPort");
}

void Compile_T::EmitType2(CLogicModule_T*)
{
    NotBuilt("EmitType2");
}

void Compile_T::EmitType4(CLogicModule_T*)
{
    NotBuilt("EmitType4");
}

void Compile_T::EmitType5(CLogicModule_T*)
{
    NotBuilt("EmitType5");
}

void Compile_T::EmitType6(CLogicModule_T*)
{
    NotBuilt("EmitType6");
}

void Compile_T::EmitType8(CLogicModule_T*)
{
    NotBuilt("EmitType8");
}

void Compile_T::EmitType9(CLogicModule_T*)
{
    NotBuilt("EmitType9");
}

void Compile_T::EmitType12(CLogicModule_T*)
{
    NotBuilt("EmitType12");
}

void Compile_T::EmitType15(CLogicModule_T*)
{
    NotBuilt("EmitType15");
}

void Compile_T::EmitType16(CLogicModule_T*)
{
    NotBuilt("EmitType16");
}

void Compile_T::EmitType21(CLogicModule_T*)
{
    NotBuilt("EmitType21");
}

void Compile_T::EmitType23(CLogicModule_T*)
{
    NotBuilt("EmitType23");
}

void Compile_T::EmitType24(CLogicModule_T*)
{
    NotBuilt("EmitType24");
}

void Compile_T::EmitType26(CLogicModule_T*)
{
    NotBuilt("EmitType26");
}

void Compile_T::EmitType34(CLogicModule_T*)
{
    NotBuilt("EmitType34");
}

void Compile_T::EmitType39(CLogicModule_T*)
{
    NotBuilt("EmitType39");
}

void Compile_T::EmitType40(CLogicModule_T*)
{
    NotBuilt("EmitType40");
}

void Compile_T::EmitType48(CLogicModule_T*)
{
    NotBuilt("EmitType48");
}

void Compile_T::EmitType64(CLogicModule_T*)
{
    NotBuilt("EmitType64");
}

void Compile_T::EmitType80(CLogicModule_T*)
{
    NotBuilt("EmitType80");
}

void Compile_T::EmitType81(CLogicModule_T*)
{
    NotBuilt("EmitType81");
}

void Compile_T::EmitType5xx(CLogicModule_T*)
{
    NotBuilt("EmitType5xx");
}
