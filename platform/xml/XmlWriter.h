#pragma once

#include "platform/xml/XmlElement.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::xml {

// How a document's text is laid out beyond what every layout shares (a declaration line
// first, every start tag, end tag and empty-element tag on a line of its own ended by
// CR LF, attributes in their order, the five markup characters of a value escaped).
struct XmlTextLayout {
    // Spaces before a tag per level of nesting.
    std::size_t indentPerLevel = 0;
    // What ends the tag of an element without children: `<Name a="v"/>` or `<Name a="v" />`.
    std::string_view emptyElementEnd = "/>";
    // Whether a value's bytes below 0x20 are written as "&#x" + two upper-case hex digits
    // + ";" instead of unchanged.
    bool controlBytesAsReferences = false;
};

// Attribute value as written between double quotes: the five characters < & > ' "
// become &lt; &amp; &gt; &apos; &quot;; every other byte, line breaks included, is
// written unchanged.
std::string EscapeAttributeValue(std::string_view value);
// The same, appended to `out`; with `controlBytesAsReferences` the bytes below 0x20 are
// written as references (as XmlTextLayout says).
void AppendEscapedAttributeValue(std::string& out, std::string_view value, bool controlBytesAsReferences = false);

// The bytes of a whole document. `declaration` is the declaration tag written as the
// first line (empty: no declaration line). Then every start tag, end tag and
// empty-element tag stands on a line of its own ended by CR LF, without indentation;
// an element without children is one empty-element tag `<Name a="v"/>`.
// `document` is the unnamed document element; its children are the top-level elements.
std::string WriteXmlText(const XmlElement& document, std::string_view declaration);
// The same in another layout.
std::string WriteXmlText(const XmlElement& document, std::string_view declaration, const XmlTextLayout& layout);

}  // namespace platform::xml
