/*
 * Guards the platform's UTF conversions against null before a string view is built, since a view
 * of a null pointer is undefined. Each result is handed on as the platform call gives it.
 */
#include "pages/model/TextConversion.h"

#include "platform/text/CodePage.h"

namespace pages::model {

std::optional<std::string> unicode_to_ansi(const char16_t* text)
{
    if (text == nullptr) {
        return std::nullopt;
    }
    return platform::text::Utf16ToAnsi(std::u16string_view(text));
}

std::optional<std::u16string> utf8_to_unicode(const char* text)
{
    if (text == nullptr) {
        return std::nullopt;
    }
    return platform::text::Utf8ToUtf16(std::string_view(text));
}

std::optional<std::string> unicode_to_utf8(const char16_t* text, int length)
{
    if (text == nullptr || length == 0 || length < -1) {
        return std::nullopt;
    }
    // Only -1 searches for the terminating zero; with any other length the caller vouches for that
    // many readable units.
    const std::u16string_view source =
        length == -1 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(length));
    return platform::text::Utf16ToUtf8(source);
}

std::optional<std::string> unicode_to_utf8(const char16_t* text)
{
    return unicode_to_utf8(text, -1);
}

}  // namespace pages::model
