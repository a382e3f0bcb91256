// The serial side of CCommLink: opening and closing the port, reads, writes and the receive
// thread.
#include "monitor/link/CCommLink.h"

#include "monitor/link/SeldrunStrings.h"
#include "platform/ui/StringTable.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace monitor::link {

namespace {

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

constexpr int kPieceSize = 512;

}  // namespace

int CCommLink::OpenComPort(int startReceiver)
{
    if (m_port.IsOpen()) {
        return 1;
    }
    const std::string path = ResolvePortPath();
    int error = path.empty() ? ENOENT : m_port.Open(path);
    if (error != 0) {
        m_openError = 1;
        ReportError(error);
        return 0;
    }
    // Rate and data bits only: no parity, one stop bit, no flow control.
    m_dcb.EvtChar = startReceiver ? 0x9F : 0;
    m_dcb.Flags &= ~kFlagsClearedAtOpen;
    error = m_port.Configure(m_dcb.BaudRate, m_dcb.ByteSize);
    // Linux raises DTR and RTS when a port opens; the controller expects both low.
    if (error == 0 && (!m_port.SetDtr(false) || !m_port.SetRts(false))) {
        error = m_port.LastError() != 0 ? m_port.LastError() : EIO;
    }
    if (error != 0) {
        m_openError = 1;
        ReportError(error);
        m_port.Close();
        return 0;
    }
    SleepMs(100);
    LookupTimePerByte();
    m_port.Purge(true, true);
    ++m_portSession;
    m_connected = 1;
    if (startReceiver) {
        StartReceiver();
    }
    // The transfer and search threads leave the status text to the view's next update, so that
    // the string table is read on the window thread only (it may change language meanwhile).
    if (!OnWorkerThread()) {
        SetStatusText(SerialStatusText());
    }
    return 1;
}

int CCommLink::CloseComPort(int stopTransfer)
{
    if (m_port.IsOpen()) {
        if (stopTransfer) {
            StopTransfer();
        }
        StopReceiver();
        m_port.Close();
        SleepMs(100);
        m_connected = 0;
    }
    if (!OnWorkerThread()) {
        SetStatusText(platform::ui::AppStrings().Get(kStrLinkNotConnected));
    }
    return 1;
}

int CCommLink::BytesInQueue()
{
    return m_port.IsOpen() ? m_port.BytesWaiting() : 0;
}

int CCommLink::ReadAvailable(char* buffer, int maximum)
{
    if (!m_port.IsOpen() || buffer == nullptr || maximum <= 0) {
        return 0;
    }
    const int wanted = std::min(m_port.BytesWaiting(), maximum);
    int got = 0;
    const platform::serial::Deadline deadline(2000);
    while (got < wanted) {
        const int n = m_port.Read(buffer + got, wanted - got, deadline.RemainingMs(), nullptr);
        if (n <= 0) {
            break;
        }
        got += n;
    }
    return got;
}

int CCommLink::ReadBytes(char* buffer, int count, const platform::serial::Event* abort)
{
    // A second reader gets nothing: it must not take bytes the first one waits for.
    std::unique_lock busy(m_readMutex, std::try_to_lock);
    if (!busy.owns_lock() || !m_port.IsOpen() || buffer == nullptr) {
        return 0;
    }
    LookupTimePerByte();
    int got = 0;
    while (got < count) {
        const int timeout = m_iTimePerByte * (count - got - 1) + 500;
        if (m_port.Read(buffer + got, 1, timeout, abort) != 1) {
            break;
        }
        ++got;
    }
    return got;
}

int CCommLink::WriteBytes(const void* data, int length)
{
    if (!m_port.IsOpen() || data == nullptr || length <= 0) {
        return 0;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A worker's write also ends when the worker is told to stop.
    const std::thread::id self = std::this_thread::get_id();
    const platform::serial::Event* cancel = nullptr;
    if (self == m_transferThreadId.load()) {
        cancel = &m_abort;
    } else if (self == m_searchThreadId.load()) {
        cancel = &m_searchStop;
    }
    int written = 0;
    while (written < length) {
        const int piece = std::min(kPieceSize, length - written);
        platform::serial::SerialPort::WaitEnd end = platform::serial::SerialPort::WaitEnd::Done;
        const int n = m_port.Write(bytes + written, piece, m_iTimePerByte * piece + 500, cancel, &end);
        written += n;
        if (n < piece) {
            if (end == platform::serial::SerialPort::WaitEnd::HungUp) {
                // A line that hung up is not reset and reopened: it is gone until the device
                // is back. The worker threads fail on their own; the receive thread reports it.
                if (!OnWorkerThread()) {
                    ReportLineLost(m_portSession);
                }
                break;
            }
            // The line is stuck: reset the port, unless this is the transfer or search thread,
            // which would wait for itself while the port closes.
            if (!OnWorkerThread()) {
                m_port.Purge(false, true);
                CloseComPort(1);
                SleepMs(500);
                OpenComPort(1);
            }
            break;
        }
    }
    return written;
}

void CCommLink::SuspendReceiver()
{
    std::lock_guard lock(m_rxMutex);
    ++m_gate;
}

void CCommLink::ResumeReceiver()
{
    {
        std::lock_guard lock(m_rxMutex);
        if (m_gate > 0) {
            --m_gate;
        }
    }
    m_rxChanged.notify_all();
}

void CCommLink::SignalReady()
{
    {
        std::lock_guard lock(m_rxMutex);
        m_ready = true;
    }
    m_rxChanged.notify_all();
}

void CCommLink::StartReceiver()
{
    {
        std::lock_guard lock(m_rxMutex);
        m_rxStop = false;
    }
    m_rxWake.Reset();
    try {
        m_receiveThread = std::thread([this] { ReceiveThreadProc(); });
    } catch (const std::system_error& error) {
        // The port stays open, without notifications.
        ReportError(error.code().value());
    }
}

void CCommLink::StopReceiver()
{
    {
        std::lock_guard lock(m_rxMutex);
        m_rxStop = true;
        m_ready = true;
    }
    m_rxChanged.notify_all();
    m_rxWake.Set();
    if (m_receiveThread.joinable()) {
        m_receiveThread.join();
    }
}

void CCommLink::ReportLineLost(unsigned session)
{
    if (m_sink == nullptr) {
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    LinkSink* sink = m_sink;
    sink->RunOnOwnerThread([this, alive, sink, session] {
        if (alive.expired() || session != m_portSession || !m_port.IsOpen()) {
            return;
        }
        CloseComPort(1);
        sink->StatusChanged();
    });
}

void CCommLink::ReceiveThreadProc()
{
    const int fd = m_port.NativeHandle();
    const unsigned session = m_portSession;
    // CTS and DSR are watched on real ports only; a pseudo-terminal has no modem lines. The
    // lines are sampled between waits: a blocking TIOCMIWAIT could not be ended by the stop.
    int lines = 0;
    const bool hasModemLines = m_port.ModemLines(lines);
    for (;;) {
        {
            std::unique_lock lock(m_rxMutex);
            m_rxChanged.wait(lock, [this] { return m_rxStop || m_gate == 0; });
            if (m_rxStop) {
                return;
            }
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_rxWake.Fd(), POLLIN, 0}};
        const int result = ::poll(fds, 2, hasModemLines ? 50 : -1);
        if (result < 0 && errno != EINTR) {
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        // A line that hung up (the cable pulled, a pseudo-terminal's far end closed) reports
        // itself readable for good while nothing can be read: the thread ends and the link is
        // closed on the owner's thread, instead of looking again and again.
        if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            ReportLineLost(session);
            return;
        }
        if (hasModemLines) {
            int now = 0;
            if (m_port.ModemLines(now)) {
                const int changed = now ^ lines;
                lines = now;
                std::lock_guard lock(m_rxMutex);
                if (m_sink == nullptr || m_rxStop) {
                    return;
                }
                if ((changed & TIOCM_CTS) != 0 && m_gate == 0) {
                    m_ready = false;
                    Post(kPostCtsChanged, 0);
                }
                if ((changed & TIOCM_DSR) != 0 && m_gate == 0) {
                    m_ready = false;
                    Post(kPostDsrChanged, 0);
                }
            }
        }
        if ((fds[0].revents & POLLIN) == 0) {
            continue;
        }
        if (m_port.BytesWaiting() == 0) {
            if (m_port.HungUp()) {
                ReportLineLost(session);
                return;
            }
            continue;
        }
        std::unique_lock lock(m_rxMutex);
        m_rxChanged.wait(lock, [this] { return m_rxStop || (m_ready && m_gate == 0); });
        if (m_rxStop) {
            return;
        }
        // The bytes may have been read meanwhile.
        if (m_port.BytesWaiting() == 0) {
            continue;
        }
        m_ready = false;
        Post(kPostBytesWaiting, 0);
    }
}

}  // namespace monitor::link
