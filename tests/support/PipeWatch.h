#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

// Stands by a named pipe while a test runs a step that must not read it: a writer waits on the
// pipe from the start, so that should anything open it to read (a read that would wait for a
// writer for good), that reader is let go at once (the writer comes and leaves, so the read ends
// with nothing), and that is told. A test without its mend fails instead of hanging; nothing is
// timed.
class PipeWatch {
public:
    explicit PipeWatch(std::string path);
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Ends the watch: true when something opened the pipe to read it meanwhile.
    bool Stop();

private:
    std::string m_path;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_readerCame{false};
    std::thread m_thread;
};

// Ends the test program with a failure when the step it guards has not ended within `seconds`: for
// a step that would otherwise never end at all (a read of an endless device such as /dev/zero), so
// that the run shows which step failed instead of waiting for the test runner's limit. A step that
// ends lets it go at once.
class EndsWithin {
public:
    EndsWithin(std::string what, int seconds);
    ~EndsWithin();
    EndsWithin(const EndsWithin&) = delete;
    EndsWithin& operator=(const EndsWithin&) = delete;

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace testsupport
