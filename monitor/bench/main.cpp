// monitor_download_bench: how close a serial program download comes to the line's own speed.
//
// A 64 KiB user program goes to fake_controller (a separate process) over a pseudo-terminal;
// the fake reads no faster than the line rate allows (10 bit times a byte) and logs when each
// chunk came. The program's rate is the frame's length over the time from its first to its
// last byte at the fake; the reference is one plain write of the same frame to the same kind
// of fake in the same run. A second pass with a fake that reads at once shows the gap the
// transfer leaves between pieces (2 x its time unit). Prints figures; fails only when a
// transfer does not complete.
#include "monitor/link/CNetCommLink.h"
#include "monitor/link/ControllerConstants.h"
#include "monitor/link/LinkSink.h"
#include "monitor/link/ProgramFrame.h"
#include "monitor/link/RateTable.h"
#include "monitor/link/SeldrunStrings.h"
#include "monitor/link/TransferCodes.h"
#include "platform/serial/SerialPort.h"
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
        }
        m_changed.notify_all();
    }
    void RunOnOwnerThread(std::function<void()> work) override { work(); }
    void StatusChanged() override {}

    bool WaitForEnd(int ms, unsigned& end, std::intptr_t& value)
    {
        std::unique_lock lock(m_mutex);
        const bool ended = m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_end != 0; });
        end = m_end;
        value = m_value;
        return ended;
    }

private:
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
    double bytesPerSecond = 0;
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
    if (!link.DownloadProgram(0, 1)) {
        std::fprintf(stderr, "the download did not start\n");
        return result;
    }
    unsigned end = 0;
    std::intptr_t value = 0;
    if (!sink.WaitForEnd(120000, end, value) || end != monitor::link::kPostTransferDone) {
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
    result.bytesPerSecond =
        static_cast<double>(frame.size()) * 1000.0 / static_cast<double>(span.lastMs - span.firstMs);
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

// One plain write of the frame at 115200 to a pacing fake.
Result PlainWrite(const std::vector<std::uint8_t>& frame)
{
    Result result;
    FakeControllerProcess fake("pace\n", false);
    platform::serial::SerialPort port;
    if (fake.Endpoint().empty() || port.Open(fake.Endpoint()) != 0 || port.Configure(115200, 8) != 0) {
        return result;
    }
    if (port.Write(frame.data(), static_cast<int>(frame.size()), 120000, nullptr) != static_cast<int>(frame.size())) {
        return result;
    }
    fake.WaitForReceived(frame.size(), 30000);
    const Span span = Measure(fake.Log(), 0, frame.size() - 1);
    port.Close();
    if (span.firstMs < 0 || span.lastMs <= span.firstMs) {
        return result;
    }
    result.ok = true;
    result.bytesPerSecond =
        static_cast<double>(frame.size()) * 1000.0 / static_cast<double>(span.lastMs - span.firstMs);
    return result;
}

double LineCap(int unit, unsigned rate)
{
    return 512.0 / (512.0 + 2.0 * unit * rate / 10000.0);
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

    std::printf("monitor_download_bench: %zu-byte user program (%zu-byte frame) at 115200 over a pseudo-terminal\n",
                program.size(), frame.size());
    const Result plain = PlainWrite(frame);
    const Result flag0 = Download(true, 0, 115200, path, frame);
    const Result flag1 = Download(true, 1, 9600, path, frame);
    const Result gaps0 = Download(false, 0, 115200, path, frame);
    const Result gaps1 = Download(false, 1, 9600, path, frame);
    std::remove(path.c_str());
    ::rmdir(folder);
    if (!plain.ok || !flag0.ok || !flag1.ok || !gaps0.ok || !gaps1.ok) {
        std::printf("  a transfer did not complete\n");
        return 1;
    }
    std::printf("  plain write of the frame (reference): %10.0f bytes/s\n", plain.bytesPerSecond);
    std::printf("  flag 0, configured 115200:            %10.0f bytes/s  ratio %.3f (at least 0.95 wanted)\n",
                flag0.bytesPerSecond, flag0.bytesPerSecond / plain.bytesPerSecond);
    std::printf("  flag 1, configured 9600:              %10.0f bytes/s  ratio %.3f (at least 0.95 wanted)\n",
                flag1.bytesPerSecond, flag1.bytesPerSecond / plain.bytesPerSecond);
    // The fake logs when it read a chunk: a late read shortens the next gap it sees.
    std::printf(
        "  unpaced fake, gap between pieces (median / least): flag 0 %lld / %lld ms (2 x unit %d ms), "
        "flag 1 %lld / %lld ms (2 x unit %d ms)\n",
        gaps0.medianGapMs, gaps0.minGapMs, 2 * gaps0.unit, gaps1.medianGapMs, gaps1.minGapMs, 2 * gaps1.unit);
    std::printf("  on a real line the pause caps the ratio at %.3f (flag 0) and %.3f (flag 1 from 9600)\n",
                LineCap(gaps0.unit, 115200), LineCap(gaps1.unit, 115200));
    return 0;
}
