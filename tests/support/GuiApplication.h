#pragma once

class QApplication;

namespace testsupport {

// Returns the test binary's one QApplication, creating it on first use. Unless the
// environment already names a Qt platform, the offscreen platform is chosen so tests never
// open windows on a display. The application lives until the process ends (argc/argv stay
// valid that long). Call it on the main thread. Returns null when some other kind of
// application object (QCoreApplication, QGuiApplication) already exists.
QApplication* EnsureGuiApplication();

}  // namespace testsupport
