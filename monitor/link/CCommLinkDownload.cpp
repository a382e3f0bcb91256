// Transfers over a serial link: the starting operations on the window thread and the
// transfer thread with its handshake, data phase and completion check.
#include "monitor/link/CCommLink.h"

#include "monitor/link/Commands.h"
#include "monitor/link/ControllerConstants.h"
#include "monitor/link/ProgramFrame.h"
#include "monitor/link/SeldrunStrings.h"
#include "monitor/link/TransferCodes.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace monitor::link {

namespace {

using platform::serial::SerialPort;

// Clears a busy flag when the starting operation ends, however it ends.
// Clears a flag when the scope ends.
class ClearOnExit {
public:
    explicit ClearOnExit(bool& flag) : m_flag(flag) { m_flag = false; }
    ~ClearOnExit() { m_flag = false; }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    bool& m_flag;
};

class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : m_flag(flag), m_wasBusy(flag) { m_flag = true; }
    ~BusyGuard()
    {
        if (!m_wasBusy) {
            m_flag = false;
        }
    }
    bool WasBusy() const { return m_wasBusy; }

private:
    bool& m_flag;
    bool m_wasBusy;
};

constexpr std::uint8_t kEventChar = 0x9F;

// Errors that mean the line itself is gone (cable pulled, adapter removed, pty closed).
bool LineGone(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

}  // namespace

std::string CCommLink::TransferFailureText() const
{
    std::lock_guard lock(m_failureMutex);
    return m_failureText;
}

void CCommLink::PostFailure(unsigned code, const std::string& text)
{
    {
        std::lock_guard lock(m_failureMutex);
        m_failureText = text;
    }
    Post(kPostTransferFailed, static_cast<std::intptr_t>(code));
}

bool CCommLink::ReadStartFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::string reason;
    if (ReadTransferFile(path, bytes, reason)) {
        return true;
    }
    m_fileRefused = reason;
    return false;
}

bool CCommLink::RefuseWhileTransferring()
{
    if (!m_downloading) {
        return false;
    }
    ShowInfo(platform::ui::AppStrings().Get(kStrTransferRunning));
    return true;
}

bool CCommLink::ReadProgramFile(int isSystem, std::vector<std::uint8_t>& bytes)
{
    if (isSystem || m_heldProgram == nullptr || m_heldProgram->Path() != m_transferPath) {
        return ReadStartFile(m_transferPath, bytes);
    }
    std::string reason;
    if (m_heldProgram->Read(bytes, reason)) {
        return true;
    }
    m_fileRefused = reason;
    return false;
}

int CCommLink::DownloadUserFile(int trailerYes, const HeldProgramFile* held)
{
    m_transferPath = m_userPath;
    // A start refused inside another one's wait leaves that one's file in place.
    const HeldProgramFile* outer = std::exchange(m_heldProgram, held);
    const int started = DownloadProgram(0, trailerYes);
    m_heldProgram = outer;
    return started;
}

int CCommLink::DownloadSystemFile()
{
    m_transferPath = m_sysPath;
    return DownloadProgram(1, 0);
}

int CCommLink::DownloadProgram(int isSystem, int trailerYes)
{
    ExchangeScope exchange(*this);
    BusyGuard busy(m_startingDownload);
    if (exchange.Refused() || busy.WasBusy()) {
        return RefuseBusyStart();
    }
    // This start is the last one when it ends, also after a start refused inside it.
    ClearOnExit notBusy(m_busyAtStart);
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
    if (!m_searching && !m_port.IsOpen()) {
        m_lineClosedAtStart = true;
        return 0;
    }
    if (!SendCommand(isSystem ? kCmdSystemGuard : kCmdUserGuard, 1)) {
        return 0;
    }
    char reply[8] = {};
    const int got = ReadBytes(reply, 8, nullptr);
    if (got != 8 || std::memcmp(reply, kCompletionReply, 8) != 0) {
        m_announcementRefused = true;
        ResumeReceiver();
        return 0;
    }
    m_transferBuffer = std::move(frame);
    m_transferKind = TransferKind::Program;
    m_handshake = 0;
    m_transferTarget = m_targetFlag;
    // The receive gate closed by SendCommand stays closed until the thread ends.
    try {
        StartTransferThread([this] { DownloadThreadProc(this); });
    } catch (const std::system_error&) {
        m_downloading = 0;
        m_transferEnded = true;
        ResumeReceiver();
        platform::ui::ShowMessageBox("Failed creating RX thread", "Error!", platform::ui::MbIconWarning);
        return 0;
    }
    return 1;
}

int CCommLink::DownloadTouchFile(const char* path)
{
    ExchangeScope exchange(*this);
    BusyGuard busy(m_startingTouch);
    if (exchange.Refused() || busy.WasBusy()) {
        return RefuseBusyStart();
    }
    // This start is the last one when it ends, also after a start refused inside it.
    ClearOnExit notBusy(m_busyAtStart);
    m_fileRefused.clear();
    if (RefuseWhileTransferring()) {
        return 0;
    }
    const std::string file = path != nullptr ? std::string(path) : m_touchPath;
    if (!ReadStartFile(file, m_transferBuffer)) {
        return 0;
    }
    m_transferPath = file;
    m_transferKind = TransferKind::TouchFile;
    return StartSerialTransfer(true);
}

int CCommLink::SendRawFile(const char* path)
{
    ExchangeScope exchange(*this);
    BusyGuard busy(m_startingRaw);
    if (exchange.Refused() || busy.WasBusy()) {
        return RefuseBusyStart();
    }
    // This start is the last one when it ends, also after a start refused inside it.
    ClearOnExit notBusy(m_busyAtStart);
    m_fileRefused.clear();
    if (RefuseWhileTransferring()) {
        return 0;
    }
    const std::string file = path != nullptr ? std::string(path) : m_transferPath;
    if (!ReadStartFile(file, m_transferBuffer)) {
        return 0;
    }
    m_transferPath = file;
    m_transferKind = TransferKind::RawFile;
    return StartSerialTransfer(false);
}

int CCommLink::StartSerialTransfer(bool handshake)
{
    // The receive thread must not take the controller's answers: gated until the thread ends.
    SuspendReceiver();
    m_handshake = handshake ? 1 : 0;
    m_transferTarget = m_targetFlag;
    try {
        StartTransferThread([this] { DownloadThreadProc(this); });
    } catch (const std::system_error&) {
        m_downloading = 0;
        m_transferEnded = true;
        ResumeReceiver();
        platform::ui::ShowMessageBox(handshake ? "Failed creating TX thread !" : "Failed creating TX thread!",
                                     handshake ? "Error !" : "Error!", platform::ui::MbIconWarning);
        return 0;
    }
    return 1;
}

void CCommLink::DownloadThreadProc(CCommLink* link)
{
    // The flag of this transfer, taken when it started: a change by the view while it runs
    // does not move its end.
    const int target = link->m_transferTarget;
    std::uint32_t sent = 0;
    unsigned failure = 0;
    std::string failureText;
    const CommDCB saved = link->m_dcb;
    link->m_delivered = 0;
    if (!link->m_port.IsOpen()) {
        link->m_handshake = 0;
        failure = kFailNotReady;
    } else {
        link->Post(kPostTransferBegins, 0);
        link->LookupTimePerByte();
        // The unit of every wait of this transfer, also after the switch to 115200.
        const int unit = link->m_iTimePerByte;
        link->m_dataPhaseBytes.clear();
        if (link->m_handshake) {
            link->m_handshake = 0;
            failure = link->RunHandshake(failureText);
        }
        if (failure == 0) {
            link->Post(kPostTransferStage, static_cast<std::intptr_t>(kStageData));
            if (target == 1) {
                link->CloseComPort(0);
                link->m_dcb.BaudRate = 115200;
                if (!link->OpenComPort(1)) {
                    failure = kFailWrite;
                }
            }
            if (failure == 0) {
                failure = link->RunSerialTransfer(unit, sent);
            }
        }
    }

    // End: the line goes back to 9600 after a fast transfer. A line that is gone is closed for
    // good and stays closed until the user opens it again: the device that answers to its name
    // next may be another one (a new adapter, another program's terminal).
    const bool lineGone = failure != 0 && LineGone(link->m_port.LastError());
    if (lineGone) {
        link->CloseComPort(0);
        if (target == 1) {
            link->m_dcb.BaudRate = 9600;
        }
    } else if (target == 1) {
        link->CloseComPort(0);
        link->m_dcb.BaudRate = 9600;
        link->OpenComPort(1);
    }
    if ((lineGone || !link->m_port.IsOpen()) && link->m_sink != nullptr) {
        // The view rebuilds the status text on its own thread.
        link->m_sink->StatusChanged();
    }
    link->m_targetFlag = 0;
    // The view may start the next transfer as soon as it reads the end.
    link->m_downloading = 0;
    if (failure == 0) {
        link->m_delivered = sent;
        link->Post(kPostTransferDone, static_cast<std::intptr_t>(sent));
    } else {
        if (saved.BaudRate != link->m_dcb.BaudRate) {
            link->m_dcb.BaudRate = saved.BaudRate;
            link->LookupTimePerByte();
            if (link->m_port.IsOpen()) {
                link->m_port.Configure(saved.BaudRate, saved.ByteSize);
            }
        }
        link->PostFailure(failure, failureText);
    }
    link->ResumeReceiver();
}

unsigned CCommLink::RunHandshake(std::string& text)
{
    Post(kPostTransferStage, static_cast<std::intptr_t>(kStageStart));
    if (m_abort.Wait(100)) {
        return kFailAborted;
    }
    Post(kPostTransferStage, static_cast<std::intptr_t>(kStageCheckVersion));
    static const std::uint8_t request[5] = {0x02, 'F', 'B', 'L', 'T'};
    if (WriteBytes(request, 5) != 5) {
        return kFailHandshake;
    }
    char answer[30] = {};
    const int got = ReadBytes(answer, 30, &m_abort);
    if (m_abort.IsSet()) {
        return kFailAborted;
    }
    if (got < 9) {
        text = kTextNoAnswer;
        return kFailHandshake;
    }
    if (std::memcmp(answer + got - 9, kBootLoaderReady, 9) != 0) {
        const std::uint8_t cancel = 0x2F;
        return WriteBytes(&cancel, 1) == 1 ? kFailAcknowledge : kFailHandshake;
    }
    const auto length = static_cast<std::uint32_t>(m_transferBuffer.size());
    const std::uint8_t frame[5] = {0x09, static_cast<std::uint8_t>(length >> 24),
                                   static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 8),
                                   static_cast<std::uint8_t>(length)};
    if (WriteBytes(frame, 5) != 5) {
        return kFailHandshake;
    }
    char reply[4] = {};
    const int replied = ReadBytes(reply, 4, &m_abort);
    if (m_abort.IsSet()) {
        return kFailAborted;
    }
    if (replied == 0) {
        text = kTextNoLengthAnswer;
        return kFailAcknowledge;
    }
    return 0;
}

unsigned CCommLink::RunSerialTransfer(int unit, std::uint32_t& sent)
{
    const auto length = static_cast<std::uint64_t>(m_transferBuffer.size());
    std::uint64_t remaining = length;
    for (;;) {
        // The pause is a real gap on the line: the previous piece has left already.
        if (m_abort.Wait(2 * unit)) {
            return kFailAborted;
        }
        if (remaining == 0) {
            break;
        }
        const int piece = static_cast<int>(std::min<std::uint64_t>(remaining, kTransferPiece));
        int written = 0;
        int queued = 0;
        const unsigned failure = SendSerialPiece(m_transferBuffer.data() + sent, piece, unit, written, queued);
        if (failure != 0) {
            // What left the line of the failed piece counts too; what its output queue still
            // held did not go.
            m_delivered = sent + static_cast<std::uint32_t>(std::max(written - queued, 0));
            return failure;
        }
        remaining -= static_cast<std::uint64_t>(written);
        sent += static_cast<std::uint32_t>(written);
        // Counted once the piece has left the output queue.
        m_delivered = sent;
        Post(ProgressCode(sent, length), static_cast<std::intptr_t>(sent));
    }
    return CheckCompletion(unit);
}

unsigned CCommLink::SendSerialPiece(const std::uint8_t* data, int length, int unit, int& written, int& queued)
{
    const platform::serial::Deadline deadline(unit * length + 5000);
    written = 0;
    queued = 0;
    if (ScanForEventChar()) {
        m_port.Purge(true, true);
        return kFailAborted;
    }
    SerialPort::WaitEnd end = SerialPort::WaitEnd::Done;
    written = m_port.Write(data, length, deadline.RemainingMs(), &m_abort, &end);
    if (written < length) {
        queued = std::min(m_port.OutputQueue(), written);
        switch (end) {
            case SerialPort::WaitEnd::Cancelled:
                return kFailAborted;
            case SerialPort::WaitEnd::Timeout:
                return kFailTimeout;
            default:
                return kFailWrite;
        }
    }
    // Wait until the piece has left the output queue; the controller may answer with the
    // event character meanwhile.
    for (;;) {
        queued = std::min(m_port.OutputQueue(), written);
        if (ScanForEventChar()) {
            m_port.Purge(true, true);
            return kFailAborted;
        }
        if (queued == 0) {
            return 0;
        }
        if (deadline.Passed()) {
            return kFailTimeout;
        }
        if (m_abort.Wait(1)) {
            return kFailAborted;
        }
    }
}

bool CCommLink::ScanForEventChar()
{
    const int waiting = m_port.BytesWaiting();
    if (waiting <= 0) {
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(waiting));
    const int got = m_port.Read(bytes.data(), waiting, 0, nullptr);
    if (got <= 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(got));
    m_dataPhaseBytes.insert(m_dataPhaseBytes.end(), bytes.begin(), bytes.end());
    return std::find(bytes.begin(), bytes.end(), kEventChar) != bytes.end();
}

unsigned CCommLink::CheckCompletion(int unit)
{
    // Bytes read while looking for the event character count as the reply's first bytes.
    std::vector<std::uint8_t> reply = m_dataPhaseBytes;
    m_dataPhaseBytes.clear();
    if (reply.empty()) {
        // The last bytes may still be on their way (a buffering adapter) and the controller
        // checks the program before it answers: the first byte may take as long as a piece.
        char first = 0;
        if (m_port.Read(&first, 1, unit * kTransferPiece + 5000, &m_abort) == 1) {
            reply.push_back(static_cast<std::uint8_t>(first));
        } else if (m_abort.IsSet()) {
            return kFailAborted;
        }
    }
    if (!reply.empty() && reply.size() < 8) {
        char rest[8] = {};
        const int wanted = static_cast<int>(8 - reply.size());
        const int got = ReadBytes(rest, wanted, nullptr);
        reply.insert(reply.end(), rest, rest + got);
    }
    if (reply.size() != 8 || std::memcmp(reply.data(), kCompletionReply, 8) != 0) {
        return kFailCompletion;
    }
    return 0;
}

}  // namespace monitor::link
