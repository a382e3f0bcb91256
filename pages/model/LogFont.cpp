/*
 * Converts a font record to and from a fixed byte layout, and into the canvas's font. Pack and
 * Unpack must use the same offsets: five 4-byte integers at 0 to 19, eight single bytes at 20 to
 * 27, then the face name as 2-byte units from 28. Values are stored low byte first by shifting, so
 * the layout does not depend on the machine's byte order.
 */
#include "pages/model/LogFont.h"

#include "platform/text/CodePage.h"

#include <algorithm>

namespace pages::model {

namespace {

void PutInt(std::uint8_t* at, std::int32_t value)
{
    // Shifting the unsigned form keeps the bits of negative values: -16 is 0xFFFFFFF0 and is
    // stored as F0 FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

std::int32_t GetInt(const std::uint8_t* at)
{
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::u16string LogFont::FaceName() const
{
    // Without a terminator, find gives the end of the array, so the name is then the whole array.
    const auto end = std::find(faceName.begin(), faceName.end(), u'\0');
    return std::u16string(faceName.begin(), end);
}

void LogFont::SetFaceName(std::u16string_view name)
{
    // Clearing first removes the tail of a longer old name; copying at most FaceNameUnits - 1
    // units keeps a final zero.
    faceName.fill(u'\0');
    const size_t units = std::min(name.size(), FaceNameUnits - 1);
    std::copy_n(name.begin(), units, faceName.begin());
}

std::array<std::uint8_t, LogFont::PackedSize> LogFont::Pack() const
{
    std::array<std::uint8_t, PackedSize> bytes{};
    PutInt(&bytes[0], height);
    PutInt(&bytes[4], width);
    PutInt(&bytes[8], escapement);
    PutInt(&bytes[12], orientation);
    PutInt(&bytes[16], weight);
    bytes[20] = italic;
    bytes[21] = underline;
    bytes[22] = strikeOut;
    bytes[23] = charSet;
    bytes[24] = outPrecision;
    bytes[25] = clipPrecision;
    bytes[26] = quality;
    bytes[27] = pitchAndFamily;
    for (size_t i = 0; i < FaceNameUnits; ++i) {
        const auto unit = static_cast<std::uint16_t>(faceName[i]);
        // Unit 3, for example, goes to bytes 34 and 35.
        bytes[28 + 2 * i] = static_cast<std::uint8_t>(unit & 0xFF);
        bytes[28 + 2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    return bytes;
}

std::optional<LogFont> LogFont::Unpack(const std::uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size < PackedSize) {
        return std::nullopt;
    }
    LogFont font;
    font.height = GetInt(&bytes[0]);
    font.width = GetInt(&bytes[4]);
    font.escapement = GetInt(&bytes[8]);
    font.orientation = GetInt(&bytes[12]);
    font.weight = GetInt(&bytes[16]);
    font.italic = bytes[20];
    font.underline = bytes[21];
    font.strikeOut = bytes[22];
    font.charSet = bytes[23];
    font.outPrecision = bytes[24];
    font.clipPrecision = bytes[25];
    font.quality = bytes[26];
    font.pitchAndFamily = bytes[27];
    for (size_t i = 0; i < FaceNameUnits; ++i) {
        font.faceName[i] = static_cast<char16_t>(bytes[28 + 2 * i] | (bytes[28 + 2 * i + 1] << 8));
    }
    // The input may fill the last unit, so it is forced to zero to keep the name terminated.
    font.faceName[FaceNameUnits - 1] = u'\0';
    return font;
}

platform::ui::CanvasFont ToCanvasFont(const LogFont& font, platform::ui::WinColor color)
{
    platform::ui::CanvasFont canvasFont;
    canvasFont.name = platform::text::Utf16ToUtf8(font.FaceName());
    canvasFont.size = font.height;
    // By the Windows font convention a positive height is the cell height and a negative one the
    // character height; size keeps the sign.
    canvasFont.sizeIsCellHeight = font.height > 0;
    canvasFont.color = color;
    // A weight of 1200 becomes 1000; for the bold flag, 600 counts and 599 does not.
    canvasFont.weight = std::clamp(font.weight, 0, 1000);
    canvasFont.bold = font.weight >= 600;
    canvasFont.italic = font.italic != 0;
    canvasFont.underline = font.underline != 0;
    canvasFont.strikeOut = font.strikeOut != 0;
    return canvasFont;
}

}  // namespace pages::model
