/*
 * Fills the application's string table with the compiler's status lines and diagnostic texts,
 * keyed by the numbers from the header. CompileThread's constructor calls it before its thread
 * starts, so the worker finds the table filled and only reads it.
 */
#include "workbench/compiler/CompilerStrings.h"

#include "platform/ui/StringTable.h"

void LoadCompilerStrings()
{
    platform::ui::StringTable& table = platform::ui::AppStrings();
    // The first and the last key of the batch stand for all of it. A table that holds both is left
    // as it is, even if a text between them is absent.
    if (table.Has(kStrCheckSignal) && table.Has(kDiagDeviceModuleMissing)) {
        return;  // already there: the table is not written while a run may read it
    }
    // The order of "%s" and "%d" in a text must match the arguments FormatText passes, such as
    // symbol, signal, position.
    table.Add({
        {kStrCheckSignal, "Check Signal:  "},
        {kStrSelectInterModules, "Select inter modules:  "},
        {kStrSelectNetModules, "Select net modules:  "},
        {kStrSelectLogicModules, "Select logic modules:  "},
        {kStrCompileModules, "Compile modules:  "},
        {kStrWriteCompiledFile, "Write Compiled File:   "},
        {kStrDone, "Done:"},
        {kDiagNoDriver, "%s(Signal) has no driver"},
        {kDiagNoTarget, "%s(Signal) has no target,it doesn't be compiled"},
        {kDiagNoSignal, "%s(Module) has no singal,it doesn't be compiled"},
        {kDiagParameterError, "%s(Module) the %dth parameter error"},
        {kDiagFieldParameterError, "%s(Module) %s(Signal) the %dth parameter error"},
        {kDiagInternalError, "Compiler inter error !"},
        {kDiagNoReceiverGroup, "%s(Module) is on a wireless port without receiver,it doesn't be compiled"},
        {kDiagNoHost, "The system has no host,nothing is compiled"},
        {kDiagNoProgramFileType, "The host type has no program file,nothing is saved"},
        {kDiagNoParity, "%s(Module) is on a serial port without parity"},
        {kDiagProgramIsProject, "The program file would replace the project file,nothing is saved"},
        {kDiagDeviceModuleMissing, "%s(Device) has no module file in the library,nothing is saved"},
    });
}
