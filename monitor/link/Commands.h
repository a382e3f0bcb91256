#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace monitor::link {

inline constexpr int kCommandCount = 16;
inline constexpr int kCmdDateTime = 6;
inline constexpr int kCmdProbe = 10;
inline constexpr int kCmdUserGuard = 11;
inline constexpr int kCmdSystemGuard = 12;
inline constexpr int kCmdRateChange = 14;
inline constexpr int kCmdRateQuery = 15;

// The text of a controller command (0 to 15) in the escape syntax of SendEscapedString;
// empty for any other index.
const std::string& CommandText(int index);

// The value of two hexadecimal characters, letters in either case; 0 when either is
// anything else (also when the text ends early).
std::uint8_t ParseHexDigits(const char* text);

// Walks an escape text and hands every byte it stands for to `write`, which answers whether
// the byte went out; the walk stops at the end of the text or at the first byte that did not.
// Returns the bytes written.
//   "\\"          one backslash
//   "\x41" "\X41" the byte of the two hexadecimal characters (see ParseHexDigits)
//   "\o" "\O"     the letter itself
//   "\c"          any other character: c twice
//   "\" at the end  one 0x00 byte
int WalkEscapedString(const char* text, const std::function<bool(std::uint8_t)>& write);

// The bytes an escape text puts on the line.
std::vector<std::uint8_t> EscapedBytes(const std::string& text);

// The seven date and time bytes after command 6, each two-digit decimal number as one
// packed-BCD byte: year modulo 100, month, day, day of the week (0 Sunday), hour, minute,
// second. Returned as an escape text.
struct LocalDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int weekday = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};
std::string DateTimeEscapeText(const LocalDateTime& when);

}  // namespace monitor::link
