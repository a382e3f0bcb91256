/*
 * Answers what record emitters ask before they write: whether a field counts as used, how a
 * message names a symbol, whether a count fits its byte, and what the owner view offers. The four
 * owner lookups share one pattern: they return the view's value if it is there and otherwise throw
 * through NoOwner, so a caller never gets a placeholder.
 */
#include "workbench/compiler/records/RecordFields.h"

#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/CompileHostView.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

bool IsUsedOutput(const CIO_T* output)
{
    return output != nullptr && output->Signal != nullptr && !output->Signal->Targets.empty();
}

bool IsUsedInput(const CIO_T* input)
{
    // The constant test stands beside the driver test because a constant signal counts even when
    // nothing drives it.
    return input != nullptr && input->Signal != nullptr &&
           (IsConstantSignal(input->Signal) || !input->Signal->Drivers.empty());
}

bool IsDrivenInput(const CIO_T* input)
{
    return input != nullptr && !input->IsComment && input->Signal != nullptr && !input->Signal->Drivers.empty();
}

std::string SymbolLabel(const CLogicModule_T* symbol)
{
    return symbol->Name.empty() ? symbol->Caption : symbol->Name;
}

std::uint8_t ByteCount(std::size_t count, const CLogicModule_T* symbol)
{
    // 255 still fits; 256 would be cut to 0 by the cast below.
    if (count > 0xFF) {
        throw EDamagedProject(SymbolLabel(symbol) + " routes " + std::to_string(count) +
                              " outputs, more than its record can count");
    }
    return static_cast<std::uint8_t>(count);
}

namespace {

// Being marked as not returning lets the lookups below end in this call without a return value.
[[noreturn]] void NoOwner(const CLogicModule_T* symbol, const char* kind)
{
    throw EDamagedProject(SymbolLabel(symbol) + " does not belong to " + kind);
}

}  // namespace

const TCompileLineView& OwningSerialPort(const TCompileOwnerView* owner, const CLogicModule_T* symbol)
{
    // The result refers to data reached through the view, not to a copy, so it must not outlive
    // that data.
    if (owner != nullptr && owner->Line) {
        return *owner->Line;
    }
    NoOwner(symbol, "a port");
}

const std::string& OwningPortSlot(const TCompileOwnerView* owner, const CLogicModule_T* symbol)
{
    if (owner != nullptr && owner->PortSlot) {
        return *owner->PortSlot;
    }
    NoOwner(symbol, "a port");
}

int OwningCardSlot(const TCompileOwnerView* owner, const CLogicModule_T* symbol)
{
    if (owner != nullptr && owner->CardSlot) {
        return *owner->CardSlot;
    }
    NoOwner(symbol, "a card");
}

int OwningNetID(const TCompileOwnerView* owner, const CLogicModule_T* symbol)
{
    if (owner != nullptr && owner->NetID) {
        return *owner->NetID;
    }
    NoOwner(symbol, "a network object");
}
