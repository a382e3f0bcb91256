/*
 * Turns the link's calls into queued calls on the receiver's thread. Post, RunOnOwnerThread and
 * StatusChanged go through Queue, whose wrapper looks at the pump depth when it runs, not when it
 * is queued. PumpOwnerThread raises that depth around processEvents, so a wrapper that runs
 * meanwhile parks its call in the shared PumpState until the outermost pump queues it again.
 */
#include "monitor/link/QueuedLinkSink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

namespace monitor::link {

QueuedLinkSink::QueuedLinkSink(QObject* receiver, PostHandler onPost, StatusHandler onStatusChanged)
    : m_receiver(receiver), m_onPost(std::move(onPost)), m_onStatusChanged(std::move(onStatusChanged))
{}

void QueuedLinkSink::Queue(std::function<void()> call)
{
    QObject* receiver = m_receiver.data();
    if (receiver == nullptr || !call) {
        return;
    }
    // The wrapper shares ownership of the pump state, so it can still run after the sink is
    // destroyed.
    std::shared_ptr<PumpState> pump = m_pump;
    QMetaObject::invokeMethod(
        receiver,
        [pump, call = std::move(call)]() mutable {
            if (pump->depth > 0) {
                pump->held.push_back(std::move(call));
                return;
            }
            call();
        },
        Qt::QueuedConnection);
}

void QueuedLinkSink::Post(unsigned wParam, std::intptr_t lParam)
{
    if (!m_onPost) {
        return;
    }
    PostHandler handler = m_onPost;
    Queue([handler, wParam, lParam] { handler(wParam, lParam); });
}

void QueuedLinkSink::RunOnOwnerThread(std::function<void()> work)
{
    Queue(std::move(work));
}

void QueuedLinkSink::StatusChanged()
{
    if (!m_onStatusChanged) {
        return;
    }
    Queue(m_onStatusChanged);
}

void QueuedLinkSink::PumpOwnerThread()
{
    QObject* receiver = m_receiver.data();
    if (receiver == nullptr || QThread::currentThread() != receiver->thread()) {
        return;
    }
    std::shared_ptr<PumpState> pump = m_pump;
    ++pump->depth;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    --pump->depth;
    // Only the outermost pump releases the held calls: a nested one goes from depth 2 to 1 and
    // leaves them.
    if (pump->depth == 0 && !pump->held.empty()) {
        // Queued again in their order: they run once the link's call has returned.
        std::vector<std::function<void()>> held;
        held.swap(pump->held);
        for (auto& call : held) {
            Queue(std::move(call));
        }
    }
}

}  // namespace monitor::link
