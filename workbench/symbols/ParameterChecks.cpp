/*
 * Turns typed text into integers, comparable dates and times of day, and tests the strict
 * two-digit forms of dates and times. TwoDigits serves the two format checks and ShortNumber the
 * looser conversions, so a text can convert and still fail its format check. No state is kept. The
 * conversions write their result only on success, so a refused text leaves the caller's variable
 * unchanged.
 */
#include "workbench/symbols/ParameterChecks.h"
#include "platform/text/NumberConversion.h"

#include <limits>
#include <string_view>

namespace {

// Compares characters directly, so negative char values are allowed, which std::isdigit does not
// permit.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Exactly two decimal digits; their value.
bool TwoDigits(std::string_view text, int& value)
{
    if (text.size() != 2 || !IsDigit(text[0]) || !IsDigit(text[1])) {
        return false;
    }
    value = (text[0] - '0') * 10 + (text[1] - '0');
    return true;
}

// One to `maxDigits` decimal digits and nothing else; their value.
bool ShortNumber(std::string_view text, std::size_t maxDigits, int& value)
{
    if (text.empty() || text.size() > maxDigits) {
        return false;
    }
    // Written before the digits are checked, so after a failure the value may hold a partial
    // number.
    value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1..12, as it indexes the table; TryTextToDate tests it first in the same
// condition.
int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

bool IsValidTimeText(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 1) {
        return false;
    }
    int hours = 0;
    int minutes = 0;
    const std::string_view view(text);
    // A colon at the very end leaves an empty view, and a second colon makes the minutes longer
    // than two characters; TwoDigits refuses both. "07:05" passes, "7:05" does not.
    if (!TwoDigits(view.substr(0, colon), hours) || !TwoDigits(view.substr(colon + 1), minutes)) {
        return false;
    }
    return hours <= 23 && minutes <= 59;
}

bool IsValidDateText(const std::string& text)
{
    const std::string_view view(text);
    const std::size_t first = view.find('/');
    if (first == std::string_view::npos || first < 1) {
        return false;
    }
    const std::string_view rest = view.substr(first + 1);
    const std::size_t second = rest.find('/');
    if (second == std::string_view::npos || second < 1) {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!TwoDigits(view.substr(0, first), year) || !TwoDigits(rest.substr(0, second), month) ||
        !TwoDigits(rest.substr(second + 1), day)) {
        return false;
    }
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool TryTextToInt64(const std::string& text, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A sign or a hexadecimal prefix alone, such as "-" or "0x", is not a number.
    if (i >= text.size()) {
        return false;
    }
    if (hex) {
        // The full 64-bit pattern, taken as two's complement.
        std::uint64_t bits = 0;
        // Leading zeros do not count towards the 16 digits that fit into 64 bits.
        // "$FFFFFFFFFFFFFFFF" is accepted and gives -1.
        int significant = 0;
        for (; i < text.size(); ++i) {
            const int digit = platform::text::HexDigitValue(text[i]);
            if (digit < 0) {
                return false;
            }
            if (bits != 0 || digit != 0) {
                if (++significant > 16) {
                    return false;
                }
            }
            bits = (bits << 4) | static_cast<std::uint64_t>(digit);
        }
        if (negative) {
            // Negating the unsigned pattern avoids signed overflow; "-$10" gives -16.
            bits = ~bits + 1;
        }
        value = static_cast<std::int64_t>(bits);
        return true;
    }
    // Decimal, within the signed range (the magnitude of the lowest value is one more).
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
                                         : static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Tests before multiplying, so magnitude cannot overflow. For positive numbers,
        // 922337203685477580 may still take a 7, which gives the highest value, but an 8 lowers
        // the quotient to 922337203685477579 and is refused.
        if (magnitude > (limit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool TryTextToDate(const std::string& text, std::int32_t& value)
{
    const std::string_view view(text);
    const std::size_t first = view.find('/');
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = view.substr(first + 1);
    const std::size_t second = rest.find('/');
    if (second == std::string_view::npos) {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    const std::string_view yearText = view.substr(0, first);
    if (!ShortNumber(yearText, 4, year) || !ShortNumber(rest.substr(0, second), 2, month) ||
        !ShortNumber(rest.substr(second + 1), 2, day)) {
        return false;
    }
    // The number of digits decides, not the value: "24" becomes 2024, while "0024" stays 24.
    if (yearText.size() <= 2) {
        year += 2000;
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    // 2024/2/29 becomes 20240229, so comparing the numbers compares year, then month, then day.
    value = year * 10000 + month * 100 + day;
    return true;
}

bool TryTextToTime(const std::string& text, std::int32_t& value)
{
    const std::string_view view(text);
    const std::size_t first = view.find(':');
    if (first == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = view.substr(first + 1);
    const std::size_t second = rest.find(':');
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // Without a second colon, second is npos and the substring takes the whole rest as minutes.
    if (!ShortNumber(view.substr(0, first), 2, hours) || !ShortNumber(rest.substr(0, second), 2, minutes)) {
        return false;
    }
    if (second != std::string_view::npos && !ShortNumber(rest.substr(second + 1), 2, seconds)) {
        return false;
    }
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return false;
    }
    // 7:05:30 gives 25200 + 300 + 30 = 25530.
    value = hours * 3600 + minutes * 60 + seconds;
    return true;
}

// The comparison respects upper and lower case. "5s" with the unit "s" gives "5"; a text that is
// nothing but the unit gives an empty string.
std::string StripTypedUnit(const std::string& text, const std::string& unit)
{
    if (unit.empty() || text.size() < unit.size() || text.compare(text.size() - unit.size(), unit.size(), unit) != 0) {
        return text;
    }
    const std::size_t start = text.size() - unit.size();
    // "class" with the unit "s": the letters belong to the word, not to a unit behind a value.
    if (start > 0 && IsAsciiLetter(unit.front()) && IsAsciiLetter(text[start - 1])) {
        return text;
    }
    return text.substr(0, start);
}
