/*
 * Keeps a flag in the counter of an eventfd, so it can be polled beside other descriptors. Waiting
 * polls without reading, which leaves the event set for other waiters until Reset drains the
 * counter. Deadline turns a timeout into a fixed end on the monotonic clock, so changes of the
 * wall clock do not move it.
 */
#include "platform/serial/Event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <stdexcept>

namespace platform::serial {

Event::Event(bool initiallySet)
{
    m_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_fd < 0) {
        throw std::runtime_error("eventfd failed");
    }
    if (initiallySet) {
        Set();
    }
}

Event::~Event()
{
    ::close(m_fd);
}

void Event::Set()
{
    // The counter only ever holds 0 or a small number: any value above 0 means "set".
    if (!IsSet()) {
        const std::uint64_t one = 1;
        (void)!::write(m_fd, &one, sizeof one);
    }
}

void Event::Reset()
{
    std::uint64_t value = 0;
    // The first read takes the whole counter to 0; the next fails with EAGAIN, which needs the
    // descriptor to be non-blocking.
    while (::read(m_fd, &value, sizeof value) > 0) {
    }
}

bool Event::IsSet() const
{
    return Wait(0);
}

bool Event::Wait(int timeoutMs) const
{
    pollfd fd{m_fd, POLLIN, 0};
    Deadline deadline(timeoutMs);
    for (;;) {
        // Worked out anew after EINTR, so signals cannot stretch the wait.
        const int wait = timeoutMs < 0 ? -1 : deadline.RemainingMs();
        const int result = ::poll(&fd, 1, wait);
        if (result > 0) {
            return true;
        }
        if (result == 0 || errno != EINTR) {
            return false;
        }
    }
}

long long MonotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

Deadline::Deadline(int timeoutMs) : m_endMs(MonotonicMs() + (timeoutMs > 0 ? timeoutMs : 0)) {}

int Deadline::RemainingMs() const
{
    const long long left = m_endMs - MonotonicMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace platform::serial
