/*
 * Both functions take their settings from one layout constant, so a value escaped on its own gets
 * the same control-byte setting that WriteXmlText receives for a whole document.
 */
#include "platform/xml/XmlIndentedWriter.h"

#include "platform/xml/XmlWriter.h"

namespace platform::xml {

namespace {

constexpr XmlTextLayout kIndentedLayout{4, " />", true};

}  // namespace

std::string EscapeIndentedValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    AppendEscapedAttributeValue(out, value, kIndentedLayout.controlBytesAsReferences);
    return out;
}

std::string WriteIndentedXmlText(const XmlElement& document)
{
    return WriteXmlText(document, kIndentedDeclaration, kIndentedLayout);
}

}  // namespace platform::xml
