#pragma once

// One player per user: the first player holds the lock and listens on the socket in a folder
// of the user's own (the platform's single instance: the per-user runtime folder, or a private
// folder in the temporary folder whose owner is checked); a second start hands over an empty
// record there, the first comes to the front, and the second ends. Only a listener of the same
// user is told, and only the same user's starts are heard. When the folder cannot be used (it
// belongs to someone else, say) or the running player does not answer, the player starts
// anyway: nobody else can keep it from starting.

#include "platform/instance/SingleInstance.h"

#include <QObject>

#include <functional>
#include <string>

namespace pages::player::ui {

class SingleInstance : public QObject {
public:
    // The folder of the lock and the socket: "Tobrel" in the per-user runtime folder, else
    // "Tobrel-<uid>" in the temporary folder.
    static std::string InstanceFolder();

    SingleInstance();
    explicit SingleInstance(std::string folder);
    ~SingleInstance() override;

    // True when another player of this user runs and has taken the request to come to the
    // front. Otherwise this process is the player of this user (or runs without the check,
    // the reason written to stderr) and False is returned.
    bool SignalRunningPlayer();
    // Called when a second start asks for the window.
    std::function<void()> onRaise;

private:
    platform::instance::SingleInstance m_instance;
};

}  // namespace pages::player::ui
