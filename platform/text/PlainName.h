#pragma once

#include <string>

namespace platform::text {

// An infrared device identifier that may name a file: letters, digits, '_' and '-', at least one
// and at most 200. Both the code manager (reading a device file) and the workbench's infrared
// import (naming a library file after it) refuse any other identifier.
bool IsPlainIRUID(const std::string& irid);

}  // namespace platform::text
