#include "platform/ui/OpenBoxes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <deque>
#include <utility>

namespace platform::ui {

namespace {

struct WaitingAction {
    QPointer<QObject> context;
    std::function<void()> action;
};

// GUI thread only: touched by the scopes and actions of that thread alone.
struct OpenBoxesState {
    int open = 0;
    bool runPosted = false;
    std::deque<WaitingAction> waiting;
};

OpenBoxesState& State()
{
    static OpenBoxesState state;
    return state;
}

bool OnGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void RunWaiting();

// The waiting actions run from the event loop, once the code that showed the last box has
// returned: not inside that code, which goes on with the window as the box left it.
void PostRunWaiting()
{
    OpenBoxesState& state = State();
    if (state.runPosted || state.waiting.empty()) {
        return;
    }
    state.runPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { RunWaiting(); }, Qt::QueuedConnection);
}

void RunWaiting()
{
    OpenBoxesState& state = State();
    state.runPosted = false;
    // A box an action shows stops the run; the scope of that box posts it again once answered.
    while (state.open == 0 && !state.waiting.empty()) {
        WaitingAction next = std::move(state.waiting.front());
        state.waiting.pop_front();
        if (next.context != nullptr && next.action) {
            next.action();
        }
    }
}

}  // namespace

OpenLoopScope::OpenLoopScope() : m_counted(OnGuiThread())
{
    if (m_counted) {
        ++State().open;
    }
}

OpenLoopScope::~OpenLoopScope()
{
    if (!m_counted) {
        return;
    }
    OpenBoxesState& state = State();
    if (--state.open == 0) {
        PostRunWaiting();
    }
}

bool BoxesOpen()
{
    return OnGuiThread() && State().open > 0;
}

void WhenBoxesAnswered(QObject* context, std::function<void()> action)
{
    OpenBoxesState& state = State();
    // Actions that wait already come first: a new one does not pass them.
    if (!BoxesOpen() && state.waiting.empty()) {
        action();
        return;
    }
    state.waiting.push_back({QPointer<QObject>(context), std::move(action)});
    if (!BoxesOpen()) {
        PostRunWaiting();
    }
}

void DeleteWhenBoxesAnswered(QObject* object)
{
    WhenBoxesAnswered(object, [object] { object->deleteLater(); });
}

}  // namespace platform::ui
