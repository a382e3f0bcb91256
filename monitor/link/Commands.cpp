/*
 * Turns command numbers and dates into escape texts, and escape texts into the bytes they stand
 * for. CommandText picks a fixed text and DateTimeEscapeText builds one; WalkEscapedString decodes
 * such a text, handing each byte to the caller's function, and EscapedBytes uses it to collect
 * them in a vector. The only state kept between calls is constant text built at first use.
 */
#include "monitor/link/Commands.h"
#include "platform/text/NumberConversion.h"

#include "monitor/link/ControllerConstants.h"

#include <array>
#include <cstdio>

namespace monitor::link {

namespace {

// ESC 'C', eight guard bytes, CR LF, as an escape text.
std::string GuardCommand(const std::uint8_t (&guard)[8])
{
    // The doubled backslash keeps the escape as four characters of text; it becomes the byte 0x1B
    // only when the text is walked.
    std::string text = "\\x1bC";
    char piece[8];
    for (std::uint8_t byte : guard) {
        std::snprintf(piece, sizeof piece, "\\x%02X", byte);
        text += piece;
    }
    return text + "\\x0d\\x0a";
}

const std::array<std::string, kCommandCount>& Table()
{
    // The position in the list is the command number, so the order must match the kCmd constants:
    // the two guard commands sit at 11 and 12.
    static const std::array<std::string, kCommandCount> table = {
        R"(\x1bC\xD2\xBD\x0d\x0a\x01)", R"(\x1bC\xD2\xBD\x0d\x0a\x00)", R"(\x1bC\xD4\xBB\x0d\x0a)",
        R"(\x1bC\xD8\xB7\x0d\x0a)",     R"(\x1bCIRLearn\x0d\x0a)",      R"(\x1bC\xD9\xB6\x0d\x0a)",
        R"(\x1bC\xD5\xBA\x0d\x0a)",     R"(\x1bC\xD7\xB8\x0d\x0a)",     R"(\x1bC\xD1\xBE\x0d\x0a)",
        R"(\x1bC\xD0\xBF\x0d\x0a)",     R"(\x1bC\xf0\x0d\x0a)",         GuardCommand(kGuard11),
        GuardCommand(kGuard12),         R"(\x1bC\xDC\xB3\x0d\x0a)",     R"(\x1bC\xE2\xAE\x0d\x0a)",
        R"(\x1bC\xE3\xAD\x0d\x0a)",
    };
    return table;
}

}  // namespace

const std::string& CommandText(int index)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    if (index < 0 || index >= kCommandCount) {
        return none;
    }
    return Table()[static_cast<std::size_t>(index)];
}

std::uint8_t ParseHexDigits(const char* text)
{
    // Without this check an empty text would have its second character read from beyond the
    // terminator.
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    const int high = platform::text::HexDigitValue(text[0]);
    const int low = platform::text::HexDigitValue(text[1]);
    if (high < 0 || low < 0) {
        return 0;
    }
    // "41" gives 4 * 16 + 1 = 65, the byte 0x41.
    return static_cast<std::uint8_t>(high * 16 + low);
}

int WalkEscapedString(const char* text, const std::function<bool(std::uint8_t)>& write)
{
    int written = 0;
    if (text == nullptr) {
        return 0;
    }
    auto put = [&](std::uint8_t byte) {
        if (!write(byte)) {
            return false;
        }
        // Counted only once the writer has accepted the byte, so a refused byte is not in the
        // result.
        ++written;
        return true;
    };
    const char* at = text;
    while (*at != '\0') {
        if (*at != '\\') {
            if (!put(static_cast<std::uint8_t>(*at))) {
                return written;
            }
            ++at;
            continue;
        }
        const char next = at[1];
        if (next == '\0') {
            // A backslash at the very end stands for a 0x00 byte.
            put(0);
            return written;
        }
        if (next == '\\') {
            if (!put('\\')) {
                return written;
            }
            at += 2;
        } else if (next == 'x' || next == 'X') {
            if (!put(ParseHexDigits(at + 2))) {
                return written;
            }
            // Two characters follow, unless the text ends first.
            at += 2;
            // The two characters are skipped even when they are not hexadecimal and gave 0. With
            // "\x4" at the end only the 4 is skipped, so the walk does not run past the
            // terminator.
            for (int i = 0; i < 2 && *at != '\0'; ++i) {
                ++at;
            }
        } else if (next == 'o' || next == 'O') {
            if (!put(static_cast<std::uint8_t>(next))) {
                return written;
            }
            at += 2;
        } else {
            // Any other escaped character goes out twice.
            if (!put(static_cast<std::uint8_t>(next)) || !put(static_cast<std::uint8_t>(next))) {
                return written;
            }
            at += 2;
        }
    }
    return written;
}

std::vector<std::uint8_t> EscapedBytes(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    WalkEscapedString(text.c_str(), [&](std::uint8_t byte) {
        // This writer accepts every byte, so the walk always reaches the end of the text.
        bytes.push_back(byte);
        return true;
    });
    return bytes;
}

std::string DateTimeEscapeText(const LocalDateTime& when)
{
    // Each value is kept to two decimal digits, so every "\x%02d" stands for one byte.
    auto two = [](int value) { return ((value % 100) + 100) % 100; };
    char text[64];
    // Decimal digits are written where the walk expects hexadecimal ones, which makes the byte
    // packed BCD: minute 59 becomes "\x59" and goes out as 0x59, not 0x3B. Seven groups of four
    // characters fit the buffer easily.
    std::snprintf(text, sizeof text, "\\x%02d\\x%02d\\x%02d\\x%02d\\x%02d\\x%02d\\x%02d", two(when.year),
                  two(when.month), two(when.day), two(when.weekday), two(when.hour), two(when.minute),
                  two(when.second));
    return text;
}

}  // namespace monitor::link
