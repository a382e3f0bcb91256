#include "monitor/link/QueuedLinkSink.h"

#include <QMetaObject>

namespace monitor::link {

QueuedLinkSink::QueuedLinkSink(QObject* receiver, PostHandler onPost, StatusHandler onStatusChanged)
    : m_receiver(receiver), m_onPost(std::move(onPost)), m_onStatusChanged(std::move(onStatusChanged))
{}

void QueuedLinkSink::Post(unsigned wParam, std::intptr_t lParam)
{
    QObject* receiver = m_receiver.data();
    if (receiver == nullptr || !m_onPost) {
        return;
    }
    PostHandler handler = m_onPost;
    QMetaObject::invokeMethod(
        receiver, [handler, wParam, lParam] { handler(wParam, lParam); }, Qt::QueuedConnection);
}

void QueuedLinkSink::RunOnOwnerThread(std::function<void()> work)
{
    QObject* receiver = m_receiver.data();
    if (receiver == nullptr || !work) {
        return;
    }
    QMetaObject::invokeMethod(receiver, std::move(work), Qt::QueuedConnection);
}

void QueuedLinkSink::StatusChanged()
{
    QObject* receiver = m_receiver.data();
    if (receiver == nullptr || !m_onStatusChanged) {
        return;
    }
    QMetaObject::invokeMethod(receiver, m_onStatusChanged, Qt::QueuedConnection);
}

}  // namespace monitor::link
