#include "tests/support/GuiApplication.h"

#include "platform/ui/MessageBoxQt.h"
#include "tests/support/LeakSuppressions.h"

#include <QApplication>
#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

QApplication* EnsureGuiApplication()
{
    (void)BuiltInLeakSuppressions();  // links the built-in leak suppressions in
    // The programs' box, for the tests that turn the test main's report of unscripted boxes off.
    platform::ui::UseQtMessageBoxes();
    if (QCoreApplication* existing = QCoreApplication::instance())
        return qobject_cast<QApplication*>(existing);

    // The offscreen platform with one screen of 1024 x 768, the smallest the programs are used
    // on, so that what a window or a box shows of itself is tested where room is scarcest. Its
    // plain name (what the test runner sets) stands for that screen too; a platform named with
    // options of its own is used as named.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SUITE_SOURCE_DIR "/tests/support/OffscreenScreen.json");

    static int argc = 1;
    static char programName[] = "suite-tests";
    static char* argv[] = {programName, nullptr};
    // Deliberately never destroyed: tearing Qt down during static destruction is fragile,
    // and the process ends right after the tests anyway.
    static QApplication* application = new QApplication(argc, argv);
    return application;
}

}  // namespace testsupport
