#pragma once

#include "tests/support/peers/PeerScript.h"

#include <condition_variable>
#include <functional>
#include <mutex>

namespace testsupport {

// One chunk the fake received: when (monotonic ms), at which line rate (0 on TCP), what.
struct PeerLogEntry {
    long long timeMs = 0;
    unsigned rate = 0;
    Bytes bytes;
};

// Runs a PeerScript against the bytes a fake endpoint receives. The endpoint hands every
// received chunk to Received and gives the engine a way to send and to close. Thread-safe:
// tests read the log while the endpoint's thread feeds it.
class ScriptEngine {
public:
    using Writer = std::function<void(const Bytes& bytes)>;
    using Closer = std::function<void()>;

    explicit ScriptEngine(PeerScript script);

    // The hang-up closes the endpoint for good (a pty's master); without one it is the closer.
    void Attach(Writer writer, Closer closer, Closer hangUp = {});
    const PeerScript& Script() const { return m_script; }

    // A new connection (TCP) or the start of the line (pty): the greeting goes out.
    void Connected();
    // Logs the chunk and acts on the rules it completes. Runs on the endpoint's thread;
    // delayed replies wait there.
    void Received(const Bytes& chunk, unsigned rate);

    // Called on the endpoint's thread with each chunk as it is logged, before any reply to it goes
    // out, so that a log kept elsewhere holds the chunk by the time the other side sees the reply.
    using Logger = std::function<void(const PeerLogEntry& entry)>;
    void OnLogged(Logger logger);

    Bytes AllReceived() const;
    std::vector<PeerLogEntry> Log() const;
    // Forgets what was received so far (the log and the unmatched bytes).
    void ClearReceived();
    // Waits until at least count bytes came in since the last ClearReceived.
    bool WaitForReceived(std::size_t count, int timeoutMs) const;

private:
    void Act(const PeerRule& rule, unsigned rate);
    // Waits delayMs, then writes the reply in pieces of `split` bytes (all at once for 0) with
    // gapMs between them.
    void WriteReply(const Bytes& reply, int delayMs, int split, int gapMs);

    PeerScript m_script;
    Writer m_writer;
    Closer m_closer;
    Closer m_hangUp;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_grown;
    std::vector<PeerLogEntry> m_log;
    Logger m_logger;
    std::size_t m_receivedCount = 0;
    Bytes m_pending;
    std::size_t m_totalReceived = 0;
};

}  // namespace testsupport
