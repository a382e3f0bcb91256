#pragma once

#include "monitor/link/LinkSink.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace monitor::link {

// The program's link sink: every post, every piece of the link's own work and every status
// change becomes a queued call on the thread of the receiving object (the monitor view), so the
// link's threads never call into a window. Calls that arrive after the receiver is gone are
// dropped.
class QueuedLinkSink : public LinkSink {
public:
    using PostHandler = std::function<void(unsigned wParam, std::intptr_t lParam)>;
    using StatusHandler = std::function<void()>;

    QueuedLinkSink(QObject* receiver, PostHandler onPost, StatusHandler onStatusChanged);

    void Post(unsigned wParam, std::intptr_t lParam) override;
    void RunOnOwnerThread(std::function<void()> work) override;
    void StatusChanged() override;
    // On the receiver's thread: handles its pending events except user input, holding back
    // every call of this sink until the pumping link call has returned.
    void PumpOwnerThread() override;

private:
    // Queues a call to the receiver's thread; while the sink pumps there, it is held.
    void Queue(std::function<void()> call);

    struct PumpState {
        int depth = 0;
        std::vector<std::function<void()>> held;
    };

    // Used on the receiver's thread only; shared with the queued calls.
    std::shared_ptr<PumpState> m_pump = std::make_shared<PumpState>();
    QPointer<QObject> m_receiver;
    PostHandler m_onPost;
    StatusHandler m_onStatusChanged;
};

}  // namespace monitor::link
