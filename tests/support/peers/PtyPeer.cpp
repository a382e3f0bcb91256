#include "tests/support/peers/PtyPeer.h"

#include "platform/serial/TermiosRate.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace testsupport {

PtyPeer::PtyPeer(PeerScript script) : m_engine(std::move(script))
{
    int slave = -1;
    char name[256] = {};
    termios raw{};
    ::cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    int master = -1;
    if (::openpty(&master, &slave, name, &raw, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    m_master = master;
    ::close(slave);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    m_slavePath = name;
    m_engine.Attach([this](const Bytes& bytes) { Send(bytes); },
                    // A serial line cannot be closed from the far end: the peer goes silent.
                    [this] { m_silenced = true; },
                    // A pulled cable: the master goes away (called on the reader thread).
                    [this] { HangUp(); });
    m_reader = std::thread([this] { ReadLoop(); });
}

PtyPeer::~PtyPeer()
{
    m_stop.Set();
    m_reader.join();
    if (m_master >= 0) {
        ::close(m_master);
    }
}

unsigned PtyPeer::CurrentRate() const
{
    unsigned rate = 0;
    const int master = m_master;
    return master >= 0 && platform::serial::GetLineRate(master, rate) == 0 ? rate : 0;
}

void PtyPeer::HangUp()
{
    m_silenced = true;
    const int master = m_master.exchange(-1);
    if (master >= 0) {
        ::close(master);
    }
    m_hungUp.Set();
    if (std::this_thread::get_id() != m_reader.get_id()) {
        m_released.Wait(5000);
    }
}

void PtyPeer::Send(const Bytes& bytes)
{
    if (m_silenced || m_master < 0) {
        return;
    }
    std::size_t sent = 0;
    int idleRounds = 0;
    while (sent < bytes.size() && idleRounds < 500) {
        const ssize_t n = ::write(m_master, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            idleRounds = 0;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        // The slave's input queue is full: give the reader a moment.
        pollfd fd{m_master, POLLOUT, 0};
        ::poll(&fd, 1, 10);
        ++idleRounds;
    }
}

void PtyPeer::ReadLoop()
{
    unsigned char buffer[4096];
    const bool pace = m_engine.Script().pace;
    // Paced, the line is modelled by the time it is free again: while bytes keep waiting, each
    // read's bytes follow the previous ones on that clock (a late wake-up is made up by the
    // next reads), and a line that ran dry starts again from the time of the read.
    std::chrono::steady_clock::time_point lineFree;
    bool lineBusy = false;
    for (;;) {
        if (m_master < 0) {
            // Hung up: nothing more comes.
            m_released.Set();
            m_stop.Wait(-1);
            return;
        }
        pollfd fds[3] = {{m_master, POLLIN, 0}, {m_stop.Fd(), POLLIN, 0}, {m_hungUp.Fd(), POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 && errno != EINTR) {
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        if ((fds[2].revents & POLLIN) != 0) {
            continue;
        }
        // Paced, a read takes no more than a few milliseconds of the line's bytes and then waits
        // as long as they took on the line.
        const unsigned rate = CurrentRate();
        const std::size_t wanted = pace && rate > 0 ? std::max<std::size_t>(1, rate / 2000) : sizeof buffer;
        const ssize_t n = ::read(m_master, buffer, std::min(wanted, sizeof buffer));
        if (n > 0) {
            const auto readAt = std::chrono::steady_clock::now();
            m_engine.Received(Bytes(buffer, buffer + n), rate);
            if (pace && rate > 0) {
                const long long lineUs = static_cast<long long>(n) * 10 * 1000000 / rate;
                if (!lineBusy || lineFree < readAt - std::chrono::milliseconds(100)) {
                    lineFree = readAt;
                }
                lineFree += std::chrono::microseconds(lineUs);
                lineBusy = static_cast<std::size_t>(n) == std::min(wanted, sizeof buffer);
                std::this_thread::sleep_until(lineFree);
            }
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            continue;
        }
        // EIO or hang-up: no process has the slave open. Wait a little and look again.
        if (m_stop.Wait(20)) {
            return;
        }
    }
}

}  // namespace testsupport
