#include "pages/player/ui/SingleInstance.h"

#include <QLocalSocket>

#include <unistd.h>

namespace pages::player::ui {

namespace {

constexpr int kConnectWait = 2000;
const QByteArray kRaise = QByteArrayLiteral("raise");

}  // namespace

QString SingleInstance::SocketName()
{
    return QStringLiteral("Tobrel-%1").arg(static_cast<qulonglong>(::getuid()));
}

SingleInstance::SingleInstance()
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::SignalRunningPlayer()
{
    const QString name = SocketName();
    {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kConnectWait)) {
            socket.write(kRaise);
            socket.flush();
            socket.waitForBytesWritten(kConnectWait);
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState) {
                socket.waitForDisconnected(kConnectWait);
            }
            return true;
        }
    }
    // Nobody answers: a socket file left behind is stale.
    QLocalServer::removeServer(name);
    m_server.listen(name);
    return false;
}

void SingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // Only the short request is read; anything longer is not ours.
            if (socket->bytesAvailable() < kRaise.size()) {
                return;
            }
            const QByteArray request = socket->read(kRaise.size());
            if (request == kRaise && onRaise) {
                onRaise();
            }
            socket->disconnectFromServer();
        });
    }
}

}  // namespace pages::player::ui
