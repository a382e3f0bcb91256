#pragma once

#include "platform/file/FileDescriptor.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

// Which file a program is (device and inode), as the program that compiled it names it to Seldrun:
// "DEVICE:INODE", both decimal.
struct ProgramIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const ProgramIdentity&) const = default;
};
// The identity written as above; none for any other text (a number too large, a sign, a space).
std::optional<ProgramIdentity> ParseProgramIdentity(std::string_view text);

// Why a held program file is not sent (HeldProgramFile::Read), in the words of the reader's reasons.
inline constexpr char kTextNoLongerConfirmedFile[] =
    "Another file stands at its name since it was confirmed, and the file was not read";
inline constexpr char kTextChangedSinceConfirmed[] = "It was changed since it was confirmed, and the file was not read";
// Why a program named with its identity is not held: another file stands at its name.
inline constexpr char kTextNotTheFileNamed[] =
    "Another file stands at its name since the program was compiled, and the file was not read";

// A program file held open from before the user is asked to send it, so that what she confirmed
// is what is sent: the file is opened as ReadTransferFile opens it, and what is read later are the
// bytes of that very file. Another member of a team folder may rename any file (one only she may
// read, say) to the program's name while the question stands; such a file is never read.
class HeldProgramFile {
public:
    // Opens `path`; when it cannot, Refusal() says why (the reader's reason) and Read gives it.
    // With `expected`, a file of another identity is not held either (kTextNotTheFileNamed).
    explicit HeldProgramFile(std::string path, std::optional<ProgramIdentity> expected = std::nullopt);

    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_fd.Get() >= 0; }
    const std::string& Refusal() const { return m_refusal; }
    // Whether it was refused because the file at its name is not the one its identity named
    // (kTextNotTheFileNamed): nothing of it is ever sent, whatever the user would answer.
    bool NotTheFileNamed() const { return m_notTheFileNamed; }

    // The whole held file, when `Path()` still leads to it (the same device and inode, walked by
    // the same rule for links) and it has not changed since it was opened (its size, modification
    // and change time, and its bytes), also while it is read. Else false, `bytes` empty and
    // `reason` says why; nothing is read past the frame limit.
    bool Read(std::vector<std::uint8_t>& bytes, std::string& reason) const;

private:
    std::string m_path;
    std::string m_refusal;
    bool m_notTheFileNamed = false;
    platform::file::FileDescriptor m_fd;
    struct stat m_opened {};
    std::optional<unsigned long long> m_digest;  // of the bytes when it was opened (FileStamp.h)
};

}  // namespace monitor::link
