/*
 * Maps type numbers to concrete device classes, one switch per family. The factories hold no
 * state, so one instance can serve every load. The same number means different classes in
 * different families: 1 is an open slot among the cards but a CInterSubCom_T among the
 * sub-objects.
 */
#include "workbench/config/DeviceFactories.h"

#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/CRSlotInterObject.h"
#include "workbench/config/CR_PGM.h"

#include <cstdint>

namespace {

// The factories take their identifier as one byte.
std::uint8_t TypeByte(int identifier)
{
    // The conversion wraps modulo 256: 257 becomes 1, and -1 becomes 255, which no switch knows.
    return static_cast<std::uint8_t>(identifier);
}

}  // namespace

std::unique_ptr<CRHost_T> CControlFactory_T::Create(int identifier) const
{
    switch (TypeByte(identifier)) {
        case 0:
            return std::make_unique<CR_PGM_T>();
        // An unknown number gives null rather than an exception, so callers must test the result
        // before using it.
        default:
            return nullptr;
    }
}

std::unique_ptr<CNetObject_T> CNetObjFactory_T::Create(int identifier) const
{
    switch (TypeByte(identifier)) {
        case 0:
            return std::make_unique<CRNetObjectWithSlot_T>();
        default:
            return nullptr;
    }
}

std::unique_ptr<CInterObject_T> CInterObjectFactory_T::Create(int identifier) const
{
    switch (TypeByte(identifier)) {
        case 0:
            return std::make_unique<CRIOPort_T>();
        case 1:
            return std::make_unique<CRSlotInterObject_T>();
        default:
            return nullptr;
    }
}

std::unique_ptr<CInterSubObject_T> CInterSubObjectFactory_T::Create(int identifier) const
{
    switch (TypeByte(identifier)) {
        case 0:
            return std::make_unique<CSubObjectRelay_T>();
        case 1:
            return std::make_unique<CInterSubCom_T>();
        default:
            return nullptr;
    }
}
