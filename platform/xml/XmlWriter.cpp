#include "platform/xml/XmlWriter.h"

namespace platform::xml {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Whether a byte is one of the five markup characters.
constexpr bool IsMarkupByte(char c)
{
    return c == '<' || c == '&' || c == '>' || c == '\'' || c == '"';
}

// Appends the value with the five markup characters escaped, straight into `out`.
void AppendEscaped(std::string& out, std::string_view value)
{
    // Most values hold none of them: appended in one piece.
    std::size_t first = 0;
    while (first < value.size() && !IsMarkupByte(value[first])) {
        ++first;
    }
    if (first == value.size()) {
        out.append(value.data(), value.size());
        return;
    }
    std::size_t plain = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char* entity = nullptr;
        switch (value[i]) {
            case '<':
                entity = "&lt;";
                break;
            case '&':
                entity = "&amp;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '\'':
                entity = "&apos;";
                break;
            case '"':
                entity = "&quot;";
                break;
            default:
                continue;
        }
        out.append(value.data() + plain, i - plain);
        out += entity;
        plain = i + 1;
    }
    out.append(value.data() + plain, value.size() - plain);
}

void AppendStartTag(std::string& out, const XmlElement& element)
{
    out += '<';
    out += element.name;
    for (const XmlAttribute& attribute : element.attributes) {
        out += ' ';
        out += attribute.name;
        out += "=\"";
        AppendEscaped(out, attribute.value);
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

}  // namespace

void AppendEscapedAttributeValue(std::string& out, std::string_view value)
{
    AppendEscaped(out, value);
}

std::string EscapeAttributeValue(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    AppendEscaped(out, value);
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

}  // namespace platform::xml
