#pragma once

// Base64 text of a binary record (the font record of a button), standard alphabet
// ("A"-"Z", "a"-"z", "0"-"9", "+", "/"), "=" padding, no line breaks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pages::model {

// The base64 text of the bytes; outLength is set to its length. 92 bytes give 124 characters,
// the last one "=".
std::string base64(int& outLength, const std::uint8_t* data, size_t size);

// The bytes of a base64 text. Only a well-formed text decodes: its length a multiple of 4
// (at least 4), characters of the alphabet only, and at most two "=" at its very end. Any
// other text gives nullopt with outLength 0 and a line on stderr; so does a text shorter than
// two characters, with the message "ERROR: You passed an invalid base64 string (too short).
// You get NULL back.". A decoded text has length * 3 / 4 minus the padding bytes.
std::optional<std::vector<std::uint8_t>> unbase64(std::string_view text, int& outLength);

}  // namespace pages::model
