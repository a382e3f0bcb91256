#pragma once

// One running copy of a program per user. The first copy holds a lock file (flock) and
// listens on a local socket, both in a folder only the user may use; a second copy sends its
// hand-over record to the first, waits for a one-byte acknowledgement and ends.

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLocalServer;

namespace platform::instance {

// The record a second copy hands over: the path (bytes 0-519, zero-filled, at most 519 bytes
// so that a zero ends it), the target flag (32-bit little-endian at 520) and the identity of the
// file the path names (device and inode, 64-bit little-endian at 524 and 532; byte 540 is 1 when
// they are given, else all are 0; bytes 541-543 are 0).
struct HandOverRecord {
    static constexpr std::size_t kSize = 544;
    static constexpr std::size_t kMaxPath = 519;

    std::string path;
    std::uint32_t flag = 0;
    // Set when the starter named which file it means: the receiver takes no other file that stands
    // at the path.
    bool identified = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    // False when the path is longer than kMaxPath bytes.
    bool Encode(std::array<std::uint8_t, kSize>& bytes) const;
    static HandOverRecord Decode(const std::array<std::uint8_t, kSize>& bytes);
};

// The folder of the lock and the socket: $XDG_RUNTIME_DIR/<name> when that variable names an
// absolute path, else "<name>-<uid>" under the temporary folder.
std::string DefaultInstanceFolder(const std::string& name);

// Creates the folder with mode 0700, or checks the one that is there: it must be a real
// folder (not a link) owned by this user and closed to others. The reason when not.
bool PrepareInstanceFolder(const std::string& folder, std::string& reason);

enum class SendResult { Acknowledged, NoAnswer, PathTooLong };

// The second copy's side: connects (retrying for `connectMs` while the first starts), sends
// the record, waits up to `ackMs` for the acknowledgement. A listener of another user gets
// nothing and counts as no answer.
SendResult SendHandOver(const std::string& folder, const HandOverRecord& record, int connectMs = 5000,
                        int ackMs = 5000);

class SingleInstance : public QObject {
public:
    explicit SingleInstance(std::string folder);
    ~SingleInstance() override;

    // Failed: the folder cannot be used (another user made it first, say); the program then
    // starts without the check and without a hand-over, so that nobody else can keep it from
    // starting.
    enum class Role { First, Second, Failed };
    // Takes the lock. The first copy removes a socket left by a copy that died, and listens.
    Role Acquire(std::string& reason);

    // Called on the GUI thread with every record a second copy handed over, after the
    // acknowledgement was sent. Records from another user are dropped.
    std::function<void(const HandOverRecord&)> onHandOver;

    const std::string& Folder() const { return m_folder; }
    std::string SocketPath() const;

private:
    void OnNewConnection();

    std::string m_folder;
    int m_lockFd = -1;
    QLocalServer* m_server = nullptr;  // owned (Qt parent)
};

}  // namespace platform::instance
