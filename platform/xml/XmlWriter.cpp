#include "platform/xml/XmlWriter.h"

namespace platform::xml {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendStartTag(std::string& out, const XmlElement& element)
{
    out += '<';
    out += element.name;
    for (const XmlAttribute& attribute : element.attributes) {
        out += ' ';
        out += attribute.name;
        out += "=\"";
        out += EscapeAttributeValue(attribute.value);
        out += '"';
    }
}

void AppendElement(std::string& out, const XmlElement& element)
{
    AppendStartTag(out, element);
    if (element.children.empty()) {
        out += "/>";
        out += kLineEnd;
        return;
    }
    out += '>';
    out += kLineEnd;
    for (const auto& child : element.children) {
        AppendElement(out, *child);
    }
    out += "</";
    out += element.name;
    out += '>';
    out += kLineEnd;
}

} // namespace

std::string EscapeAttributeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&apos;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

std::string WriteXmlText(const XmlElement& document, std::string_view declaration)
{
    std::string out;
    if (!declaration.empty()) {
        out += declaration;
        out += kLineEnd;
    }
    for (const auto& element : document.children) {
        AppendElement(out, *element);
    }
    return out;
}

} // namespace platform::xml
