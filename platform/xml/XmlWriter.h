#pragma once

#include "platform/xml/XmlElement.h"

#include <string>
#include <string_view>

namespace platform::xml {

// Attribute value as written between double quotes: the five characters < & > ' "
// become &lt; &amp; &gt; &apos; &quot;; every other byte, line breaks included, is
// written unchanged.
std::string EscapeAttributeValue(std::string_view value);
// The same, appended to `out`.
void AppendEscapedAttributeValue(std::string& out, std::string_view value);

// The bytes of a whole document. `declaration` is the declaration tag written as the
// first line (empty: no declaration line). Then every start tag, end tag and
// empty-element tag stands on a line of its own ended by CR LF, without indentation;
// an element without children is one empty-element tag `<Name a="v"/>`.
// `document` is the unnamed document element; its children are the top-level elements.
std::string WriteXmlText(const XmlElement& document, std::string_view declaration);

}  // namespace platform::xml
