#pragma once

// The message boxes and other nested event loops open on the GUI thread, counted while they run.
//
// A box runs an event loop of its own while it waits for its answer: a process that ends, a
// socket or a timer is handled inside that loop, on top of the code that showed the box. A window
// that ends itself from such a signal (closes and deletes itself) must not go while a box or loop
// it opened is still on the stack: the code that showed the box would return into a window that
// is gone, and the box itself may be one of its children. Each box (ShowMessageBox) and each
// nested loop a window runs of its own (a file chooser, say: OpenLoopScope around it) is counted;
// a window waits with its news and with its deletion until every box and loop open is answered.
//
// The count is the program's, not a window's: a box is modal for the whole program, so while one
// is up no window can go on with what it was doing, and a window's news waits its turn after the
// box that is up.

#include <functional>

class QObject;

namespace platform::ui {

// Counts one box or nested loop open while it lives. On any thread but the GUI thread (a box a
// worker asks for is shown by the GUI thread, and counted there) it counts nothing.
class [[nodiscard]] OpenLoopScope {
public:
    OpenLoopScope();
    ~OpenLoopScope();
    OpenLoopScope(const OpenLoopScope&) = delete;
    OpenLoopScope& operator=(const OpenLoopScope&) = delete;

private:
    bool m_counted = false;
};

// Whether a box or nested loop is open on the GUI thread.
bool BoxesOpen();

// Runs `action` at once when no box or nested loop is open. Otherwise it waits until the last of
// them has been answered and runs then, from the event loop once the code that showed the box has
// returned, provided `context` still exists. Waiting actions run in the order they came, each
// only while no box is open: an action that shows a box of its own holds the next one back until
// that box is answered. GUI thread only.
void WhenBoxesAnswered(QObject* context, std::function<void()> action);

// Deletes `object` (deleteLater) once no box or nested loop is open: for a window that deletes
// itself when it is closed (connected to its `finished` or called from its close).
void DeleteWhenBoxesAnswered(QObject* object);

}  // namespace platform::ui
