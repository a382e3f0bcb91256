#pragma once

// A guard for tests of a program that must not wait on a named pipe put where it expects a file.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// While it lives, a reader stuck opening the pipe `path` (one that waits for a writer that never
// comes) is let go once `wait` has passed without Release(): the pipe is opened for writing and
// closed again. A test of a program that must not wait on a pipe then fails instead of hanging for
// good.
class PipeWatchdog {
public:
    PipeWatchdog(const std::string& path, std::chrono::milliseconds wait);
    ~PipeWatchdog() { Release(); }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Ends the watch; true when it had to let a stuck reader go.
    bool Release();

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};

}  // namespace testsupport
