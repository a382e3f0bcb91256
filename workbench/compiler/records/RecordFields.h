#pragma once

// What the record bodies ask of a symbol's fields and of the device object that owns it (through
// the run's view of that owner).

#include <cstddef>
#include <cstdint>
#include <string>

class CIO_T;
class CLogicModule_T;
struct TCompileLineView;
struct TCompileOwnerView;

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

// What a device symbol's record reads of its owner (`owner` is the symbol's view; null when the
// symbol has no owner). A symbol on a port of a card or network object reaches the card or the
// network object through its port. A symbol without an owner of the kind its record needs cannot
// be written: EDamagedProject.
const TCompileLineView& OwningSerialPort(const TCompileOwnerView* owner, const CLogicModule_T* symbol);
const std::string& OwningPortSlot(const TCompileOwnerView* owner, const CLogicModule_T* symbol);
int OwningCardSlot(const TCompileOwnerView* owner, const CLogicModule_T* symbol);
int OwningNetID(const TCompileOwnerView* owner, const CLogicModule_T* symbol);
