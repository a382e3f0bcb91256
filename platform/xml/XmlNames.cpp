/*
 * Checks a name byte by byte: the first must pass the stricter start set, the rest the wider one,
 * so "a-1" passes and "-a" fails.
 */
#include "platform/xml/XmlNames.h"

namespace platform::xml {

namespace {

bool IsNameStartByte(unsigned char c)
{
    // Taking the byte as unsigned keeps 0x80 and above from comparing as negative.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameByte(unsigned char c)
{
    return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

bool IsValidXmlName(std::string_view name)
{
    if (name.empty() || !IsNameStartByte(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (char c : name) {
        if (!IsNameByte(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::xml
