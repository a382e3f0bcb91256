#pragma once

#include "platform/serial/Event.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <poll.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform::net {

// A TCP client connection. Sends never raise SIGPIPE (MSG_NOSIGNAL) and may come from another
// thread than the one that connected (a transfer thread), one sender at a time. After the
// connection is made, a watcher thread reports, through the callbacks:
//   - readable: bytes arrived. It fires once, then stays quiet until the next Receive or
//     Peek re-arms it, so a reader that holds the bytes back gets no stream of notices;
//   - closed(error): the peer ended the connection (error 0 for an orderly close, else the
//     errno value, ECONNRESET...). Reported once; the watcher ends afterwards.
// The callbacks run where the dispatcher puts them: with one set (SetDispatcher), the watcher
// hands each notice to it (the owner's event queue) and the notice runs there, unless the
// connection it belongs to was closed meanwhile; without one, on the watcher thread.
//
// Every wait has a time-out: a send that cannot go on for kSendStallMs fails with ETIMEDOUT, a
// connect fails after its own time-out. A wait made on the owner's thread calls the wait hook
// (SetWaitHook) every few milliseconds, so that the owner's window stays responsive.
class TcpClient {
public:
    using ReadableHandler = std::function<void()>;
    using ClosedHandler = std::function<void(int error)>;
    using Dispatcher = std::function<void(std::function<void()> work)>;
    using WaitHook = std::function<void()>;

    // How long a send may wait for room in the connection before it fails.
    static constexpr int kSendStallMs = 5000;

    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    void SetHandlers(ReadableHandler readable, ClosedHandler closed);
    void SetDispatcher(Dispatcher dispatcher) { m_dispatcher = std::move(dispatcher); }
    void SetWaitHook(WaitHook hook) { m_waitHook = std::move(hook); }

    // Makes the stream socket; 0 or an errno value.
    int Create();
    // SO_SNDBUF; 0 or an errno value.
    int SetSendBufferSize(int bytes);
    // Connects to host (a dotted address or a name) and port within timeoutMs; 0 or an errno
    // value (ECONNREFUSED, ETIMEDOUT, EHOSTUNREACH...). Starts the watcher on success.
    int Connect(const std::string& host, unsigned port, int timeoutMs);
    // Stops the watcher and closes the socket. Not to be called from a callback.
    void Close();
    // Closes with a reset: what the connection still holds for the peer is dropped, never sent.
    // Not to be called from a callback.
    void Abort();
    bool IsOpen() const;

    // Sends every byte; returns the count, or -1 when the connection failed, the cancel event
    // was set (ECANCELED) or no byte could go for stallMs (ETIMEDOUT); see LastError. `handed`
    // (when given) gets the bytes handed to the connection, also when the send failed part-way.
    int SendAll(const void* data, int length, const serial::Event* cancel = nullptr, int stallMs = kSendStallMs,
                int* handed = nullptr);
    // Bytes handed to the connection that the peer has not acknowledged yet (SIOCOUTQ): sent
    // bytes that may not have reached it, and bytes not sent at all. 0 when closed.
    int UnsentBytes() const;
    // Bytes waiting to be received; -1 when the call failed.
    int BytesWaiting() const;
    // Receives what is there, at most maximum, without waiting; 0 when nothing, -1 on error.
    // Re-arms the readable notice.
    int Receive(void* buffer, int maximum);
    // Looks at the next byte without taking it; 1, 0 (nothing) or -1. Re-arms the notice.
    int Peek(unsigned char& byte);
    // Receives and drops every byte that waits now.
    void Drain();

    int LastError() const { return m_lastError; }

private:
    void WatchLoop();
    // Runs a notice through the dispatcher, dropped when its connection is gone by then.
    void Notify(std::function<void()> notice);
    // Polls fd for events until the deadline, the cancel event or a result; calls the wait hook
    // between slices. Returns poll's result (0 at the deadline); cancelled sets `cancelled`.
    int PollWaiting(pollfd& target, const serial::Event* cancel, const serial::Deadline& deadline, bool& cancelled);
    void Rearm();
    void StopWatcher();

    boost::asio::io_context m_io;
    boost::asio::ip::tcp::socket m_socket;
    std::atomic<int> m_lastError{0};

    ReadableHandler m_onReadable;
    ClosedHandler m_onClosed;
    Dispatcher m_dispatcher;
    WaitHook m_waitHook;
    // One token per connection: notices queued for a connection that was closed are dropped.
    std::shared_ptr<int> m_connection;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_stop = false;
    serial::Event m_wake;
    std::thread m_watcher;
};

}  // namespace platform::net
