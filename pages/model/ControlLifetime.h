#pragma once

// One notification for every widget that goes away: whoever keeps a widget it does not own
// (the designer's clipboard, its format brush, the right-button menu, the property pane)
// listens here and forgets the widget before its memory is released. Window thread only.

#include <functional>

namespace pages::model {

class CDFCControl;

using ControlDestroyedListener = std::function<void(const CDFCControl*)>;

// Adds a listener; the number returned takes it away again.
int AddControlDestroyedListener(ControlDestroyedListener listener);
void RemoveControlDestroyedListener(int id);

// Tells every listener that the widget is being destroyed (called by its destructor).
void NotifyControlDestroyed(const CDFCControl* control);

}  // namespace pages::model
