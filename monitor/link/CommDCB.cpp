/*
 * Converts the link settings record to and from its 28 stored bytes, and maps it to the block that
 * configures the port. Encode and Decode must keep the same fields at the same offsets, or stored
 * settings come back wrong. RecordToDcb goes one way only, as link type, TCP port and the port
 * number have no place in the block.
 */
#include "monitor/link/CommDCB.h"

#include <cstring>

namespace monitor::link {

namespace {

void Put32(std::uint8_t* at, std::uint32_t value)
{
    // Shifting fixes the byte order whatever the host's is: 9600 (0x2580) is stored as 80 25 00
    // 00.
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t Get32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

std::array<std::uint8_t, CommDCB::kSize> CommDCB::Encode() const
{
    std::array<std::uint8_t, kSize> bytes{};
    Put32(&bytes[0], DCBlength);
    Put32(&bytes[4], BaudRate);
    Put32(&bytes[8], Flags);
    bytes[12] = EvtChar;
    bytes[13] = Port;
    bytes[14] = ByteSize;
    bytes[15] = Parity;
    bytes[16] = StopBits;
    bytes[17] = LinkType;
    std::memcpy(&bytes[18], Reserved1, 2);
    Put32(&bytes[20], TcpPort);
    std::memcpy(&bytes[24], Reserved2, 4);
    return bytes;
}

bool CommDCB::Decode(const std::uint8_t* bytes, std::size_t length)
{
    // Checked before the first assignment, so refused bytes never leave the record half
    // overwritten.
    if (bytes == nullptr || length != kSize) {
        return false;
    }
    DCBlength = Get32(&bytes[0]);
    BaudRate = Get32(&bytes[4]);
    Flags = Get32(&bytes[8]);
    EvtChar = bytes[12];
    Port = bytes[13];
    ByteSize = bytes[14];
    Parity = bytes[15];
    StopBits = bytes[16];
    LinkType = bytes[17];
    std::memcpy(Reserved1, &bytes[18], 2);
    TcpPort = Get32(&bytes[20]);
    std::memcpy(Reserved2, &bytes[24], 4);
    return true;
}

PortControlBlock RecordToDcb(const CommDCB& record)
{
    PortControlBlock block;
    // A constant, whatever length the record itself carries.
    block.DCBlength = 28;
    block.BaudRate = record.BaudRate;
    block.ByteSize = record.ByteSize;
    block.Parity = record.Parity;
    block.StopBits = record.StopBits;
    block.EvtChar = record.EvtChar;
    const std::uint32_t flags = record.Flags;
    block.fParity = (flags & 0x1) != 0;
    block.fOutxCtsFlow = (flags & 0x2) != 0;
    block.fOutxDsrFlow = (flags & 0x4) != 0;
    // A two-bit number, not a switch: flags 0x10 give 2, handshake. Bits 5 and 9 are not carried
    // over.
    block.fDtrControl = static_cast<std::uint8_t>((flags >> 3) & 0x3);
    block.fDsrSensitivity = (flags & 0x40) != 0;
    block.fRtsControl = static_cast<std::uint8_t>((flags >> 7) & 0x3);
    block.fInX = (flags & 0x400) != 0;
    block.fOutX = (flags & 0x800) != 0;
    return block;
}

}  // namespace monitor::link
