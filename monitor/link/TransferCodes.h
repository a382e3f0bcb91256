#pragma once

#include <cstdint>

namespace monitor::link {

// Stages a transfer posts (lParam of kPostTransferStage).
inline constexpr std::uint32_t kStageStart = 0xFF008002u;
inline constexpr std::uint32_t kStageCheckVersion = 0xFF008003u;
inline constexpr std::uint32_t kStageData = 0xFF008007u;

// Why a transfer failed (lParam of kPostTransferFailed).
inline constexpr std::uint32_t kFailNotReady = 0xFF008001u;
inline constexpr std::uint32_t kFailHandshake = 0xFF008003u;
inline constexpr std::uint32_t kFailAborted = 0xFF008008u;
inline constexpr std::uint32_t kFailTimeout = 0xFF008009u;
inline constexpr std::uint32_t kFailWrite = 0xFF00800Au;
inline constexpr std::uint32_t kFailCompletion = 0xFF00800Bu;
inline constexpr std::uint32_t kFailAcknowledge = 1;

// A transfer's data goes in pieces of at most this many bytes.
inline constexpr int kTransferPiece = 512;

// The progress post's wParam: the part sent in thousandths, with the top bit set.
inline unsigned ProgressCode(std::uint64_t sent, std::uint64_t length)
{
    const std::uint64_t permille = length == 0 ? 1000 : sent * 1000 / length;
    return 0x80000000u | static_cast<unsigned>(permille);
}

// The boot loader's texts of a failed touch-panel handshake.
inline constexpr char kTextNoAnswer[] = "等待回应失败!";
inline constexpr char kTextNoLengthAnswer[] = "等待回应失败，请检查文件长度是否正确";

}  // namespace monitor::link
