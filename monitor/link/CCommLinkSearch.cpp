// The rate search (a thread that tries the table's rates with the probe), the command held
// back by a search, and the rate change of the controller.
#include "monitor/link/CCommLink.h"

#include "monitor/link/Commands.h"
#include "monitor/link/ControllerConstants.h"
#include "monitor/link/RateTable.h"
#include "platform/ui/MessageBox.h"

#include <chrono>
#include <cstdio>
#include <system_error>

namespace monitor::link {

namespace {

void SleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Tries at the start rate and the following ones, wrapping: 12 tries end on the start rate.
constexpr int kSearchTries = 12;

}  // namespace

int CCommLink::StartBaudSearch(int resendAfter)
{
    if (m_searching || !m_searchEnded) {
        return 0;
    }
    // A transfer must not write on the port the search takes over.
    StopTransfer();
    CloseComPort(1);
    m_resendAfterSearch = resendAfter;
    if (m_searchThread.joinable()) {
        m_searchThread.join();
    }
    m_searchStop.Reset();
    m_searchEnd = kSearchRunning;
    m_searching = 1;
    m_searchEnded = false;
    try {
        m_searchThread = std::thread([this] { SearchBaudThreadProc(this); });
    } catch (const std::system_error&) {
        m_searching = 0;
        m_searchEnded = true;
        platform::ui::ShowMessageBox("创建搜索线程失败!", "失败!", platform::ui::MbIconWarning);
        return 0;
    }
    return 1;
}

void CCommLink::SearchBaudThreadProc(CCommLink* link)
{
    link->m_searchThreadId = std::this_thread::get_id();
    link->RunSearch();
    link->m_searchThreadId = std::thread::id{};
    link->m_searchEnded = true;
}

void CCommLink::RunSearch()
{
    const std::uint32_t remembered = m_dcb.BaudRate;
    const int start = RateIndex(remembered) < 0 ? 0 : RateIndex(remembered);
    OpenComPort(0);
    bool found = false;
    std::uint32_t rate = remembered;
    for (int attempt = 0; attempt < kSearchTries; ++attempt) {
        if (m_searchStop.IsSet()) {
            break;
        }
        rate = kRates[(start + attempt) % 11];
        Post(kPostSearchRate, static_cast<std::intptr_t>(rate));
        m_dcb.BaudRate = rate;
        if (!m_port.IsOpen() || m_port.Configure(rate, m_dcb.ByteSize) != 0) {
            continue;
        }
        if (m_searchStop.Wait(10)) {
            break;
        }
        m_port.Purge(true, true);
        if (WriteBytes(kProbeCommand, 5) == 5) {
            char answer[5] = {};
            // Exactly one 0F: a line at a wrong rate may garble the probe into several bytes.
            const int got = ReadBytes(answer, 5, &m_searchStop);
            if (got == 1 && static_cast<std::uint8_t>(answer[0]) == kProbeAnswer) {
                found = true;
                break;
            }
        }
    }
    CloseComPort(1);
    int running = kSearchRunning;
    if (!m_searchEnd.compare_exchange_strong(running, kSearchEndPosted)) {
        // A disconnect ended the search: the line stays closed and nobody is told of a rate.
        m_dcb.BaudRate = remembered;
        LookupTimePerByte();
        m_searching = 0;
        return;
    }
    m_searchStop.Wait(100);
    // Not found: the port opens at the remembered rate again, so port and record agree.
    if (!found) {
        m_dcb.BaudRate = remembered;
    }
    OpenComPort(1);
    if (m_port.IsOpen()) {
        m_port.Purge(true, true);
    }
    m_searching = 0;
    Post(found ? kPostSearchFound : kPostSearchFailed, static_cast<std::intptr_t>(rate));
}

void CCommLink::StopBaudSearch()
{
    m_searchStop.Set();
    if (m_searchThread.joinable() && m_searchThread.get_id() != std::this_thread::get_id()) {
        // Every wait of the search includes the stop event, so the join ends.
        const platform::serial::Deadline deadline(5000);
        while (!m_searchEnded && !deadline.Passed()) {
            SleepMs(10);
        }
        if (!m_searchEnded) {
            std::fprintf(stderr, "Searching Baudrate is locked and Terminated!\n");
        }
        m_searchThread.join();
    }
    m_searching = 0;
}

void CCommLink::EndBaudSearchLineClosed()
{
    if (!m_searchThread.joinable()) {
        return;
    }
    int running = kSearchRunning;
    m_searchEnd.compare_exchange_strong(running, kSearchEndLineClosed);
    StopBaudSearch();
}

void CCommLink::ResendLastCommand()
{
    const int last = m_lastCommand;
    const bool held = last != -1 && last != kCmdUserGuard && last != kCmdSystemGuard && last != kCmdRateChange;
    if (m_resendAfterSearch && held) {
        SendCommand(last, 0);
    }
    m_lastCommand = -1;
}

int CCommLink::ChangeBaud(std::uint32_t rate)
{
    ExchangeScope exchange(*this);
    if (exchange.Refused()) {
        return 0;
    }
    if (RateIndex(rate) < 0) {
        return 0;
    }
    m_resendAfterSearch = 0;
    if (!SendCommand(kCmdRateChange, 0)) {
        return 0;
    }
    std::uint8_t bytes[8];
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<std::uint8_t>(rate >> (8 * i));
        bytes[4 + i] = static_cast<std::uint8_t>(~bytes[i]);
    }
    if (WriteBytes(bytes, 8) != 8) {
        return 0;
    }
    // The bytes must reach the controller before the line changes under them.
    const platform::serial::Deadline drained(m_iTimePerByte * 8 + 500);
    while (m_port.OutputQueue() > 0 && !drained.Passed()) {
        SleepMs(1);
    }
    CloseComPort(1);
    m_dcb.BaudRate = rate;
    LookupTimePerByte();
    OpenComPort(1);
    SleepMs(2 * m_iTimePerByte);
    return ProbeController(0);
}

}  // namespace monitor::link
