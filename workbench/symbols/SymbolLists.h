#pragma once

#include <vector>

// The symbol model's classes and the list types they keep each other in. Each list is an ordered,
// growable array of pointers; whether a list owns its elements is said where the list is declared.
// The position lists (a symbol's inputs, outputs and parameters) hold null at positions without a
// member, and entry p, when not null, is the member whose position is p.

class TSymbolOwner;
class CBase_T;
class CLogicModule_T;
class CIOSectionDescription_T;
class CIO_T;
class CDataDescription_T;
class CData_T;
class CSignal_T;

using IO_vector = std::vector<CIO_T*>;
using IOSectionDescription_vector = std::vector<CIOSectionDescription_T*>;
using Paramete_vector = std::vector<CData_T*>;
using DataDescription_vector = std::vector<CDataDescription_T*>;
using LogicModule_vector = std::vector<CLogicModule_T*>;
using Signal_vector = std::vector<CSignal_T*>;

// Signal types of fields and signals.
enum SignalTypeCode : int {
    SignalDigital = 0,
    SignalAnalog = 1,
    SignalSerial = 2,
    SignalAny = 3,
};

// Data types of parameters.
enum DataTypeCode : int {
    DataFloat = 0,
    DataInteger = 1,
    DataText = 2,
    DataDate = 3,
    DataTime = 4,
};
