#pragma once

// The transfer dialog under test: a project folder, a tool folder holding the real packer (or a
// fake one), the designer's settings file, a fake adb first on PATH that records its arguments,
// and the panel's side on 127.0.0.1: a UDP responder and a TCP listener for the frames.

#include "pages/designer/Filetransfer.h"
#include "pages/designer/PanelFrame.h"
#include "pages/model/ProjectPaths.h"
#include "platform/ini/IniFile.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/TempDataFolder.h"

#include <QByteArray>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pages::designer::testing {

inline QByteArray FrameBytes(int type)
{
    const auto frame = PanelFrame::OfType(type);
    return QByteArray(frame->data(), static_cast<qsizetype>(PanelFrame::size()));
}

// The panel's UDP command port: records every datagram and answers each probe with the
// replies queued (accepted when none is queued and `answer` is set).
class UdpResponder {
public:
    UdpResponder()
    {
        m_socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = m_socket.receiveDatagram();
                received.push_back(datagram.data());
                m_lastSender = datagram.senderAddress();
                m_lastPort = static_cast<quint16>(datagram.senderPort());
                if (datagram.data() == FrameBytes(0)) {
                    QByteArray reply;
                    if (!replies.empty()) {
                        reply = replies.front();
                        replies.erase(replies.begin());
                    } else if (answer) {
                        reply = QByteArray("\x01\x05\x00", 3);
                    }
                    if (!reply.isEmpty()) {
                        m_socket.writeDatagram(reply, datagram.senderAddress(),
                                               static_cast<quint16>(datagram.senderPort()));
                    }
                }
            }
        });
    }
    int Port() const { return m_socket.localPort(); }
    // Sends a datagram of its own to the socket the last datagram came from.
    void SendToLastSender(const QByteArray& bytes) { m_socket.writeDatagram(bytes, m_lastSender, m_lastPort); }
    int Count(const QByteArray& bytes) const
    {
        return static_cast<int>(std::count(received.begin(), received.end(), bytes));
    }

    std::vector<QByteArray> received;
    std::vector<QByteArray> replies;
    bool answer = true;

private:
    QUdpSocket m_socket;
    QHostAddress m_lastSender;
    quint16 m_lastPort = 0;
};

// The TCP end of the forwarded port: every connection's bytes, in the order they came.
class FrameListener {
public:
    FrameListener()
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                const std::size_t index = connections.size();
                connections.emplace_back();
                QObject::connect(socket, &QTcpSocket::readyRead,
                                 [this, socket, index] { connections[index] += socket->readAll(); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    int Port() const { return m_server.serverPort(); }

    std::vector<QByteArray> connections;

private:
    QTcpServer m_server;
};

class TransferDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        udp = std::make_unique<UdpResponder>();
        frames = std::make_unique<FrameListener>();
        project = temp.MakeFolder("project") + "/";
        temp.WriteFile("project/Project.xml", "<?xml version=\"1.0\"?>\r\n<Project Name=\"T\"/>\r\n");
        temp.WriteFile("project/Widget_img/DFCButton_Big_2.png", std::string(3000, '\x7f'));
        temp.WriteFile("project/Resouce_img/背景.png", "picture bytes");
        model::SetProjectPath(project);
        toolFolder = temp.MakeFolder("tool") + "/";
        std::filesystem::copy_file(MORVASK_PROGRAM, toolFolder + "Morvask");
        // The fake adb, first on PATH.
        temp.MakeFolder("bin");
        WriteScript(
            "bin/adb",
            "#!/bin/sh\n"
            "echo \"$(pwd)|$*\" >> \"" +
                temp.PathOf("adb.log") +
                "\"\n"
                "case \"$1\" in\n"
                "devices)\n"
                "  if [ -f \"" +
                temp.PathOf("no_device") +
                "\" ]; then printf 'List of devices attached\\n\\n';\n"
                "  else printf 'List of devices attached\\nemulator-5554\\tdevice\\n\\n'; fi;;\n"
                "forward)\n"
                "  if [ -f \"" +
                temp.PathOf("forward_fails") +
                "\" ]; then\n"
                "    echo 'adb: error: cannot bind listener: Address already in use' >&2; exit 1; fi;;\n"
                "push)\n"
                "  while [ -f \"" +
                temp.PathOf("hold_push") +
                "\" ]; do sleep 0.05; done\n"
                "  if [ -f \"" +
                temp.PathOf("push_fails") +
                "\" ]; then\n"
                "    echo \"adb: error: failed to copy 'touchpack': remote No space left on device\" >&2; exit 1; fi\n"
                "  echo 'touchpack: 1 file pushed.';;\n"
                "esac\n");
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString(temp.PathOf("bin")) + ":" + m_oldPath);
        ini = std::make_unique<platform::ini::IniFile>(temp.PathOf("Wispel.ini"));
        ini->WriteStrings({{"Transfer", "UdpPort", std::to_string(udp->Port())},
                           {"Transfer", "LocalPort", std::to_string(frames->Port())}});
    }

    void TearDown() override
    {
        dialog.reset();
        udp.reset();
        frames.reset();
        qputenv("PATH", m_oldPath);
    }

    void WriteScript(const std::string& relative, const std::string& text)
    {
        const std::string path = temp.WriteFile(relative, text);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
    }

    // A packer of the test's own in place of the real one.
    void FakePacker(const std::string& script)
    {
        std::filesystem::remove(toolFolder + "Morvask");
        WriteScript("tool/Morvask", "#!/bin/sh\n" + script);
    }

    // Opens the dialog and waits until the adb commands of the opening connect step have ended
    // (the packer may still run).
    void Open()
    {
        // The dialog lists the USB devices once it is up: wait for this dialog's own adb run (the log
        // grows) to end, so that a step of the test is not refused as busy by a run still going.
        const std::size_t logged = AdbLog().size();
        dialog = std::make_unique<Filetransfer>(*ini, nullptr, toolFolder);
        dialog->show();
        ASSERT_TRUE(testsupport::SpinUntil([&] { return !dialog->AdbRunning() && AdbLog().size() > logged; }, 30000));
        testsupport::SpinUntil([&] { return false; }, 100);
    }

    std::string AdbLog() const { return temp.Exists("adb.log") ? temp.ReadFile("adb.log") : std::string(); }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& call : boxes.Calls()) {
            texts.push_back(call.text);
        }
        return texts;
    }

    testsupport::TempDataFolder temp;
    testsupport::MessageBoxScript boxes;
    std::unique_ptr<UdpResponder> udp;
    std::unique_ptr<FrameListener> frames;
    std::string project;
    std::string toolFolder;
    std::unique_ptr<platform::ini::IniFile> ini;
    std::unique_ptr<Filetransfer> dialog;

private:
    QByteArray m_oldPath;
};

}  // namespace pages::designer::testing
