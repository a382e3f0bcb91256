// monitor_download_bench: how close a serial program download comes to the protocol's own floor.
//
// A 64 KiB user program goes to fake_controller (a separate process) over a pseudo-terminal;
// the fake reads no faster than the line rate allows (10 bit times a byte) and logs when each
// chunk came. A pseudo-terminal takes whatever is written at once, so a plain write is no
// reference: the download is measured instead against the least time the protocol allows at
// the line rate, from the call that starts it to the completion post:
//   - every byte on the line at 10 bits: probe (5 out, 1 back), announcement (12 out, the
//     8-byte completion reply back), the frame and the final completion reply;
//   - the pauses the transfer thread takes: twice its time unit before every piece and once
//     more before the completion check;
//   - with the target flag 1, the line switched to 115200 and back: two closes and two opens
//     of 100 ms each.
// The figure is that floor over the measured time (1.0: as fast as the protocol allows); the
// target is at least 0.95. A second pass with a fake that reads at once shows the gap the
// transfer leaves between pieces. Prints figures; fails only when a transfer does not complete.
#include "monitor/link/CNetCommLink.h"
#include "monitor/link/ControllerConstants.h"
#include "monitor/link/LinkSink.h"
#include "monitor/link/ProgramFrame.h"
#include "monitor/link/RateTable.h"
#include "monitor/link/SeldrunStrings.h"
#include "monitor/link/TransferCodes.h"
#include "tests/support/peers/FakeControllerProcess.h"

#include <unistd.h>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using monitor::link::CNetCommLink;
using testsupport::Bytes;
using testsupport::FakeControllerProcess;
using testsupport::PeerLogEntry;

constexpr std::size_t kProgramSize = 64 * 1024;
// Probe (5 bytes) and announcement (12 bytes) come before the frame.
constexpr std::size_t kBeforeFrame = 17;

class EndSink : public monitor::link::LinkSink {
public:
    void Post(unsigned wParam, std::intptr_t lParam) override
    {
        std::lock_guard lock(m_mutex);
        if (wParam == monitor::link::kPostTransferDone || wParam == monitor::link::kPostTransferFailed) {
            m_end = wParam;
            m_value = lParam;
            m_endAt = std::chrono::steady_clock::now();
        }
        m_changed.notify_all();
    }
    void RunOnOwnerThread(std::function<void()> work) override { work(); }
    void StatusChanged() override {}

    bool WaitForEnd(int ms, unsigned& end, std::intptr_t& value, std::chrono::steady_clock::time_point& at)
    {
        std::unique_lock lock(m_mutex);
        const bool ended = m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_end != 0; });
        end = m_end;
        value = m_value;
        at = m_endAt;
        return ended;
    }

private:
    std::chrono::steady_clock::time_point m_endAt;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_end = 0;
    std::intptr_t m_value = 0;
};

std::string Hex(const std::uint8_t* bytes, std::size_t count)
{
    std::string text;
    char piece[4];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(piece, sizeof piece, "%02X ", bytes[i]);
        text += piece;
    }
    return text;
}

std::string Script(bool pace, const std::vector<std::uint8_t>& frame)
{
    std::string script = pace ? "pace\n" : "";
    script += "on 1B 43 F0 0D 0A reply 0F\n";
    script +=
        "on 1B 43 " + Hex(monitor::link::kGuard11, 8) + "0D 0A reply " + Hex(monitor::link::kCompletionReply, 8) + "\n";
    // The frame's last 8 bytes end it: the program's bytes do not repeat them (see Program).
    script +=
        "on " + Hex(frame.data() + frame.size() - 8, 8) + "reply " + Hex(monitor::link::kCompletionReply, 8) + "\n";
    return script;
}

std::vector<std::uint8_t> Program()
{
    std::vector<std::uint8_t> program(kProgramSize);
    for (std::size_t i = 0; i < program.size(); ++i) {
        program[i] = static_cast<std::uint8_t>((i * 7) % 251);
    }
    program[program.size() - 3] = 0xFE;
    program[program.size() - 2] = 0xFD;
    program[program.size() - 1] = 0xFC;
    return program;
}

// Times (ms) of the chunks holding byte `first` and byte `last` of what the fake received,
// and the arrival time of every piece of 512 bytes after `first`.
struct Span {
    long long firstMs = -1;
    long long lastMs = -1;
    std::vector<long long> pieceMs;
};

Span Measure(const std::vector<PeerLogEntry>& log, std::size_t first, std::size_t last)
{
    Span span;
    std::size_t at = 0;
    std::size_t nextPiece = first;
    for (const auto& entry : log) {
        const std::size_t end = at + entry.bytes.size();
        if (span.firstMs < 0 && end > first) {
            span.firstMs = entry.timeMs;
        }
        while (nextPiece < end && nextPiece <= last) {
            span.pieceMs.push_back(entry.timeMs);
            nextPiece += monitor::link::kTransferPiece;
        }
        if (end > last) {
            span.lastMs = entry.timeMs;
            break;
        }
        at = end;
    }
    return span;
}

}  // namespace

namespace {

struct Result {
    bool ok = false;
    double elapsedMs = 0;     // from DownloadProgram to the completion post
    double frameSpanMs = 0;   // from the frame's first to its last byte at the fake
    long long minGapMs = -1;  // between the arrivals of consecutive pieces
    long long medianGapMs = -1;
    int unit = 0;
};

Result Download(bool pace, int flag, unsigned rate, const std::string& path, const std::vector<std::uint8_t>& frame)
{
    Result result;
    FakeControllerProcess fake(Script(pace, frame), false);
    if (fake.Endpoint().empty()) {
        std::fprintf(stderr, "fake_controller did not start\n");
        return result;
    }
    EndSink sink;
    CNetCommLink link(&sink);
    monitor::link::CommDCB record;
    link.CopySettings(&record);
    record.LinkType = monitor::link::kLinkSerial;
    record.BaudRate = rate;
    link.ApplySettings(&record);
    link.SetPortPath(fake.Endpoint());
    if (!link.OpenComPort(1)) {
        return result;
    }
    result.unit = monitor::link::TimePerByteForRate(rate);
    link.SetTargetFlag(flag);
    link.SetTransferPath(path);
    const auto started = std::chrono::steady_clock::now();
    if (!link.DownloadProgram(0, 1)) {
        std::fprintf(stderr, "the download did not start\n");
        return result;
    }
    unsigned end = 0;
    std::intptr_t value = 0;
    std::chrono::steady_clock::time_point endedAt;
    if (!sink.WaitForEnd(120000, end, value, endedAt) || end != monitor::link::kPostTransferDone) {
        std::fprintf(stderr, "the download (pace %d, flag %d, rate %u) failed: %u %lX\n", pace ? 1 : 0, flag, rate, end,
                     static_cast<unsigned long>(value));
        return result;
    }
    fake.WaitForReceived(kBeforeFrame + frame.size(), 10000);
    const Span span = Measure(fake.Log(), kBeforeFrame, kBeforeFrame + frame.size() - 1);
    if (span.firstMs < 0 || span.lastMs <= span.firstMs) {
        return result;
    }
    result.ok = true;
    result.elapsedMs = std::chrono::duration<double, std::milli>(endedAt - started).count();
    result.frameSpanMs = static_cast<double>(span.lastMs - span.firstMs);
    std::vector<long long> gaps;
    for (std::size_t i = 1; i < span.pieceMs.size(); ++i) {
        gaps.push_back(span.pieceMs[i] - span.pieceMs[i - 1]);
    }
    if (!gaps.empty()) {
        std::sort(gaps.begin(), gaps.end());
        result.minGapMs = gaps.front();
        result.medianGapMs = gaps[gaps.size() / 2];
    }
    return result;
}

// The least time the protocol allows for a download of `frameBytes` bytes, in milliseconds: the
// bytes on the line at 10 bits each and the waits the transfer prescribes (see the top).
struct Floor {
    double lineMs = 0;
    double pauseMs = 0;
    double switchMs = 0;
    double Total() const { return lineMs + pauseMs + switchMs; }
};

Floor ProtocolFloor(std::size_t frameBytes, int flag, unsigned configuredRate)
{
    const unsigned dataRate = flag == 1 ? 115200u : configuredRate;
    const int unit = monitor::link::TimePerByteForRate(configuredRate);
    const std::size_t pieces = (frameBytes + monitor::link::kTransferPiece - 1) / monitor::link::kTransferPiece;
    Floor floor;
    // Probe 5 + 1, announcement 12 + 8 at the configured rate; frame and completion reply at the
    // data rate.
    floor.lineMs =
        26.0 * 10.0 * 1000.0 / configuredRate + static_cast<double>(frameBytes + 8) * 10.0 * 1000.0 / dataRate;
    floor.pauseMs = static_cast<double>(pieces + 1) * 2.0 * unit;
    floor.switchMs = flag == 1 ? 400.0 : 0.0;
    return floor;
}

}  // namespace

int main()
{
    LoadSeldrunStrings(0);
    const std::vector<std::uint8_t> program = Program();
    const std::vector<std::uint8_t> frame = monitor::link::BuildFrame(program, monitor::link::kTrailerYes);
    char folder[] = "/tmp/monitor_download_bench_XXXXXX";
    if (::mkdtemp(folder) == nullptr) {
        return 1;
    }
    const std::string path = std::string(folder) + "/program.bin";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(program.data()), static_cast<std::streamsize>(program.size()));

    std::printf(
        "monitor_download_bench: %zu-byte user program (%zu-byte frame) over a pseudo-terminal, the fake "
        "reading at the line rate\n",
        program.size(), frame.size());
    struct Case {
        const char* name;
        int flag;
        unsigned rate;
    };
    const Case cases[] = {{"flag 0, configured 115200", 0, 115200}, {"flag 1, configured 9600  ", 1, 9600}};
    bool complete = true;
    for (const Case& c : cases) {
        const Result paced = Download(true, c.flag, c.rate, path, frame);
        if (!paced.ok) {
            complete = false;
            continue;
        }
        const Floor floor = ProtocolFloor(frame.size(), c.flag, c.rate);
        std::printf("  %s: %8.0f ms; protocol floor %8.0f ms (line %.0f + pauses %.0f + line switches %.0f)\n", c.name,
                    paced.elapsedMs, floor.Total(), floor.lineMs, floor.pauseMs, floor.switchMs);
        std::printf("    floor / measured %.3f (target: at least 0.95); the frame took %.0f ms at the fake\n",
                    floor.Total() / paced.elapsedMs, paced.frameSpanMs);
    }
    std::printf(
        "  (above 1.0: the pseudo-terminal took pieces before a real line would have sent them, so the\n"
        "   pauses overlapped the line time; below the target: the transfer waits more than it must)\n");
    const Result gaps0 = Download(false, 0, 115200, path, frame);
    const Result gaps1 = Download(false, 1, 9600, path, frame);
    std::remove(path.c_str());
    ::rmdir(folder);
    if (!complete || !gaps0.ok || !gaps1.ok) {
        std::printf("  a transfer did not complete\n");
        return 1;
    }
    // The fake logs when it read a chunk: a late read shortens the next gap it sees.
    std::printf(
        "  unpaced fake, gap between pieces (median / least): flag 0 %lld / %lld ms (2 x unit %d ms), "
        "flag 1 %lld / %lld ms (2 x unit %d ms)\n",
        gaps0.medianGapMs, gaps0.minGapMs, 2 * gaps0.unit, gaps1.medianGapMs, gaps1.minGapMs, 2 * gaps1.unit);
    return 0;
}
