#pragma once

#include <Qt>

class QAction;
class QWidget;

namespace testsupport {

// Presses the key `key` (with `modifiers`) on `target` as the user does, once `target`'s window is
// the active one and shows `action`, the command the key gives, enabled. The window is made the
// active one as the user's click makes it (see ActiveWindow.h: a hidden progress window or dialog
// may still hold the activation). A window may turn a command on only when its event loop has
// nothing left to do (Quendral's idle pass turns Save on for a value typed): the loop runs until it
// would wait for input, as it does between a user's keys, and again, until the command is on; never
// one round of events only. When the window does not become active or the command stays greyed for
// `milliseconds`, the key is not sent and the test fails fatally: pressed then, the key would do
// nothing at all. A key that is sent but does not trigger the command once fails the test fatally
// too, naming the command and the active window.
void PressWhenEnabled(const QAction& action, QWidget* target, Qt::Key key,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier, int milliseconds = 30000);

}  // namespace testsupport
