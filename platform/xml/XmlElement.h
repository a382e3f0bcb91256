#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xml {

// One attribute as it stands in a start tag: name and value bytes, value already
// decoded (no entities).
struct XmlAttribute {
    std::string name;
    std::string value;
};

// One element of a document tree. Only what the file formats carry is kept: the
// name, the attributes in their order and the child elements. The document itself
// is an element without a name whose children are the top-level elements.
struct XmlElement {
    std::string name;
    std::vector<XmlAttribute> attributes;
    std::vector<std::unique_ptr<XmlElement>> children;

    // Value of the attribute `attributeName`, or nullptr when it is absent.
    const std::string* FindAttribute(std::string_view attributeName) const
    {
        for (const XmlAttribute& attribute : attributes) {
            if (attribute.name == attributeName) {
                return &attribute.value;
            }
        }
        return nullptr;
    }

    // Replaces the value of an existing attribute in place (its place in the start
    // tag stays) or appends a new attribute at the end.
    void SetAttribute(std::string_view attributeName, std::string_view value)
    {
        for (XmlAttribute& attribute : attributes) {
            if (attribute.name == attributeName) {
                attribute.value.assign(value);
                return;
            }
        }
        attributes.push_back(XmlAttribute{std::string(attributeName), std::string(value)});
    }
};

}  // namespace platform::xml
