#include "tests/support/PressWhenEnabled.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QDeadlineTimer>
#include <QEventLoop>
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
    const QDeadlineTimer deadline(milliseconds);
    while (!action.isEnabled() && !deadline.hasExpired()) {
        RunUntilIdle(deadline);
    }
    ASSERT_TRUE(action.isEnabled()) << "the command " << action.objectName().toStdString() << " ("
                                    << action.text().toStdString() << ") stays greyed, its key would do nothing";
    QTest::keyClick(target, key, modifiers);
}

}  // namespace testsupport
