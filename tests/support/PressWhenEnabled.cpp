#include "tests/support/PressWhenEnabled.h"

#include "tests/support/ActiveWindow.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeySequence>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Runs the event loop until it has nothing left to do and is about to wait for input (a window's
// idle pass runs then), or until the deadline.
void RunUntilIdle(const QDeadlineTimer& deadline)
{
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(deadline.remainingTime(), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

void PressWhenEnabled(const QAction& action, QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      int milliseconds)
{
    ASSERT_NE(target, nullptr);
    ASSERT_NE(QAbstractEventDispatcher::instance(), nullptr);
    const std::string command = action.objectName().toStdString() + " (" + action.text().toStdString() + ")";
    QWidget* window = target->window();
    // The window first: a window's idle pass may offer a command only while it is the active one.
    ASSERT_TRUE(MakeActiveWindow(window, milliseconds))
        << "the window " << window->objectName().toStdString() << " does not become the active window ("
        << DescribeActiveWindow() << "): the key would not reach the command " << command;
    const QDeadlineTimer deadline(milliseconds);
    while (!action.isEnabled() && !deadline.hasExpired()) {
        RunUntilIdle(deadline);
    }
    ASSERT_TRUE(action.isEnabled()) << "the command " << command << " stays greyed, its key would do nothing";
    ASSERT_EQ(QApplication::activeWindow(), window)
        << "another window took the activation while the command " << command << " was awaited ("
        << DescribeActiveWindow() << "): the key would not reach it";
    int triggered = 0;
    const QObject watch;
    QObject::connect(&action, &QAction::triggered, &watch, [&triggered] { ++triggered; });
    QTest::keyClick(target, key, modifiers);
    ASSERT_EQ(triggered, 1) << "the key " << QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString()
                            << " on " << target->metaObject()->className() << " did not reach the command " << command
                            << " (" << DescribeActiveWindow() << ")";
}

}  // namespace testsupport
