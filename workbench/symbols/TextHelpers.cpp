#include "workbench/symbols/TextHelpers.h"

#include <cstdint>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The largest run of digits that still fits a signed 64-bit number after adding 1.
constexpr std::size_t kMaxCountedDigits = 18;

}  // namespace

std::string IncrementTrailingNumber(const std::string& name)
{
    if (name.empty()) {
        return std::string();
    }
    // Find the last run of digits, scanning from the end.
    std::size_t i = name.size();
    while (i > 0 && !IsDigit(name[i - 1])) {
        --i;
    }
    if (i == 0) {
        return name;
    }
    const std::size_t end = i;  // one past the last digit
    while (i > 0 && IsDigit(name[i - 1])) {
        --i;
    }
    std::size_t start = i;

    // Leading zeros stay in the name; the last digit is always kept.
    while (end - start > 1 && name[start] == '0') {
        ++start;
    }
    if (end - start > kMaxCountedDigits) {
        start = end - kMaxCountedDigits;
    }

    std::int64_t number = 0;
    for (std::size_t k = start; k < end; ++k) {
        number = number * 10 + (name[k] - '0');
    }
    ++number;

    return name.substr(0, start) + std::to_string(number) + name.substr(end);
}

std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty()) {
        return text;
    }
    std::string result;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = text.find(search, from);
        if (hit == std::string::npos) {
            break;
        }
        result.append(text, from, hit - from);
        result += replacement;
        from = hit + search.size();
    }
    result.append(text, from, std::string::npos);
    return result.empty() ? text : result;
}
