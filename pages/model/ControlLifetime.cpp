#include "pages/model/ControlLifetime.h"

#include <map>

namespace pages::model {

namespace {

std::map<int, ControlDestroyedListener>& Listeners()
{
    static std::map<int, ControlDestroyedListener> listeners;
    return listeners;
}

}  // namespace

int AddControlDestroyedListener(ControlDestroyedListener listener)
{
    static int next = 0;
    Listeners()[++next] = std::move(listener);
    return next;
}

void RemoveControlDestroyedListener(int id)
{
    Listeners().erase(id);
}

void NotifyControlDestroyed(const CDFCControl* control)
{
    // A listener may add or remove listeners; walk a copy of the ids.
    std::map<int, ControlDestroyedListener> listeners = Listeners();
    for (const auto& [id, listener] : listeners) {
        if (listener) {
            listener(control);
        }
    }
}

}  // namespace pages::model
