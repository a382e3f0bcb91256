// Record bodies of parameter-carrying logic symbols that this program does not have yet. Each stops the run
// with ERecordBodyNotBuilt before writing anything, so a file is never saved with a body missing.
// An emitter that gets built moves out of this file into its own.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/CompileExceptions.h"

namespace {

// Since this function cannot return, a statement placed after a call to it would never run. A body
// that gets real output must drop the call, not merely add writes behind it.
[[noreturn]] void NotBuilt(const char* emitter)
{
    throw ERecordBodyNotBuilt(emitter);
}

}  // namespace

// As a member of Compile_T, each body here matches the Emitter pointer type that WriteModuleRecord
// calls through, so the signature stays the same when the body is built. The exception passes
// through WriteModuleRecord and WriteProgram, neither of which catches it, so no later module
// record and no closing byte are written.
void Compile_T::EmitType49(CLogicModule_T*)
{
    NotBuilt("EmitType49");
}

void Compile_T::EmitType53(CLogicModule_T*)
{
    NotBuilt("EmitType53");
}

// Serves type 55 only where the symbol is not owned by a device. With an owner, EmitterFor has
// already replaced 55 by 23.
void Compile_T::EmitType55(CLogicModule_T*)
{
    NotBuilt("EmitType55");
}

void Compile_T::EmitType82(CLogicModule_T*)
{
    NotBuilt("EmitType82");
}

void Compile_T::EmitType83(CLogicModule_T*)
{
    NotBuilt("EmitType83");
}

void Compile_T::EmitType84(CLogicModule_T*)
{
    NotBuilt("EmitType84");
}

void Compile_T::EmitType87(CLogicModule_T*)
{
    NotBuilt("EmitType87");
}

void Compile_T::EmitType96(CLogicModule_T*)
{
    NotBuilt("EmitType96");
}

void Compile_T::EmitType98(CLogicModule_T*)
{
    NotBuilt("EmitType98");
}

void Compile_T::EmitType100(CLogicModule_T*)
{
    NotBuilt("EmitType100");
}

void Compile_T::EmitType101(CLogicModule_T*)
{
    NotBuilt("EmitType101");
}

// The record byte 103 does not identify this body alone, because RecordByte gives it to type 300
// as well.
void Compile_T::EmitType103(CLogicModule_T*)
{
    NotBuilt("EmitType103");
}

void Compile_T::EmitType105(CLogicModule_T*)
{
    NotBuilt("EmitType105");
}

void Compile_T::EmitType109(CLogicModule_T*)
{
    NotBuilt("EmitType109");
}

void Compile_T::EmitType111(CLogicModule_T*)
{
    NotBuilt("EmitType111");
}

void Compile_T::EmitType116(CLogicModule_T*)
{
    NotBuilt("EmitType116");
}

void Compile_T::EmitType128(CLogicModule_T*)
{
    NotBuilt("EmitType128");
}

void Compile_T::EmitType129(CLogicModule_T*)
{
    NotBuilt("EmitType129");
}

void Compile_T::EmitType130(CLogicModule_T*)
{
    NotBuilt("EmitType130");
}

void Compile_T::EmitType132(CLogicModule_T*)
{
    NotBuilt("EmitType132");
}

void Compile_T::EmitType134(CLogicModule_T*)
{
    NotBuilt("EmitType134");
}

void Compile_T::EmitType135(CLogicModule_T*)
{
    NotBuilt("EmitType135");
}

void Compile_T::EmitType136(CLogicModule_T*)
{
    NotBuilt("EmitType136");
}

void Compile_T::EmitType137(CLogicModule_T*)
{
    NotBuilt("EmitType137");
}

void Compile_T::EmitType138(CLogicModule_T*)
{
    NotBuilt("EmitType138");
}

void Compile_T::EmitType139(CLogicModule_T*)
{
    NotBuilt("EmitType139");
}

void Compile_T::EmitType140(CLogicModule_T*)
{
    NotBuilt("EmitType140");
}

void Compile_T::EmitType141(CLogicModule_T*)
{
    NotBuilt("EmitType141");
}

void Compile_T::EmitType160(CLogicModule_T*)
{
    NotBuilt("EmitType160");
}

// Type 300 does not fit the one-byte type field: its low byte would be 44, so RecordByte writes
// 103 for it. The dispatch still sees 300 and keeps this body apart from EmitType103.
void Compile_T::EmitType300(CLogicModule_T*)
{
    NotBuilt("EmitType300");
}
