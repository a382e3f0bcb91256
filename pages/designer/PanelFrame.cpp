/*
 * Builds the panel's command frames and reads its replies; OfType turns a type into its command
 * and leaves the bytes to ForCommand.
 */
#include "pages/designer/PanelFrame.h"

namespace pages::designer {

namespace {

constexpr std::array<std::uint8_t, kPanelFrameTypes> kCommands = {0x0A, 0x0F, 0x10, 0x11, 0x13};

}  // namespace

PanelFrame PanelFrame::ForCommand(std::uint8_t command)
{
    PanelFrame frame;
    frame.bytes[0] = 0x01;
    frame.bytes[1] = command;
    // Command 0x0A sums to 0x01 + 0x0A = 0x0B, as bytes 2 to 7 are still zero from the
    // initializer.
    unsigned sum = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        sum += frame.bytes[i];
    }
    frame.bytes[8] = static_cast<std::uint8_t>(sum & 0xFFu);
    frame.bytes[9] = 0x03;
    return frame;
}

std::optional<PanelFrame> PanelFrame::OfType(int type)
{
    if (type < 0 || type >= kPanelFrameTypes) {
        return std::nullopt;
    }
    return ForCommand(kCommands[static_cast<std::size_t>(type)]);
}

std::optional<PanelReply> ParsePanelReply(std::string_view datagram)
{
    // The length is tested first because the indexing after it needs three bytes.
    if (datagram.size() != 3 || datagram[0] != '\x01' || datagram[2] != '\x00') {
        return std::nullopt;
    }
    if (datagram[1] == '\x05') {
        return PanelReply::Accepted;
    }
    if (datagram[1] == '\x06') {
        return PanelReply::Refused;
    }
    return std::nullopt;
}

}  // namespace pages::designer
