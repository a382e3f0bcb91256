#pragma once

// The transfer dialog "File transfer " (Chinese "文件传输"): brings a saved page project to the
// touch panel over WiFi or USB.
//
// The dialog writes the packer's settings file "Init.ini" into the tool folder, starts the
// packer Morvask there and watches it; around it, it talks to the panel with `PanelFrame`s:
// over WiFi by UDP to the panel's command port (whose `PanelReply` answers come back on the
// same socket), after an FTP logon that tests that the panel is reachable; over USB by TCP to
// 127.0.0.1 through the port that adb forwards, with adb pushing the package.
//
// Everything runs on the GUI thread without blocking it: the FTP logon runs on a worker and
// reports back by a queued call, adb and the packer are child processes watched by signals,
// and the probes and waits are timers.

#include "platform/file/HeldFolder.h"
#include "platform/ini/IniFile.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QUdpSocket;

namespace Poco::Net {
class FTPClientSession;
}

namespace pages::designer {

class CMainFrame;
class ToolRun;
struct ToolOutcome;

// The settings of the transfer, from the designer's ini file. "[Path]" IP and nPort are read
// when the dialog opens and written when it closes; "[Transfer]" is only read.
struct TransferSettings {
    std::string ip = "192.168.7.101";
    std::string port = "2121";
    std::string ftpUser;
    std::string ftpPassword;
    int udpPort = 9999;
    int localPort = 10086;
    std::string adb = "adb";
    int packerTimeoutSeconds = 300;

    static TransferSettings Read(const platform::ini::IniFile& ini);
};

// The packer's settings, as the dialog builds them before each start of the packer.
struct PackerSettings {
    std::string projectFolder;
    // The project folder's identity (model::FolderIdentity) when the dialog took it: the packer packs
    // the folder at projectFolder only while it is that very folder.
    std::string projectFolderId;
    std::string toolFolder;
    std::string settingsFile;
    std::string packerPath;
    std::string packageName;
    std::string panelAddress;
    std::string ftpPort;
};

class Filetransfer : public QDialog {
    Q_OBJECT
public:
    enum Mode { ModeWifi = 0, ModeUsb = 1 };

    // toolFolder: where the packer lives and works; empty for the program folder's "tool/".
    explicit Filetransfer(platform::ini::IniFile& ini, QWidget* parent = nullptr, std::string toolFolder = {});
    ~Filetransfer() override;

    // The folder chooser of button 1020: the chosen folder, or nothing when cancelled.
    std::function<std::optional<std::string>()> chooseFolder;

    // Command handlers (controls 1004, 1020, 1007, 1025 and 1026).
    void OnConnect();
    void OnChooseFolder();
    void OnSend();
    void SetMode(int mode);

    // The closing path (button 1, Escape, closing the window): false when the user chose to
    // let a running transfer go on.
    bool TryClose();
    // Button 1, Escape and closing the window come here.
    void reject() override;

    // The dialog's state, for the main frame and the tests.
    int Mode() const { return m_mode; }
    bool Connected() const { return m_connected; }
    bool Sending() const { return m_sending; }
    // A logon, an adb command or the packer is running.
    bool Busy() const;
    bool AdbRunning() const;
    bool PackageReady() const { return m_packageReady; }
    // The dialog refused to pack or send: the project's folder was another than the one opened,
    // or the tool folder or the packer is one it does not run by (or cannot write). The transfer
    // command then opens a new dialog, which judges everything afresh, instead of raising this one.
    bool Refused() const { return m_refused; }
    // What the last pack left out, as only the user may read it (the packer's kLeftOutPrefix lines).
    const std::vector<std::string>& LeftOut() const { return m_leftOut; }
    int ProbeCount() const { return m_probeCount; }
    const std::string& ProjectFolder() const { return m_projectFolder; }
    const std::string& ToolFolder() const { return m_toolFolder; }
    QString StatusText() const;
    QString ConnectButtonText() const;
    QString DeviceInfoText() const;
    bool ConnectEnabled() const;
    bool SendEnabled() const;
    QLineEdit* AddressBox() const { return m_address; }
    QLineEdit* PortBox() const { return m_port; }
    QLineEdit* PathBox() const { return m_path; }
    QPushButton* SendButton() const { return m_send; }

    // The packer's settings from the project folder, the address and the port; nothing (after
    // the mk_112 message) when one of them is empty.
    std::optional<PackerSettings> MakePackerSettings() const;

signals:
    // A panel's reply arrived on the UDP socket: true accepted, false refused.
    void PanelReplyReceived(bool accepted);

private:
    void BuildControls();
    void LoadPictures();
    void ShowModeControls();
    void ShowWifiState(bool connected);
    void ShowUsbState(bool connected);
    void Message(const std::string& text);
    // The box once the running slot has returned: a box shown from the datagram slot would
    // hold every later datagram back while it is open.
    void MessageLater(const std::string& text);

    bool IsProjectFolder(const std::string& folder) const;
    // The same for a folder held: "Project.xml" and the folder "Widget_img" stand in it.
    static bool IsProjectFolderIn(const platform::file::HeldFolder& folder);

    // WiFi.
    void WifiConnect();
    void WifiDisconnect();
    void OnLogonDone(std::shared_ptr<Poco::Net::FTPClientSession> session, const QHostAddress& address);
    void OnProbeTimer();
    void OnPanelReply(bool accepted);
    void ReadDatagrams();
    void SendUdpFrame(int type);
    void LogOut();

    // USB.
    void UsbConnect();
    void UsbDisconnect();
    void OnDevicesListed(const ToolOutcome& outcome);
    void OnForwarded(const ToolOutcome& outcome);
    void OnSendTimer();
    void OnPushed(const ToolOutcome& outcome);
    // The status line while adb pushes: "文件正在上传..." and the time it has taken so far, so that
    // a slow push can be told from a hung one.
    void ShowPushElapsed();
    bool SendPanelFrame(int type);
    QString AdbProgram();
    void RunAdb(const QStringList& arguments, int timeoutMs, void (Filetransfer::*done)(const ToolOutcome&));

    // The packer.
    bool StartPacker(bool upload);
    void OnPackerDone(const ToolOutcome& outcome);
    void StopPacker();
    // After a transfer that succeeded: the box naming what the pack left out, and why, if anything.
    void ShowLeftOut();

    platform::ini::IniFile& m_ini;
    TransferSettings m_settings;
    std::string m_toolFolder;

    int m_mode = ModeUsb;
    int m_replyState = -1;
    int m_probeCount = 0;
    bool m_usbConnected = false;
    bool m_packageReady = false;
    bool m_connected = false;
    bool m_sending = false;
    bool m_closeFrame = true;
    bool m_loggingOn = false;
    bool m_closing = false;
    bool m_refused = false;
    std::vector<std::string> m_leftOut;
    std::string m_projectFolder;
    std::string m_projectFolderId;
    std::string m_packagePath;
    std::string m_settingsFilePath;
    // The settings file this run wrote (its device and inode), when it stood at its name as a
    // regular file of the effective user right after the write: only that very file is removed
    // at the end of the run.
    std::optional<std::pair<unsigned long long, unsigned long long>> m_settingsFileWritten;
    std::string m_panelAddress;

    std::shared_ptr<Poco::Net::FTPClientSession> m_ftp;
    QUdpSocket* m_udp = nullptr;     // owned (child)
    ToolRun* m_adbRun = nullptr;     // owned (child)
    ToolRun* m_packerRun = nullptr;  // owned (child)
    bool m_packerUpload = false;

    QTimer m_probeTimer;   // timer 2
    QTimer m_acceptTimer;  // timer 3
    QTimer m_sendTimer;    // timer 8
    QTimer m_pushTimer;    // the push's elapsed time in the status line, every second
    QElapsedTimer m_pushClock;

    QLineEdit* m_address = nullptr;    // 1019
    QLineEdit* m_port = nullptr;       // 1023
    QLabel* m_addressLabel = nullptr;  // 1027
    QPushButton* m_connect = nullptr;  // 1004
    QLineEdit* m_path = nullptr;       // 1009
    QPushButton* m_choose = nullptr;   // 1020
    QPushButton* m_send = nullptr;     // 1007
    QLabel* m_status = nullptr;        // 1024
    QRadioButton* m_wifi = nullptr;    // 1025
    QRadioButton* m_usb = nullptr;     // 1026
    QLabel* m_deviceInfo = nullptr;    // 1029
    QLabel* m_wifiPicture = nullptr;   // 1036
    QLabel* m_usbPicture = nullptr;    // 1035
    QPushButton* m_close = nullptr;    // 1
};

// Wires the transfer command of the main frame: one modeless dialog at a time, raised when it
// is already open and closed by its closing path when a project is made, opened or closed.
void InstallTransferCommand(CMainFrame& frame, platform::ini::IniFile& ini);

// The open transfer dialog of the frame, or null.
Filetransfer* FindTransferWindow(const CMainFrame& frame);

}  // namespace pages::designer
