#pragma once

// Small pieces shared by the module-record emitters: reading hexadecimal text, turning a typed
// serial command into the bytes sent on the line, channel masks, and the time and level words that
// several record bodies carry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSignal_T;

// Text of at most 10 characters, each "0"-"9" or "a"-"f" in either case, read most significant
// digit first in base 16 (decimal false) or base 10 (decimal true, the letters then weigh 10-15).
// The value keeps its low 32 bits. Anything longer, any other character, and the empty text give 0.
std::uint32_t ParseHexOrDecimal(std::string_view text, bool decimal);

// The bytes a serial command text stands for. The text is read up to its first NUL. A backslash
// starts an escape: "\\" one backslash, "\n" or "\N" CR LF, "\t" or "\T" a tab, "\x" or "\X" and two
// characters their hexadecimal value (0 when either is no hexadecimal digit), "\o" or "\O" that
// letter; any other character after a backslash is written and then read again as ordinary text
// ("\q" gives "qq"). A backslash at the end gives one byte 0. A "\x" with fewer than two characters
// left gives one byte 0 and ends the text: the escape never reads past the end.
std::vector<std::uint8_t> UnescapeCommandString(std::string_view text);

// 1 << (n - 1) for a channel number n from 1 to 8; 0 for any other number.
std::uint8_t ChannelMask(int channel);

// The time word of a parameter text: the text as a decimal number in single precision, times 20
// rounded to single precision again, truncated toward zero; the result keeps its low 32 bits
// ("1.5" 30, "1.15" 23, "0.049" 0, "-0.07" 0xFFFFFFFF). A text that is no number raises
// platform::text::EConvertError; a product beyond the 64-bit integer range raises EDamagedProject.
std::uint32_t TimeWord(std::string_view text);

// The level word of a parameter text: its integer value (platform::text::StrToInt, which raises
// EConvertError for a text that is no number) reduced to 16 bits; up to 100 it is scaled to
// v * 65535 / 100 (1 655, 50 32767, 100 65535), above 100 it is 0.
std::uint16_t LevelWord(std::string_view text);

// A signal named exactly "1" or "0" stands for a constant level; the compiler lists inputs bound to
// them instead of routing them.
bool IsConstantSignal(const CSignal_T* signal);
bool IsSignalNamed(const CSignal_T* signal, std::string_view name);

// The path with its extension replaced: the part from the last "." of the file name on is cut off
// (nothing when the name has no ".") and the extension appended.
std::string ChangeFileExt(const std::string& path, const std::string& extension);
