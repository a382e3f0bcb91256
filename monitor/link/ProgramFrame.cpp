#include "monitor/link/ProgramFrame.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/FileReader.h"
#include "platform/file/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

namespace monitor::link {

std::vector<std::uint8_t> BuildFrame(const std::vector<std::uint8_t>& file, std::uint8_t trailer)
{
    const auto length = static_cast<std::uint32_t>(file.size() + 1);
    std::vector<std::uint8_t> frame;
    frame.reserve(file.size() + 6);
    for (int shift = 0; shift < 32; shift += 8) {
        frame.push_back(static_cast<std::uint8_t>(length >> shift));
    }
    std::uint8_t check = trailer;
    for (const std::uint8_t byte : file) {
        check ^= byte;
    }
    frame.insert(frame.end(), file.begin(), file.end());
    frame.push_back(trailer);
    frame.push_back(check);
    return frame;
}

std::uint8_t FrameTrailer(int isSystem, int trailerYes)
{
    if (isSystem) {
        return kTrailerSystem;
    }
    return trailerYes ? kTrailerYes : kTrailerNo;
}

bool FitsInFrame(std::uint64_t fileLength)
{
    return fileLength + 6 <= 0xFFFFFFFFull;
}

bool ReadTransferFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    bytes.clear();
    reason.clear();
    auto refuse = [&reason, &bytes](int error) {
        reason = platform::file::FileResult::FromErrno(error).reason;
        bytes.clear();
        return false;
    };
    // The file is opened by the file layer's rule for links: another member's link put in the
    // program's place in a shared folder is not followed, and a pipe or a device is not opened.
    int opened = -1;
    if (const platform::file::FileResult result = platform::file::OpenFileToRead(path, opened); !result) {
        reason = result.reason;
        return false;
    }
    const platform::file::FileDescriptor fd(opened);
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return refuse(errno);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (!FitsInFrame(size)) {
        return refuse(EFBIG);
    }
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return refuse(ENOMEM);
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A file that shrank while it was read is a short read: refused as an I/O error.
            return refuse(n < 0 ? errno : EIO);
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Opens the program file as ReadTransferFile does; -1 and `refusal` when it cannot.
int OpenToHold(const std::string& path, std::string& refusal)
{
    int opened = -1;
    if (const platform::file::FileResult result = platform::file::OpenFileToRead(path, opened); !result) {
        refusal = result.reason;
        return -1;
    }
    return opened;
}

// The same file, unchanged: what a write, a truncation or a change of its links shows.
bool Unchanged(const struct stat& before, const struct stat& now)
{
    return now.st_dev == before.st_dev && now.st_ino == before.st_ino && now.st_size == before.st_size &&
           now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec &&
           now.st_ctim.tv_sec == before.st_ctim.tv_sec && now.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
}

// Reads `size` bytes of the file open as `fd` from its start into `bytes`; false and the reason
// when they cannot be read whole (a file that shrank meanwhile gives an I/O error).
bool ReadWhole(int fd, std::uint64_t size, std::vector<std::uint8_t>& bytes, std::string& reason)
{
    bytes.clear();
    if (!FitsInFrame(size)) {
        reason = platform::file::FileResult::FromErrno(EFBIG).reason;
        return false;
    }
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        reason = platform::file::FileResult::FromErrno(ENOMEM).reason;
        return false;
    }
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            reason = platform::file::FileResult::FromErrno(n < 0 ? errno : EIO).reason;
            bytes.clear();
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<ProgramIdentity> ParseProgramIdentity(std::string_view text)
{
    auto number = [](std::string_view digits) -> std::optional<std::uint64_t> {
        if (digits.empty() || digits.size() > 20) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            const auto digit = static_cast<std::uint64_t>(c - '0');
            if (value > (UINT64_MAX - digit) / 10) {
                return std::nullopt;
            }
            value = value * 10 + digit;
        }
        return value;
    };
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> device = number(text.substr(0, colon));
    const std::optional<std::uint64_t> inode = number(text.substr(colon + 1));
    if (!device || !inode) {
        return std::nullopt;
    }
    return ProgramIdentity{*device, *inode};
}

HeldProgramFile::HeldProgramFile(std::string path, std::optional<ProgramIdentity> expected)
    : m_path(std::move(path)), m_fd(OpenToHold(m_path, m_refusal))
{
    if (m_fd.Get() >= 0 && ::fstat(m_fd.Get(), &m_opened) != 0) {
        m_refusal = platform::file::FileResult::FromErrno(errno).reason;
        m_fd.Close();
        return;
    }
    // The program compiled is the file named by its identity: another that took its name since
    // (her notes, renamed there by another member) is not held.
    if (m_fd.Get() >= 0 && expected &&
        (static_cast<std::uint64_t>(m_opened.st_dev) != expected->device ||
         static_cast<std::uint64_t>(m_opened.st_ino) != expected->inode)) {
        m_refusal = kTextNotTheFileNamed;
        m_notTheFileNamed = true;
        m_fd.Close();
        return;
    }
    // What the file holds now, to tell a change from then on by (a write that keeps the size and falls
    // within the clock tick of the file's times still shows); one that cannot be framed or read is
    // refused when it is read for sending.
    if (m_fd.Get() >= 0 && FitsInFrame(static_cast<std::uint64_t>(m_opened.st_size))) {
        m_digest = platform::file::DigestOfOpened(m_fd.Get());
    }
}

bool HeldProgramFile::Read(std::vector<std::uint8_t>& bytes, std::string& reason) const
{
    bytes.clear();
    reason.clear();
    if (!IsOpen()) {
        reason = m_refusal;
        return false;
    }
    // Its name still leads to the very file held: walked again by the same rule, so that neither
    // another file renamed to the name nor a link put there since counts as it.
    std::string ignored;
    const platform::file::FileDescriptor there(OpenToHold(m_path, ignored));
    struct stat atName {};
    if (there.Get() < 0 || ::fstat(there.Get(), &atName) != 0 || atName.st_dev != m_opened.st_dev ||
        atName.st_ino != m_opened.st_ino) {
        reason = kTextNoLongerConfirmedFile;
        return false;
    }
    auto changed = [this, &bytes, &reason] {
        struct stat now {};
        if (::fstat(m_fd.Get(), &now) != 0 || !Unchanged(m_opened, now)) {
            bytes.clear();
            reason = kTextChangedSinceConfirmed;
            return true;
        }
        return false;
    };
    if (changed()) {
        return false;
    }
    if (!ReadWhole(m_fd.Get(), static_cast<std::uint64_t>(m_opened.st_size), bytes, reason)) {
        return false;
    }
    // A write since it was opened, or while it was read, which would mix old and new bytes.
    if (!m_digest || platform::file::DigestOfBytes(bytes.data(), bytes.size()) != *m_digest) {
        bytes.clear();
        reason = kTextChangedSinceConfirmed;
        return false;
    }
    return !changed();
}

}  // namespace monitor::link
