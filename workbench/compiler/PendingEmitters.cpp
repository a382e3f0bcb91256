// Record bodies whose emitters this program does not have yet. Each stops the run with
// ERecordBodyNotBuilt before writing anything, so a file is never saved with a body missing.
// An emitter that gets built moves out of this file into its own.

#include "workbench/compiler/Compile.h"

#include "workbench/compiler/CompileExceptions.h"

namespace {

// Puts the emitter's name into the exception, so that a stopped run tells which record body it
// needed. The unnamed namespace keeps this helper local to its source file, so another file can
// define a NotBuilt of its own.
[[noreturn]] void NotBuilt(const char* emitter)
{
    throw ERecordBodyNotBuilt(emitter);
}

}  // namespace

// The parameter has no name because nothing is read from the symbol: its inputs, outputs and
// parameters make no difference to the result. WriteModuleRecord has written the type byte before
// it calls an emitter, and WriteProgram has noted the record start before that. When the exception
// leaves, the stream therefore ends in a record that has a type byte and no body, and its content
// must not be used as a program.
void Compile_T::EmitSerialPort(CLogicModule_T*)
{
    // The name is a literal typed by hand, so renaming a method means changing its text as well,
    // or the message points to the wrong body.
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

// Reached by more than type 23: for a symbol found in m_HostView.Owners, EmitterFor turns types
// 54, 55, 57 and 58 into 23 before the dispatch.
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

void Compile_T::EmitType49(CLogicModule_T*)
{
    NotBuilt("EmitType49");
}

void Compile_T::EmitType53(CLogicModule_T*)
{
    NotBuilt("EmitType53");
}

// A type 55 symbol that belongs to a device is sent to number 23 by EmitterFor, so number 55 is
// dispatched only for symbols without an entry in m_HostView.Owners.
void Compile_T::EmitType55(CLogicModule_T*)
{
    NotBuilt("EmitType55");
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

// Types 300 and 103 both write the record byte 103, but the dispatch uses the type number itself,
// so the two can have different bodies.
void Compile_T::EmitType300(CLogicModule_T*)
{
    NotBuilt("EmitType300");
}

// EmitterFor returns this method directly for every type from 500 to 599, without asking
// DispatchEmitter. Those records all carry the type byte 1.
void Compile_T::EmitType5xx(CLogicModule_T*)
{
    NotBuilt("EmitType5xx");
}
