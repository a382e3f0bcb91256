#include "tests/support/peers/TcpPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {

TcpPeer::TcpPeer(PeerScript script) : m_engine(std::move(script))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_engine.Attach([this](const Bytes& bytes) { Send(bytes); }, [this] { CloseConnection(); });
    m_server = std::thread([this] { ServeLoop(); });
}

TcpPeer::~TcpPeer()
{
    m_stop.Set();
    m_server.join();
    if (m_connection >= 0) {
        ::close(m_connection);
    }
    ::close(m_listener);
}

void TcpPeer::Send(const Bytes& bytes)
{
    std::lock_guard lock(m_connectionMutex);
    if (m_connection < 0) {
        return;
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

void TcpPeer::CloseConnection()
{
    // Only shut down here: the serving thread sees the end of the stream and closes the
    // descriptor itself, so it never polls a number that was closed under it.
    std::lock_guard lock(m_connectionMutex);
    if (m_connection >= 0) {
        ::shutdown(m_connection, SHUT_RDWR);
    }
}

void TcpPeer::ResetConnection()
{
    m_resetRequest.Set();
    // Done by the serving thread, which owns the descriptor; wait until it has.
    while (m_resetRequest.IsSet()) {
        ::poll(nullptr, 0, 5);
    }
}

void TcpPeer::ServeLoop()
{
    unsigned char buffer[65536];
    for (;;) {
        int connection = -1;
        {
            std::lock_guard lock(m_connectionMutex);
            connection = m_connection;
        }
        // A stalled connection is not read; only its end is watched for.
        const bool stalled = connection >= 0 && m_stopReading;
        pollfd fds[3] = {
            {connection >= 0 ? connection : m_listener, static_cast<short>(stalled ? POLLRDHUP : POLLIN), 0},
            {m_stop.Fd(), POLLIN, 0},
            {m_resetRequest.Fd(), POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) {
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        if ((fds[2].revents & POLLIN) != 0) {
            std::lock_guard lock(m_connectionMutex);
            if (m_connection >= 0) {
                // Closing with a zero linger time sends a reset instead of an orderly end.
                const linger abortive{1, 0};
                ::setsockopt(m_connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
                ::close(m_connection);
                m_connection = -1;
            }
            m_resetRequest.Reset();
            continue;
        }
        if (fds[0].revents == 0) {
            continue;
        }
        if (stalled) {
            // The client closed or reset the stalled connection: the next one is read again.
            std::lock_guard lock(m_connectionMutex);
            if (m_connection == connection) {
                ::close(m_connection);
                m_connection = -1;
            }
            m_stopReading = false;
            continue;
        }
        if (connection < 0) {
            const int accepted = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                {
                    std::lock_guard lock(m_connectionMutex);
                    m_connection = accepted;
                }
                ++m_connections;
                m_engine.Connected();
            }
            continue;
        }
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            m_engine.Received(Bytes(buffer, buffer + n), 0);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        // The client went away.
        std::lock_guard lock(m_connectionMutex);
        if (m_connection == connection) {
            ::close(m_connection);
            m_connection = -1;
        }
    }
}

}  // namespace testsupport
