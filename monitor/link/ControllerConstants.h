#pragma once

#include <cstdint>

// Values the controller and Seldrun share; the program and the fake controllers of the tests
// both take them from here. The guards stop accidental writes, not attackers.
namespace monitor::link {

// Eight bytes after ESC 'C' that open a user-program download.
inline constexpr std::uint8_t kGuard11[8] = {0xA1, 0x5E, 0x55, 0xAA, 0x5A, 0xA5, 0xC3, 0x71};
// Eight bytes after ESC 'C' that open a system-base-file download.
inline constexpr std::uint8_t kGuard12[8] = {0xA2, 0x5E, 0x55, 0xAA, 0x5A, 0xA5, 0xC3, 0x72};
// The controller's reply once a download is complete.
inline constexpr std::uint8_t kCompletionReply[8] = {0xC3, 0x3C, 0x4F, 0x4B, 0x4F, 0x4B, 0x3C, 0xC3};
// The boot loader's acknowledgement.
inline constexpr char kBootLoaderReady[] = "BLT-READY";

// The probe (command 10) and its one-byte answer.
inline constexpr std::uint8_t kProbeCommand[5] = {0x1B, 0x43, 0xF0, 0x0D, 0x0A};
inline constexpr std::uint8_t kProbeAnswer = 0x0F;

}  // namespace monitor::link
