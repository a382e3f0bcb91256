/*
 * The constructor binds a loopback socket and starts a thread on Run(), which appends to
 * m_datagrams under m_mutex and then signals m_arrived. The test's thread reads through
 * Datagrams(), Count() and WaitFor(), which take the same mutex. Shutdown goes in order: raise
 * m_stop, join the thread, close the socket.
 */
#pragma once

// A UDP listener on 127.0.0.1 for the player's tests: takes a free port and records every
// datagram that arrives, byte for byte, with the time the kernel received it (so that a busy
// machine delaying this thread does not move the times).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace pages::player::testing {

class UdpListener {
public:
    using Clock = std::chrono::system_clock;
    struct Datagram {
        std::vector<std::uint8_t> bytes;
        Clock::time_point at;
    };

    UdpListener()
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname below reads back which one it
        // was.
        address.sin_port = 0;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            // On failure Port() stays 0 and no thread starts. The destructor copes with this
            // through its joinable() and descriptor checks.
            return;
        }
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because Run() uses m_fd at once. Members declared after m_thread are
        // already initialised when the constructor body runs.
        m_thread = std::thread([this] { Run(); });
    }

    ~UdpListener()
    {
        // The thread leaves its loop within about one 20 ms poll. Closing the descriptor before
        // the join would let Run() poll a closed or reused number.
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    UdpListener(const UdpListener&) = delete;
    UdpListener& operator=(const UdpListener&) = delete;

    int Port() const { return m_port; }

    std::vector<Datagram> Datagrams() const
    {
        std::lock_guard lock(m_mutex);
        return m_datagrams;
    }

    std::size_t Count() const
    {
        std::lock_guard lock(m_mutex);
        return m_datagrams.size();
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_datagrams.clear();
    }

    // Waits until at least `count` datagrams have arrived; false when the time ran out.
    bool WaitFor(std::size_t count, int milliseconds = 10000) const
    {
        // The predicate is tested before sleeping, so datagrams that came earlier count too, back
        // to the last Clear(). The wait releases the mutex, which lets Run() add more.
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                  [&] { return m_datagrams.size() >= count; });
    }

private:
    void Run()
    {
        while (!m_stop) {
            pollfd entry{m_fd, POLLIN, 0};
            // The 20 ms limit lets the loop see m_stop; a plain blocking receive could keep the
            // destructor's join waiting forever.
            if (::poll(&entry, 1, 20) <= 0) {
                continue;
            }
            // A datagram longer than 2048 bytes is recorded cut to that length.
            std::uint8_t buffer[2048];
            alignas(cmsghdr) char control[256];
            iovec part{buffer, sizeof buffer};
            msghdr message{};
            message.msg_iov = &part;
            message.msg_iovlen = 1;
            message.msg_control = control;
            message.msg_controllen = sizeof control;
            const ssize_t got = ::recvmsg(m_fd, &message, 0);
            if (got < 0) {
                continue;
            }
            // Fallback time, used when no kernel timestamp comes with the datagram.
            auto now = Clock::now();
            for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
                if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_TIMESTAMPNS) {
                    timespec stamp{};
                    std::memcpy(&stamp, CMSG_DATA(header), sizeof stamp);
                    now = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
                        std::chrono::seconds(stamp.tv_sec) + std::chrono::nanoseconds(stamp.tv_nsec)));
                }
            }
            {
                // The inner block releases the mutex before notify_all, so a woken waiter can take
                // it at once. An empty datagram (got is 0) is recorded too.
                std::lock_guard lock(m_mutex);
                m_datagrams.push_back({std::vector<std::uint8_t>(buffer, buffer + got), now});
            }
            m_arrived.notify_all();
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::vector<Datagram> m_datagrams;
};

}  // namespace pages::player::testing
