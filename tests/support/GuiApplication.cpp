#include "tests/support/GuiApplication.h"

#include "platform/ui/MessageBoxQt.h"
#include "tests/support/LeakSuppressions.h"

#include <QApplication>
#include <QtGlobal>

namespace testsupport {

QApplication* EnsureGuiApplication()
{
    (void)BuiltInLeakSuppressions();  // links the built-in leak suppressions in
    // The programs' box, for the tests that turn the test main's report of unscripted boxes off.
    platform::ui::UseQtMessageBoxes();
    if (QCoreApplication* existing = QCoreApplication::instance())
        return qobject_cast<QApplication*>(existing);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    static int argc = 1;
    static char programName[] = "suite-tests";
    static char* argv[] = {programName, nullptr};
    // Deliberately never destroyed: tearing Qt down during static destruction is fragile,
    // and the process ends right after the tests anyway.
    static QApplication* application = new QApplication(argc, argv);
    return application;
}

}  // namespace testsupport
