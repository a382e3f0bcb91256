/*
 * Turns attribute texts into the values the run-time readers store, and scales positions and
 * sizes. Each reader looks its attribute up by name and leaves the parsing to the page model;
 * colours are tidied here first. Missing attributes and failed conversions end as 0 or an empty
 * text, so callers get no error to check.
 */
#include "pages/player/ReadForms.h"

#include "pages/model/TextConversion.h"
#include "pages/model/XmlValueForms.h"

#include <algorithm>
#include <cmath>

namespace pages::player {

std::u16string ReadText16(const platform::xml::XmlElement& element, std::string_view name)
{
    const std::string* value = element.FindAttribute(name);
    return value == nullptr ? std::u16string() : ToUtf16(*value);
}

std::string ReadBytes(const platform::xml::XmlElement& element, std::string_view name)
{
    return model::ReadText(element.FindAttribute(name));
}

int ReadNumber(const platform::xml::XmlElement& element, std::string_view name)
{
    return model::ReadDecimal(element.FindAttribute(name));
}

int ReadFlagValue(const platform::xml::XmlElement& element, std::string_view name)
{
    return model::ReadFlag(element.FindAttribute(name)) ? 1 : 0;
}

platform::ui::WinColor ReadColorValue(const platform::xml::XmlElement& element, std::string_view name)
{
    const std::string* value = element.FindAttribute(name);
    if (value == nullptr) {
        return 0;
    }
    std::string text = *value;
    // Removes each "#", wherever it stands, not just a leading one.
    std::erase(text, '#');
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) {
        ++at;
    }
    // Without its prefix "0x12" becomes "12", so the "x" never reaches the digit reader.
    if (text.size() - at >= 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        at += 2;
    }
    // The digits are read like the page model reads them: only the low 24 bits are kept.
    const std::string digits = text.substr(at);
    return model::ReadColor(&digits);
}

std::string ToUtf8(const std::u16string& text)
{
    if (text.empty()) {
        return {};
    }
    return model::unicode_to_utf8(text.c_str(), static_cast<int>(text.size())).value_or(std::string());
}

std::u16string ToUtf16(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    // The conversion reads a zero-terminated text; the attribute may hold a zero byte only
    // as a character reference, which ends the text there.
    const std::string terminated(text);
    return model::utf8_to_unicode(terminated.c_str()).value_or(std::u16string());
}

namespace {

int Truncated(double value, double low, double high)
{
    // NaN passes through the clamp, and converting it to int is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // The clamp comes before the cast because a double outside the int range has no defined
    // conversion. The cast cuts toward zero: -3 x 0.5 = -1.5 gives -1.
    return static_cast<int>(std::clamp(value, low, high));
}

}  // namespace

int ScalePosition(int value, double scale)
{
    return Truncated(value * scale, -1000000.0, 1000000.0);
}

int ScaleSize(int value, double scale)
{
    // A negative product becomes 0, so no size is below zero.
    return Truncated(value * scale, 0.0, 8000.0);
}

}  // namespace pages::player
