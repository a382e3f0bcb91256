#include "platform/xml/XmlIndentedWriter.h"

namespace platform::xml {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendValue(std::string& out, std::string_view value)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&apos;";
                continue;
            default:
                break;
        }
        if (byte < 0x20) {
            out += "&#x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
            out += ';';
        } else {
            out += c;
        }
    }
}

void AppendElement(std::string& out, const XmlElement& element, std::size_t depth)
{
    const std::string indent(depth * 4, ' ');
    out += indent;
    out += '<';
    out += element.name;
    for (const XmlAttribute& attribute : element.attributes) {
        out += ' ';
        out += attribute.name;
        out += "=\"";
        AppendValue(out, attribute.value);
        out += '"';
    }
    if (element.children.empty()) {
        out += " />";
        out += kLineEnd;
        return;
    }
    out += '>';
    out += kLineEnd;
    for (const auto& child : element.children) {
        AppendElement(out, *child, depth + 1);
    }
    out += indent;
    out += "</";
    out += element.name;
    out += '>';
    out += kLineEnd;
}

}  // namespace

std::string EscapeIndentedValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    AppendValue(out, value);
    return out;
}

std::string WriteIndentedXmlText(const XmlElement& document)
{
    std::string out;
    out += kIndentedDeclaration;
    out += kLineEnd;
    for (const auto& child : document.children) {
        AppendElement(out, *child, 0);
    }
    return out;
}

}  // namespace platform::xml
