#pragma once

// The page model's text conversions between UTF-16, UTF-8 and the ANSI code page. They keep
// the difference between "no text" and "an empty text" that the readers and writers rely on:
// no input, or an input that converts to nothing at all, gives no result (nullopt); an empty
// zero-terminated text gives an empty result.

#include <optional>
#include <string>

namespace pages::model {

// A zero-terminated UTF-16 text in the ANSI code page. Characters the code page lacks become
// "?". Null gives nullopt.
std::optional<std::string> unicode_to_ansi(const char16_t* text);

// A zero-terminated UTF-8 text as UTF-16. Null gives nullopt.
std::optional<std::u16string> utf8_to_unicode(const char* text);

// A UTF-16 text of `length` code units (zero units included as they stand), or the
// zero-terminated text when the length is -1, as UTF-8. Null, a length of 0 and any other
// negative length give nullopt.
std::optional<std::string> unicode_to_utf8(const char16_t* text, int length);

// The whole zero-terminated UTF-16 text as UTF-8 (the player's form): unicode_to_utf8 with -1.
std::optional<std::string> unicode_to_utf8(const char16_t* text);

}  // namespace pages::model
