#pragma once

// Reading the answer of "adb devices": whether a device is attached.

#include <string>
#include <string_view>

namespace pages::designer {

// The text from 12 characters after the first "attached" up to the first "device" found after
// that word's first letter: not empty when a device line follows the heading. An empty answer
// shows "parameter could not be null \r\nerror code: mk_127" and gives "". No "attached", no
// "device" after it, or a "device" that comes before the start position also give "".
std::string ParseAdbDevices(std::string_view answer);

}  // namespace pages::designer
