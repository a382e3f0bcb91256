#pragma once

// The command frames the transfer dialog sends to the touch panel and the panel's replies.
//
// A frame is ten bytes: 0x01, the command, six zero bytes, the low byte of the sum of bytes 0
// to 7, and 0x03. The dialog knows five of them, by type 0 to 4. A reply is one datagram of
// exactly three bytes: 0x01, 0x05 (accepted) or 0x06 (refused), 0x00.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pages::designer {

struct PanelFrame {
    std::array<std::uint8_t, 10> bytes{};

    // The frame of the type: 0 probe or USB connect (0x0A), 1 before the push (0x0F), 2 package
    // delivered (0x10), 3 (0x11, never sent by the designer), 4 disconnect (0x13). Nothing for
    // any other type.
    static std::optional<PanelFrame> OfType(int type);
    // The frame for any command byte.
    static PanelFrame ForCommand(std::uint8_t command);

    const char* data() const { return reinterpret_cast<const char*>(bytes.data()); }
    static constexpr std::size_t size() { return 10; }
};

inline constexpr int kPanelFrameTypes = 5;

enum class PanelReply { Accepted, Refused };

// The reply a datagram holds; nothing for any datagram that is not exactly a reply.
std::optional<PanelReply> ParsePanelReply(std::string_view datagram);

}  // namespace pages::designer
