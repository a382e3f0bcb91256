#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace testsupport {

// Stands by a named pipe while a test runs a step that must not read it. Every open of the pipe
// to read it is told: one that waits for a writer (a read that would wait for good) is let go at
// once, as a writer of the watch's own comes and leaves, so that the read ends with nothing; one
// that does not wait and closes again at once (a look at what was opened, then a refusal) is told
// by its close, and one that still holds the pipe when the watch ends by that. The watch's own
// opens are never taken for another's. One watch at a time stands by a pipe. A test without its
// mend fails instead of hanging; nothing is timed.
class PipeWatch {
public:
    explicit PipeWatch(std::string path);
    ~PipeWatch();
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    // Ends the watch: true when something opened the pipe to read it meanwhile. It ends also when
    // the pipe's name is gone by then (removed or renamed).
    bool Stop();

private:
    // The pipe as the watch opens it, also once its name is gone: through the handle it holds.
    std::string HeldPath() const;

    std::string m_path;
    int m_pipe = -1;    // the pipe itself, held without opening it to read or write
    int m_closes = -1;  // its number among the watches of readers' closes
    // Shared with the writer, which outlives the watch only when it could not be let go.
    std::shared_ptr<std::atomic<bool>> m_stopping = std::make_shared<std::atomic<bool>>(false);
    bool m_readerCame = false;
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
