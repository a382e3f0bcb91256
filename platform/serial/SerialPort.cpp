/*
 * Drives one terminal through direct system calls; the Boost port only holds the descriptor, and
 * its io_context is never run here. Open locks the line and hands the descriptor over, then
 * Configure makes it raw and sets the rate. Read and Write try the system call first and go to
 * WaitFor only when no bytes move, with one Deadline covering the whole call. m_lastError keeps an
 * earlier error through later successes until Open succeeds again.
 */
#include "platform/serial/SerialPort.h"

#include "platform/serial/TermiosRate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::serial {

SerialPort::SerialPort() : m_port(m_io) {}

SerialPort::~SerialPort()
{
    Close();
}

int SerialPort::Open(const std::string& path)
{
    Close();
    // Opened here rather than by serial_port::open: it must not become the controlling
    // terminal (O_NOCTTY), and the flags stay ours.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_lastError = errno;
        return m_lastError;
    }
    // The lock belongs to this open of the file, so a second Open of the path in the same process
    // is refused too. LOCK_NB makes it fail at once instead of waiting for the holder.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_lastError = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        return m_lastError;
    }
    // Not every terminal knows TIOCEXCL; the flock lock above is what keeps others out.
    (void)::ioctl(fd, TIOCEXCL);
    boost::system::error_code error;
    m_port.assign(fd, error);
    // The port did not take the descriptor, so it is closed here; after a successful assign only
    // m_port may close it.
    if (error) {
        m_lastError = error.value();
        ::close(fd);
        return m_lastError;
    }
    m_path = path;
    m_lastError = 0;
    return 0;
}

void SerialPort::Close()
{
    if (m_port.is_open()) {
        // The exclusive mark sits on the terminal, not on this descriptor, so it is lifted while
        // the handle still works.
        const int fd = m_port.native_handle();
        (void)::ioctl(fd, TIOCNXCL);
        boost::system::error_code ignored;
        m_port.close(ignored);  // also drops the flock lock
    }
    m_path.clear();
}

bool SerialPort::IsOpen() const
{
    return m_port.is_open();
}

int SerialPort::NativeHandle() const
{
    // The -1 for a closed line is what the other methods test before any system call. The cast is
    // there because native_handle is not const.
    return IsOpen() ? const_cast<boost::asio::serial_port&>(m_port).native_handle() : -1;
}

int SerialPort::Configure(unsigned rate, int dataBits)
{
    const int fd = NativeHandle();
    if (fd < 0) {
        return m_lastError = EBADF;
    }
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        return m_lastError = errno;
    }
    ::cfmakeraw(&settings);
    // cfmakeraw clears IXON but leaves IXOFF, IXANY and INPCK as the last user of the line set
    // them.
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    // Without this a break on the line would be read as a NUL byte, which looks like data.
    settings.c_iflag |= IGNBRK;
    settings.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    switch (dataBits) {
        case 5:
            settings.c_cflag |= CS5;
            break;
        case 6:
            settings.c_cflag |= CS6;
            break;
        case 7:
            settings.c_cflag |= CS7;
            break;
        default:
            settings.c_cflag |= CS8;
            break;
    }
    // CLOCAL ignores the carrier line, so a device that never raises it can still be used; CREAD
    // turns the receiver on.
    settings.c_cflag |= CREAD | CLOCAL;
    // With both at 0 a read never waits by itself; waiting is left to poll, which can also watch
    // the cancel event.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
        return m_lastError = errno;
    }
    // Comes last: SetLineRate reads the settings back and changes only the speed, so the raw mode
    // set above stays.
    return SetRate(rate);
}

int SerialPort::SetRate(unsigned rate)
{
    const int fd = NativeHandle();
    if (fd < 0) {
        return m_lastError = EBADF;
    }
    const int error = SetLineRate(fd, rate);
    if (error != 0) {
        m_lastError = error;
    }
    return error;
}

bool SerialPort::Purge(bool input, bool output)
{
    const int fd = NativeHandle();
    if (fd < 0 || (!input && !output)) {
        return false;
    }
    const int which = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    return ::tcflush(fd, which) == 0;
}

int SerialPort::BytesWaiting() const
{
    int count = 0;
    const int fd = NativeHandle();
    if (fd < 0 || ::ioctl(fd, FIONREAD, &count) != 0) {
        return 0;
    }
    return std::max(count, 0);
}

bool SerialPort::HungUp() const
{
    const int fd = NativeHandle();
    if (fd < 0) {
        return false;
    }
    // poll reports a hang-up without being asked for it; the timeout of 0 makes this a look, not a
    // wait.
    pollfd probe{fd, POLLIN, 0};
    if (::poll(&probe, 1, 0) > 0 && (probe.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return true;
    }
    int count = 0;
    // Only EIO means the line is gone; another failure of the ioctl does not count as a hang-up.
    return ::ioctl(fd, FIONREAD, &count) != 0 && errno == EIO;
}

int SerialPort::OutputQueue() const
{
    int count = 0;
    const int fd = NativeHandle();
    if (fd < 0 || ::ioctl(fd, TIOCOUTQ, &count) != 0) {
        return 0;
    }
    return std::max(count, 0);
}

bool SerialPort::SetModemLine(int line, bool on)
{
    const int fd = NativeHandle();
    if (fd < 0) {
        return false;
    }
    // These requests set or clear only the named bit, so changing DTR leaves RTS as it is and the
    // other way round.
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0) {
        return true;
    }
    // A pseudo-terminal has no modem lines: nothing to raise or clear.
    return errno == ENOTTY || errno == EINVAL;
}

bool SerialPort::SetDtr(bool on)
{
    return SetModemLine(TIOCM_DTR, on);
}

bool SerialPort::SetRts(bool on)
{
    return SetModemLine(TIOCM_RTS, on);
}

bool SerialPort::ModemLines(int& bits) const
{
    const int fd = NativeHandle();
    bits = 0;
    return fd >= 0 && ::ioctl(fd, TIOCMGET, &bits) == 0;
}

SerialPort::WaitEnd SerialPort::WaitFor(short events, const Deadline& deadline, const Event* cancel)
{
    pollfd fds[2] = {{NativeHandle(), events, 0}, {cancel != nullptr ? cancel->Fd() : -1, POLLIN, 0}};
    for (;;) {
        // Looked at before the line, so a set event wins over waiting data and over a deadline
        // that has passed.
        if (cancel != nullptr && cancel->IsSet()) {
            return WaitEnd::Cancelled;
        }
        // Once the deadline has passed this polls with 0, so a line that is ready at that moment
        // still gives Done. After EINTR only the time left is waited.
        const int result = ::poll(fds, cancel != nullptr ? 2 : 1, deadline.RemainingMs());
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            m_lastError = errno;
            return WaitEnd::Error;
        }
        if (result == 0) {
            return WaitEnd::Timeout;
        }
        if (cancel != nullptr && (fds[1].revents & POLLIN) != 0) {
            return WaitEnd::Cancelled;
        }
        // A hung-up line also reports itself readable and writable, and a read then gives 0
        // bytes at once: looked at first, or the caller would read nothing in a busy loop.
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            m_lastError = EIO;
            return WaitEnd::HungUp;
        }
        if ((fds[0].revents & events) != 0) {
            return WaitEnd::Done;
        }
    }
}

// Returns after the first read that gives bytes, without filling the buffer: with 10 bytes waiting
// and count 100 it returns 10 and Done. A caller that wants more calls again, as ChunkReader does
// to build a chunk. Since the read comes before the wait, waiting bytes are returned even when the
// cancel event is set.
int SerialPort::Read(void* buffer, int count, int timeoutMs, const Event* cancel, WaitEnd* end)
{
    WaitEnd result = WaitEnd::Done;
    int got = 0;
    const int fd = NativeHandle();
    if (fd < 0) {
        result = WaitEnd::Error;
    } else if (count > 0) {
        const Deadline deadline(timeoutMs);
        for (;;) {
            const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(count));
            if (n > 0) {
                got = static_cast<int>(n);
                break;
            }
            // A raw line without VMIN also answers 0 when nothing waits; whether it hung up is
            // told by the wait below.
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                m_lastError = errno;
                result = errno == EIO ? WaitEnd::HungUp : WaitEnd::Error;
                break;
            }
            result = WaitFor(POLLIN, deadline, cancel);
            if (result != WaitEnd::Done) {
                break;
            }
        }
    }
    if (end != nullptr) {
        *end = got == count ? WaitEnd::Done : result;
    }
    return got;
}

// Goes on after a short write until all is sent, and the deadline covers the whole buffer, not
// each piece. If 1000 of 3000 bytes went out before it passed, the result is 1000 with Timeout,
// and the rest is the caller's to resend or drop.
int SerialPort::Write(const void* data, int count, int timeoutMs, const Event* cancel, WaitEnd* end)
{
    WaitEnd result = WaitEnd::Done;
    int sent = 0;
    const int fd = NativeHandle();
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (fd < 0) {
        result = WaitEnd::Error;
    } else {
        const Deadline deadline(timeoutMs);
        while (sent < count) {
            // Checked before each piece, so a line that keeps accepting bytes cannot hold up a
            // cancel.
            if (cancel != nullptr && cancel->IsSet()) {
                result = WaitEnd::Cancelled;
                break;
            }
            const ssize_t n = ::write(fd, bytes + sent, static_cast<std::size_t>(count - sent));
            if (n > 0) {
                sent += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                m_lastError = errno;
                result = errno == EIO ? WaitEnd::HungUp : WaitEnd::Error;
                break;
            }
            // The output buffer is full or a signal came in between; the same bytes are tried
            // again once there is room.
            result = WaitFor(POLLOUT, deadline, cancel);
            if (result != WaitEnd::Done) {
                break;
            }
        }
    }
    if (end != nullptr) {
        *end = sent == count ? WaitEnd::Done : result;
    }
    return sent;
}

std::string SystemErrorText(int error)
{
    return std::strerror(error);
}

}  // namespace platform::serial
