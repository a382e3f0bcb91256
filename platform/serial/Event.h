#pragma once

namespace platform::serial {

// A manual-reset event on an eventfd: it stays set until Reset, any number of waiters see it,
// and its descriptor can be polled together with a port or a socket, so a blocking read or
// write also ends when the event is set.
class Event {
public:
    explicit Event(bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // Waits up to timeoutMs (negative: without limit) and tells whether the event is set.
    bool Wait(int timeoutMs) const;

    // Readable while the event is set.
    int Fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// Milliseconds left until a deadline on the monotonic clock (0 once it has passed).
class Deadline {
public:
    explicit Deadline(int timeoutMs);
    int RemainingMs() const;
    bool Passed() const { return RemainingMs() == 0; }

private:
    long long m_endMs;
};

long long MonotonicMs();

}  // namespace platform::serial
