#pragma once

// The code of an infrared function as its device file keeps it: hexadecimal text, four upper-case
// digits per 16-bit word.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The words of a code text, one per group of four characters, read in text order. A character
// other than "0"-"9" and "A"-"F" (lower case included) gives no words at all, when it comes before
// the text runs out. A text whose last group is cut short by its end (its length no multiple of
// four) has no valid reading: EDamagedProject. The empty text gives no words but a result.
std::optional<std::vector<std::uint16_t>> ParseHexWords(std::string_view text);
