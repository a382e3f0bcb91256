/*
 * Decides by an exclusive flock which copy of a program is the user's first, and carries a
 * 544-byte record from a later copy to it over a local socket. Acquire prepares the folder, takes
 * the lock and only then replaces the socket, so a later copy cannot remove the socket of a
 * running one. SendHandOver works without a SingleInstance object: it encodes, connects with
 * retries, sends and waits for one byte. OnNewConnection gathers the bytes, decodes, acknowledges
 * and then queues onHandOver, so the first copy needs a running event loop. Both ends check the
 * other's user id before any record byte is sent or read.
 */
#include "platform/instance/SingleInstance.h"

#include "platform/file/FileDescriptor.h"
#include "platform/file/OtherUsers.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace platform::instance {

namespace {

constexpr char kLockName[] = "instance.lock";
// SendHandOver and SocketPath both append this to the folder; copies that disagree on it would not
// find each other.
constexpr char kSocketName[] = "instance.socket";

long long NowMs()
{
    // The steady clock keeps the deadlines right when the system time is changed during a wait.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Whether the process at the other end of the connected local socket runs as this user.
bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel supplies these credentials, so the peer cannot state them itself. If they cannot
    // be read, the peer counts as another user.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer && peer.uid == getuid();
}

}  // namespace

bool HandOverRecord::Encode(std::array<std::uint8_t, kSize>& bytes) const
{
    // Tested before anything is written, so a refused record leaves the caller's array as it was.
    if (path.size() > kMaxPath) {
        return false;
    }
    // Clearing first supplies the zero that ends the path, the zeros of an absent identity and the
    // unused bytes 541-543, whatever the array held before.
    bytes.fill(0);
    std::memcpy(bytes.data(), path.data(), path.size());
    for (int i = 0; i < 4; ++i) {
        // Shifting makes the layout independent of the host's byte order: 0x01020304 is stored as
        // 04 03 02 01.
        bytes[520 + i] = static_cast<std::uint8_t>(flag >> (8 * i));
    }
    if (identified) {
        for (int i = 0; i < 8; ++i) {
            bytes[524 + i] = static_cast<std::uint8_t>(device >> (8 * i));
            bytes[532 + i] = static_cast<std::uint8_t>(inode >> (8 * i));
        }
        bytes[540] = 1;
    }
    return true;
}

HandOverRecord HandOverRecord::Decode(const std::array<std::uint8_t, kSize>& bytes)
{
    HandOverRecord record;
    // Searches the 520 path bytes only. Without a zero among them the path is taken as 520 bytes,
    // one more than Encode would accept, and the search never runs on into the flag.
    const void* end = std::memchr(bytes.data(), 0, 520);
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - bytes.data()) : 520;
    record.path.assign(reinterpret_cast<const char*>(bytes.data()), length);
    for (int i = 0; i < 4; ++i) {
        // Widened before the shift, since a byte of 0x80 or more moved up by 24 would not fit a
        // signed int. The |= relies on the field starting at 0.
        record.flag |= static_cast<std::uint32_t>(bytes[520 + i]) << (8 * i);
    }
    // Any other value than 1 names no file: the identity is taken only as the writer marks it.
    record.identified = bytes[540] == 1;
    if (record.identified) {
        for (int i = 0; i < 8; ++i) {
            record.device |= static_cast<std::uint64_t>(bytes[524 + i]) << (8 * i);
            record.inode |= static_cast<std::uint64_t>(bytes[532 + i]) << (8 * i);
        }
    }
    return record;
}

std::string DefaultInstanceFolder(const std::string& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty or relative value is passed over as if the variable were unset.
    if (runtime != nullptr && runtime[0] == '/') {
        return (std::filesystem::path(runtime) / name).string();
    }
    // The overload with an error code does not throw; on failure it returns an empty path, which
    // the next check replaces.
    std::error_code ignored;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ignored);
    if (temp.empty()) {
        temp = "/tmp";
    }
    // The temporary folder is shared between users, so the user id keeps their folders apart:
    // "Seldrun" for user 1000 under /tmp gives /tmp/Seldrun-1000.
    return (temp / (name + "-" + std::to_string(getuid()))).string();
}

bool PrepareInstanceFolder(const std::string& folder, std::string& reason)
{
    // Creating first and accepting EEXIST leaves no gap between a test and the creation. Only the
    // last path component is made, and a new folder passes through the same checks as an old one.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    // Looked at as opened, without following a link, so that its mode and access list are the
    // same folder's.
    const platform::file::FileDescriptor opened(::open(folder.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (opened.Get() < 0 || ::fstat(opened.Get(), &info) != 0) {
        reason = folder + ": " + std::strerror(errno);
        return false;
    }
    // O_PATH with O_NOFOLLOW opens a link itself instead of failing, so a link, even one to a
    // proper folder, is turned away here.
    if (!S_ISDIR(info.st_mode)) {
        reason = folder + " is not a folder";
        return false;
    }
    if (info.st_uid != getuid()) {
        reason = folder + " belongs to another user";
        return false;
    }
    // Her own group, which holds no one else, opens it to no one (OtherUsers).
    if (platform::file::OthersMayReadOpened(opened.Get()) || platform::file::OthersMayEnterOpened(opened.Get()) ||
        platform::file::OthersMayWriteOpened(opened.Get())) {
        reason = folder + " is open to other users";
        return false;
    }
    return true;
}

// NoAnswer does not prove that the record went unread: the first copy may take it and answer after
// the wait has ended.
SendResult SendHandOver(const std::string& folder, const HandOverRecord& record, int connectMs, int ackMs)
{
    std::array<std::uint8_t, HandOverRecord::kSize> bytes{};
    if (!record.Encode(bytes)) {
        return SendResult::PathTooLong;
    }
    const std::string path = folder + "/" + kSocketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Room is needed for the ending zero, hence >=. PathTooLong is kept for the record's own path,
    // so an overlong socket path counts as no answer.
    if (path.size() >= sizeof address.sun_path) {
        return SendResult::NoAnswer;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const long long connectUntil = NowMs() + connectMs;
    int fd = -1;
    // The deadline is checked after a failed attempt, so even connectMs 0 gives one try.
    while (true) {
        // Each attempt gets a new socket, because the state of one whose connect failed is
        // unspecified.
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            return SendResult::NoAnswer;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // The listener must be this user's own copy: another user's gets nothing, not even
            // the path.
            if (!PeerIsThisUser(fd)) {
                close(fd);
                return SendResult::NoAnswer;
            }
            break;
        }
        close(fd);
        fd = -1;
        // Every connect error is retried alike, since a first copy still starting may have no
        // socket file yet or not be listening on it.
        if (NowMs() >= connectUntil) {
            return SendResult::NoAnswer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        // send may take only part of the record, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error; without it SIGPIPE could end the process.
        const ssize_t n = send(fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            close(fd);
            return SendResult::NoAnswer;
        }
        written += static_cast<std::size_t>(n);
    }
    const long long ackUntil = NowMs() + ackMs;
    SendResult result = SendResult::NoAnswer;
    while (true) {
        // Worked out anew on each pass, so that signals interrupting poll do not lengthen the
        // wait.
        const long long left = ackUntil - NowMs();
        if (left <= 0) {
            break;
        }
        pollfd waiting{fd, POLLIN, 0};
        const int ready = poll(&waiting, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        std::uint8_t ack = 0;
        // Only a single byte of value 1 counts. A connection closed by the other side makes poll
        // ready too, but recv then returns 0.
        if (recv(fd, &ack, 1, 0) == 1 && ack == 1) {
            result = SendResult::Acknowledged;
        }
        break;
    }
    close(fd);
    return result;
}

SingleInstance::SingleInstance(std::string folder) : m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance()
{
    // The server goes before the lock. In the other order a new copy could take the lock and
    // create its socket, and this close would then remove that one.
    if (m_server != nullptr) {
        m_server->close();
    }
    if (m_lockFd >= 0) {
        close(m_lockFd);  // releases the lock
    }
}

std::string SingleInstance::SocketPath() const
{
    return m_folder + "/" + kSocketName;
}

SingleInstance::Role SingleInstance::Acquire(std::string& reason)
{
    if (!PrepareInstanceFolder(m_folder, reason)) {
        return Role::Failed;
    }
    const std::string lockPath = m_folder + "/" + kLockName;
    // The lock belongs to the open file, so a child process inheriting the descriptor would keep
    // it held after this copy ends; O_CLOEXEC prevents that. The file itself may stay behind, as
    // its mere presence means nothing.
    m_lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0) {
        reason = lockPath + ": " + std::strerror(errno);
        return Role::Failed;
    }
    if (flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int error = errno;
        close(m_lockFd);
        m_lockFd = -1;
        if (error == EWOULDBLOCK) {
            return Role::Second;
        }
        reason = lockPath + ": " + std::strerror(error);
        return Role::Failed;
    }
    // Under the lock: a socket still there was left by a copy that ended without removing it.
    QLocalServer::removeServer(QString::fromStdString(SocketPath()));
    m_server = new QLocalServer(this);
    // Has to be set before listen, which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(QString::fromStdString(SocketPath()))) {
        reason = m_server->errorString().toStdString();
        return Role::Failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
    return Role::First;
}

void SingleInstance::OnNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        if (!PeerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A record may arrive in pieces over several readyRead signals; the handler shares
        // ownership of this buffer, which collects them.
        auto buffer = std::make_shared<QByteArray>();
        // The handler is bound to this object, not to the socket, so it checks that the socket
        // still exists.
        QPointer<QLocalSocket> guarded(socket);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, guarded, buffer] {
            if (!guarded) {
                return;
            }
            const qint64 want = static_cast<qint64>(HandOverRecord::kSize) - buffer->size();
            buffer->append(guarded->read(std::max<qint64>(want, 0)));
            if (buffer->size() < static_cast<qsizetype>(HandOverRecord::kSize)) {
                return;
            }
            std::array<std::uint8_t, HandOverRecord::kSize> bytes{};
            std::memcpy(bytes.data(), buffer->constData(), bytes.size());
            // Emptied so that further data cannot complete the same record a second time.
            buffer->clear();
            const HandOverRecord record = HandOverRecord::Decode(bytes);
            const char ack = 1;
            guarded->write(&ack, 1);
            guarded->flush();
            // Closes only once pending bytes are written, so the acknowledgement still goes out.
            guarded->disconnectFromServer();
            // The sender is acknowledged even when no handler is set; the record is then dropped.
            if (onHandOver) {
                // After the acknowledgement, so that the second copy is not kept waiting by a
                // question the handler asks.
                QMetaObject::invokeMethod(
                    this, [this, record] { onHandOver(record); }, Qt::QueuedConnection);
            }
        });
    }
}

}  // namespace platform::instance
