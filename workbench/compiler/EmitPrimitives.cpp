/*
 * Turns parameter and command texts into the numbers and bytes that module records carry, and adds
 * small helpers for signal names and file paths. The functions share no state and need no order of
 * calls. Bad input is answered in two ways: the digit reader and the channel mask give 0, which a
 * caller cannot tell from a real zero, while the time and level converters throw on a text that is
 * no number.
 */
#include "workbench/compiler/EmitPrimitives.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/CompileExceptions.h"
#include "workbench/symbols/CSignal.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::uint32_t ParseHexOrDecimal(std::string_view text, bool decimal)
{
    // Leading zeros count toward the limit. Ten decimal digits can still exceed 32 bits:
    // "4294967296" wraps to 0.
    constexpr std::size_t kMaxDigits = 10;
    if (text.size() > kMaxDigits) {
        return 0;
    }
    const std::uint32_t base = decimal ? 10u : 16u;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int digit = platform::text::HexDigitValue(c);
        if (digit < 0) {
            return 0;
        }
        // Letters are accepted in base 10 too: "1A" gives 1 * 10 + 10 = 20 there and 26 in base
        // 16.
        value = value * base + static_cast<std::uint32_t>(digit);  // unsigned: wraps to the low 32 bits
    }
    return value;
}

std::vector<std::uint8_t> UnescapeCommandString(std::string_view text)
{
    // Without a NUL, find returns npos and the minimum is the full length.
    const std::size_t end = std::min(text.find('\0'), text.size());
    text = text.substr(0, end);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(c));
            ++i;
            continue;
        }
        if (i + 1 >= text.size()) {
            // A backslash as the last character.
            bytes.push_back(0);
            break;
        }
        const char next = text[i + 1];
        switch (next) {
            case '\\':
                bytes.push_back('\\');
                i += 2;
                break;
            case 'n':
            case 'N':
                bytes.push_back(13);
                bytes.push_back(10);
                i += 2;
                break;
            case 't':
            case 'T':
                bytes.push_back(9);
                i += 2;
                break;
            case 'x':
            case 'X':
                // i + 3 is the index of the second digit. "\x4" has size 3 and stops here; "\x41"
                // has size 4 and gives 0x41.
                if (i + 3 >= text.size()) {
                    // Fewer than two characters after the "x": no value to read.
                    bytes.push_back(0);
                    i = text.size();
                    break;
                }
                bytes.push_back(static_cast<std::uint8_t>(ParseHexOrDecimal(text.substr(i + 2, 2), false) & 0xFF));
                i += 4;
                break;
            case 'o':
            case 'O':
                bytes.push_back(static_cast<std::uint8_t>(next));
                i += 2;
                break;
            default:
                // The character is written here and read again as ordinary text.
                bytes.push_back(static_cast<std::uint8_t>(next));
                // Only the backslash is passed. The character after it is no backslash in this
                // branch, so its second reading cannot open another escape.
                i += 1;
                break;
        }
    }
    return bytes;
}

std::uint8_t ChannelMask(int channel)
{
    // The range test also keeps the shift count within 0 to 7: channel 1 gives 0x01, channel 8
    // gives 0x80.
    if (channel < 1 || channel > 8) {
        return 0;
    }
    return static_cast<std::uint8_t>(1u << (channel - 1));
}

std::uint32_t TimeWord(std::string_view text)
{
    // The 64-bit range is [-2^63, 2^63); a time beyond it (or beyond single precision) does not
    // convert, as the platform's truncation refuses it.
    constexpr double kLimit = 9223372036854775808.0;
    const auto outOfRange = [text] { return EDamagedProject("the time '" + std::string(text) + "' is out of range"); };

    const double value = platform::text::StrToFloat(text);
    // Written as a negated "<=" so that a NaN, which fails every comparison, is refused as well.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        throw outOfRange();
    }
    const float seconds = static_cast<float>(value);
    // The product of a single-precision value and 20 is exact in double; rounding it to float is
    // the single-precision multiplication, whatever precision the compiler evaluates floats in.
    const double product = static_cast<double>(seconds) * 20.0;
    if (!(std::fabs(product) < kLimit)) {
        throw outOfRange();
    }
    const double truncated = std::trunc(static_cast<double>(static_cast<float>(product)));
    // The range is tested again on the rounded value, because casting a double outside the 64-bit
    // range is undefined.
    if (!(truncated >= -kLimit && truncated < kLimit)) {
        throw outOfRange();
    }
    const auto whole = static_cast<std::int64_t>(truncated);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole) & 0xFFFFFFFFu);
}

std::uint16_t LevelWord(std::string_view text)
{
    const int value = platform::text::StrToInt(text);
    // The mask comes before the limit test: 65586 is reduced to 50 and gives 32767, while -1
    // becomes 65535 and gives 0.
    const std::uint32_t level = static_cast<std::uint32_t>(value) & 0xFFFFu;
    if (level > 100) {
        return 0;
    }
    // Multiplying first keeps the fraction, as level / 100 would be 0 below 100. The largest
    // product, 6553500, fits in 32 bits.
    return static_cast<std::uint16_t>(level * 65535u / 100u);
}

bool IsSignalNamed(const CSignal_T* signal, std::string_view name)
{
    return signal != nullptr && signal->Name == name;
}

bool IsConstantSignal(const CSignal_T* signal)
{
    return IsSignalNamed(signal, "1") || IsSignalNamed(signal, "0");
}

std::string ChangeFileExt(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    // A dot counts only after the last slash, so "/a.b/prog" with ".dat" becomes "/a.b/prog.dat"
    // and the folder name stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        return path.substr(0, dot) + extension;
    }
    return path + extension;
}
