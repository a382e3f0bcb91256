#pragma once

// The common base of the device objects of the system tree (host, slot cards, sub-objects,
// network objects). The project keeps its host and its selected object through it.
class CBase_T {
public:
    CBase_T(const CBase_T&) = delete;
    CBase_T& operator=(const CBase_T&) = delete;
    virtual ~CBase_T() = default;

protected:
    CBase_T() = default;
};
