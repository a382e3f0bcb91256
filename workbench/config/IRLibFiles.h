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
