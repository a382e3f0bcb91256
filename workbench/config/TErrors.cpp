/*
 * Refills a diagnostic record, dropping the slot, subject and device it held.
 */
#include "workbench/config/TErrors.h"

void TErrors::Set(int code, CLogicModule_T* module, CSignal_T* signal, int position)
{
    Code = code;
    Module = module;
    Signal = signal;
    Position = position;
    IO = nullptr;
    Subject.clear();
    Device = nullptr;
}
