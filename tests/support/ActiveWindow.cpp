#include "tests/support/ActiveWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace testsupport {

namespace {

std::string NameOf(const QObject* object, bool visible)
{
    if (object == nullptr) {
        return "none";
    }
    const QString name = object->objectName();
    return (name.isEmpty() ? std::string(object->metaObject()->className()) : name.toStdString()) +
           (visible ? "" : " (hidden)");
}

}  // namespace

bool MakeActiveWindow(QWidget* widget, int milliseconds)
{
    if (widget == nullptr) {
        return false;
    }
    QWidget* window = widget->window();
    if (!window->isVisible()) {
        return false;
    }
    const QDeadlineTimer deadline(milliseconds);
    while (QApplication::activeWindow() != window) {
        QWindow* handle = window->windowHandle();
        if (handle == nullptr || deadline.hasExpired()) {
            return false;
        }
        // Asked of the platform window itself: QWidget::activateWindow() asks nothing while a
        // hidden transient of the window holds the activation. Asked again should another window
        // take it before this one's turn came.
        handle->requestActivate();
        const int slice = static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, 1000));
        (void)QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, slice);
    }
    return true;
}

std::string DescribeActiveWindow()
{
    const QWidget* active = QApplication::activeWindow();
    const QWindow* focus = QGuiApplication::focusWindow();
    return "the active window is " + NameOf(active, active == nullptr || active->isVisible()) +
           ", the platform's focus window " + NameOf(focus, focus == nullptr || focus->isVisible());
}

}  // namespace testsupport
