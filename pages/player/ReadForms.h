#pragma once

// How the run-time readers take the values of an element: attribute texts are UTF-8 in the
// file and UTF-16 in memory; a missing attribute reads as an empty text, a number as 0 and a
// flag as off; only "True" is true; a colour has its "#" removed and is read as hexadecimal
// (low byte red, so "#FF0000" is blue).

#include "platform/ui/Colors.h"
#include "platform/xml/XmlElement.h"

#include <string>
#include <string_view>

namespace pages::player {

std::u16string ReadText16(const platform::xml::XmlElement& element, std::string_view name);
// The attribute's bytes as they stand (paths); "" when missing.
std::string ReadBytes(const platform::xml::XmlElement& element, std::string_view name);
int ReadNumber(const platform::xml::XmlElement& element, std::string_view name);
int ReadFlagValue(const platform::xml::XmlElement& element, std::string_view name);
platform::ui::WinColor ReadColorValue(const platform::xml::XmlElement& element, std::string_view name);

// UTF-16 to UTF-8 for drawing and messages ("" for an empty text).
std::string ToUtf8(const std::u16string& text);
std::u16string ToUtf16(std::string_view text);

// t(value × scale) for a position, held to +-1000000 so that nonsense values stay integers.
int ScalePosition(int value, double scale);
// t(value × scale) for a size, held to 0..8000.
int ScaleSize(int value, double scale);

}  // namespace pages::player
