/*
 * Decides who answers a message box and on which thread. An installed handler comes first, then
 * the reporter for unscripted boxes, then the widget handler if a QApplication exists, and finally
 * stderr. Both show functions take this path through ShowThroughHandler, and the layout derived
 * from the flags supplies the answer when no handler does. One mutex guards the shared slots and
 * is released before a handler or reporter is called.
 */
#include "platform/ui/MessageBox.h"

#include "platform/ui/OpenBoxes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <utility>

namespace platform::ui {

bool MessageBoxLayout::HasButton(int id) const
{
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

// The flags hold three separate fields, each masked out on its own. For example 0x124 has type 4
// (Yes and No), icon 0x20 (question) and default field 0x100, which makes the second button, IdNo,
// the default.
MessageBoxLayout MessageBoxLayoutFor(unsigned flags)
{
    MessageBoxLayout layout;
    switch (flags & MbTypeMask) {
        case MbOkCancel:
            layout.buttons = {IdOk, IdCancel};
            layout.escapeButton = IdCancel;
            break;
        case MbAbortRetryIgnore:
            layout.buttons = {IdAbort, IdRetry, IdIgnore};
            layout.escapeButton = IdAbort;
            break;
        case MbYesNoCancel:
            layout.buttons = {IdYes, IdNo, IdCancel};
            layout.escapeButton = IdCancel;
            break;
        case MbYesNo:
            layout.buttons = {IdYes, IdNo};
            layout.escapeButton = IdNo;
            break;
        case MbRetryCancel:
            layout.buttons = {IdRetry, IdCancel};
            layout.escapeButton = IdCancel;
            break;
        case MbYesCancel:
            layout.buttons = {IdYes, IdCancel};
            layout.escapeButton = IdCancel;
            break;
        default:  // MbOk and anything unknown
            layout.buttons = {IdOk};
            layout.escapeButton = IdOk;
            break;
    }

    // The shift turns the field into a zero-based position: 0x200 becomes 2. With OK and Cancel
    // only, 2 is past the end and the first button, IdOk, is taken. Every case above fills in at
    // least one button, which front() relies on.
    const std::size_t defaultIndex = (flags & MbDefMask) >> 8;
    layout.defaultButton = defaultIndex < layout.buttons.size() ? layout.buttons[defaultIndex] : layout.buttons.front();

    switch (flags & MbIconMask) {
        case MbIconError:
            layout.icon = MessageBoxIcon::Error;
            break;
        case MbIconQuestion:
            layout.icon = MessageBoxIcon::Question;
            break;
        case MbIconWarning:
            layout.icon = MessageBoxIcon::Warning;
            break;
        case MbIconInformation:
            layout.icon = MessageBoxIcon::Information;
            break;
        default:
            layout.icon = MessageBoxIcon::None;
            break;
    }
    return layout;
}

namespace {

// Guards the installed handler, the widget handler and the reporter. The accessors of those slots
// do not lock, so their callers must hold this mutex while using the returned reference. It is not
// recursive: code holding it must not call a function here that locks it again.
std::mutex& HandlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<MessageBoxHandler>& InstalledHandler()
{
    static std::shared_ptr<MessageBoxHandler> handler;
    return handler;
}

std::shared_ptr<MessageBoxHandler> ExchangeHandler(std::shared_ptr<MessageBoxHandler> handler)
{
    // After the swap the parameter holds the replaced handler, which is handed to the caller. Its
    // last reference is therefore not dropped while the mutex is held.
    std::lock_guard lock(HandlerMutex());
    std::swap(InstalledHandler(), handler);
    return handler;
}

// Nothing can be shown: say what would have been asked and take the default button.
int ReportOnStderr(const std::string& text, const std::string& caption, unsigned flags)
{
    const int answer = MessageBoxLayoutFor(flags).defaultButton;
    std::fprintf(stderr, "message box [%s]: %s (answered %d)\n", caption.c_str(), text.c_str(), answer);
    return answer;
}

UnscriptedBoxReporter& UnscriptedReporter()
{
    static UnscriptedBoxReporter reporter;
    return reporter;
}

std::shared_ptr<MessageBoxHandler>& WidgetHandler()
{
    static std::shared_ptr<MessageBoxHandler> handler;
    return handler;
}

bool HasWidgetApplication()
{
    // By class name: this library does not link the widgets.
    const QCoreApplication* application = QCoreApplication::instance();
    // inherits() also accepts classes derived from QApplication; a plain QCoreApplication or
    // QGuiApplication gives false.
    return application != nullptr && application->inherits("QApplication");
}

}  // namespace

void SetWidgetMessageBoxHandler(std::shared_ptr<MessageBoxHandler> handler)
{
    // This slot is separate from the installed handler, so installing or restoring a handler
    // leaves it as it is.
    std::lock_guard lock(HandlerMutex());
    WidgetHandler() = std::move(handler);
}

UnscriptedBoxReporter SetUnscriptedMessageBoxReporter(UnscriptedBoxReporter reporter)
{
    std::lock_guard lock(HandlerMutex());
    std::swap(UnscriptedReporter(), reporter);
    return reporter;
}

std::shared_ptr<MessageBoxHandler> CurrentMessageBoxHandler()
{
    // The returned copy shares ownership, so the caller's handler stays alive even if another
    // thread replaces the installed one meanwhile.
    std::lock_guard lock(HandlerMutex());
    return InstalledHandler();
}

int MessageBoxHandler::ShowList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail,
                                const std::string& caption, unsigned flags, const std::string& lineBreak)
{
    return Show(JoinMessageBoxList(head, lines, tail, lineBreak), caption, flags);
}

std::string JoinMessageBoxList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail,
                               const std::string& lineBreak)
{
    std::string text = head;
    for (const std::string& line : lines) {
        // The break precedes each line, so an empty line still takes up its place. Head "Failed:",
        // lines "a" and "b" and tail "Retry?" with "\n" give "Failed:\na\nb\nRetry?".
        text += lineBreak + line;
    }
    if (!tail.empty()) {
        text += lineBreak + tail;
    }
    return text;
}

namespace {

// Finds the handler for a box and lets `show` ask it, on the GUI thread when the handler needs
// that. `text` is the box's whole text, for the reporter and stderr when no handler answers.
int ShowThroughHandler(const std::string& text, const std::string& caption, unsigned flags,
                       const std::function<int(MessageBoxHandler&)>& show)
{
    std::shared_ptr<MessageBoxHandler> handler = CurrentMessageBoxHandler();
    if (!handler) {
        // The reporter is copied under the lock and called after it is released, so it may itself
        // call functions that take the mutex.
        UnscriptedBoxReporter reporter;
        {
            std::lock_guard lock(HandlerMutex());
            reporter = UnscriptedReporter();
        }
        // Checked before the widget handler, so a set reporter keeps the dialog from opening even
        // when a QApplication exists. The answer still follows the flags: Yes/No gives IdNo.
        if (reporter) {
            reporter("unexpected message box [" + caption + "]: " + text);
            return MessageBoxLayoutFor(flags).escapeButton;
        }
        if (HasWidgetApplication()) {
            std::lock_guard lock(HandlerMutex());
            handler = WidgetHandler();
        }
        // Still null without a QApplication, or when no widget handler has been set.
        if (!handler) {
            return ReportOnStderr(text, caption, flags);
        }
    }

    // The box counts as open while it waits for its answer (on the GUI thread), so that a window
    // ending itself meanwhile waits for it (OpenBoxes.h).
    const auto showCounted = [&] {
        const OpenLoopScope open;
        return show(*handler);
    };
    QCoreApplication* application = QCoreApplication::instance();
    // A call already on the application's thread must run directly: a blocking queued call to
    // one's own thread would deadlock. Without an application there is no thread to carry the call
    // to, so the handler runs here as well.
    if (!handler->RunsOnGuiThread() || application == nullptr || QThread::currentThread() == application->thread()) {
        return showCounted();
    }

    // A worker thread: the box is shown by the GUI thread and this thread waits for the
    // answer. The handler is kept alive by the local shared pointer meanwhile.
    int answer = 0;
    // The lambda captures locals by reference, which holds only because the blocking connection
    // keeps this frame alive until the lambda has finished.
    const bool delivered = QMetaObject::invokeMethod(
        application, [&] { answer = showCounted(); }, Qt::BlockingQueuedConnection);
    // Without delivery the answer would still be 0, which is none of the result codes, so the
    // default button is returned instead.
    if (!delivered) {
        return ReportOnStderr(text, caption, flags);
    }
    return answer;
}

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    return ShowThroughHandler(text, caption, flags,
                              [&](MessageBoxHandler& handler) { return handler.Show(text, caption, flags); });
}

int ShowMessageBoxWithList(const std::string& head, const std::vector<std::string>& lines, const std::string& tail,
                           const std::string& caption, unsigned flags, const std::string& lineBreak)
{
    // The joined text serves the reporter and stderr; a handler gets the separate parts, so that
    // it can lay out the list itself.
    return ShowThroughHandler(
        JoinMessageBoxList(head, lines, tail, lineBreak), caption, flags,
        [&](MessageBoxHandler& handler) { return handler.ShowList(head, lines, tail, caption, flags, lineBreak); });
}

// A null previous handler is valid and means that none was installed. That is why m_active, not
// the pointer, records whether there is something to restore.
MessageBoxHandlerGuard::MessageBoxHandlerGuard(std::shared_ptr<MessageBoxHandler> previous)
    : m_previous(std::move(previous)), m_active(true)
{}

// Clearing the source's flag leaves one guard responsible, so the destructor of the moved-from
// guard changes nothing.
MessageBoxHandlerGuard::MessageBoxHandlerGuard(MessageBoxHandlerGuard&& other) noexcept
    : m_previous(std::move(other.m_previous)), m_active(std::exchange(other.m_active, false))
{}

MessageBoxHandlerGuard& MessageBoxHandlerGuard::operator=(MessageBoxHandlerGuard&& other) noexcept
{
    // Assigning a guard to itself must not reach Restore, which would end its own installation.
    if (this != &other) {
        Restore();
        m_previous = std::move(other.m_previous);
        m_active = std::exchange(other.m_active, false);
    }
    return *this;
}

MessageBoxHandlerGuard::~MessageBoxHandlerGuard()
{
    Restore();
}

void MessageBoxHandlerGuard::Restore()
{
    // Makes a second call harmless, such as the destructor running after an explicit Restore.
    // Nested guards must end in reverse order of installation, since each puts back the handler it
    // found, whatever is installed by then.
    if (!m_active) {
        return;
    }
    m_active = false;
    ExchangeHandler(std::move(m_previous));
    m_previous.reset();
}

MessageBoxHandlerGuard InstallMessageBoxHandler(std::shared_ptr<MessageBoxHandler> handler)
{
    // Installing and fetching the replaced handler are one locked step, so no other thread's
    // change can slip in between and be lost to the guard.
    return MessageBoxHandlerGuard(ExchangeHandler(std::move(handler)));
}

}  // namespace platform::ui
