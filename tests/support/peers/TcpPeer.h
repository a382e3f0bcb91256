#pragma once

#include "platform/serial/Event.h"
#include "tests/support/peers/ScriptEngine.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace testsupport {

// A fake controller listening on 127.0.0.1 at an ephemeral port. It serves one connection at
// a time; after a close (by the script or by CloseConnection) it accepts the next.
class TcpPeer {
public:
    explicit TcpPeer(PeerScript script = {});
    ~TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    unsigned Port() const { return m_port; }
    void Send(const Bytes& bytes);
    // Ends the current connection with an orderly close (FIN).
    void CloseConnection();
    // Ends the current connection abortively: the client sees a reset (RST).
    void ResetConnection();
    // The peer stops reading the current connection and leaves it open, as a controller that
    // hangs: what the client sends piles up until the connection's buffers are full. Once the
    // client closes or resets that connection, the next one is accepted and read as usual.
    void StopReading() { m_stopReading = true; }
    // Connections accepted so far.
    int ConnectionCount() const { return m_connections; }

    ScriptEngine& Engine() { return m_engine; }
    Bytes Received() const { return m_engine.AllReceived(); }
    bool WaitForReceived(std::size_t count, int timeoutMs) const { return m_engine.WaitForReceived(count, timeoutMs); }

private:
    void ServeLoop();

    ScriptEngine m_engine;
    int m_listener = -1;
    unsigned m_port = 0;
    std::mutex m_connectionMutex;
    int m_connection = -1;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_stopReading{false};
    platform::serial::Event m_stop;
    platform::serial::Event m_resetRequest;  // the serving thread resets the connection
    std::thread m_server;
};

}  // namespace testsupport
