#include "monitor/link/CNetCommLink.h"

#include "monitor/link/Commands.h"
#include "monitor/link/ControllerConstants.h"
#include "monitor/link/SeldrunStrings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace monitor::link {

namespace {

const std::string& Text(int number)
{
    return platform::ui::AppStrings().Get(number);
}

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// How long a connect may take before it counts as failed.
constexpr int kConnectTimeoutMs = 5000;

}  // namespace

CNetCommLink::CNetCommLink(LinkSink* sink, const Clock* clock) : CCommLink(sink, clock) {}

CNetCommLink::~CNetCommLink()
{
    if (m_socket) {
        StopTransfer();
        m_socket->Close();
        m_socket.reset();
    }
}

int CNetCommLink::IsBaudSearching()
{
    return IsNetwork() ? 0 : CCommLink::IsBaudSearching();
}

int CNetCommLink::OpenComPort(int startReceiver)
{
    return IsNetwork() ? ConnectNetwork() : CCommLink::OpenComPort(startReceiver);
}

int CNetCommLink::ConnectNetwork()
{
    if (m_connected) {
        return 1;
    }
    // The connect waits for the controller too, with the window's events running.
    ExchangeScope exchange(*this);
    if (!m_socket) {
        m_socket = std::make_unique<CLinkSocket>(this);
    }
    auto fail = [this](const std::string& text) {
        m_socket->Close();
        m_socket.reset();
        ShowInfo(text);
        return 0;
    };
    if (m_socket->Create() != 0) {
        return fail("Socket Create Error!");
    }
    if (m_socket->SetSendBufferSize(32768) != 0) {
        return fail("Set Buffer Size Error!");
    }
    if (m_socket->Connect(m_remoteHost, m_dcb.TcpPort, kConnectTimeoutMs) != 0) {
        return fail(Text(kStrNetConnectFailed));
    }
    m_peerClosed = false;
    m_reconnect = false;
    m_connected = 1;
    SetStatusText(NetworkStatusText());
    return 1;
}

bool CNetCommLink::ReconnectIfDropped()
{
    if (!IsNetwork() || !m_reconnect || m_downloading || OnWorkerThread()) {
        return true;
    }
    m_reconnect = false;
    m_connected = 0;
    const bool connected = ConnectNetwork() != 0;
    if (m_sink != nullptr) {
        m_sink->StatusChanged();
    }
    return connected;
}

std::string CNetCommLink::NetworkStatusText() const
{
    return Text(kStrLinkConnected) + " - " + Text(kStrNetStatusHost) + m_remoteHost + Text(kStrNetStatusPort) +
           std::to_string(m_dcb.TcpPort);
}

int CNetCommLink::CloseComPort(int stopTransfer)
{
    if (!IsNetwork()) {
        return CCommLink::CloseComPort(stopTransfer);
    }
    // A closed network link leaves no connection open behind it.
    if (stopTransfer) {
        StopTransfer();
    }
    if (m_socket) {
        m_socket->Close();
    }
    m_connected = 0;
    m_reconnect = false;
    SetStatusText(Text(kStrLinkNotConnected));
    return 1;
}

int CNetCommLink::Disconnect()
{
    if (!IsNetwork()) {
        // A search owns the port while it runs: it ends first, and leaves the line closed.
        EndBaudSearchLineClosed();
        CCommLink::CloseComPort(1);
    } else if (m_socket) {
        StopTransfer();
        m_socket->Close();
        m_connected = 0;
        m_reconnect = false;
    }
    SetStatusText(Text(kStrLinkNotConnected));
    return 1;
}

void CNetCommLink::BuildStatusText()
{
    if (!IsNetwork()) {
        CCommLink::BuildStatusText();
        return;
    }
    if (m_connected && m_reconnect) {
        SetStatusText(Text(kStrNetReconnectPending));
        return;
    }
    SetStatusText(m_connected ? NetworkStatusText() : Text(kStrLinkNotConnected));
}

int CNetCommLink::ReadAvailable(char* buffer, int maximum)
{
    if (!IsNetwork()) {
        return CCommLink::ReadAvailable(buffer, maximum);
    }
    if (buffer == nullptr || maximum <= 0 || !m_socket) {
        return 0;
    }
    if (m_socket->BytesWaiting() <= 0) {
        return 0;
    }
    const int got = m_socket->Receive(buffer, maximum);
    return got > 0 ? got : 0;
}

int CNetCommLink::BytesInQueue()
{
    return IsNetwork() ? 0 : CCommLink::BytesInQueue();
}

int CNetCommLink::WriteBytes(const void* data, int length)
{
    if (!IsNetwork()) {
        return CCommLink::WriteBytes(data, length);
    }
    if (data == nullptr || length <= 0 || !ReconnectIfDropped() || !m_socket) {
        return 0;
    }
    // A full socket makes the send wait with the window's events running.
    ExchangeScope exchange(*this);
    const platform::serial::Event* cancel = OnWorkerThread() ? &m_abort : nullptr;
    const int sent = m_socket->SendAll(data, length, cancel);
    // A failed send is 0, so that callers that stop at 0 stop.
    return sent > 0 ? sent : 0;
}

int CNetCommLink::StartBaudSearch(int resendAfter)
{
    return IsNetwork() ? 1 : CCommLink::StartBaudSearch(resendAfter);
}

int CNetCommLink::SendCommand(int index, int suspendReceiver)
{
    if (!IsNetwork()) {
        return CCommLink::SendCommand(index, suspendReceiver);
    }
    ExchangeScope exchange(*this);
    if (exchange.Refused()) {
        return 0;
    }
    if (m_downloading) {
        ShowInfo(Text(kStrTransferRunning));
        return 0;
    }
    if (index < 0 || index >= kCommandCount || !ReconnectIfDropped() || !m_socket) {
        return 0;
    }
    if (m_socket->BytesWaiting() < 0) {
        return 0;
    }
    // A network link never sends a command again after a search.
    m_lastCommand = -1;
    if (!ProbeController(1)) {
        Pause(10);
        return 0;
    }
    if (suspendReceiver) {
        m_replyWait = 1;
    }
    SendEscapedString(CommandText(index).c_str());
    if (index == kCmdDateTime) {
        SendEscapedString(DateTimeText().c_str());
    }
    return 1;
}

int CNetCommLink::ProbeController(int askSearch)
{
    if (!IsNetwork()) {
        return CCommLink::ProbeController(askSearch);
    }
    ExchangeScope exchange(*this);
    if (exchange.Refused()) {
        return 0;
    }
    if (!m_connected || m_downloading || !ReconnectIfDropped() || !m_connected) {
        return 0;
    }
    m_replyWait = 1;
    const int sent = SendEscapedString(CommandText(kCmdProbe).c_str());
    if (sent == 5) {
        char reply = 0;
        if (ReadTimeout(&reply, 1, 0, nullptr) == 1 && static_cast<std::uint8_t>(reply) == kProbeAnswer) {
            return 1;
        }
    }
    NoteProbeUnanswered();
    m_replyWait = 0;
    ShowInfo(Text(kStrNetNoAnswer));
    return 0;
}

int CNetCommLink::ReadTimeout(char* buffer, int count, int timeout, const platform::serial::Event* abort)
{
    (void)timeout;
    int result = 0;
    if (m_socket && buffer != nullptr && count > 0) {
        for (int poll = 0; poll < count * 50; ++poll) {
            if (abort != nullptr && abort->IsSet()) {
                break;
            }
            const int waiting = m_socket->BytesWaiting();
            if (waiting < 0) {
                break;
            }
            if (waiting >= count) {
                if (Pause(count * 10, abort)) {
                    break;
                }
                result = ReadAvailable(buffer, count);
                break;
            }
            if (Pause(10, abort)) {
                break;
            }
        }
    }
    m_replyWait = 0;
    return result;
}

void CNetCommLink::OnSocketReceive()
{
    // Bytes that answer the link itself (a probe, a command's reply, a transfer) are not
    // shown in the view.
    if (m_replyWait || m_downloading) {
        m_replyWait = 0;
        return;
    }
    // The link may have read the bytes itself meanwhile: no notice without bytes.
    if (m_socket && m_socket->BytesWaiting() <= 0) {
        return;
    }
    Post(kPostBytesWaiting, 0);
}

void CNetCommLink::OnSocketClosed(int error)
{
    (void)error;
    // A transfer stopped by the disconnect below failed because the connection went away.
    m_peerClosed = true;
    // An orderly close and a reset both end the link; the socket is closed on the owner's
    // thread, never from its own watcher.
    if (m_sink == nullptr) {
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    LinkSink* sink = m_sink;
    sink->RunOnOwnerThread([this, alive, sink] {
        if (alive.expired()) {
            return;
        }
        Disconnect();
        sink->StatusChanged();
    });
}

void CNetCommLink::RearmSocketRead()
{
    if (!IsNetwork() || !m_connected || m_reconnect || m_downloading || !m_socket) {
        return;
    }
    ExchangeScope exchange(*this);
    if (exchange.Refused()) {
        return;
    }
    m_replyWait = 1;
    const bool waiting = m_socket->BytesWaiting() > 0;
    if (waiting) {
        Pause(10);
    }
    // Cleared before the peek: the notice the peek brings must reach the view.
    m_replyWait = 0;
    if (waiting && m_socket) {
        unsigned char byte = 0;
        m_socket->Peek(byte);
    }
}

void CNetCommLink::RunOnOwner(std::function<void()> work)
{
    LinkSink* sink = m_sink;
    if (sink == nullptr) {
        work();
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    sink->RunOnOwnerThread([alive, work = std::move(work)] {
        if (!alive.expired()) {
            work();
        }
    });
}

void CNetCommLink::PumpOwner()
{
    if (m_sink != nullptr && !OnWorkerThread()) {
        EventsRunScope events(*this);
        m_sink->PumpOwnerThread();
    }
}

bool CNetCommLink::Pause(int ms, const platform::serial::Event* abort)
{
    if (OnWorkerThread() || m_sink == nullptr) {
        if (abort != nullptr) {
            return abort->Wait(ms);
        }
        SleepMs(ms);
        return false;
    }
    // The window's events are handled first and then every 10 ms, so that the short waits
    // between polls let it work too.
    const platform::serial::Deadline deadline(ms);
    for (;;) {
        {
            EventsRunScope events(*this);
            m_sink->PumpOwnerThread();
        }
        const int slice = std::min(deadline.RemainingMs(), 10);
        if (abort != nullptr) {
            if (abort->Wait(slice)) {
                return true;
            }
        } else {
            SleepMs(slice);
        }
        if (deadline.Passed()) {
            return false;
        }
    }
}

void CNetCommLink::DrainSocket()
{
    if (IsNetwork() && m_connected && m_socket) {
        m_socket->Drain();
    }
}

}  // namespace monitor::link
