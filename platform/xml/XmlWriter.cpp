/*
 * Turns an element tree into document text and holds the value escaping that the stream writer
 * shares. WriteXmlText puts down the declaration line, then AppendElement walks each top-level
 * element depth first, adding everything to one string and passing the layout down unchanged.
 * Names are copied as they stand, so they must be valid before they get here; only attribute
 * values are escaped.
 */
#include "platform/xml/XmlWriter.h"

namespace platform::xml {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The five markup characters' entities; null for any other byte.
constexpr const char* EntityOf(char c)
{
    switch (c) {
        case '<':
            return "&lt;";
        case '&':
            return "&amp;";
        case '>':
            return "&gt;";
        case '\'':
            return "&apos;";
        case '"':
            return "&quot;";
        default:
            return nullptr;
    }
}

constexpr bool IsControlByte(char c)
{
    // Without the cast, bytes of 0x80 and above would be negative where char is signed and would
    // count as control bytes.
    return static_cast<unsigned char>(c) < 0x20;
}

// Appends the value with the five markup characters escaped (and the control bytes, when
// asked), straight into `out`.
void AppendEscaped(std::string& out, std::string_view value, bool controlBytesAsReferences)
{
    const auto needsEscape = [controlBytesAsReferences](char c) {
        return EntityOf(c) != nullptr || (controlBytesAsReferences && IsControlByte(c));
    };
    // Most values hold none of them: appended in one piece.
    std::size_t first = 0;
    while (first < value.size() && !needsEscape(value[first])) {
        ++first;
    }
    if (first == value.size()) {
        out.append(value.data(), value.size());
        return;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Start of the run not yet written. For "a<b", the "<" at 1 writes "a" and then "&lt;" and
    // moves this to 2; the append after the loop adds "b".
    std::size_t plain = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!needsEscape(value[i])) {
            continue;
        }
        out.append(value.data() + plain, i - plain);
        if (const char* entity = EntityOf(value[i])) {
            out += entity;
        } else {
            const auto byte = static_cast<unsigned char>(value[i]);
            out += "&#x";
            // Only control bytes come here, always with two digits: 0x0D gives "&#x0D;".
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
            out += ';';
        }
        plain = i + 1;
    }
    out.append(value.data() + plain, value.size() - plain);
}

void AppendElement(std::string& out, const XmlElement& element, std::size_t depth, const XmlTextLayout& layout)
{
    // With two spaces per level, a grandchild of a top-level element (depth 2) starts after four
    // spaces; its end tag uses the same indent.
    const std::size_t indent = depth * layout.indentPerLevel;
    out.append(indent, ' ');
    out += '<';
    out += element.name;
    for (const XmlAttribute& attribute : element.attributes) {
        out += ' ';
        out += attribute.name;
        out += "=\"";
        AppendEscaped(out, attribute.value, layout.controlBytesAsReferences);
        out += '"';
    }
    // An element without children ends in its own tag, so no end tag may follow.
    if (element.children.empty()) {
        out += layout.emptyElementEnd;
        out += kLineEnd;
        return;
    }
    out += '>';
    out += kLineEnd;
    for (const auto& child : element.children) {
        AppendElement(out, *child, depth + 1, layout);
    }
    out.append(indent, ' ');
    out += "</";
    out += element.name;
    out += '>';
    out += kLineEnd;
}

}  // namespace

void AppendEscapedAttributeValue(std::string& out, std::string_view value, bool controlBytesAsReferences)
{
    AppendEscaped(out, value, controlBytesAsReferences);
}

std::string EscapeAttributeValue(std::string_view value)
{
    std::string out;
    // Enough when nothing needs escaping; otherwise the string grows.
    out.reserve(value.size());
    AppendEscaped(out, value, false);
    return out;
}

std::string WriteXmlText(const XmlElement& document, std::string_view declaration)
{
    return WriteXmlText(document, declaration, XmlTextLayout{});
}

std::string WriteXmlText(const XmlElement& document, std::string_view declaration, const XmlTextLayout& layout)
{
    std::string out;
    // An empty declaration must not leave a blank first line.
    if (!declaration.empty()) {
        out += declaration;
        out += kLineEnd;
    }
    for (const auto& element : document.children) {
        AppendElement(out, *element, 0, layout);
    }
    return out;
}

}  // namespace platform::xml
