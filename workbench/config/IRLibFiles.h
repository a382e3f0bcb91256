#pragma once

#include "platform/text/PlainName.h"

#include <functional>
#include <string>
#include <string_view>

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
// The folder of the module files: "IRModules/" in the program's folder.
std::string IRModuleFolder();
// Whether `name` (without folder) is the name of a module file: "IRModule<IRUID>.irc" with a plain
// IRUID.
bool IsIRModuleFileName(std::string_view name);

// What a window does while another Quendral holds the library lock: it tells the user who holds
// it (`holder`, such as "another Quendral (process 1234)") and calls `tryTake` now and then, which
// takes the lock when it has become free. It returns true once `tryTake` took the lock, false when
// the user gave up waiting.
using TIRLibraryLockWaiter = std::function<bool(const std::string& holder, const std::function<bool()>& tryTake)>;

// While it lives, this program alone changes the infrared and device libraries of the data folder:
// every change reads the files as they are, changes them and writes them under it, so that
// another Quendral started from the same folder waits and then reads what this one wrote (no
// record of either is lost). The lock is on the data folder itself (no file is made); locks taken
// again inside one are part of it. Without a data folder nothing is locked.
class TIRLibraryLock {
public:
    // Takes the lock. When another Quendral holds it, the waiter is told and waits; without a
    // waiter the lock is waited for until it is free.
    explicit TIRLibraryLock(const TIRLibraryLockWaiter& waiter = {});
    TIRLibraryLock(const TIRLibraryLock&) = delete;
    TIRLibraryLock& operator=(const TIRLibraryLock&) = delete;
    ~TIRLibraryLock();

    // False when the user gave up waiting: then nothing of the libraries may be changed.
    bool Held() const { return m_Held; }
    // Who held the lock when this one had to wait ("" when it did not wait).
    const std::string& Holder() const { return m_Holder; }

private:
    int m_Fd = -1;
    bool m_Held = false;
    std::string m_Holder;
};

// Who holds the lock on the folder now: "another Quendral (process <pid>)", or "another Quendral"
// when the process cannot be told; "" when nobody holds it.
std::string IRLibraryLockHolder(const std::string& folder);
