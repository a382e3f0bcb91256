#pragma once

#include "platform/text/PlainName.h"

#include <string>

// What the infrared import and the infrared library window share: the device-library category of
// imported infrared devices, the identifier check and the module file names.

// The device-library record under which imported infrared devices are listed ("ParentID"), and
// their item kind ("TypeID"). The removal window lists exactly this category, so that every
// device the import adds can be removed again.
inline constexpr int kIRDeviceCategory = 42;
inline constexpr int kIRDeviceTypeID = 5;

// An infrared identifier that may name a file (the rule is shared with the code manager).
using platform::text::IsPlainIRUID;

// "IRModules/IRModule<IRUID>.irc" in the program's folder; empty for an identifier that is not
// plain.
std::string IRModulePath(const std::string& irid);

// While it lives, this program alone changes the infrared and device libraries of the data folder:
// every change reads the files as they are, changes them and writes them under it, so that
// another Quendral started from the same folder waits and then reads what this one wrote (no
// record of either is lost). The lock is on the data folder itself (no file is made); locks taken
// again inside one are part of it. Without a data folder nothing is locked.
class TIRLibraryLock {
public:
    TIRLibraryLock();
    TIRLibraryLock(const TIRLibraryLock&) = delete;
    TIRLibraryLock& operator=(const TIRLibraryLock&) = delete;
    ~TIRLibraryLock();

private:
    int m_Fd = -1;
};
