/*
 * Turns hexadecimal text into 16-bit words in one left-to-right pass, where the first bad
 * character or early end settles the outcome.
 */
#include "workbench/compiler/records/InfraredCodes.h"

#include "workbench/compiler/CompileExceptions.h"

#include <string>

namespace {

// Gives 0 to 15, or -1 for any other character, so the caller needs only a sign test.
int UpperHexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::optional<std::vector<std::uint16_t>> ParseHexWords(std::string_view text)
{
    constexpr std::size_t kDigits = 4;
    std::vector<std::uint16_t> words;
    words.reserve(text.size() / kDigits);
    for (std::size_t start = 0; start < text.size(); start += kDigits) {
        std::uint32_t word = 0;
        for (std::size_t i = start; i < start + kDigits; ++i) {
            // The characters are read in order: a bad one before the end decides first.
            if (i >= text.size()) {
                throw EDamagedProject("the infrared code '" + std::string(text) + "' ends inside a word");
            }
            const int digit = UpperHexDigit(text[i]);
            if (digit < 0) {
                // Words already read are dropped too: "00FFx" gives no result, not one word.
                return std::nullopt;
            }
            // The first digit ends up highest: "1A2F" grows through 0x1, 0x1A and 0x1A2 to 0x1A2F,
            // so four digits always fit the 16-bit cast.
            word = word * 16 + static_cast<std::uint32_t>(digit);
        }
        words.push_back(static_cast<std::uint16_t>(word));
    }
    return words;
}
