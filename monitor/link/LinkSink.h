#pragma once

#include <cstdint>
#include <functional>

namespace monitor::link {

// Codes the link posts to the monitor view (wParam of the link message).
inline constexpr unsigned kPostBytesWaiting = 1;
inline constexpr unsigned kPostCtsChanged = 2;
inline constexpr unsigned kPostDsrChanged = 3;
inline constexpr unsigned kPostTransferDone = 4;
inline constexpr unsigned kPostSearchRate = 5;
inline constexpr unsigned kPostStopSearch = 6;
inline constexpr unsigned kPostSearchFailed = 7;
inline constexpr unsigned kPostSearchFound = 8;
inline constexpr unsigned kPostTransferBegins = 9;
inline constexpr unsigned kPostTransferStage = 10;
inline constexpr unsigned kPostTransferFailed = 255;
inline constexpr unsigned kPostProgressBit = 0x80000000u;

// Where the link's threads report to. Every call may come from any thread of the link and
// must not block: the program queues a call to the view's thread, tests a thread-safe queue.
class LinkSink {
public:
    virtual ~LinkSink() = default;

    // One notification with its code and value.
    virtual void Post(unsigned wParam, std::intptr_t lParam) = 0;
    // Runs work of the link itself on the thread that owns it (the view's), later.
    virtual void RunOnOwnerThread(std::function<void()> work) = 0;
    // The link's state changed on its own (a connection closed): the status shown is stale.
    virtual void StatusChanged() = 0;
    // Called again and again while the link waits on the owner's thread for the network: lets
    // the owner's window repaint meanwhile. Nothing of the link itself (posts, its own work,
    // status changes) may run in here: that waits until the link's call has returned.
    virtual void PumpOwnerThread() {}
};

}  // namespace monitor::link
