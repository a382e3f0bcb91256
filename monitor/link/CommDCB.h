#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace monitor::link {

// Seldrun's 28-byte link settings record, stored whole in the settings; little-endian.
struct CommDCB {
    static constexpr std::size_t kSize = 28;

    std::uint32_t DCBlength = 28;   // 0: record size
    std::uint32_t BaudRate = 9600;  // 4
    std::uint32_t Flags = 0;        // 8: port-control flag bits (see RecordToDcb)
    std::uint8_t EvtChar = 0;       // 12: 0x9F once a port opened with a receive thread
    std::uint8_t Port = 1;          // 13: 1 for COM1
    std::uint8_t ByteSize = 8;      // 14: data bits
    std::uint8_t Parity = 0;        // 15: 0 none, 1 odd, 2 even, 3 mark, 4 space
    std::uint8_t StopBits = 0;      // 16: 0 one, 1 one and a half, 2 two
    std::uint8_t LinkType = 0;      // 17: 0 serial, 1 network
    std::uint8_t Reserved1[2] = {0, 0};
    std::uint32_t TcpPort = 12345;  // 20: the controller's TCP port
    std::uint8_t Reserved2[4] = {0, 0, 0, 0};

    std::array<std::uint8_t, kSize> Encode() const;
    // The record from its bytes; false (record untouched) unless exactly 28 bytes are given.
    bool Decode(const std::uint8_t* bytes, std::size_t length);
};

inline constexpr std::uint8_t kLinkSerial = 0;
inline constexpr std::uint8_t kLinkNetwork = 1;

// The record's flag bits that the port itself never uses: OpenComPort clears them.
inline constexpr std::uint32_t kFlagsClearedAtOpen = (1u << 1) | (1u << 7) | (1u << 8) | (1u << 10) | (1u << 11);

// The port control block the transfer threads and the rate search configure the line from.
struct PortControlBlock {
    std::uint32_t DCBlength = 28;
    std::uint32_t BaudRate = 0;
    bool fParity = false;
    bool fOutxCtsFlow = false;
    bool fOutxDsrFlow = false;
    std::uint8_t fDtrControl = 0;  // 0 disable, 1 enable, 2 handshake
    bool fDsrSensitivity = false;
    std::uint8_t fRtsControl = 0;  // 0 disable, 1 enable, 2 handshake, 3 toggle
    bool fInX = false;
    bool fOutX = false;
    std::uint8_t ByteSize = 0;
    std::uint8_t Parity = 0;
    std::uint8_t StopBits = 0;
    std::uint8_t EvtChar = 0;
};

// The record's rate, data bits, parity, stop bits and event character, and its flag bits
// mapped: bit 0 parity check, 1 CTS output flow, 2 DSR output flow, 3-4 DTR control, 6 DSR
// sensitivity, 7-8 RTS control, 10 XON/XOFF input, 11 XON/XOFF output.
PortControlBlock RecordToDcb(const CommDCB& record);

}  // namespace monitor::link
