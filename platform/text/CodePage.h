#pragma once

// Conversions between the ANSI code page, UTF-8 and UTF-16, done with iconv.
//
// "The ANSI code page" is the character set of the process locale (nl_langinfo(CODESET)
// for the current LC_CTYPE). A process still in the C/POSIX locale reports plain ASCII;
// it is treated as UTF-8 so that no byte above 0x7F is lost.
//
// Files keep their bytes exactly; these functions are only for the places that convert
// on purpose. None of them throws or fails:
// - an invalid input sequence (a stray UTF-8 byte, a lone UTF-16 surrogate, a byte the
//   ANSI code page does not define) becomes U+FFFD, one per invalid byte (one per code unit
//   for UTF-16); a sequence cut off at the end of the input becomes one U+FFFD;
// - a character the target character set lacks becomes "?" (the platform's default
//   character); this includes U+FFFD itself in a single-byte code page.
// No byte order mark is read or written.

#include <string>
#include <string_view>

namespace platform::text {

// The iconv name of the ANSI code page ("UTF-8" in the C/POSIX locale).
std::string AnsiCodePage();

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view utf16);

// The same conversions for a character set named explicitly (an iconv name such as
// "CP1252" or "GBK"). An unknown name converts nothing and gives an empty result.
std::u16string CharsetToUtf16(std::string_view bytes, const std::string& charset);
std::string Utf16ToCharset(std::u16string_view utf16, const std::string& charset);

}  // namespace platform::text
