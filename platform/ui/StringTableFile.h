#pragma once

// A string table kept in a text file beside the program: UTF-8, one "number=text" line per
// text. A line break inside a text is written "\n", a backslash "\\". Blank lines and lines
// beginning with "#" are skipped; a line ending in CR LF loses the CR.

#include "platform/ui/StringTable.h"

#include <cstddef>
#include <string>

namespace platform::ui {

// Largest string-table file that is read at all.
inline constexpr std::size_t kMaxStringTableFileBytes = 1024u * 1024u;

struct StringTableLoad {
    bool ok = false;
    std::string error;  // why the file was not taken (the system's reason or the bad line)
};

// Reads the file into a new table; `table` is replaced only when the whole file is good, so a
// failed load leaves the table in use as it was. A number is decimal, 0 to 65535, given once.
StringTableLoad LoadStringTableFile(const std::string& path, StringTable& table);

// The same for the text of such a file.
StringTableLoad ParseStringTable(const std::string& text, StringTable& table);

}  // namespace platform::ui
