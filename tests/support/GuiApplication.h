#pragma once

class QApplication;

namespace testsupport {

// Returns the test binary's one QApplication, creating it on first use. Unless the
// environment already names a Qt platform, the offscreen platform is chosen so tests never
// open windows on a display; that platform, chosen here or named plainly "offscreen" by the
// environment, has one screen of 1024 x 768 (tests/support/OffscreenScreen.json), the smallest
// the programs are used on. The application lives until the process ends (argc/argv stay
// valid that long). Call it on the main thread. Returns null when some other kind of
// application object (QCoreApplication, QGuiApplication) already exists.
QApplication* EnsureGuiApplication();

}  // namespace testsupport
