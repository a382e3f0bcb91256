#pragma once

#include "platform/xml/XmlElement.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::xml {

// Largest document text that is read at all; anything longer is refused as a failed
// load before it sizes a buffer.
inline constexpr std::size_t kMaxXmlDocumentBytes = 64u * 1024u * 1024u;

// Most attributes one element may have; a document with an element holding more is refused
// before it is parsed.
inline constexpr std::size_t kMaxXmlAttributesPerElement = 1000;

// The parser turns every line break into LF, also inside attribute values, where the
// formats keep CR LF as they stand. This rewrites each raw CR byte that lies inside a
// quoted attribute value of a tag into the character reference "&#13;", which the
// parser decodes back into a CR. Comments, CDATA sections, processing instructions,
// the document type declaration and element text are left alone.
std::string ProtectCarriageReturnsInAttributes(std::string_view text);

// Parses a whole document text into `document` (the unnamed document element whose
// children become the top-level elements) and `declaration` (the XML declaration tag
// as it stands, "<?...?>", or empty when the text has none). Attribute values keep
// their bytes: entities and character references are decoded, line breaks and bytes
// of 0x80 and above are kept. Element text, comments and processing instructions are
// not kept.
// Returns false, leaving both outputs untouched, when the text is longer than
// kMaxXmlDocumentBytes, holds a NUL byte, has an element with more than
// kMaxXmlAttributesPerElement attributes, is not well-formed or has no element.
bool ParseXmlText(std::string_view text, XmlElement& document, std::string& declaration);

}  // namespace platform::xml
