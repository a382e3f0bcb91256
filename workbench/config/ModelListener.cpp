/*
 * Passes each change the model reports to the listeners subscribed at that moment, through one hub
 * shared by the whole program. A reporting method wraps its arguments in a lambda and hands it to
 * Tell, which calls it on one listener after another before the report returns. The list is held
 * by a shared pointer, so the end of a subscription can tell whether it still exists.
 */
#include "workbench/config/ModelListener.h"

#include <algorithm>

TModelEvents& ModelEvents()
{
    static TModelEvents events;
    return events;
}

platform::ui::Subscription TModelEvents::Subscribe(TModelListener& listener)
{
    // The list keeps a plain pointer and does not look for duplicates: a listener subscribed twice
    // is told twice, and ending one subscription takes out one entry. The listener has to outlive
    // its subscription.
    m_Listeners->push_back(&listener);
    // Held weakly, so the callback does not keep the list alive; once the list is gone, lock()
    // gives null and there is nothing to take out.
    std::weak_ptr<std::vector<TModelListener*>> listeners = m_Listeners;
    return platform::ui::Subscription(m_Listeners, [listeners, &listener] {
        if (auto list = listeners.lock()) {
            const auto it = std::find(list->begin(), list->end(), &listener);
            if (it != list->end()) {
                list->erase(it);
            }
        }
    });
}

// Calls may nest: when a listener's handler reports another change, that report reaches its
// listeners in full before the outer one goes on, so later listeners hear the inner change first.
template <class Call>
void TModelEvents::Tell(Call call)
{
    // A copy: a listener may subscribe or unsubscribe while it is told. One that left meanwhile
    // is not told any more.
    const std::vector<TModelListener*> listeners = *m_Listeners;
    for (TModelListener* listener : listeners) {
        // Only addresses are compared, so a listener already destroyed is not touched. With A, B
        // and C subscribed, if A ends C's subscription, the copy still holds C but this search
        // misses it.
        if (std::find(m_Listeners->begin(), m_Listeners->end(), listener) != m_Listeners->end()) {
            call(*listener);
        }
    }
}

void TModelEvents::ProjectOpened()
{
    Tell([](TModelListener& listener) { listener.ProjectOpened(); });
}

void TModelEvents::ProjectFileNameChanged(const std::string& fileName)
{
    Tell([&fileName](TModelListener& listener) { listener.ProjectFileNameChanged(fileName); });
}

void TModelEvents::ProjectModifiedChanged(bool modified)
{
    Tell([modified](TModelListener& listener) { listener.ProjectModifiedChanged(modified); });
}

void TModelEvents::ProjectAboutToClose()
{
    Tell([](TModelListener& listener) { listener.ProjectAboutToClose(); });
}

void TModelEvents::ProjectClosed(const std::string& fileName)
{
    Tell([&fileName](TModelListener& listener) { listener.ProjectClosed(fileName); });
}

void TModelEvents::RecentFileListed(const std::string& path)
{
    Tell([&path](TModelListener& listener) { listener.RecentFileListed(path); });
}

void TModelEvents::AutoSaveChanged(bool autoSave, int period)
{
    Tell([autoSave, period](TModelListener& listener) { listener.AutoSaveChanged(autoSave, period); });
}

void TModelEvents::CompilingChanged(bool compiling)
{
    Tell([compiling](TModelListener& listener) { listener.CompilingChanged(compiling); });
}

void TModelEvents::ErrorListChanged(const std::vector<TErrors*>& records)
{
    Tell([&records](TModelListener& listener) { listener.ErrorListChanged(records); });
}

void TModelEvents::SelectedObjectLeaving(bool applyPendingEdit)
{
    Tell([applyPendingEdit](TModelListener& listener) { listener.SelectedObjectLeaving(applyPendingEdit); });
}

void TModelEvents::SelectedObjectChanged(CBase_T* object)
{
    Tell([object](TModelListener& listener) { listener.SelectedObjectChanged(object); });
}

void TModelEvents::DeviceRowsChanged(const TDeviceRowChanges& changes)
{
    Tell([&changes](TModelListener& listener) { listener.DeviceRowsChanged(changes); });
}

void TModelEvents::HostRemoved()
{
    Tell([](TModelListener& listener) { listener.HostRemoved(); });
}

void TModelEvents::SystemPanelScrollRange(int horzRange)
{
    Tell([horzRange](TModelListener& listener) { listener.SystemPanelScrollRange(horzRange); });
}

void TModelEvents::ProjectReadProgress(const TReadProgress& progress)
{
    Tell([&progress](TModelListener& listener) { listener.ProjectReadProgress(progress); });
}
