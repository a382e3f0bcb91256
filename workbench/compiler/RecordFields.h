#pragma once

// What the record bodies ask of a symbol's fields and of the device object that owns it.

#include <cstddef>
#include <cstdint>
#include <string>

class CIO_T;
class CLogicModule_T;
class CInterObject_T;
class CInterSubObject_T;
class CInterSubCom_T;
class CNetObject_T;

// An output that is present, bound, and whose signal has at least one target.
bool IsUsedOutput(const CIO_T* output);
// An input that is present and bound to a constant signal or to a signal with at least one driver.
bool IsUsedInput(const CIO_T* input);
// An input that is present, not commented out, and bound to a signal with at least one driver.
bool IsDrivenInput(const CIO_T* input);

// The name of a symbol for messages: its Name, or its caption when it has none.
std::string SymbolLabel(const CLogicModule_T* symbol);

// A count the record holds in one byte. A count above 255 cannot be written without the
// controller misreading the record: EDamagedProject.
std::uint8_t ByteCount(std::size_t count, const CLogicModule_T* symbol);

// The device objects that own a device symbol. A symbol on a port of a card or network object
// reaches the card or the network object through its port. A symbol without an owner of the kind
// its record needs cannot be written: EDamagedProject.
const CInterSubCom_T& OwningSerialPort(const CLogicModule_T* symbol);
const CInterSubObject_T& OwningSubObject(const CLogicModule_T* symbol);
const CInterObject_T& OwningCard(const CLogicModule_T* symbol);
const CNetObject_T& OwningNetObject(const CLogicModule_T* symbol);
