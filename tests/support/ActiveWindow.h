#pragma once

#include <string>

class QWidget;

namespace testsupport {

// A key's shortcut (Ctrl+S on a command) is matched against the application's active window. The
// offscreen platform the tests run on has no window manager to hand the activation back when a
// window it made active is hidden again (the progress window of a long open, a dialog): the
// application then has no active window, while its owner's window still counts as active (the
// hidden one is its transient), so QWidget::activateWindow() asks for nothing and
// QTest::qWaitForWindowActive() returns at once, and a key sent then reaches no command.

// Makes the top-level window of `widget` the application's active window, as the user's click on
// it does: asks the platform for the activation while another window or none is the active one,
// and runs the event loop until it is (true) or `milliseconds` have passed (false). A window that
// is not shown never becomes active: false at once.
bool MakeActiveWindow(QWidget* widget, int milliseconds = 30000);

// The application's active window and the platform's focus window by name, for a failure message.
std::string DescribeActiveWindow();

}  // namespace testsupport
