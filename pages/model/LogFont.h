#pragma once

// The font record of a button: the fields of the classic 92-byte font description, packed
// little-endian field by field (never as a copy of the struct's memory):
//   0 height, 4 width, 8 escapement, 12 orientation, 16 weight (each 4 bytes, signed),
//   20 italic, 21 underline, 22 strike-out, 23 character set, 24 output precision,
//   25 clip precision, 26 quality, 27 pitch and family (each 1 byte),
//   28 face name: 32 UTF-16 code units, the last one always a zero unit.

#include "platform/ui/Canvas.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pages::model {

struct LogFont {
    static constexpr size_t PackedSize = 92;
    static constexpr size_t FaceNameUnits = 32;

    std::int32_t height = 0;  // negative: character height in pixels; positive: cell height
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;  // 400 normal, 700 bold, 0 default
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::array<char16_t, FaceNameUnits> faceName{};  // zero-terminated

    // The face name up to its terminator.
    std::u16string FaceName() const;
    // Sets the face name, cut to 31 code units; the rest of the field is zeroed.
    void SetFaceName(std::u16string_view name);

    std::array<std::uint8_t, PackedSize> Pack() const;
    // The record of the first 92 bytes; nullopt when fewer are given. The last face-name unit
    // is forced to zero so the face name always ends inside the field.
    static std::optional<LogFont> Unpack(const std::uint8_t* bytes, size_t size);

    friend bool operator==(const LogFont&, const LogFont&) = default;
};

// The canvas font drawn for the record, in the colour: face name, height (negative: character
// height, positive: cell height, both in pixels), weight, italic, underline, strike-out.
platform::ui::CanvasFont ToCanvasFont(const LogFont& font, platform::ui::WinColor color);

}  // namespace pages::model
