/*
 * Runs one TCP connection on a Boost.Asio socket driven mostly with plain POSIX calls, while a
 * second thread watches for input and for the end of the stream. Create opens the socket, Connect
 * dials it and starts the watcher, and Close or Abort joins that thread before the socket goes.
 * Two flags under one mutex pace the watcher: a readable notice disarms it, and Receive or Peek
 * arms it again. Connect and SendAll do their waiting in PollWaiting, which keeps the deadline and
 * runs the wait hook.
 */
#include "platform/net/TcpClient.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::net {

TcpClient::TcpClient() : m_socket(m_io) {}

TcpClient::~TcpClient()
{
    // Joins the watcher too: destroying a std::thread that is still joinable would terminate the
    // process.
    Close();
}

void TcpClient::SetHandlers(ReadableHandler readable, ClosedHandler closed)
{
    m_onReadable = std::move(readable);
    m_onClosed = std::move(closed);
}

int TcpClient::Create()
{
    // Opening a socket that is already open fails in Boost.Asio, so a repeated Create first drops
    // the old connection and its watcher.
    Close();
    boost::system::error_code error;
    m_socket.open(boost::asio::ip::tcp::v4(), error);
    if (error) {
        m_lastError = error.value();
        return m_lastError;
    }
    return 0;
}

int TcpClient::SetSendBufferSize(int bytes)
{
    boost::system::error_code error;
    m_socket.set_option(boost::asio::socket_base::send_buffer_size(bytes), error);
    if (error) {
        m_lastError = error.value();
        return m_lastError;
    }
    return 0;
}

bool TcpClient::IsOpen() const
{
    return m_socket.is_open();
}

int TcpClient::Connect(const std::string& host, unsigned port, int timeoutMs)
{
    if (!m_socket.is_open()) {
        return m_lastError = EBADF;
    }
    // The host as a dotted address, else looked up by name (IPv4).
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    boost::system::error_code parseError;
    const auto parsed = boost::asio::ip::make_address_v4(host, parseError);
    if (!parseError) {
        address.sin_addr.s_addr = htonl(parsed.to_uint());
    } else {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        // getaddrinfo reports failures in its own EAI_ codes, not errno values, so a failed lookup
        // is mapped to one errno value.
        if (::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
            return m_lastError = EHOSTUNREACH;
        }
        address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }

    const int fd = m_socket.native_handle();
    boost::system::error_code error;
    // Non-blocking mode lets connect return with EINPROGRESS, so that the wait below can be
    // bounded. The mode stays on afterwards, and SendAll relies on it: a full send buffer gives
    // EAGAIN instead of blocking.
    m_socket.native_non_blocking(true, error);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            return m_lastError = errno;
        }
        const serial::Deadline deadline(timeoutMs);
        pollfd waitFd{fd, POLLOUT, 0};
        bool cancelled = false;
        const int result = PollWaiting(waitFd, nullptr, deadline, cancelled);
        if (result == 0) {
            return m_lastError = ETIMEDOUT;
        }
        // A finished poll does not yet mean success: a refused connect ends the wait as well, and
        // only SO_ERROR tells the two apart (0, or for instance ECONNREFUSED).
        int soError = 0;
        socklen_t length = sizeof soError;
        if (result < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) != 0) {
            return m_lastError = errno;
        }
        if (soError != 0) {
            return m_lastError = soError;
        }
    }
    {
        std::lock_guard lock(m_mutex);
        // The watcher starts armed, so bytes that arrive right after the connect are reported. The
        // stop flag is still true from the last StopWatcher and would end the new thread at once.
        m_armed = true;
        m_stop = false;
    }
    m_connection = std::make_shared<int>(0);
    m_lastError = 0;
    // StopWatcher left this event set. Without the reset the watcher's first poll would see it and
    // return.
    m_wake.Reset();
    m_watcher = std::thread([this] { WatchLoop(); });
    return 0;
}

// The watcher can be blocked in two places: on the condition variable while disarmed, or in poll
// while armed. The flag with the notify ends the first wait, the wake event the second. With no
// thread running, the joinable test skips the join.
void TcpClient::StopWatcher()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_wake.Set();
    if (m_watcher.joinable()) {
        m_watcher.join();
    }
}

void TcpClient::Close()
{
    // The watcher polls the raw descriptor. Were the socket closed first, the system could give
    // that number to another file while the thread still used it.
    StopWatcher();
    m_connection.reset();
    if (m_socket.is_open()) {
        boost::system::error_code ignored;
        m_socket.shutdown(boost::asio::socket_base::shutdown_both, ignored);
        m_socket.close(ignored);
    }
}

// Keeps the order of Close but leaves out the shutdown, which would begin an orderly end of the
// stream instead of a reset.
void TcpClient::Abort()
{
    StopWatcher();
    m_connection.reset();
    if (m_socket.is_open()) {
        // A zero linger time makes the close a reset: the send queue is thrown away.
        boost::system::error_code ignored;
        m_socket.set_option(boost::asio::socket_base::linger(true, 0), ignored);
        m_socket.close(ignored);
    }
}

void TcpClient::Rearm()
{
    {
        std::lock_guard lock(m_mutex);
        m_armed = true;
    }
    m_changed.notify_all();
}

void TcpClient::WatchLoop()
{
    const int fd = m_socket.native_handle();
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            // While disarmed the thread must sleep here and not in poll: unread bytes keep the
            // descriptor readable, so poll would return at once and the loop would spin.
            m_changed.wait(lock, [this] { return m_stop || m_armed; });
            if (m_stop) {
                return;
            }
        }
        pollfd fds[2] = {{fd, POLLIN | POLLRDHUP, 0}, {m_wake.Fd(), POLLIN, 0}};
        const int result = ::poll(fds, 2, -1);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Tested before the socket, so a stop wins over bytes that arrived at the same time.
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        if (fds[0].revents == 0) {
            continue;
        }
        unsigned char byte = 0;
        // Peeking sorts the cases without taking anything from the reader. Bytes come before the
        // end: if the peer sends 3 bytes and closes, this gives 1 and a readable notice; once the
        // 3 are read it gives 0 and the close is reported.
        const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n > 0) {
            {
                // Disarmed before the notice goes out. A handler that calls Receive arms the
                // watcher again, and disarming afterwards would wipe that out and silence later
                // notices.
                std::lock_guard lock(m_mutex);
                m_armed = false;
            }
            Notify([this] {
                if (m_onReadable) {
                    m_onReadable();
                }
            });
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        // End of the stream (orderly close) or a reset: reported once, then the watcher ends.
        const int error = n == 0 ? 0 : errno;
        Notify([this, error] {
            if (m_onClosed) {
                m_onClosed(error);
            }
        });
        return;
    }
}

void TcpClient::Notify(std::function<void()> notice)
{
    if (!m_dispatcher) {
        notice();
        return;
    }
    // The token is read on the watcher thread while its connection runs: Close joins the
    // watcher before it drops the token.
    std::weak_ptr<int> connection = m_connection;
    // The work holds a weak pointer, tested when it runs. A shared one would keep the token alive
    // past Close, and the stale notice would still be delivered.
    m_dispatcher([connection, notice = std::move(notice)] {
        if (!connection.expired()) {
            notice();
        }
    });
}

int TcpClient::PollWaiting(pollfd& target, const serial::Event* cancel, const serial::Deadline& deadline,
                           bool& cancelled)
{
    // With a wait hook the wait goes in short slices, the hook running between them.
    constexpr int kSliceMs = 10;
    cancelled = false;
    for (;;) {
        pollfd fds[2] = {target, {cancel != nullptr ? cancel->Fd() : -1, POLLIN, 0}};
        const int remaining = deadline.RemainingMs();
        // With a hook and 25 ms left, the slices are about 10, 10 and 5 ms. Without one, the slice
        // is the whole remaining time, so a time-out returns below and the empty hook is not
        // called.
        const int slice = m_waitHook ? std::min(remaining, kSliceMs) : remaining;
        const int result = ::poll(fds, cancel != nullptr ? 2 : 1, slice);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        // Cancel goes first, even when the socket is ready as well.
        if (cancel != nullptr && (fds[1].revents & POLLIN) != 0) {
            cancelled = true;
            return 1;
        }
        if (result != 0 || remaining <= slice) {
            target.revents = fds[0].revents;
            return result;
        }
        m_waitHook();
        if (!m_socket.is_open()) {
            // Closed by something the hook ran.
            target.revents = POLLNVAL;
            // Returned as a result, not a time-out: SendAll sees POLLNVAL without POLLOUT and
            // fails with EPIPE.
            return 1;
        }
    }
}

int TcpClient::SendAll(const void* data, int length, const serial::Event* cancel, int stallMs, int* handed)
{
    int sent = 0;
    // Its destructor stores the count on every return path below, so a send that fails part-way,
    // or finds the socket closed (0), still reports it.
    struct Report {
        int& sent;
        int* handed;
        ~Report()
        {
            if (handed != nullptr) {
                *handed = sent;
            }
        }
    } report{sent, handed};
    if (!m_socket.is_open()) {
        m_lastError = ENOTCONN;
        return -1;
    }
    const int fd = m_socket.native_handle();
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (sent < length) {
        const ssize_t n = ::send(fd, bytes + sent, static_cast<std::size_t>(length - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            m_lastError = errno;
            return -1;
        }
        // A peer that stops reading leaves the send waiting: it gives up after stallMs, or at
        // once when the cancel event is set.
        pollfd target{fd, POLLOUT, 0};
        bool cancelled = false;
        // Each wait gets a new deadline, so stallMs limits the time without progress, not the
        // whole send. With 500 ms, a peer that makes room every 400 ms can keep a long send going.
        const int result = PollWaiting(target, cancel, serial::Deadline(stallMs), cancelled);
        if (cancelled) {
            m_lastError = ECANCELED;
            return -1;
        }
        if (result < 0) {
            m_lastError = errno;
            return -1;
        }
        if (result == 0) {
            m_lastError = ETIMEDOUT;
            return -1;
        }
        // When POLLOUT is set along with an error, the loop goes round again and lets send deliver
        // the exact errno.
        if ((target.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 && (target.revents & POLLOUT) == 0) {
            m_lastError = EPIPE;
            return -1;
        }
    }
    return sent;
}

int TcpClient::UnsentBytes() const
{
    if (!m_socket.is_open()) {
        return 0;
    }
    int count = 0;
    // native_handle is not a const member, hence the cast; the ioctl only reads the queue size.
    if (::ioctl(const_cast<boost::asio::ip::tcp::socket&>(m_socket).native_handle(), SIOCOUTQ, &count) != 0) {
        return 0;
    }
    return std::max(count, 0);
}

int TcpClient::BytesWaiting() const
{
    if (!m_socket.is_open()) {
        return -1;
    }
    int count = 0;
    if (::ioctl(const_cast<boost::asio::ip::tcp::socket&>(m_socket).native_handle(), FIONREAD, &count) != 0) {
        return -1;
    }
    return count;
}

// The result 0 stands for both an empty queue and the end of the stream, so a caller learns of the
// end from the closed handler.
int TcpClient::Receive(void* buffer, int maximum)
{
    if (!m_socket.is_open()) {
        return -1;
    }
    const ssize_t n = ::recv(m_socket.native_handle(), buffer, static_cast<std::size_t>(maximum), MSG_DONTWAIT);
    Rearm();
    if (n < 0) {
        if (errno == EAGAIN || errno == EINTR) {
            return 0;
        }
        m_lastError = errno;
        return -1;
    }
    return static_cast<int>(n);
}

int TcpClient::Peek(unsigned char& byte)
{
    if (!m_socket.is_open()) {
        return -1;
    }
    const ssize_t n = ::recv(m_socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    Rearm();
    if (n < 0) {
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    }
    return static_cast<int>(n);
}

void TcpClient::Drain()
{
    unsigned char scratch[4096];
    // With 10000 bytes waiting, the rounds take up to 4096, 4096 and 1808. The break keeps a
    // failing Receive from looping forever.
    while (BytesWaiting() > 0) {
        if (Receive(scratch, sizeof scratch) <= 0) {
            break;
        }
    }
}

}  // namespace platform::net
