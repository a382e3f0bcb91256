/*
 * Answers the questions record bodies ask before they write: whether an input or output takes part
 * in the routing, whether a count fits its byte, and which device object owns a symbol. The tests
 * on inputs and outputs accept null and simply say no. The owner lookups return references and
 * never a null: they try the kinds of owner that can lead to the wanted object, and end in
 * NoOwner, which throws. All functions only read the symbol, so they can be called in any order.
 */
#include "workbench/compiler/RecordFields.h"

#include "workbench/compiler/CompileExceptions.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

bool IsUsedOutput(const CIO_T* output)
{
    return output != nullptr && output->Signal != nullptr && !output->Signal->Targets.empty();
}

// Being commented out does not matter here, unlike in IsDrivenInput. A constant signal counts even
// with no driver, so an input tied to a constant can extend a record's count.
bool IsUsedInput(const CIO_T* input)
{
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
    // 255 still passes and 256 throws, so the cast below cannot lose bits.
    if (count > 0xFF) {
        throw EDamagedProject(SymbolLabel(symbol) + " routes " + std::to_string(count) +
                              " outputs, more than its record can count");
    }
    return static_cast<std::uint8_t>(count);
}

namespace {

// Marked as not returning, which lets the lookups below end with this call although they must
// return a reference.
[[noreturn]] void NoOwner(const CLogicModule_T* symbol, const char* kind)
{
    throw EDamagedProject(SymbolLabel(symbol) + " does not belong to " + kind);
}

}  // namespace

const CInterSubCom_T& OwningSerialPort(const CLogicModule_T* symbol)
{
    // dynamic_cast gives null for a null OwnerDevice as well as for an owner of another kind, so
    // both cases reach NoOwner.
    if (const auto* port = dynamic_cast<const CInterSubCom_T*>(symbol->OwnerDevice)) {
        return *port;
    }
    NoOwner(symbol, "a port");
}

const CInterSubObject_T& OwningSubObject(const CLogicModule_T* symbol)
{
    if (const auto* subObject = dynamic_cast<const CInterSubObject_T*>(symbol->OwnerDevice)) {
        return *subObject;
    }
    NoOwner(symbol, "a port");
}

const CInterObject_T& OwningCard(const CLogicModule_T* symbol)
{
    if (const auto* card = dynamic_cast<const CInterObject_T*>(symbol->OwnerDevice)) {
        return *card;
    }
    // The owner is not a card itself, so try it as a port. A port that sits on something other
    // than a card yields null here and falls through to the exception.
    if (const auto* subObject = dynamic_cast<const CInterSubObject_T*>(symbol->OwnerDevice)) {
        if (const CInterObject_T* card = subObject->GetOwnerCard()) {
            return *card;
        }
    }
    NoOwner(symbol, "a card");
}

const CNetObject_T& OwningNetObject(const CLogicModule_T* symbol)
{
    if (const auto* netObject = dynamic_cast<const CNetObject_T*>(symbol->OwnerDevice)) {
        return *netObject;
    }
    if (const auto* subObject = dynamic_cast<const CInterSubObject_T*>(symbol->OwnerDevice)) {
        if (const CNetObject_T* netObject = subObject->GetOwnerNetObject()) {
            return *netObject;
        }
    }
    NoOwner(symbol, "a network object");
}
