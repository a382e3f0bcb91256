/*
 * Converts attribute texts of the project file to and from flags, colours, numbers, picture
 * references and fonts. The readers take a pointer that is null for a missing attribute and fall
 * back to a default instead of failing; only ReadFontText reports whether it succeeded. Numbers
 * pass through one lenient parser, and sizes are then clamped.
 */
#include "pages/model/XmlValueForms.h"

#include "pages/model/Base64.h"
#include "platform/text/NumberConversion.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace pages::model {

std::string FlagText(bool flag)
{
    return flag ? "True" : "False";
}

bool ReadFlag(const std::string* value)
{
    return value != nullptr && *value == "True";
}

std::string ColorText(platform::ui::WinColor color, bool lowerCase)
{
    const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text = "#";
    // The highest four bits come first and no bytes are swapped: 0x00CD6633 gives "#CD6633",
    // whereas the grid's one-argument ColorText gives "#3366CD".
    for (int shift = 20; shift >= 0; shift -= 4) {
        text += digits[(color >> shift) & 0x0F];
    }
    return text;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

platform::ui::WinColor ReadColor(const std::string* value)
{
    if (value == nullptr) {
        return 0;
    }
    // Only the low 24 bits are kept, so the digits can be gathered without overflow.
    std::uint32_t number = 0;
    for (const char c : *value) {
        if (c == '#') {
            continue;
        }
        const int digit = HexDigit(c);
        if (digit < 0) {
            break;
        }
        // Masking at each step keeps the last six digits of a longer text: "#12345678" gives
        // 0x345678.
        number = ((number << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFFFFu;
    }
    return number;
}

int ReadDecimal(const std::string* value)
{
    return value == nullptr ? 0 : platform::text::LenientToInt(*value);
}

std::string ReadText(const std::string* value)
{
    return value == nullptr ? std::string() : *value;
}

std::string PictureReferenceText(const std::string& path)
{
    if (path.empty()) {
        return {};
    }
    const size_t slash = path.find_last_of("\\/");
    // "C:\pics\a.png" becomes ".\a.png".
    return ".\\" + (slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string ResolvePictureReference(const std::string& value, const std::string& pictureFolder)
{
    const size_t slash = value.find_last_of("\\/");
    std::string name = slash == std::string::npos ? value : value.substr(slash + 1);
    // A drive prefix without a separator ("C:name") leaves only the name.
    const size_t colon = name.find_last_of(':');
    if (colon != std::string::npos) {
        name = name.substr(colon + 1);
    }
    // This check comes after both cuts, so "pics\.." and "C:" are caught as well as a plain "..".
    if (name.empty() || name == "." || name == "..") {
        return {};
    }
    // The folder and name are joined as they stand, which is why the folder has to end in a
    // separator.
    const std::string exact = pictureFolder + name;
    if (QFileInfo::exists(QString::fromStdString(exact))) {
        return exact;
    }
    const QDir folder(QString::fromStdString(pictureFolder));
    const QString wanted = QString::fromStdString(name);
    // The entries are sorted by name, so when several differ from the wanted name only in case,
    // the first in that order is chosen.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
            return pictureFolder + entry.toStdString();
        }
    }
    return exact;
}

std::string FontText(const LogFont& font)
{
    const auto packed = font.Pack();
    int length = 0;
    return base64(length, packed.data(), packed.size());
}

bool ReadFontText(std::string_view value, LogFont& font)
{
    // "(" is not a base64 character, so it tells the two forms apart.
    const size_t open = value.find('(');
    if (!value.empty() && open != std::string_view::npos) {
        const QString face = QString::fromUtf8(value.data(), static_cast<int>(open));
        std::string height(value.substr(open + 1));
        // For "Arial(-24)" the rest is "-24)", which becomes "-24".
        std::erase(height, ')');
        LogFont parsed;
        parsed.SetFaceName(face.toStdU16String());
        parsed.height = platform::text::LenientToInt(height);
        font = parsed;
        return true;
    }
    int length = 0;
    const auto bytes = unbase64(value, length);
    if (!bytes || bytes->size() != LogFont::PackedSize) {
        return false;
    }
    const auto record = LogFont::Unpack(bytes->data(), bytes->size());
    if (!record) {
        return false;
    }
    // The caller's font is assigned only after every check has passed.
    font = *record;
    return true;
}

}  // namespace pages::model

namespace pages::model {

platform::xml::XmlElement& AddChildElement(platform::xml::XmlElement& parent, std::string name)
{
    parent.children.push_back(std::make_unique<platform::xml::XmlElement>());
    parent.children.back()->name = std::move(name);
    // The element is owned through a pointer, so this reference stays valid when more children are
    // added, until the element itself is removed.
    return *parent.children.back();
}

int ReadSize(const std::string* value)
{
    // A missing or unreadable size reads as 0 and so becomes 1; "9000" becomes 8000.
    return std::clamp(ReadDecimal(value), MinFileSize, MaxFileSize);
}

}  // namespace pages::model
