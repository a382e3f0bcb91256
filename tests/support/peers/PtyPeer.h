#pragma once

#include "platform/serial/Event.h"
#include "tests/support/peers/ScriptEngine.h"

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

// A fake controller at the master side of a pseudo-terminal; the code under test opens
// SlavePath() as its serial port. The peer reads all the time; while the slave side is closed
// (the master then reports hang-up or EIO) it waits in short sleeps instead of spinning. The
// rate the code under test set on the line is read from the master.
class PtyPeer {
public:
    explicit PtyPeer(PeerScript script = {});
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    unsigned CurrentRate() const;
    // Sends bytes to the code under test.
    void Send(const Bytes& bytes);
    // Closes the master, as a pulled cable: the code under test sees its line hang up. Called
    // from another thread than the peer's reader, it returns once the reader has let go of the
    // master too, so that the hang-up has reached the slave side.
    void HangUp();

    ScriptEngine& Engine() { return m_engine; }
    Bytes Received() const { return m_engine.AllReceived(); }
    bool WaitForReceived(std::size_t count, int timeoutMs) const { return m_engine.WaitForReceived(count, timeoutMs); }

private:
    void ReadLoop();

    ScriptEngine m_engine;
    std::atomic<int> m_master{-1};
    std::string m_slavePath;
    std::atomic<bool> m_silenced{false};
    platform::serial::Event m_stop;
    // Wakes the reader's poll at a hang-up: a poll that still waits on the master keeps it
    // open, and the far end would not see the hang-up.
    platform::serial::Event m_hungUp;
    platform::serial::Event m_released;  // the reader no longer uses the master
    std::thread m_reader;
};

}  // namespace testsupport
