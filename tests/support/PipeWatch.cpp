#include "tests/support/PipeWatch.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace testsupport {

PipeWatch::PipeWatch(std::string path) : m_path(std::move(path))
{
    m_thread = std::thread([this] {
        // Waits until a reader opens the pipe: the step under test, or Stop() letting it go.
        const int writer = ::open(m_path.c_str(), O_WRONLY | O_CLOEXEC);
        if (writer >= 0 && !m_stopping) {
            m_readerCame = true;
        }
        if (writer >= 0) {
            ::close(writer);
        }
    });
}

PipeWatch::~PipeWatch()
{
    Stop();
}

bool PipeWatch::Stop()
{
    if (m_thread.joinable()) {
        m_stopping = true;
        // The waiting writer is let go by a reader of the watch's own, which reads nothing.
        const int reader = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_thread.join();
        if (reader >= 0) {
            ::close(reader);
        }
    }
    return m_readerCame;
}

struct EndsWithin::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
};

EndsWithin::EndsWithin(std::string what, int seconds) : m_state(std::make_unique<State>())
{
    m_thread = std::thread([state = m_state.get(), what = std::move(what), seconds] {
        std::unique_lock lock(state->mutex);
        if (!state->ended.wait_for(lock, std::chrono::seconds(seconds), [state] { return state->done; })) {
            std::fprintf(stderr, "FAILED: %s did not end within %d seconds\n", what.c_str(), seconds);
            std::fflush(nullptr);
            std::_Exit(1);
        }
    });
}

EndsWithin::~EndsWithin()
{
    {
        const std::lock_guard lock(m_state->mutex);
        m_state->done = true;
    }
    m_state->ended.notify_all();
    m_thread.join();
}

}  // namespace testsupport
