#pragma once

// The one road from the Quendral model to the windows: the model tells what changed, the window
// layer (TMainFormModel and what builds on it) decides what to show. The model never writes window
// state itself. Subscriptions are paired (the returned Subscription ends the listening when it
// goes) and everything runs on the GUI thread.

#include "platform/ui/TreeHierarchy.h"

#include <memory>
#include <string>
#include <vector>

class CBase_T;
class TDeviceRowChanges;
class TErrors;

// How far the reading of a project file has come: its phase and, while the program is read, how
// many of the file's program symbols are read.
struct TReadProgress {
    enum class TPhase {
        File,     // the file is read and parsed
        System,   // the host, its cards and network objects are made
        Program,  // the program symbols are made (Done of Total)
        Views,    // the views take the whole project
        Ended,    // the reading is over, whatever its outcome
    };
    TPhase Phase = TPhase::File;
    int Done = 0;
    int Total = 0;
};

class TModelListener {
public:
    // A project was made; it has no file name yet.
    virtual void ProjectOpened() {}
    // The current project's file name is (now) this; empty for a project never saved.
    virtual void ProjectFileNameChanged(const std::string& /*fileName*/) {}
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
    // A compile started (true) or ended (false).
    virtual void CompilingChanged(bool /*compiling*/) {}
    // The compile diagnostics are now these records (not owned: the project manager's; valid until
    // the next change of the list).
    virtual void ErrorListChanged(const std::vector<TErrors*>& /*records*/) {}
    // The selected device object is about to change: an edit still pending in the device rows is
    // applied to the object that goes (`applyPendingEdit`) or dropped with it.
    virtual void SelectedObjectLeaving(bool /*applyPendingEdit*/) {}
    // The selected device object is (now) this one; null for none.
    virtual void SelectedObjectChanged(CBase_T* /*object*/) {}
    // The host went: the system panel is back to its size without a host, and the device popup
    // menu's handlers (bound to objects that went) are dropped.
    virtual void HostRemoved() {}
    // The host drew its picture: the system panel scrolls horizontally this far.
    virtual void SystemPanelScrollRange(int /*horzRange*/) {}
    // A device object changed what the device rows show.
    virtual void DeviceRowsChanged(const TDeviceRowChanges& /*changes*/) {}
    // A project file is being read: told as each phase starts, every hundred program symbols
    // and once it is over (Ended). Between two of these the model is whole and may be shown.
    virtual void ProjectReadProgress(const TReadProgress& /*progress*/) {}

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

    void ProjectOpened();
    void ProjectFileNameChanged(const std::string& fileName);
    void ProjectModifiedChanged(bool modified);
    void ProjectAboutToClose();
    void ProjectClosed(const std::string& fileName);
    void RecentFileListed(const std::string& path);
    void AutoSaveChanged(bool autoSave, int period);
    void CompilingChanged(bool compiling);
    void ErrorListChanged(const std::vector<TErrors*>& records);
    void SelectedObjectLeaving(bool applyPendingEdit);
    void SelectedObjectChanged(CBase_T* object);
    void HostRemoved();
    void SystemPanelScrollRange(int horzRange);
    void DeviceRowsChanged(const TDeviceRowChanges& changes);
    void ProjectReadProgress(const TReadProgress& progress);

private:
    template <class Call>
    void Tell(Call call);

    std::shared_ptr<std::vector<TModelListener*>> m_Listeners = std::make_shared<std::vector<TModelListener*>>();
};

// The model's events.
TModelEvents& ModelEvents();
