#pragma once

#include "monitor/link/LinkSink.h"

#include <QObject>
#include <QPointer>

#include <functional>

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

private:
    QPointer<QObject> m_receiver;
    PostHandler m_onPost;
    StatusHandler m_onStatusChanged;
};

}  // namespace monitor::link
