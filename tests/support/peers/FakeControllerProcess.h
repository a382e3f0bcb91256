#pragma once

#include "tests/support/peers/PeerScript.h"
#include "tests/support/peers/ScriptEngine.h"

#include <sys/types.h>
#include <string>
#include <vector>

namespace testsupport {

// The chunks of fake_controller's log text, one line "<time in ms> <rate> <bytes in hex>" each.
// Only lines ended by their line feed are taken: the last line may still be half-written.
std::vector<PeerLogEntry> ParseReceivedLog(const std::string& text);

// Runs the program fake_controller with a script, on a pseudo-terminal or on 127.0.0.1, as a
// process of its own, and reads what it received from its log. Stopped when this goes away.
class FakeControllerProcess {
public:
    FakeControllerProcess(const std::string& scriptText, bool tcp);
    ~FakeControllerProcess();
    FakeControllerProcess(const FakeControllerProcess&) = delete;
    FakeControllerProcess& operator=(const FakeControllerProcess&) = delete;

    // The slave path (pty) or the port number (TCP) it printed; empty when it did not start.
    const std::string& Endpoint() const { return m_endpoint; }
    unsigned Port() const;

    // Bytes received since the last ClearReceived.
    Bytes Received() const;
    // Every chunk received since the start, with its time and the line rate it came at.
    std::vector<PeerLogEntry> Log() const;
    bool WaitForReceived(std::size_t count, int timeoutMs) const;
    // Waits until no new byte came for quietMs (at most timeoutMs in all).
    void WaitForQuiet(int quietMs, int timeoutMs) const;
    void ClearReceived();

private:
    Bytes AllReceived() const;

    std::string m_folder;
    std::string m_logPath;
    pid_t m_pid = -1;
    int m_input = -1;  // the child's standard input: closing it ends the child
    std::string m_endpoint;
    std::size_t m_skip = 0;
};

}  // namespace testsupport
