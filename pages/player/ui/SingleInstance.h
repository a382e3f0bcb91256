#pragma once

// One player per user: the first player listens on a local socket of the user's own; a
// second start finds it there, asks it to come to the front and ends. A socket left behind
// by a player that died is removed and taken over.

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace pages::player::ui {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    // The socket's name: "Tobrel-" and the user id.
    static QString SocketName();

    SingleInstance();
    ~SingleInstance() override;

    // True when another player of this user runs: it has been sent "raise". Otherwise this
    // process now owns the socket (a stale one is taken over) and False is returned.
    bool SignalRunningPlayer();
    // Called when a second start asks for the window.
    std::function<void()> onRaise;

private:
    void OnNewConnection();

    QLocalServer m_server;
};

}  // namespace pages::player::ui
