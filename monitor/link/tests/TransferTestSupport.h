#pragma once

#include "LinkTestSupport.h"
#include "QueueSink.h"

#include "monitor/link/LinkSink.h"
#include "monitor/link/TransferCodes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/FakeControllerProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Script lines of a fake controller that takes downloads.
inline constexpr char kAnswerProbe[] = "on 1B 43 F0 0D 0A reply 0F\n";
inline constexpr char kCompletionHex[] = "C3 3C 4F 4B 4F 4B 3C C3";
inline constexpr char kGuard11Hex[] = "1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A";
inline constexpr char kGuard12Hex[] = "1B 43 A2 5E 55 AA 5A A5 C3 72 0D 0A";

inline std::string AnswerCompletion(const std::string& pattern)
{
    return "on " + pattern + " reply " + kCompletionHex + "\n";
}

using Post = std::pair<unsigned, std::intptr_t>;
using PostList = std::vector<Post>;

// A file of `size` bytes whose last bytes are a marker no other bytes of it contain, so that a
// fake can answer its end.
inline std::string PatternFile(std::size_t size, const std::string& tail = "\xEE\xDD\xCC\xBB")
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i % 200);
    }
    const std::size_t keep = std::min(size, tail.size());
    bytes.replace(size - keep, keep, tail.substr(tail.size() - keep));
    return bytes;
}

// The link, a fake controller as a separate process and a folder for the files to send.
class TransferFixture : public ::testing::Test {
protected:
    void SetUp() override { LoadSeldrunStrings(0); }

    void TearDown() override
    {
        m_link.reset();
        m_fake.reset();
    }

    void Start(const std::string& script, Transport transport, unsigned rate = 9600)
    {
        m_fake = std::make_unique<testsupport::FakeControllerProcess>(script, transport == Transport::Network);
        ASSERT_FALSE(m_fake->Endpoint().empty()) << "fake_controller did not start";
        m_link = std::make_unique<TestLink>(&m_sink);
        AimLink(*m_link, transport, m_fake->Endpoint(), m_fake->Port());
        monitor::link::CommDCB record;
        m_link->CopySettings(&record);
        record.BaudRate = rate;
        m_link->ApplySettings(&record);
        ASSERT_EQ(m_link->OpenComPort(1), 1);
    }

    // Waits until the transfer posted its end (4 or 255).
    bool WaitForEnd(int ms = 30000)
    {
        return m_sink.PumpUntil(
            [this] {
                return m_sink.CountOf(monitor::link::kPostTransferDone) +
                           m_sink.CountOf(monitor::link::kPostTransferFailed) >
                       0;
            },
            ms);
    }

    // The posts of the transfer: everything from its first post on.
    PostList TransferPosts() const { return m_sink.Posts(); }

    // The transfer's end post (4 or 255). Bytes that arrive after the end may be posted after it
    // (wParam 1), so it need not be the last post.
    Post EndPost() const
    {
        const PostList posts = m_sink.Posts();
        for (auto post = posts.rbegin(); post != posts.rend(); ++post) {
            if (post->first == monitor::link::kPostTransferDone || post->first == monitor::link::kPostTransferFailed) {
                return *post;
            }
        }
        return {0, 0};
    }

    QueueSink m_sink;
    testsupport::TempDataFolder m_folder;
    std::unique_ptr<testsupport::FakeControllerProcess> m_fake;
    std::unique_ptr<TestLink> m_link;
};

// Every byte the fake received with the line rate it came at.
inline std::vector<std::pair<std::uint8_t, unsigned>> BytesWithRates(const std::vector<testsupport::PeerLogEntry>& log)
{
    std::vector<std::pair<std::uint8_t, unsigned>> bytes;
    for (const auto& entry : log) {
        for (const std::uint8_t byte : entry.bytes) {
            bytes.emplace_back(byte, entry.rate);
        }
    }
    return bytes;
}

// The rates at which the pattern began, wherever it occurs in what the fake received (the
// link writes a command byte by byte, so one command may arrive in several chunks).
inline std::vector<unsigned> RatesOf(const std::vector<testsupport::PeerLogEntry>& log,
                                     const testsupport::Bytes& pattern)
{
    const auto bytes = BytesWithRates(log);
    std::vector<unsigned> rates;
    for (std::size_t at = 0; at + pattern.size() <= bytes.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < pattern.size() && same; ++i) {
            same = bytes[at + i].first == pattern[i];
        }
        if (same) {
            rates.push_back(bytes[at].second);
            at += pattern.size() - 1;
        }
    }
    return rates;
}

// Chunks the fake received, joined while they came less than `gapMs` apart.
inline std::vector<testsupport::Bytes> Bursts(const std::vector<testsupport::PeerLogEntry>& log, long long gapMs)
{
    std::vector<testsupport::Bytes> bursts;
    long long last = -1;
    for (const auto& entry : log) {
        if (bursts.empty() || entry.timeMs - last >= gapMs) {
            bursts.emplace_back();
        }
        bursts.back().insert(bursts.back().end(), entry.bytes.begin(), entry.bytes.end());
        last = entry.timeMs;
    }
    return bursts;
}
