#include "platform/xml/XmlReader.h"

#include <tinyxml2.h>

#include <algorithm>

namespace platform::xml {

namespace {

constexpr std::string_view kProtectedCarriageReturn = "&#13;";

// Copies text[pos...] (which starts with `opener`) up to and including `terminator` (or to the
// end when it is missing) and returns the position after it. The terminator is looked for after
// the opener, as the parser does: in "<?>" or "<!-->" the opener and the terminator overlap, and
// the markup goes on.
std::size_t CopyThrough(std::string_view text, std::size_t pos, std::string_view opener, std::string_view terminator,
                        std::string& out)
{
    const std::size_t found = text.find(terminator, std::min(pos + opener.size(), text.size()));
    const std::size_t end = found == std::string_view::npos ? text.size() : found + terminator.size();
    out.append(text.substr(pos, end - pos));
    return end;
}

// Copies a start or end tag starting at `pos` ('<') up to its closing '>', rewriting CR
// bytes inside quoted values. `values` counts the tag's quoted values (one per attribute).
std::size_t CopyTag(std::string_view text, std::size_t pos, std::string& out, std::size_t& values)
{
    values = 0;
    std::size_t i = pos;
    while (i < text.size()) {
        // Outside quotes: up to the next quote or the end of the tag.
        std::size_t stop = text.find_first_of("\"'>", i);
        if (stop == std::string_view::npos) {
            out.append(text.substr(i));
            return text.size();
        }
        out.append(text.substr(i, stop + 1 - i));
        i = stop + 1;
        if (text[stop] == '>') {
            return i;
        }
        // Inside a quoted value: up to its closing quote, CR bytes protected.
        ++values;
        const char quote[] = {text[stop], '\r', '\0'};
        while (i < text.size()) {
            stop = text.find_first_of(quote, i);
            if (stop == std::string_view::npos) {
                out.append(text.substr(i));
                return text.size();
            }
            out.append(text.substr(i, stop - i));
            i = stop + 1;
            if (text[stop] == '\r') {
                out += kProtectedCarriageReturn;
            } else {
                out += text[stop];
                break;
            }
        }
    }
    return i;
}

std::unique_ptr<XmlElement> ConvertElement(const tinyxml2::XMLElement& source)
{
    auto element = std::make_unique<XmlElement>();
    element->name = source.Name();
    for (const tinyxml2::XMLAttribute* attribute = source.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        element->attributes.push_back(XmlAttribute{attribute->Name(), attribute->Value()});
    }
    // The parser refuses documents nested deeper than its own small limit, so this
    // recursion is bounded.
    for (const tinyxml2::XMLElement* child = source.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        element->children.push_back(ConvertElement(*child));
    }
    return element;
}

// ProtectCarriageReturnsInAttributes, also giving the largest number of quoted values in one
// tag.
std::string Protect(std::string_view text, std::size_t& mostValuesInATag)
{
    mostValuesInATag = 0;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            const std::size_t next = std::min(text.find('<', i), text.size());
            out.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = CopyThrough(text, i, "<!--", "-->", out);
        } else if (rest.starts_with("<![CDATA[")) {
            i = CopyThrough(text, i, "<![CDATA[", "]]>", out);
        } else if (rest.starts_with("<?")) {
            i = CopyThrough(text, i, "<?", "?>", out);
        } else if (rest.starts_with("<!")) {
            // Other "<!" markup (a document type declaration, or "<![" that is no CDATA) ends, to
            // the parser, at the first '>', whatever quotes or brackets come before it; read
            // otherwise, an unclosed '[' or quote would hide every tag after it from the count
            // of attributes and from the protection of their values.
            i = CopyThrough(text, i, "<!", ">", out);
        } else {
            std::size_t values = 0;
            i = CopyTag(text, i, out, values);
            mostValuesInATag = std::max(mostValuesInATag, values);
        }
    }
    return out;
}

}  // namespace

std::string ProtectCarriageReturnsInAttributes(std::string_view text)
{
    std::size_t ignored = 0;
    return Protect(text, ignored);
}

bool ParseXmlText(std::string_view text, XmlElement& document, std::string& declaration)
{
    if (text.size() > kMaxXmlDocumentBytes || text.find('\0') != std::string_view::npos) {
        return false;
    }
    // The parser looks up every attribute among those before it, which takes time growing
    // with the square of their number: a small file with one huge tag would hold the reader
    // for minutes. No file of ours comes near this many attributes in one element.
    std::size_t mostAttributes = 0;
    const std::string prepared = Protect(text, mostAttributes);
    if (mostAttributes > kMaxXmlAttributesPerElement) {
        return false;
    }
    tinyxml2::XMLDocument parsed(true, tinyxml2::PRESERVE_WHITESPACE);
    if (parsed.Parse(prepared.data(), prepared.size()) != tinyxml2::XML_SUCCESS) {
        return false;
    }

    XmlElement result;
    std::string resultDeclaration;
    for (const tinyxml2::XMLNode* node = parsed.FirstChild(); node != nullptr; node = node->NextSibling()) {
        if (const tinyxml2::XMLDeclaration* xmlDeclaration = node->ToDeclaration()) {
            if (resultDeclaration.empty() && result.children.empty()) {
                resultDeclaration = std::string("<?") + xmlDeclaration->Value() + "?>";
            }
        } else if (const tinyxml2::XMLElement* element = node->ToElement()) {
            result.children.push_back(ConvertElement(*element));
        }
    }
    if (result.children.empty()) {
        return false;
    }
    document = std::move(result);
    declaration = std::move(resultDeclaration);
    return true;
}

}  // namespace platform::xml
