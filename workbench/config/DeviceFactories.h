#pragma once

#include <memory>

class CRHost_T;
class CInterObject_T;
class CInterSubObject_T;
class CNetObject_T;

// The four device factories: each makes a new, empty device object from a type number read from a
// file, or nothing for a number it does not know. Only the low 8 bits of the number count (256
// makes what 0 makes). The caller owns the new object until it hands it to its parent. One global
// instance of each is made by the project manager's Init.

// Hosts: 0 makes a CR_PGM_T.
class CControlFactory_T {
public:
    std::unique_ptr<CRHost_T> Create(int identifier) const;
};

// Network objects: 0 makes a CRNetObjectWithSlot_T.
class CNetObjFactory_T {
public:
    std::unique_ptr<CNetObject_T> Create(int identifier) const;
};

// Slot cards: 0 makes a CRIOPort_T (port card), 1 a CRSlotInterObject_T (open slot).
class CInterObjectFactory_T {
public:
    std::unique_ptr<CInterObject_T> Create(int identifier) const;
};

// Sub-objects: 0 makes a CSubObjectRelay_T, 1 a CInterSubCom_T.
class CInterSubObjectFactory_T {
public:
    std::unique_ptr<CInterSubObject_T> Create(int identifier) const;
};

extern CControlFactory_T* g_pControlFactory;
extern CNetObjFactory_T* g_pNetObjFactory;
extern CInterObjectFactory_T* g_pInterObjectFactory;
extern CInterSubObjectFactory_T* g_pInterSubObjectFactory;
