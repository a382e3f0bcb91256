/*
 * Alternates between testing the condition and processing events in short turns; the condition
 * comes first, so it is tested even with a limit of 0.
 */
#include "tests/support/SpinUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace testsupport {

bool SpinUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace testsupport
