#pragma once

#include "workbench/symbols/SymbolLists.h"

#include <string>

class CBase_T;
class CIO_T;

// One compile diagnostic: Code is the string-table number of its message (5000-5999 hint,
// 6000-6999 warning, 7000-7999 error), with the symbol, signal and position it concerns. The
// project manager's error list owns the records.
class TErrors {
public:
    TErrors() = default;
    TErrors(const TErrors&) = delete;
    TErrors& operator=(const TErrors&) = delete;
    virtual ~TErrors() = default;

    // Stores the four values and empties IO.
    void Set(int code, CLogicModule_T* module, CSignal_T* signal, int position);

    int Code = -1;
    int Position = -1;  // -1 when none
    CLogicModule_T* Module = nullptr;
    CSignal_T* Signal = nullptr;
    CIO_T* IO = nullptr;  // the input or output slot concerned; the compiler leaves it empty
    // What the message names when no symbol is there to name (a device whose module is missing).
    std::string Subject;
    // The device object it concerns when no symbol is there (the port that keeps a device whose
    // module is missing); only compared, never followed: the object may have gone since.
    const CBase_T* Device = nullptr;
};
