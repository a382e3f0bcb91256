#pragma once

// The one road from the Quendral model to the windows: the model tells what changed, the window
// layer (TMainFormModel and what builds on it) decides what to show. The model never writes window
// state itself. Subscriptions are paired (the returned Subscription ends the listening when it
// goes) and everything runs on the GUI thread.

#include "platform/ui/TreeHierarchy.h"

#include <memory>
#include <string>
#include <vector>

class TModelListener {
public:
    // The current project's modified mark was set (to the same value as before, too).
    virtual void ProjectModifiedChanged(bool /*modified*/) {}
    // A project is about to go: what names its symbols and signals must go first.
    virtual void ProjectAboutToClose() {}
    // A project went; `fileName` is the path of its file, empty for a project never saved.
    virtual void ProjectClosed(const std::string& /*fileName*/) {}
    // The options name a recent file (read from the ini file, oldest first).
    virtual void RecentFileListed(const std::string& /*path*/) {}
    // The auto-save options are (now) these: on or off, and the period in units of 6 seconds.
    virtual void AutoSaveChanged(bool /*autoSave*/, int /*period*/) {}

protected:
    ~TModelListener() = default;
};

class TModelEvents {
public:
    TModelEvents() = default;
    TModelEvents(const TModelEvents&) = delete;
    TModelEvents& operator=(const TModelEvents&) = delete;

    // The listener is told until the subscription goes. Listeners are told in the order they
    // subscribed; one subscribed while a change is being told hears the next change.
    [[nodiscard]] platform::ui::Subscription Subscribe(TModelListener& listener);

    void ProjectModifiedChanged(bool modified);
    void ProjectAboutToClose();
    void ProjectClosed(const std::string& fileName);
    void RecentFileListed(const std::string& path);
    void AutoSaveChanged(bool autoSave, int period);

private:
    template <class Call>
    void Tell(Call call);

    std::shared_ptr<std::vector<TModelListener*>> m_Listeners = std::make_shared<std::vector<TModelListener*>>();
};

// The model's events.
TModelEvents& ModelEvents();
