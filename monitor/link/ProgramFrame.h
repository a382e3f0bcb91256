#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace monitor::link {

// Trailer bytes of a program frame: the user's answer to the download question, and the
// fixed trailer of a system base file.
inline constexpr std::uint8_t kTrailerYes = 0x88;
inline constexpr std::uint8_t kTrailerNo = 0x99;
inline constexpr std::uint8_t kTrailerSystem = 0x00;

// The frame of a program file of n bytes (little-endian): n + 1 as 32 bits, the bytes, the
// trailer, and the XOR of the bytes and the trailer. n + 6 bytes in all.
std::vector<std::uint8_t> BuildFrame(const std::vector<std::uint8_t>& file, std::uint8_t trailer);

// The trailer a download uses: a system file has its own, a user program carries the answer.
std::uint8_t FrameTrailer(int isSystem, int trailerYes);

// True when a file of this many bytes can travel in a frame: its length + 6 fits in 32 bits.
bool FitsInFrame(std::uint64_t fileLength);

// Reads a whole file for a transfer, opened by the file layer's reader (platform/file/FileReader.h):
// a link another user made in a folder others may write is not followed, and only a regular file
// is read. On failure `reason` says why (the system's text, "File too large" for a file too large
// to frame, the reader's refusal) and the result is false; nothing is read past the frame limit.
bool ReadTransferFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason);

}  // namespace monitor::link
