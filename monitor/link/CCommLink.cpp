/*
 * Keeps a serial link's settings and status text, sends commands to the controller and runs the
 * transfer thread. A command first passes the busy checks, then a probe that must be answered, and
 * only then goes out byte by byte as an escaped string. An unanswered probe can lead to a baud
 * rate search if the user agrees. Message boxes run window events, so two counters refuse a
 * command that arrives while a box interrupts another exchange. The transfer and search flags keep
 * commands off the port while a thread uses it.
 */
#include "monitor/link/CCommLink.h"

#include "monitor/link/Commands.h"
#include "monitor/link/ControllerConstants.h"
#include "monitor/link/RateTable.h"
#include "monitor/link/SeldrunStrings.h"
#include "platform/serial/PortNames.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <cerrno>
#include <chrono>
#include <cstdio>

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

}  // namespace

CCommLink::CCommLink(LinkSink* sink, const Clock* clock) : m_sink(sink), m_clock(clock)
{
    // The devices are scanned anew each time a port number is resolved, so one plugged in later is
    // found.
    m_portList = [] { return platform::serial::OrderedPortPaths(platform::serial::ScanSerialDevices()); };
    SetStatusText(Text(kStrLinkNotConnected));
}

CCommLink::~CCommLink()
{
    CCommLink::StopBaudSearch();
    CCommLink::CloseComPort(1);
    // A std::thread destroyed while still joinable ends the program, so the transfer has to be
    // joined here.
    StopTransfer();
}

int CCommLink::IsBaudSearching()
{
    return m_searching;
}

void CCommLink::LookupTimePerByte()
{
    m_iTimePerByte = TimePerByteForRate(m_dcb.BaudRate);
}

void CCommLink::Post(unsigned wParam, std::intptr_t lParam)
{
    if (m_sink != nullptr) {
        m_sink->Post(wParam, lParam);
    }
}

int CCommLink::ShowInfo(const std::string& text, unsigned buttons)
{
    // A box inside an exchange runs the window's events until it is answered.
    EventsRunScope events(*this);
    return platform::ui::ShowMessageBox(text, Text(kStrInfoCaption), buttons | platform::ui::MbIconInformation);
}

void CCommLink::ApplySettings(const CommDCB* record)
{
    if (record == nullptr) {
        return;
    }
    // An open port is closed while the old record is still in place. It is not reopened here, so
    // the caller has to open it again for the new settings to take effect.
    if (m_connected) {
        CloseComPort(1);
    }
    m_dcb = *record;
    if (m_dcb.LinkType == kLinkSerial) {
        LookupTimePerByte();
    }
}

void CCommLink::CopySettings(CommDCB* record) const
{
    if (record != nullptr) {
        *record = m_dcb;
    }
}

std::string CCommLink::ResolvePortPath() const
{
    // An explicit path wins over the port number in the record.
    if (!m_portPath.empty()) {
        return m_portPath;
    }
    return platform::serial::PortPathForNumber(m_dcb.Port, m_portList ? m_portList() : std::vector<std::string>{});
}

std::string CCommLink::SerialStatusText() const
{
    static const char parityLetters[] = {'N', 'O', 'E', 'M', 'S'};
    const char parity = m_dcb.Parity < 5 ? parityLetters[m_dcb.Parity] : 'N';
    // The stored value is a code, not a count: 1 shows as 1.5, 2 as 2 and anything else as 1.
    const char* stopBits = m_dcb.StopBits == 1 ? "1.5" : (m_dcb.StopBits == 2 ? "2" : "1");
    // Parity and stop bits are shown from the record, as stored, although the port always
    // runs without parity and with one stop bit.
    char text[512];
    // With 9600 baud, parity 0, 8 data bits, stop code 0 and handshake on, the part after the path
    // reads "9600, N ,8 ,1,CTS/RTS".
    std::snprintf(text, sizeof text, "%s: %s: %u, %c ,%d ,%s%s", Text(kStrLinkConnected).c_str(), m_port.Path().c_str(),
                  m_dcb.BaudRate, parity, m_dcb.ByteSize, stopBits, m_hardwareHandshake ? ",CTS/RTS" : "");
    return text;
}

std::string CCommLink::GetStatusText() const
{
    // The copy is made under the lock, so another thread can replace the text while the caller
    // still uses the result.
    std::lock_guard<std::mutex> lock(m_statusMutex);
    return m_statusText;
}

void CCommLink::SetStatusText(std::string text)
{
    std::lock_guard<std::mutex> lock(m_statusMutex);
    m_statusText = std::move(text);
}

void CCommLink::BuildStatusText()
{
    SetStatusText(m_connected ? SerialStatusText() : Text(kStrLinkNotConnected));
}

void CCommLink::ReportError(int error)
{
    // A search or a transfer thread never opens a message box: its post tells the view.
    if (m_searching || OnWorkerThread()) {
        m_openError = 0;
        return;
    }
    // Opening a port that is held or not ours, and opening one that does not exist, have
    // texts of their own; everything else shows the system's text.
    const bool refused = error == EACCES || error == EPERM || error == EBUSY;
    const bool missing = error == ENOENT || error == ENODEV || error == ENXIO;
    // The special texts need m_openError as well: the same code reported without it gets the
    // system's text. The flag is cleared before the box opens, because events run while the box
    // waits.
    if (refused && m_openError) {
        m_openError = 0;
        ShowInfo(Text(kStrPortBusy));
        return;
    }
    if (missing && m_openError) {
        m_openError = 0;
        ShowInfo(Text(kStrPortMissing));
        return;
    }
    ShowInfo(platform::serial::SystemErrorText(error));
}

int CCommLink::SendEscapedString(const char* text)
{
    if (m_downloading) {
        ShowInfo(Text(kStrTransferRunning));
        return 0;
    }
    return WalkEscapedString(text, [this](std::uint8_t byte) { return WriteBytes(&byte, 1) != 0; });
}

std::string CCommLink::DateTimeText() const
{
    // A clock passed to the constructor is not owned and must outlive the link; without one the
    // system clock serves.
    const Clock& clock = m_clock != nullptr ? *m_clock : m_systemClock;
    return DateTimeEscapeText(clock.Now());
}

int CCommLink::SendCommand(int index, int suspendReceiver)
{
    ExchangeScope exchange(*this);
    // Example: the probe's box is open inside one command and the user triggers another.
    // m_eventsRun is then 1, so the second returns 0 without touching the port.
    if (exchange.Refused()) {
        return 0;
    }
    if (m_downloading) {
        ShowInfo(Text(kStrTransferRunning));
        return 0;
    }
    if (m_searching) {
        platform::ui::ShowMessageBox("正在侦测波特率，请稍后重试", "错误!", platform::ui::MbIconWarning);
        return 0;
    }
    if (index < 0 || index >= kCommandCount) {
        return 0;
    }
    // The two guard commands are not remembered as the last command, and their probe never offers
    // a baud rate search.
    const bool guarded = index == kCmdUserGuard || index == kCmdSystemGuard;
    m_lastCommand = guarded ? -1 : index;
    if (!ProbeController(guarded ? 0 : 1)) {
        m_lastCommand = -1;
        SleepMs(10);
        return 0;
    }
    // This has to follow the probe, which resumes the receiver when it ends. The receiver stays
    // suspended on return.
    if (suspendReceiver) {
        SuspendReceiver();
    }
    SendEscapedString(CommandText(index).c_str());
    // The time is taken after the probe, so the wait for its answer does not make it stale.
    if (index == kCmdDateTime) {
        SendEscapedString(DateTimeText().c_str());
    }
    return 1;
}

int CCommLink::ProbeController(int askSearch)
{
    // Nested inside SendCommand this scope is still accepted, since refusal depends on running
    // events and not on the number of exchanges.
    ExchangeScope exchange(*this);
    if (exchange.Refused()) {
        return 0;
    }
    if (!m_port.IsOpen() || m_downloading || m_searching) {
        return 0;
    }
    // With the receiver running, it could take the one reply byte that is read below.
    SuspendReceiver();
    m_port.Purge(true, false);
    int answered = 0;
    const int sent = SendEscapedString(CommandText(kCmdProbe).c_str());
    // The probe is five bytes long; after a shorter send there is no reply worth waiting for, and
    // no search is offered.
    if (sent != 5) {
        NoteProbeUnanswered();
    } else {
        char reply = 0;
        const int got = ReadBytes(&reply, 1, nullptr);
        answered = got == 1 && static_cast<std::uint8_t>(reply) == kProbeAnswer ? 1 : 0;
        if (!answered) {
            NoteProbeUnanswered();
        }
        if (!answered && askSearch) {
            if (ShowInfo(Text(kStrNoAnswerSearch), platform::ui::MbOkCancel) == platform::ui::IdOk) {
                // The result of starting the search stands in for the probe's answer, so a nonzero
                // value lets SendCommand go on.
                answered = StartBaudSearch(1);
            }
        }
    }
    ResumeReceiver();
    return answered;
}

void CCommLink::StartTransferThread(std::function<void()> body)
{
    // This comes first because it sets the abort event and clears m_downloading, which the next
    // lines put right for the new run. Assigning over a joinable thread would also end the
    // program.
    StopTransfer();
    m_abort.Reset();
    m_downloading = 1;
    m_transferEnded = false;
    m_transferThread = std::thread([this, body = std::move(body)] {
        // Stored by the thread itself before the body runs, so OnWorkerThread already recognises
        // the body's first call.
        m_transferThreadId = std::this_thread::get_id();
        body();
        m_transferThreadId = std::thread::id{};
        m_downloading = 0;
        m_transferEnded = true;
    });
}

bool CCommLink::OnWorkerThread() const
{
    const std::thread::id self = std::this_thread::get_id();
    // A default id equals that of no running thread, so an idle slot matches nobody.
    return self == m_transferThreadId.load() || self == m_searchThreadId.load();
}

CCommLink::ExchangeScope::ExchangeScope(CCommLink& link) : m_link(link), m_counted(!link.OnWorkerThread())
{
    if (m_counted) {
        // A refused scope is counted too, and its destructor takes it off again, which keeps the
        // counter balanced.
        m_refused = m_link.m_eventsRun > 0;
        ++m_link.m_exchanges;
    }
}

CCommLink::ExchangeScope::~ExchangeScope()
{
    if (m_counted) {
        --m_link.m_exchanges;
    }
}

CCommLink::EventsRunScope::EventsRunScope(CCommLink& link)
    : m_link(link), m_counted(link.m_exchanges > 0 && !link.OnWorkerThread())
{
    if (m_counted) {
        ++m_link.m_eventsRun;
    }
}

CCommLink::EventsRunScope::~EventsRunScope()
{
    if (m_counted) {
        --m_link.m_eventsRun;
    }
}

void CCommLink::StopTransfer()
{
    m_abort.Set();
    if (m_transferThread.joinable() && m_transferThread.get_id() == std::this_thread::get_id()) {
        // Asked by the transfer thread itself: it ends on its own, a join would wait forever.
        return;
    }
    if (m_transferThread.joinable()) {
        // Every wait of the transfer thread includes the abort event, so the join ends; a
        // thread that takes longer than 5 s is worth a line in the log.
        const platform::serial::Deadline deadline(5000);
        // The loop only decides whether to log; after the 5 s the join below still waits for the
        // thread to finish.
        while (!m_transferEnded && !deadline.Passed()) {
            SleepMs(10);
        }
        if (!m_transferEnded) {
            std::fprintf(stderr, "Sending File thread is locked and Terminated!\n");
        }
        m_transferThread.join();
    }
    m_downloading = 0;
}

}  // namespace monitor::link
