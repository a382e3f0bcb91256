// The record body of type 132: two 16-bit values from parameters 0 and 1, typed either both as
// four hexadecimal digits followed by "h" or as decimal numbers, with a byte telling the form.
// A value that does not read in the pair's form is diagnosed (7000) and the values are left out.

#include "workbench/compiler/Compile.h"

#include "platform/text/NumberConversion.h"
#include "workbench/compiler/EmitPrimitives.h"
#include "workbench/symbols/CLogicModule.h"

#include <array>
#include <optional>

namespace {

// The value text unescaped, without leading and trailing characters of code 32 or less, in
// lower case.
std::string PreparedText(const std::string& value)
{
    const std::vector<std::uint8_t> bytes = UnescapeCommandString(value);
    std::size_t first = 0;
    std::size_t last = bytes.size();
    while (first < last && bytes[first] <= 32) {
        ++first;
    }
    while (last > first && bytes[last - 1] <= 32) {
        --last;
    }
    std::string text;
    for (std::size_t i = first; i < last; ++i) {
        const std::uint8_t c = bytes[i];
        text.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return text;
}

bool IsHexForm(const std::string& text)
{
    return text.size() == 5 && text.back() == 'h';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// The value of a prepared text in the pair's form; none when it does not read.
std::optional<std::uint16_t> PairValue(const std::string& text, bool hex)
{
    if (hex) {
        // Digits 1-2 are checked before digits 3-4.
        if (!IsHexDigit(text[0]) || !IsHexDigit(text[1]) || !IsHexDigit(text[2]) || !IsHexDigit(text[3])) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(ParseHexOrDecimal(std::string_view(text).substr(0, 4), false));
    }
    int value = 0;
    if (!platform::text::TryStrToInt(text, value)) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

}  // namespace

void Compile_T::EmitType132(CLogicModule_T* symbol)
{
    std::vector<std::uint16_t> ones;
    std::vector<std::uint16_t> zeros;
    NoteConstantInput(InputOrNone(symbol, 0), 0, ones, zeros);

    const std::array<std::string, 2> texts{PreparedText(ParameterText(symbol, 0)),
                                           PreparedText(ParameterText(symbol, 1))};
    const bool hex = IsHexForm(texts[0]) && IsHexForm(texts[1]);
    std::array<std::uint16_t, 2> values{};
    bool failed = false;
    for (std::size_t p = 0; p < texts.size(); ++p) {
        const std::optional<std::uint16_t> value = PairValue(texts[p], hex);
        if (value) {
            values[p] = *value;
        } else {
            RaiseParameterError(symbol, static_cast<int>(p) + 1);
            failed = true;
        }
    }
    if (!failed) {
        m_pStream->WriteU8(hex ? 2 : 1);
        m_pStream->WriteU16(values[0]);
        m_pStream->WriteU16(values[1]);
    }
    WriteOutputEntry(0, OutputOrNone(symbol, 0));
    WriteConstantInputLists(std::move(ones), std::move(zeros));
}
