#pragma once
// The value forms of the page project file: every attribute is text, written and read
// through these small functions so that each form is the same for every element.

#include "pages/model/LogFont.h"
#include "platform/ui/Colors.h"

#include <string>
#include <string_view>

namespace pages::model {

// Flags are written "True" or "False".
std::string FlagText(bool flag);
// True only for the exact text "True"; any other text and a missing attribute are false.
bool ReadFlag(const std::string* value);

// "#" and six hexadecimal digits of the 24-bit colour value (low byte red, so the digits
// read blue, green, red), lower- or upper-case digits as the attribute wants.
std::string ColorText(platform::ui::WinColor color, bool lowerCase);
// The value of a hexadecimal digit of either case; -1 for any other character.
int HexDigit(char c);
// Every "#" is removed, the rest is read as hexadecimal up to the first other character
// (either case; no digits give 0) and masked to its low 24 bits. Missing gives 0.
platform::ui::WinColor ReadColor(const std::string* value);

// Decimal integer: leading blanks, an optional sign and the digits that follow; no digits
// give 0; values beyond 32 bits are clamped. Missing gives 0.
int ReadDecimal(const std::string* value);

// The text, or "" when the attribute is missing.
std::string ReadText(const std::string* value);

// A chosen-picture reference as held in the file: "" for "", else ".\" + the file name
// (the part after the last "\" or "/").
std::string PictureReferenceText(const std::string& path);
// The picture a reference names, always a file inside `pictureFolder` (ending in "/"):
// the part after the last "\" or "/" is taken whatever comes before it (a drive or an
// absolute path included); an empty name, "." and ".." give "" (no picture). A name not
// present exactly is looked up without regard to case in the folder; when neither is
// found the exact name is kept.
std::string ResolvePictureReference(const std::string& value, const std::string& pictureFolder);

// The Font attribute of a button: base64 of the packed 92-byte record.
std::string FontText(const LogFont& font);
// Reads a Font value into `font`. A value holding "(" is the face-and-height form: the
// record is zeroed, the face is the text before the first "(" cut to 31 units and the
// text after it, with every ")" removed, is the decimal height. Otherwise the value is
// base64 and is used only when exactly 92 bytes decode; any other value leaves `font`
// unchanged. Returns whether `font` was set.
bool ReadFontText(std::string_view value, LogFont& font);

}  // namespace pages::model

#include "platform/xml/XmlElement.h"

namespace pages::model {

// Appends a new child element named `name` to `parent` and returns it.
platform::xml::XmlElement& AddChildElement(platform::xml::XmlElement& parent, std::string name);

// Width and Height read from the file are held to this range.
inline constexpr int MinFileSize = 1;
inline constexpr int MaxFileSize = 8000;
// X and Y read from the file are held to -MaxFilePosition..MaxFilePosition.
inline constexpr int MaxFilePosition = 1000000;
// A decimal size attribute held to MinFileSize..MaxFileSize.
int ReadSize(const std::string* value);

}  // namespace pages::model
