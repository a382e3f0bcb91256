// Transfers over a network link: the rate query that sets the pause between pieces, the
// announcement and the network transfer thread.
#include "monitor/link/CNetCommLink.h"

#include "monitor/link/Commands.h"
#include "monitor/link/ControllerConstants.h"
#include "monitor/link/ProgramFrame.h"
#include "monitor/link/RateTable.h"
#include "monitor/link/TransferCodes.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

namespace monitor::link {

namespace {

// The rate assumed when the controller gives no usable rate: 57600.
constexpr int kFallbackRateIndex = 9;

}  // namespace

bool CNetCommLink::QueryRateAndPause()
{
    if (!SendCommand(kCmdRateQuery, 1)) {
        return false;
    }
    unsigned char reply[4] = {};
    int index = kFallbackRateIndex;
    if (ReadTimeout(reinterpret_cast<char*>(reply), 4, 0, nullptr) == 4) {
        const std::uint32_t rate = static_cast<std::uint32_t>(reply[0]) | (static_cast<std::uint32_t>(reply[1]) << 8) |
                                   (static_cast<std::uint32_t>(reply[2]) << 16) |
                                   (static_cast<std::uint32_t>(reply[3]) << 24);
        // A rate near none of the table's counts as no answer, but the answer did come: no wait.
        const int nearest = NearestRateIndex(rate);
        index = nearest < 0 ? kFallbackRateIndex : nearest;
    } else {
        Pause(2000);
    }
    DrainSocket();
    m_pause = TimePerByteForRate(kRates[index]) * 256;
    return true;
}

int CNetCommLink::DownloadProgram(int isSystem, int trailerYes)
{
    if (!IsNetwork()) {
        return CCommLink::DownloadProgram(isSystem, trailerYes);
    }
    ExchangeScope exchange(*this);
    if (exchange.Refused() || m_startingDownload) {
        return RefuseBusyStart();
    }
    m_startingDownload = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_startingDownload};
    // This start is the last one when it ends, also after a start refused inside it.
    struct NotBusy {
        bool& flag;
        ~NotBusy() { flag = false; }
    } notBusy{m_busyAtStart};
    m_busyAtStart = false;
    m_fileRefused.clear();
    if (RefuseWhileTransferring()) {
        return 0;
    }
    m_probeUnanswered = false;
    m_lineClosedAtStart = false;
    m_announcementRefused = false;
    std::vector<std::uint8_t> file;
    if (!ReadProgramFile(isSystem, file)) {
        return 0;
    }
    std::vector<std::uint8_t> frame = BuildFrame(file, FrameTrailer(isSystem, trailerYes));
    if (!m_connected || !m_socket) {
        m_lineClosedAtStart = true;
        return 0;
    }
    if (!QueryRateAndPause()) {
        return 0;
    }
    if (!SendCommand(isSystem ? kCmdSystemGuard : kCmdUserGuard, 1)) {
        return 0;
    }
    char reply[8] = {};
    const int got = ReadTimeout(reply, 8, 0, nullptr);
    if (m_targetFlag == 1) {
        // The controller switches its line to 115200 and expects a new connection; the record
        // follows it and stays there.
        Disconnect();
        m_dcb.BaudRate = 115200;
        LookupTimePerByte();
        OpenComPort(1);
    }
    if (got != 8 || std::memcmp(reply, kCompletionReply, 8) != 0) {
        m_announcementRefused = true;
        return 0;
    }
    m_transferBuffer = std::move(frame);
    m_transferKind = TransferKind::Program;
    m_handshake = 0;
    return StartNetTransfer();
}

int CNetCommLink::DownloadTouchFile(const char* path)
{
    if (IsNetwork()) {
        m_fileRefused.clear();
        return 0;
    }
    return CCommLink::DownloadTouchFile(path);
}

int CNetCommLink::SendRawFile(const char* path)
{
    if (!IsNetwork()) {
        return CCommLink::SendRawFile(path);
    }
    ExchangeScope exchange(*this);
    if (exchange.Refused() || m_startingRaw) {
        return RefuseBusyStart();
    }
    m_startingRaw = true;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{m_startingRaw};
    struct NotBusy {
        bool& flag;
        ~NotBusy() { flag = false; }
    } notBusy{m_busyAtStart};
    m_busyAtStart = false;
    m_fileRefused.clear();
    if (RefuseWhileTransferring() || !ReconnectIfDropped()) {
        return 0;
    }
    const std::string file = path != nullptr ? std::string(path) : m_transferPath;
    if (!ReadStartFile(file, m_transferBuffer)) {
        return 0;
    }
    m_transferPath = file;
    m_transferKind = TransferKind::RawFile;
    DrainSocket();
    m_pause = TimePerByteForRate(kRates[10]) * 256;
    m_handshake = 0;
    return StartNetTransfer();
}

int CNetCommLink::StartNetTransfer()
{
    try {
        StartTransferThread([this] { NetDownloadThreadProc(this); });
    } catch (const std::system_error&) {
        m_downloading = 0;
        m_transferEnded = true;
        platform::ui::ShowMessageBox("Failed creating TX thread", "Error", platform::ui::MbIconWarning);
        return 0;
    }
    return 1;
}

void CNetCommLink::NetDownloadThreadProc(CNetCommLink* link)
{
    std::uint32_t sent = 0;
    unsigned failure = 0;
    link->m_delivered = 0;
    if (!link->m_connected || !link->m_socket) {
        link->m_handshake = 0;
        failure = kFailNotReady;
    } else if (link->m_handshake) {
        // The network link has no handshake: such a transfer ends at once, with nothing sent.
        link->m_handshake = 0;
    } else {
        link->Post(kPostTransferStage, static_cast<std::intptr_t>(kStageData));
        failure = link->RunNetTransfer(sent);
    }
    if (failure == 0) {
        link->m_delivered = sent;
    }
    link->m_downloading = 0;
    if (failure == 0) {
        link->Post(kPostTransferDone, static_cast<std::intptr_t>(sent));
    } else {
        link->PostFailure(failure);
    }
}

int CNetCommLink::SendPiece(const std::uint8_t* data, int length, int& handed)
{
    handed = 0;
    if (!m_socket) {
        return 0;
    }
    const int sent = m_socket->SendAll(data, length, &m_abort, platform::net::TcpClient::kSendStallMs, &handed);
    return sent > 0 ? sent : 0;
}

unsigned CNetCommLink::RunNetTransfer(std::uint32_t& sent)
{
    const auto length = static_cast<std::uint64_t>(m_transferBuffer.size());
    std::uint64_t remaining = length;
    std::uint64_t handedInAll = 0;
    // Ends a transfer that stopped or failed. When part of the frame went to the connection and
    // not all of it reached the controller, the connection is reset: the rest it still holds is
    // dropped, so a controller that reads again takes no half frame for program bytes, and the
    // next command does not wait behind it. The count is what left the socket.
    auto end = [&](unsigned failure) {
        const int unsent = m_socket ? m_socket->UnsentBytes() : 0;
        const std::uint64_t left = handedInAll - std::min<std::uint64_t>(handedInAll, static_cast<unsigned>(unsent));
        m_delivered = static_cast<std::uint32_t>(left);
        // A connection the controller closed or reset is left to the close notice, which
        // disconnects the link.
        const int error = m_socket ? m_socket->LastError() : 0;
        const bool peerGone = m_peerClosed || error == EPIPE || error == ECONNRESET;
        if (handedInAll > 0 && (handedInAll < length || unsent > 0) && !peerGone && m_socket) {
            m_socket->Abort();
            m_reconnect = true;
        }
        return failure;
    };
    // An abort because the controller went away is a failed write, not a user's stop.
    auto stopped = [this] { return m_peerClosed ? kFailWrite : kFailAborted; };
    for (;;) {
        if (m_abort.Wait(m_pause)) {
            return end(stopped());
        }
        if (remaining == 0) {
            break;
        }
        const int piece = static_cast<int>(std::min<std::uint64_t>(remaining, kTransferPiece));
        int handed = 0;
        const int written = SendPiece(m_transferBuffer.data() + sent, piece, handed);
        handedInAll += static_cast<std::uint64_t>(handed);
        if (written == 0) {
            // Stopped while the controller did not take the piece, or the piece could not go.
            return end(m_abort.IsSet() ? stopped() : kFailWrite);
        }
        remaining -= static_cast<std::uint64_t>(written);
        sent += static_cast<std::uint32_t>(written);
        if (remaining == 0) {
            // The completion reply is read here, not shown in the view.
            m_replyWait = 1;
            if (m_abort.Wait(500)) {
                return end(stopped());
            }
        }
        Post(ProgressCode(sent, length), static_cast<std::intptr_t>(sent));
    }
    char reply[8] = {};
    if (ReadTimeout(reply, 8, 0, &m_abort) != 8 || std::memcmp(reply, kCompletionReply, 8) != 0) {
        return end(m_abort.IsSet() ? stopped() : kFailCompletion);
    }
    return 0;
}

}  // namespace monitor::link
