#include "tests/support/PipeWatch.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace testsupport {

namespace {

// The program's one queue of the system's notices of closes by readers (inotify) of the pipes
// watched now, each pipe by its watch number. One queue serves every watch: a queue of its own
// would cost each watch a wait of the system's at its end.
class ReaderCloses {
public:
    static ReaderCloses& Instance()
    {
        static ReaderCloses closes;
        return closes;
    }

    // Starts noticing the closes of the pipe at `path`; its watch number, or -1 (errno tells why).
    // Only one watch at a time may watch a pipe.
    int Watch(const std::string& path)
    {
        const std::lock_guard lock(m_mutex);
        if (m_queue < 0) {
            m_queue = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (m_queue < 0) {
                return -1;
            }
        }
        const int watch = ::inotify_add_watch(m_queue, path.c_str(), IN_CLOSE_NOWRITE | IN_MASK_CREATE);
        if (watch >= 0) {
            m_closes[watch] = 0;
        }
        return watch;
    }

    // Ends the watch `watch`: true when a reader closed the pipe since it began.
    bool End(int watch)
    {
        const std::lock_guard lock(m_mutex);
        TakeNotices();
        const bool closed = m_closes[watch] > 0;
        m_closes.erase(watch);
        (void)::inotify_rm_watch(m_queue, watch);
        return closed;
    }

private:
    ReaderCloses() = default;

    // Counts the notices waiting in the queue to their watches; those of a watch that ended are
    // dropped. A queue that ran over held nothing but readers' closes: each watch counts one.
    void TakeNotices()
    {
        alignas(inotify_event) char notices[4096];
        for (;;) {
            const ssize_t got = ::read(m_queue, notices, sizeof notices);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                return;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* notice = reinterpret_cast<const inotify_event*>(notices + at);
                if ((notice->mask & IN_Q_OVERFLOW) != 0) {
                    for (auto& [watch, closes] : m_closes) {
                        ++closes;
                    }
                } else if (const auto it = m_closes.find(notice->wd);
                           it != m_closes.end() && (notice->mask & IN_CLOSE_NOWRITE) != 0) {
                    ++it->second;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            }
        }
    }

    std::mutex m_mutex;
    int m_queue = -1;
    std::map<int, int> m_closes;  // watch number -> closes by readers noticed
};

}  // namespace

PipeWatch::PipeWatch(std::string path) : m_path(std::move(path))
{
    // The pipe is held by a handle that neither reads nor writes it, so that the watch reaches it
    // also once its name is gone, and the closes of its readers are noticed from now on: also a
    // reader that comes and goes before the writer below waits, or while it is not yet told.
    m_pipe = ::open(m_path.c_str(), O_PATH | O_CLOEXEC);
    if (m_pipe < 0) {
        ADD_FAILURE() << "the watch cannot hold " << m_path << ": " << std::strerror(errno);
        return;
    }
    m_closes = ReaderCloses::Instance().Watch(HeldPath());
    if (m_closes < 0) {
        ADD_FAILURE() << "the watch cannot notice the closes of " << m_path << ": " << std::strerror(errno);
        return;
    }
    m_thread = std::thread([stopping = m_stopping, held = HeldPath()] {
        // Lets every reader that waits for a writer go: the writer's open returns once a reader
        // is there, and it leaves at once, so that reader reads nothing. Its closes are writers'
        // and not noticed as a reader's.
        while (!*stopping) {
            const int writer = ::open(held.c_str(), O_WRONLY | O_CLOEXEC);
            if (writer < 0) {
                if (errno == EINTR) {
                    continue;
                }
                break;
            }
            ::close(writer);
            // A reader that has not closed yet would let the next open return at once.
            std::this_thread::yield();
        }
    });
}

PipeWatch::~PipeWatch()
{
    Stop();
}

std::string PipeWatch::HeldPath() const
{
    return "/proc/self/fd/" + std::to_string(m_pipe);
}

bool PipeWatch::Stop()
{
    if (m_thread.joinable()) {
        // A reader that still holds the pipe: a writer's open that does not wait finds it (the
        // watch's own writer is no reader).
        const int probe = ::open(HeldPath().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (probe >= 0) {
            m_readerCame = true;
            ::close(probe);
        }
        // The waiting writer is let go by an open of the watch's own that reads and writes: it
        // does not wait itself, its close is no reader's, and it stays open until the writer is
        // gone, so that the writer's next open cannot wait either.
        *m_stopping = true;
        const int own = ::open(HeldPath().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (own >= 0) {
            m_thread.join();
            ::close(own);
        } else {
            ADD_FAILURE() << "the watch cannot let its writer of " << m_path << " go: " << std::strerror(errno);
            // The writer keeps the held pipe's handle, which is left open then.
            m_thread.detach();
            m_pipe = -1;
        }
    }
    // Readers that came and went: each one's close was noticed.
    if (m_closes >= 0) {
        m_readerCame = ReaderCloses::Instance().End(m_closes) || m_readerCame;
        m_closes = -1;
    }
    if (m_pipe >= 0) {
        ::close(m_pipe);
        m_pipe = -1;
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
