#pragma once

#include "platform/xml/XmlElement.h"

#include <string>
#include <string_view>

namespace platform::xml {

// The declaration line of the indented layout.
inline constexpr std::string_view kIndentedDeclaration = R"(<?xml version="1.0" encoding="utf-8" standalone="yes" ?>)";

// Attribute value for the indented layout: the five characters & < > " ' become
// &amp; &lt; &gt; &quot; &apos;, every byte below 0x20 becomes "&#x" + two upper-case
// hex digits + ";" (a CR LF is written "&#x0D;&#x0A;"), bytes of 0x80 and above pass
// unchanged.
std::string EscapeIndentedValue(std::string_view value);

// The bytes of a whole document in the indented layout: the declaration line
// kIndentedDeclaration, then one tag per line indented by four spaces per level,
// attributes in their order, an element without children written `<Name a="v" />`,
// every line ended by CR LF, no byte-order mark. `document` is the unnamed document
// element; its children are the top-level elements.
std::string WriteIndentedXmlText(const XmlElement& document);

}  // namespace platform::xml
