#pragma once

// A real FTP server for the transfer tests: the Debian package python3-pyftpdlib run on a free
// port of 127.0.0.1, serving a folder to the panel's usual user and password.

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace testsupport {

class FtpServerPeer {
public:
    // Starts the server on root; writable false gives the user read and list rights only. The
    // mode makes it misbehave (see ftp_server.py): "short" keeps half of every upload, "nosize"
    // does not answer SIZE, "cut" resets the data connection after 64 KiB and answers 226.
    FtpServerPeer(const std::string& root, bool writable, const std::string& mode = {})
    {
        const std::string portFile = m_portFolder.filePath(QStringLiteral("port")).toStdString();
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments({QString::fromUtf8(FTP_SERVER_SCRIPT), QString::fromStdString(root),
                                QString::fromStdString(portFile), writable ? QStringLiteral("1") : QStringLiteral("0"),
                                QString::fromStdString(mode)});
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start();
        if (!m_process.waitForStarted(20000)) {
            return;
        }
        for (int i = 0; i < 400 && m_port == 0; ++i) {
            std::ifstream in(portFile);
            int port = 0;
            if (in >> port) {
                m_port = port;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
    }
    ~FtpServerPeer()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    FtpServerPeer(const FtpServerPeer&) = delete;
    FtpServerPeer& operator=(const FtpServerPeer&) = delete;

    // The port it listens on; 0 when it did not start.
    int Port() const { return m_port; }

private:
    QTemporaryDir m_portFolder;
    QProcess m_process;
    int m_port = 0;
};

}  // namespace testsupport
