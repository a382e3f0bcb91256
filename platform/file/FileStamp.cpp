#include "platform/file/FileStamp.h"

#include "platform/file/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform::file {

namespace {

FileStamp StampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<unsigned long long>(status.st_dev);
    stamp.inode = static_cast<unsigned long long>(status.st_ino);
    stamp.size = static_cast<long long>(status.st_size);
    stamp.modifiedNs = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    stamp.changedNs = static_cast<long long>(status.st_ctim.tv_sec) * 1000000000LL + status.st_ctim.tv_nsec;
    return stamp;
}

// Mixes one 64-bit word into a lane of the digest.
constexpr unsigned long long Mix(unsigned long long lane, unsigned long long word)
{
    lane = (lane ^ word) * 0x9E3779B97F4A7C15ULL;
    return lane ^ (lane >> 29);
}

// The digest of bytes taken in order, eight bytes at a time in four lanes, so that a stamp of a
// project of many megabytes costs a small part of its save: it tells a file whose bytes changed
// from one only mounted again, and is no guard against bytes made to match it. Bytes are added in
// groups of 32 but for the last part, so that the same bytes give the same digest however they come.
class BytesDigest {
public:
    // Adds `size` bytes: a multiple of 32, except for the last part added.
    void Add(const unsigned char* data, std::size_t size)
    {
        std::size_t i = 0;
        for (; i + 32 <= size; i += 32) {
            for (std::size_t lane = 0; lane < 4; ++lane) {
                unsigned long long word = 0;
                std::memcpy(&word, data + i + lane * 8, sizeof word);
                m_lanes[lane] = Mix(m_lanes[lane], word);
            }
        }
        // The bytes past the last whole group of 32, one word each, padded with zeros.
        for (std::size_t lane = 0; i < size; i += 8, ++lane) {
            unsigned long long word = 0;
            std::memcpy(&word, data + i, std::min<std::size_t>(8, size - i));
            m_lanes[lane] = Mix(m_lanes[lane], word);
        }
        m_total += size;
    }
    unsigned long long Value() const
    {
        return Mix(Mix(Mix(Mix(m_total, m_lanes[0]), m_lanes[1]), m_lanes[2]), m_lanes[3]);
    }

private:
    unsigned long long m_lanes[4] = {0x243F6A8885A308D3ULL, 0x13198A2E03707344ULL, 0xA4093822299F31D0ULL,
                                     0x082EFA98EC4E6C89ULL};
    unsigned long long m_total = 0;
};

// Digests the bytes of the file open as `fd` from its start, as many as it holds when the digest
// begins: one that another user who may write it goes on growing meanwhile is not read without end.
// False when they cannot be read.
bool DigestOf(int fd, unsigned long long& digest)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    const off_t length = status.st_size;
    BytesDigest bytes;
    constexpr std::size_t kBlock = 64 * 1024;
    std::vector<unsigned char> buffer(kBlock);
    off_t at = 0;
    for (bool end = false; !end;) {
        // A block is filled whole before it is digested (a read may give fewer bytes than asked),
        // so that only the last part added is shorter than a block.
        std::size_t size = 0;
        while (size < kBlock) {
            const std::size_t wanted =
                std::min(kBlock - size, static_cast<std::size_t>(std::max<off_t>(length - at, 0)));
            if (wanted == 0) {
                end = true;
                break;
            }
            const ssize_t got = ::pread(fd, buffer.data() + size, wanted, at);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return false;
            }
            if (got == 0) {
                end = true;
                break;
            }
            size += static_cast<std::size_t>(got);
            at += got;
        }
        bytes.Add(buffer.data(), size);
    }
    digest = bytes.Value();
    return true;
}

// The stamp of the file `name` in the folder `folderFd` (AT_FDCWD: `name` is a path), links
// followed. A regular file is opened, never anything else (a fifo's writer or a device is not
// disturbed), and stamped as it is open: its stat and its rights, then its bytes digested where
// `digest` says so of that stat. One that may not be read is opened only to name it, for its rights.
template <typename DigestWhere>
FileStamp Stamp(int folderFd, const std::string& name, const DigestWhere& digest)
{
    struct stat status {};
    if (name.empty() || ::fstatat(folderFd, name.c_str(), &status, 0) != 0) {
        return FileStamp();
    }
    if (!S_ISREG(status.st_mode)) {
        return StampOf(status);
    }
    int opening = ::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const bool readable = opening >= 0;
    if (!readable) {
        opening = ::openat(folderFd, name.c_str(), O_PATH | O_CLOEXEC);
    }
    const FileDescriptor fd(opening);
    struct stat opened {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return StampOf(status);  // not there to open (or no longer a file): stamped by its look
    }
    FileStamp stamp = StampOf(opened);
    stamp.rights = RightsOfOpened(fd.Get());
    // The file may have been exchanged between the look and the open: its bytes are digested only
    // where the file opened is still one they are asked of.
    if (!readable || !digest(stamp)) {
        return stamp;
    }
    stamp.digested = DigestOf(fd.Get(), stamp.digest);
    if (!stamp.digested) {
        stamp.digest = 0;
    }
    return stamp;
}

bool Always(const FileStamp&)
{
    return true;
}

// Whether `now` looks the same as `stamp` in all but its bytes: the same file (device and inode),
// size, times and rights.
bool LooksTheSame(const FileStamp& now, const FileStamp& stamp)
{
    return now.exists == stamp.exists && now.device == stamp.device && now.inode == stamp.inode &&
           now.size == stamp.size && now.modifiedNs == stamp.modifiedNs && now.changedNs == stamp.changedNs &&
           now.rights == stamp.rights;
}

// Whether the bytes of the file `now` could tell it holds what `stamp` holds: it is of the stamped
// size but differs in anything else (another device or inode, other times or rights), and the stamp
// holds the bytes' digest.
auto WhereOnlyBytesTell(const FileStamp& stamp)
{
    return [&stamp](const FileStamp& now) {
        return stamp.exists && stamp.digested && now.size == stamp.size && !LooksTheSame(now, stamp);
    };
}

}  // namespace

FileStamp FileStamp::Of(const std::string& path)
{
    return Stamp(AT_FDCWD, path, Always);
}

FileStamp FileStamp::At(int folderFd, const std::string& name)
{
    return Stamp(folderFd, name, Always);
}

FileStamp FileStamp::BeforeReading(const std::string& path, std::size_t maxBytes)
{
    return AtBeforeReading(AT_FDCWD, path, maxBytes);
}

FileStamp FileStamp::AtBeforeReading(int folderFd, const std::string& name, std::size_t maxBytes)
{
    return Stamp(folderFd, name,
                 [maxBytes](const FileStamp& now) { return static_cast<unsigned long long>(now.size) <= maxBytes; });
}

FileStamp FileStamp::OfOpened(int fd, std::size_t maxBytes)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return FileStamp();
    }
    FileStamp stamp = StampOf(status);
    stamp.rights = RightsOfOpened(fd);
    if (!S_ISREG(status.st_mode) || static_cast<unsigned long long>(stamp.size) > maxBytes) {
        return stamp;
    }
    // The bytes are read through a fresh opening of that very file (the descriptor's own entry in
    // /proc, which leads to the file open, never to a name): a FUSE file system such as fusefat
    // serves the descriptor a program made the file with the bytes the file held when it was made
    // (none) until the file is opened again. Where it cannot be opened again for reading (a file
    // whose mode lets no one read it), it is read through `fd`.
    const FileDescriptor reopened(
        ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat same {};
    const bool throughReopened = reopened.Get() >= 0 && ::fstat(reopened.Get(), &same) == 0 &&
                                 same.st_dev == status.st_dev && same.st_ino == status.st_ino;
    stamp.digested = DigestOf(throughReopened ? reopened.Get() : fd, stamp.digest);
    if (!stamp.digested) {
        stamp.digest = 0;
    }
    return stamp;
}

namespace {

// The stamp `now`, taken without its bytes, of the very file stamped as `stamp` with nothing changed
// (device, inode, size, times and rights): it holds the stamped bytes, so it carries their digest.
FileStamp WithTheDigestOfTheSameFile(FileStamp now, const FileStamp& stamp)
{
    if (!now.digested && stamp.exists && stamp.digested && now.exists && LooksTheSame(now, stamp)) {
        now.digested = true;
        now.digest = stamp.digest;
    }
    return now;
}

}  // namespace

FileStamp FileStamp::Against(const std::string& path, const FileStamp& stamp)
{
    return WithTheDigestOfTheSameFile(Stamp(AT_FDCWD, path, WhereOnlyBytesTell(stamp)), stamp);
}

FileStamp FileStamp::AtAgainst(int folderFd, const std::string& name, const FileStamp& stamp)
{
    return WithTheDigestOfTheSameFile(Stamp(folderFd, name, WhereOnlyBytesTell(stamp)), stamp);
}

unsigned long long DigestOfBytes(const void* data, std::size_t size)
{
    BytesDigest bytes;
    bytes.Add(static_cast<const unsigned char*>(data), size);
    return bytes.Value();
}

std::optional<unsigned long long> DigestOfOpened(int fd)
{
    unsigned long long digest = 0;
    if (!DigestOf(fd, digest)) {
        return std::nullopt;
    }
    return digest;
}

bool ChangedSince(const std::string& path, const FileStamp& stamp)
{
    return ChangedSince(FileStamp::Against(path, stamp), stamp);
}

bool ChangedSince(const FileStamp& now, const FileStamp& stamp)
{
    if (!stamp.exists || !now.exists || now == stamp) {
        return false;
    }
    // Neither which file it is (device and inode) nor its times or rights are a sure sign of a
    // change: a FAT stick or a share mounted again shows the very same file under another device
    // and numbers its files anew; a copy put back is another file; a chmod or a second name changes
    // the change time alone. A file with the very bytes stamped loses nothing when it is written
    // over; one of another size is changed, whatever its bytes.
    const bool sameBytes = now.digested && stamp.digested && now.size == stamp.size && now.digest == stamp.digest;
    return !sameBytes;
}

}  // namespace platform::file
