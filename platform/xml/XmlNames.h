#pragma once

#include <string_view>

namespace platform::xml {

// True when `name` can stand as an element or attribute name in a tag: it is not
// empty, starts with a letter, '_' , ':' or a byte of 0x80 and above, and goes on with
// those or digits, '-' and '.'. Anything else (blanks, quotes, '<', '>', '&', '/',
// '=') would make the written file unreadable, so the document refuses it.
bool IsValidXmlName(std::string_view name);

}  // namespace platform::xml
