/*
 * Runs the dialog that packs a project folder with a separate packer program and brings the
 * package to a panel, over WiFi (FTP logon plus UDP frames) or over USB (adb plus TCP frames
 * through a forwarded local port). In WiFi mode a pool thread logs on and reports back to the
 * window's thread, and Send starts the packer, which uploads by itself. In USB mode connecting
 * runs adb devices, adb forward and then the packer, while Send waits for the finished package and
 * pushes it. The outcome handlers of these programs carry the flow on, steered by m_mode,
 * m_connected, m_sending and m_packageReady. TryClose sets m_closing before it stops anything, so
 * that a late logon or adb outcome is dropped.
 */
#include "pages/designer/Filetransfer.h"

#include "pages/designer/AdbDevices.h"
#include "pages/designer/CMainFrame.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/PanelFrame.h"
#include "pages/designer/TransferProcess.h"
#include "pages/model/CDFCControl.h"
#include "pages/model/ProjectPaths.h"
#include "pages/packer/PackerContract.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/OtherUsers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OpenBoxes.h"

#include <Poco/Exception.h>
#include <Poco/Net/FTPClientSession.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Timespan.h>

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThreadPool>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace pages::designer {

namespace {

// For the two short adb calls, devices and forward. The push copies the whole package and gets the
// longer limit below.
constexpr int kAdbTimeoutMs = 10000;
constexpr int kPushTimeoutMs = 300000;
// Applies to each wait of SendPanelFrame by itself (connect, write, disconnect), so one frame can
// hold the window longer than these 5 seconds.
constexpr int kFrameTimeoutMs = 5000;
// The first probe leaves after 20 ms and the next ones 800 ms apart, so the overtime box comes at
// the ninth tick, about 20 + 8 * 800 = 6420 ms after probing began.
constexpr int kProbesWithoutAnswer = 8;
constexpr const char* kPushTarget = "/sdcard/vumqtemp/";

constexpr const char* kLogonFailed =
    "无法连接触屏设备！！！\r\n请检测IP地址 或者触屏设备是否开启\r\nerror code: mk_114";
constexpr const char* kUdpFailed = "connection romate server failed\r\nerror code:mk_113";
constexpr const char* kProbeOvertime = "UDP server connect overtime \r\n error code: mk_102";
constexpr const char* kReplyRefused = "message order error \r\n mk_101";
constexpr const char* kWrongFolder = "选择的项目路径有误，请选择正确的目录\r\nerror code:mk_114";
constexpr const char* kParameterError = "function parameter error\r\nerror code: mk_112";
constexpr const char* kPackageFailed =
    "zip package process failed!!!\r\n Dailog is going to close!!!  \r\nerror code: mk_190";
constexpr const char* kAdbNotStarted = "could not setup the process for adb \r\nerror code:mk_116";
constexpr const char* kIllegalFrame = "illegal parameter for the tcp transfer\r\n error code : mk_116";
constexpr const char* kNoProjectFolder = "请设置项目合法的项目路径";
constexpr const char* kChooseFolderTitle = "请选择项目路径";
constexpr const char* kNoDevice =
    "无法获取设备信息， 请确认设备是否通过USB连接电脑\r\n  帮助信息：\r\n  1  "
    "USB数据线是否连接正常\r\n 2  开启设备调试模式\r\n  3  检测是否成功安装驱动\r\n \t\t\t";
constexpr const char* kDeviceOnline = "连接设备信息：\r\n 设备一：   在线 ";
constexpr const char* kUploaded = "文件上传成功";

// The file at `path` (not followed when it is a link), when it is a regular file of the effective
// user: a file this program may take for one it wrote.
std::optional<std::pair<unsigned long long, unsigned long long>> OwnRegularFileAt(const std::string& path)
{
    // lstat looks at the name itself: a link put there is not a regular file and gives nothing,
    // whatever it points to.
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != ::geteuid()) {
        return std::nullopt;
    }
    // Device and inode together identify the file, so two results compare equal only while the
    // same file stands at the name.
    return std::make_pair(static_cast<unsigned long long>(named.st_dev), static_cast<unsigned long long>(named.st_ino));
}

// What of the tool folder and the packer in it others than the user and the superuser could change
// (`named` for the box), and the step that works against it: a member who may write either could
// put settings of his at the packer's settings file, hard-link a file of the user's over it, or
// replace the packer itself.
struct OthersMayChange {
    // Empty means there is no objection; `step` is filled in together with it.
    std::string named;
    std::string step;
};

// Nothing named when neither may be changed by others. A tool folder or a packer that cannot be
// reached at all is for the write and the start to report.
OthersMayChange OthersMayChangeOf(const std::string& toolFolder, const std::string& packerPath)
{
    // O_PATH needs no read permission on the folder, and the check below runs on the opened folder
    // itself, so renaming something over the path in between does not change what is judged.
    const platform::file::FileDescriptor folder(::open(toolFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        return {};
    }
    // The folder comes first: who may change it could replace the packer inside, whatever the
    // packer's own rights are.
    if (!platform::file::OnlyTheUserOrRootCouldChange(folder.Get())) {
        return {"the tool folder " + toolFolder, packer::StepAgainstOthersChanging(folder.Get())};
    }
    const platform::file::FileDescriptor program(::open(packerPath.c_str(), O_PATH | O_CLOEXEC));
    if (program.Get() >= 0 && !platform::file::OnlyTheUserOrRootCouldChange(program.Get())) {
        return {"the packer " + packerPath, packer::StepAgainstOthersChanging(program.Get())};
    }
    return {};
}

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

QString Pick(const char* english, const char* chinese)
{
    return Q(UseChinese() ? chinese : english);
}

// Takes the session by value: callers move theirs in, so their pointer is empty at once and the
// logout is theirs no longer. A null session is ignored, so callers need not check.
void LogOutDetached(std::shared_ptr<Poco::Net::FTPClientSession> session)
{
    if (!session) {
        return;
    }
    // QUIT waits for the server's answer: done off the window's thread, by the shared pool,
    // which the program waits for when it ends.
    QThreadPool::globalInstance()->start([session = std::move(session)] {
        // A failed logout has nobody to report to, and an exception must not leave a pool thread's
        // task, as that would end the program.
        try {
            session->close();
        } catch (...) {
        }
    });
}

}  // namespace

// Builds the settings from the ini file on top of the struct's defaults. The FTP port stays text
// and is checked in WifiConnect; the two numeric ports are checked right here.
TransferSettings TransferSettings::Read(const platform::ini::IniFile& ini)
{
    TransferSettings settings;
    settings.ip = ini.ReadString("Path", "IP", settings.ip);
    settings.port = ini.ReadString("Path", "nPort", settings.port);
    settings.ftpUser = ini.ReadString("Transfer", "FtpUser", packer::kDefaultFtpUser);
    settings.ftpPassword = ini.ReadString("Transfer", "FtpPassword", packer::kDefaultFtpPassword);
    // A number outside 1 to 65535 counts as not set: 0 or 70000 gives the fallback, not the
    // nearest valid port.
    auto port = [&](const char* key, int fallback) {
        const int value = ini.ReadInteger("Transfer", key, fallback);
        return value >= 1 && value <= 65535 ? value : fallback;
    };
    settings.udpPort = port("UdpPort", settings.udpPort);
    settings.localPort = port("LocalPort", settings.localPort);
    settings.adb = ini.ReadString("Transfer", "Adb", settings.adb);
    const int timeout = ini.ReadInteger("Transfer", "PackerTimeout", settings.packerTimeoutSeconds);
    // At most one day, 86400 seconds. StartPacker multiplies by 1000, and 86,400,000 still fits an
    // int.
    settings.packerTimeoutSeconds = timeout >= 1 && timeout <= 24 * 3600 ? timeout : settings.packerTimeoutSeconds;
    return settings;
}

// Builds the controls before SetMode, which writes to them, and takes the project's folder last.
// Without a usable folder the dialog still opens, with Connect off until OnChooseFolder accepts
// one.
Filetransfer::Filetransfer(platform::ini::IniFile& ini, QWidget* parent, std::string toolFolder)
    : QDialog(parent), m_ini(ini), m_settings(TransferSettings::Read(ini)), m_toolFolder(std::move(toolFolder))
{
    // m_toolFolder ends with a slash from here on, because file names are simply appended to it:
    // "/opt/t" becomes "/opt/t/".
    if (m_toolFolder.empty()) {
        m_toolFolder = model::GetAppPath() + "tool/";
    } else if (m_toolFolder.back() != '/') {
        m_toolFolder += '/';
    }
    setWindowTitle(Pick("File transfer ", "文件传输"));
    BuildControls();
    LoadPictures();

    // A short first wait; OnProbeTimer stretches it to 800 ms once it has fired.
    m_probeTimer.setInterval(20);
    connect(&m_probeTimer, &QTimer::timeout, this, &Filetransfer::OnProbeTimer);
    // Started by an accepted reply. Further accepted replies within the 10 ms restart it, so a
    // burst of them ends the probing once. State -1 then makes OnPanelReply ignore stragglers.
    m_acceptTimer.setSingleShot(true);
    m_acceptTimer.setInterval(10);
    connect(&m_acceptTimer, &QTimer::timeout, this, [this] {
        m_probeTimer.stop();
        m_replyState = -1;
        m_probeCount = 0;
        m_send->setEnabled(true);
    });
    // Polls for the package after Send in USB mode, since the packer started at connecting may
    // still be running.
    m_sendTimer.setInterval(30);
    connect(&m_sendTimer, &QTimer::timeout, this, &Filetransfer::OnSendTimer);
    m_pushTimer.setInterval(1000);
    connect(&m_pushTimer, &QTimer::timeout, this, &Filetransfer::ShowPushElapsed);
    connect(this, &Filetransfer::PanelReplyReceived, this, &Filetransfer::OnPanelReply);

    m_address->setText(QString::fromStdString(m_settings.ip));
    m_port->setText(QString::fromStdString(m_settings.port));
    // Send stays off until ShowWifiState or ShowUsbState reports a connection.
    m_send->setEnabled(false);
    SetMode(ModeUsb);

    // The project's own folder, as the one place that knows the project's folders takes it: not
    // another folder a member put at its name. Its identity goes to the packer with its path, so
    // that the packer packs that very folder only, also when the name changes while it starts.
    platform::file::HeldFolder project;
    // Set when another folder stands at the project's name. That case gets a message and marks the
    // dialog as refused; a project folder that is just not set gets the text in the path field
    // alone.
    bool another = false;
    const platform::file::FileResult held = model::HoldProjectFolder(project, another);
    if (held && IsProjectFolderIn(project)) {
        m_projectFolder = model::GetProjectPath();
        m_projectFolderId = model::FolderIdentity(project.Fd());
        m_path->setText(QString::fromStdString(m_projectFolder));
        m_connect->setEnabled(true);
        // The connect step of the initial mode runs once the dialog is up.
        QTimer::singleShot(0, this, [this] { OnConnect(); });
    } else {
        m_path->setText(Q(kNoProjectFolder));
        m_connect->setEnabled(false);
        if (another) {
            m_refused = true;
            MessageLater("The project's folder " + held.reason +
                         ".\r\nNothing of it is packed or sent. Put the project's folder back in its place and open "
                         "this window again, or choose the folder to send with the button beside the path.");
        }
    }
}

// Covers a dialog destroyed without TryClose, which leaves both runs null. The runs' callbacks
// hold `this`, so the programs are stopped before the members go.
Filetransfer::~Filetransfer()
{
    StopPacker();
    if (m_adbRun != nullptr) {
        m_adbRun->Stop();
    }
    LogOutDetached(std::move(m_ftp));
}

void Filetransfer::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* device = new QGroupBox(Pick("Device Connection ", "设备连接"), this);
    auto* deviceLayout = new QGridLayout(device);
    m_addressLabel = new QLabel(Pick("IP ??:", "IP 地址："), device);
    m_address = new QLineEdit(device);
    // Helps with typing only: "999.1" passes here. WifiConnect asks for four parts of 0 to 255.
    m_address->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^(\\d{1,3})(\\.\\d{1,3}){0,3}$")), m_address));
    auto* portLabel = new QLabel(Pick("???:", "端口号："), device);
    m_port = new QLineEdit(device);
    // Lets 0 through, which WifiConnect refuses. In USB mode the port merely has to be non-empty,
    // for MakePackerSettings.
    m_port->setValidator(new QIntValidator(0, 65535, m_port));
    m_connect = new QPushButton(Pick("WIFI Connection ", "WIFI连接"), device);
    deviceLayout->addWidget(m_addressLabel, 0, 0);
    deviceLayout->addWidget(m_address, 0, 1);
    deviceLayout->addWidget(portLabel, 1, 0);
    deviceLayout->addWidget(m_port, 1, 1);
    deviceLayout->addWidget(m_connect, 0, 2, 2, 1);
    layout->addWidget(device);

    auto* files = new QGroupBox(Pick("File Transfer ", "文件传输"), this);
    auto* filesLayout = new QGridLayout(files);
    filesLayout->addWidget(new QLabel(Pick("File path :", "文件路径："), files), 0, 0);
    m_path = new QLineEdit(files);
    m_path->setMinimumWidth(320);
    m_choose = new QPushButton(Pick("..........", "更改目录"), files);
    m_send = new QPushButton(Pick("Send", "传输"), files);
    m_status = new QLabel(QStringLiteral("MSG list"), files);
    filesLayout->addWidget(m_path, 0, 1);
    filesLayout->addWidget(m_choose, 0, 2);
    filesLayout->addWidget(m_status, 1, 0, 1, 2);
    filesLayout->addWidget(m_send, 1, 2);
    m_wifi = new QRadioButton(Pick("WIFI ", "WIFI 连接"), files);
    m_usb = new QRadioButton(Pick("USB ", "USB 连接"), files);
    auto* modes = new QHBoxLayout;
    m_wifiPicture = new QLabel(files);
    m_usbPicture = new QLabel(files);
    for (QLabel* picture : {m_wifiPicture, m_usbPicture}) {
        picture->setFixedSize(48, 48);
        picture->setScaledContents(true);
    }
    modes->addWidget(m_wifiPicture);
    modes->addWidget(m_wifi);
    modes->addWidget(m_usbPicture);
    modes->addWidget(m_usb);
    filesLayout->addLayout(modes, 2, 0, 1, 3);
    layout->addWidget(files);

    auto* info = new QGroupBox(Pick("Device info:", "设备信息："), this);
    auto* infoLayout = new QVBoxLayout(info);
    m_deviceInfo = new QLabel(info);
    m_deviceInfo->setWordWrap(true);
    infoLayout->addWidget(m_deviceInfo);
    layout->addWidget(info);

    m_close = new QPushButton(Pick("Close ", "关闭窗口"), this);
    layout->addWidget(m_close, 0, Qt::AlignRight);

    connect(m_connect, &QPushButton::clicked, this, &Filetransfer::OnConnect);
    connect(m_choose, &QPushButton::clicked, this, &Filetransfer::OnChooseFolder);
    connect(m_send, &QPushButton::clicked, this, &Filetransfer::OnSend);
    // clicked, unlike toggled, is not sent when SetMode calls setChecked, so SetMode does not call
    // itself again through these connections.
    connect(m_wifi, &QRadioButton::clicked, this, [this] { SetMode(ModeWifi); });
    connect(m_usb, &QRadioButton::clicked, this, [this] { SetMode(ModeUsb); });
    connect(m_close, &QPushButton::clicked, this, &Filetransfer::reject);
}

void Filetransfer::LoadPictures()
{
    // A missing or unreadable picture leaves its label empty; the dialog works without it.
    auto load = [](QLabel* label, const std::string& path) {
        QImage image;
        if (!fs::exists(path) || !image.load(QString::fromStdString(path))) {
            return;
        }
        // Brings the picture to four bytes a pixel with plain alpha, the layout that is
        // premultiplied next.
        image = image.convertToFormat(QImage::Format_ARGB32);
        model::CDFCControl::PremultiplyAlpha(image);
        // The colours are premultiplied now: the picture is drawn as such.
        const QImage premultiplied(image.constBits(), image.width(), image.height(),
                                   static_cast<qsizetype>(image.bytesPerLine()), QImage::Format_ARGB32_Premultiplied);
        // `premultiplied` only borrows the pixels of `image`, which ends with this function: the
        // copy gives the pixmap pixels of its own.
        label->setPixmap(QPixmap::fromImage(premultiplied.copy()));
    };
    load(m_wifiPicture, model::GetAppPath() + "image/WIFI.png");
    load(m_usbPicture, model::GetAppPath() + "image/USB.png");
}

// Blocks the caller in the box's own loop, where timers, replies and program outcomes go on being
// handled. Code after a call must allow for state that changed meanwhile.
void Filetransfer::Message(const std::string& text)
{
    platform::ui::ShowMessageBox(text, BoxCaption(), platform::ui::MbOk | platform::ui::MbIconWarning);
}

// For places that must not block or are not ready for a box, such as the constructor. The text is
// copied because it outlives the caller's, and with the dialog as context the call is dropped if
// the dialog goes first.
void Filetransfer::MessageLater(const std::string& text)
{
    QMetaObject::invokeMethod(
        this, [this, text] { Message(text); }, Qt::QueuedConnection);
}

// The error_code forms do not throw: a folder that cannot be looked into counts as no project
// folder.
bool Filetransfer::IsProjectFolder(const std::string& folder) const
{
    std::error_code error;
    return !folder.empty() && fs::exists(fs::path(folder) / "Project.xml", error) &&
           fs::is_directory(fs::path(folder) / "Widget_img", error);
}

// The same test made through the held folder, so it speaks of that very folder even if its name
// now leads elsewhere. Flag 0 follows links, so a linked Project.xml counts.
bool Filetransfer::IsProjectFolderIn(const platform::file::HeldFolder& folder)
{
    struct stat file {};
    struct stat pictures {};
    return folder.Fd() >= 0 && ::fstatat(folder.Fd(), "Project.xml", &file, 0) == 0 &&
           ::fstatat(folder.Fd(), packer::kWidgetPictureFolder, &pictures, 0) == 0 && S_ISDIR(pictures.st_mode);
}

// True while a logon, adb or the packer runs. After a USB connect this lasts until the packer
// ends, so the button does not disconnect under it. The wait in OnSendTimer is not covered, which
// is why OnConnect asks for m_sending as well.
bool Filetransfer::Busy() const
{
    return m_loggingOn || (m_adbRun != nullptr && m_adbRun->Running()) ||
           (m_packerRun != nullptr && m_packerRun->Running());
}

bool Filetransfer::AdbRunning() const
{
    return m_adbRun != nullptr && m_adbRun->Running();
}

QString Filetransfer::StatusText() const
{
    return m_status->text();
}

QString Filetransfer::ConnectButtonText() const
{
    return m_connect->text();
}

QString Filetransfer::DeviceInfoText() const
{
    return m_deviceInfo->text();
}

bool Filetransfer::ConnectEnabled() const
{
    return m_connect->isEnabled();
}

bool Filetransfer::SendEnabled() const
{
    return m_send->isEnabled();
}

// Any value but ModeWifi means USB. adb outcomes of the connect chain compare m_mode, so a device
// list that arrives after a switch to WiFi is dropped.
void Filetransfer::SetMode(int mode)
{
    m_mode = mode == ModeWifi ? ModeWifi : ModeUsb;
    (m_mode == ModeWifi ? m_wifi : m_usb)->setChecked(true);
    m_connect->setText(Q(m_mode == ModeWifi ? "WIFI连接" : "USB连接"));
    ShowModeControls();
}

void Filetransfer::ShowModeControls()
{
    m_addressLabel->setVisible(m_mode == ModeWifi);
    m_address->setVisible(m_mode == ModeWifi);
    m_deviceInfo->setVisible(m_mode == ModeUsb);
}

// While connected, address, port and folder are locked, so the packer is given the port the logon
// used and the folder shown. It writes the status line too, so a caller with a message of its own
// sets that afterwards.
void Filetransfer::ShowWifiState(bool connected)
{
    m_connect->setText(Q(connected ? "断开连接" : "连接设备"));
    m_status->setText(Q(connected ? "已连接FTP服务器连接" : "已断开FTP服务器连接"));
    m_address->setEnabled(!connected);
    m_port->setEnabled(!connected);
    m_choose->setEnabled(!connected);
    m_send->setEnabled(connected);
    m_path->setReadOnly(connected);
}

// The USB counterpart. The address fields stay as they are, being hidden in this mode, and the
// device text is cleared when the connection ends.
void Filetransfer::ShowUsbState(bool connected)
{
    m_connect->setText(Q(connected ? "断开USB连接" : "USB连接设备"));
    m_status->setText(Q(connected ? "已连接触摸设备" : "已断开触摸设备"));
    m_choose->setEnabled(!connected);
    m_send->setEnabled(connected);
    m_path->setReadOnly(connected);
    if (!connected) {
        m_deviceInfo->clear();
    }
}

// One button for both directions: in WiFi mode a held FTP session means disconnect, in USB mode
// UsbConnect decides by m_usbConnected. The constructor also queues a call to it.
void Filetransfer::OnConnect()
{
    if (Busy() || m_sending) {
        return;
    }
    if (m_mode == ModeWifi) {
        if (m_ftp) {
            WifiDisconnect();
        } else {
            WifiConnect();
        }
    } else {
        UsbConnect();
    }
}

void Filetransfer::OnChooseFolder()
{
    std::optional<std::string> chosen;
    // The chooser runs a loop of its own, in which the packer or adb may end: the dialog does not
    // go while it is open.
    const platform::ui::OpenLoopScope choosing;
    // A set chooseFolder hook answers in place of the file dialog.
    if (chooseFolder) {
        chosen = chooseFolder();
    } else {
        const QString folder = QFileDialog::getExistingDirectory(this, Q(kChooseFolderTitle), m_path->text());
        if (!folder.isEmpty()) {
            chosen = folder.toStdString();
        }
    }
    // A cancelled choice becomes "/" here and then has to pass the project check like any other
    // folder.
    std::string folder = chosen.value_or(std::string());
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    // The folder chosen is the one packed: its identity is taken now.
    platform::file::HeldFolder held;
    // First by name, then the folder is held and looked at again through the handle, so the
    // identity stored below belongs to the folder that passed the check.
    if (!IsProjectFolder(folder) || !platform::file::HoldFolderPath(folder, held) || !IsProjectFolderIn(held)) {
        Message(kWrongFolder);
        return;
    }
    // Path and identity change together: the packer gets both, and a path with an older identity
    // would name two different folders.
    m_projectFolder = folder;
    m_projectFolderId = model::FolderIdentity(held.Fd());
    m_path->setText(QString::fromStdString(folder));
    // A package made earlier belongs to the previous folder and must not be pushed for this one;
    // the next StartPacker makes a new one.
    m_packageReady = false;
    m_connect->setEnabled(true);
}

// Collects what the packer needs, or shows the parameter error and gives nothing. The address
// logged on to goes before the field's text; without a WiFi logon so far the field counts, in USB
// mode too, although it is hidden there.
std::optional<PackerSettings> Filetransfer::MakePackerSettings() const
{
    const std::string address = m_panelAddress.empty() ? m_address->text().toStdString() : m_panelAddress;
    const std::string port = m_port->text().trimmed().toStdString();
    if (m_projectFolder.empty() || address.empty() || port.empty()) {
        platform::ui::ShowMessageBox(kParameterError, BoxCaption(), platform::ui::MbOk | platform::ui::MbIconWarning);
        return std::nullopt;
    }
    PackerSettings settings;
    settings.projectFolder = m_projectFolder;
    settings.projectFolderId = m_projectFolderId;
    settings.toolFolder = m_toolFolder;
    settings.settingsFile = m_toolFolder + packer::kSettingsFileName;
    settings.packerPath = m_toolFolder + packer::kPackerProgramName;
    settings.packageName = packer::kPackageName;
    settings.panelAddress = address;
    settings.ftpPort = port;
    return settings;
}

// ---- WiFi ----

void Filetransfer::WifiConnect()
{
    // The fields are checked here, the logon runs on a pool thread, and OnLogonDone finishes on
    // the window's thread. A bad address or port gets the same message as a failed logon.
    const QStringList parts = m_address->text().trimmed().split(QLatin1Char('.'));
    QHostAddress address;
    bool portOk = false;
    const int port = m_port->text().trimmed().toInt(&portOk);
    bool addressOk = parts.size() == 4;
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        addressOk = addressOk && ok && value >= 0 && value <= 255;
    }
    if (addressOk) {
        address = QHostAddress(QStringLiteral("%1.%2.%3.%4")
                                   .arg(parts[0].toInt())
                                   .arg(parts[1].toInt())
                                   .arg(parts[2].toInt())
                                   .arg(parts[3].toInt()));
    }
    if (!addressOk || address.isNull() || !portOk || port < 1 || port > 65535) {
        Message(kLogonFailed);
        return;
    }
    // Keeps Busy() true until OnLogonDone, so no second logon can start meanwhile.
    m_loggingOn = true;
    m_connect->setEnabled(false);
    const std::string host = address.toString().toStdString();
    const std::string user = m_settings.ftpUser;
    const std::string password = m_settings.ftpPassword;
    // The dialog may be destroyed while the logon waits. The pointer is looked at when the report
    // runs on the window's thread, where the dialog is destroyed as well, so the two cannot
    // overlap.
    QPointer<Filetransfer> self(this);
    // Built here, on the window's thread; the worker only hands it back to this thread.
    std::function<void(std::shared_ptr<Poco::Net::FTPClientSession>)> report =
        [self, address](std::shared_ptr<Poco::Net::FTPClientSession> session) {
            if (self) {
                self->OnLogonDone(std::move(session), address);
            } else {
                // Nobody is left to own the session: it is logged out, not just dropped on the
                // window's thread.
                LogOutDetached(std::move(session));
            }
        };
    // The task gets copies of host, port, user and password and does not touch the dialog, which
    // belongs to the other thread.
    QThreadPool::globalInstance()->start([host, port, user, password, report = std::move(report)]() mutable {
        std::shared_ptr<Poco::Net::FTPClientSession> session;
        try {
            // Ten seconds, for the connect and for each wait on the socket afterwards. Connecting
            // the socket here, before the session has it, gives the connect this limit too.
            const Poco::Timespan timeout(10, 0);
            Poco::Net::StreamSocket socket;
            socket.connect(Poco::Net::SocketAddress(host, static_cast<Poco::UInt16>(port)), timeout);
            socket.setReceiveTimeout(timeout);
            socket.setSendTimeout(timeout);
            // `true` has the session read the server's greeting, which is still unread on the
            // socket connected here.
            session = std::make_shared<Poco::Net::FTPClientSession>(socket, true);
            session->setTimeout(timeout);
            session->login(user, password);
            if (!session->isOpen()) {
                session.reset();
            }
        } catch (...) {
            // Whatever failed, a null session is the whole report; OnLogonDone turns it into one
            // message.
            session.reset();
        }
        // The application object is the context because it lives on the window's thread and
        // outlasts the dialog. With the dialog as context, a session for a closed dialog would not
        // get its logout.
        QMetaObject::invokeMethod(
            qApp, [report = std::move(report), session = std::move(session)]() mutable { report(std::move(session)); },
            Qt::QueuedConnection);
    });
}

// Second half of WifiConnect, on the window's thread. The busy state is taken back first, as the
// boxes below run a loop in which the user can act again.
void Filetransfer::OnLogonDone(std::shared_ptr<Poco::Net::FTPClientSession> session, const QHostAddress& address)
{
    m_loggingOn = false;
    m_connect->setEnabled(true);
    // The dialog was closed during the logon: the new session is logged out, not kept.
    if (m_closing) {
        LogOutDetached(std::move(session));
        return;
    }
    if (!session) {
        Message(kLogonFailed);
        return;
    }
    m_ftp = std::move(session);
    m_panelAddress = address.toString().toStdString();

    delete m_udp;
    m_udp = new QUdpSocket(this);
    // For UDP this sends nothing: it fixes the peer, so datagrams from other addresses are not
    // delivered. Whether the panel answers is found out by the probes.
    m_udp->connectToHost(address, static_cast<quint16>(m_settings.udpPort));
    if (m_udp->state() != QAbstractSocket::ConnectedState && !m_udp->waitForConnected(3000)) {
        delete m_udp;
        m_udp = nullptr;
        // Without the panel's command socket the logon is of no use.
        LogOut();
        Message(kUdpFailed);
        return;
    }
    connect(m_udp, &QUdpSocket::readyRead, this, &Filetransfer::ReadDatagrams);
    m_connected = true;
    // OnProbeTimer left the interval at 800 ms if there was a connection before.
    m_probeTimer.setInterval(20);
    m_probeTimer.start();
    ShowWifiState(true);
}

void Filetransfer::LogOut()
{
    LogOutDetached(std::move(m_ftp));
    m_ftp.reset();
}

// Also called after a successful upload. Frame 4 has to go out before the socket is deleted, and
// m_udp is set to null because SendUdpFrame, ReadDatagrams and OnProbeTimer test it.
void Filetransfer::WifiDisconnect()
{
    m_connected = false;
    LogOut();
    SendUdpFrame(4);
    m_probeTimer.stop();
    m_acceptTimer.stop();
    delete m_udp;
    m_udp = nullptr;
    ShowWifiState(false);
}

// Does nothing for an unknown frame type or without a connected socket, so callers need not check
// the state. Unlike SendPanelFrame it shows no message.
void Filetransfer::SendUdpFrame(int type)
{
    const auto frame = PanelFrame::OfType(type);
    if (m_udp == nullptr || !frame || m_udp->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    m_udp->write(frame->data(), static_cast<qint64>(PanelFrame::size()));
}

// Sends one probe a tick until a reply is accepted or the limit is reached.
void Filetransfer::OnProbeTimer()
{
    if (m_udp == nullptr || m_udp->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    m_probeTimer.setInterval(800);
    if (m_probeCount >= kProbesWithoutAnswer) {
        // Eight probes went out and none was accepted: the connection stays, probing stops.
        m_probeTimer.stop();
        // Counting starts anew with the next connection. This comes before the box, as ticks and
        // replies go on being handled while it is open.
        m_probeCount = 0;
        Message(kProbeOvertime);
        return;
    }
    // Marks a probe as out: OnPanelReply listens in this state only.
    m_replyState = 1;
    SendUdpFrame(0);
    ++m_probeCount;
}

void Filetransfer::ReadDatagrams()
{
    while (m_udp != nullptr && m_udp->hasPendingDatagrams()) {
        const qint64 size = m_udp->pendingDatagramSize();
        // The pending size can be -1; the clamp makes that an empty buffer, and the test below
        // then skips the datagram.
        QByteArray datagram(static_cast<qsizetype>(std::clamp<qint64>(size, 0, 65536)), '\0');
        const qint64 read = m_udp->readDatagram(datagram.data(), datagram.size());
        if (read < 0 || read != size) {
            continue;
        }
        // A datagram that is no known reply is passed over without a message.
        if (const auto reply =
                ParsePanelReply(std::string_view(datagram.constData(), static_cast<std::size_t>(read)))) {
            emit PanelReplyReceived(*reply == PanelReply::Accepted);
        }
    }
}

// An accepted reply starts m_acceptTimer, which ends the probing. A refused one leaves the state
// as it is, so the probes go on.
void Filetransfer::OnPanelReply(bool accepted)
{
    if (m_replyState != 1) {
        return;
    }
    if (accepted) {
        m_acceptTimer.start();
    } else {
        // Every waiting datagram is read first; the box comes after, and replies that arrive
        // while it is open are read as they come.
        MessageLater(kReplyRefused);
    }
}

// ---- Send and the packer ----

void Filetransfer::OnSend()
{
    // In WiFi mode the packer packs and uploads in one run, and m_sending stays set until
    // OnPackerDone. In USB mode the package was started at connecting, so m_sendTimer just waits
    // for it.
    if (m_sending || !m_connected) {
        return;
    }
    m_sending = true;
    if (m_mode == ModeWifi) {
        m_send->setEnabled(false);
        // No outcome will come for a packer that was not started, so the sending state is taken
        // back here.
        if (!StartPacker(true)) {
            m_sending = false;
            m_send->setEnabled(true);
        }
        return;
    }
    m_status->setText(Q("文件准备上传..."));
    m_send->setEnabled(false);
    m_sendTimer.start();
}

// Starts one packer run and returns without waiting; OnPackerDone gets the result. False means
// that no run is to be expected, the reason having been shown, or that the dialog is closing.
bool Filetransfer::StartPacker(bool upload)
{
    const std::optional<PackerSettings> settings = MakePackerSettings();
    if (!settings) {
        return false;
    }
    // An earlier packer is stopped before its package and settings file are deleted below, so that
    // two runs do not work on the same files.
    StopPacker();
    m_packageReady = false;
    m_settingsFileWritten.reset();
    m_leftOut.clear();
    // The packer runs by the settings written here, from the tool folder: only where no one but the
    // user and the superuser could change the folder or the packer.
    if (const OthersMayChange untrusted = OthersMayChangeOf(settings->toolFolder, settings->packerPath);
        !untrusted.named.empty()) {
        m_refused = true;
        Message(untrusted.named + " " + packer::kOthersMayChange +
                "; the packer's settings are not written there and the packer is not run: nothing was packed or "
                "sent.\r\n" +
                untrusted.step);
        return false;
    }
    // Files of an earlier run must not pass for this run's.
    for (const std::string& stale : {settings->toolFolder + settings->packageName, settings->settingsFile}) {
        std::error_code error;
        // A file that does not exist is no error here; an error means that something stands at the
        // name and cannot be removed, or that the folder cannot be used.
        fs::remove(stale, error);
        if (error) {
            m_refused = true;
            Message("the tool folder " + settings->toolFolder + " cannot be written: " + error.message() + "\r\n" +
                    packer::kInstallWhereOnlyYouMayWrite);
            return false;
        }
    }
    // For the packer alone: only the user may read or write it, whatever the umask (a team's
    // setgid tool folder under umask 002 would give his group the right to write its settings).
    platform::ini::IniFile init(settings->settingsFile, 0600);
    // The settings file is also the sign of completion: OnPackerDone takes a file still there as a
    // packer that did not finish. bUpload is 1 for WiFi and 0 for USB, where adb brings the
    // package over.
    const platform::file::FileResult written = init.WriteStrings({
        {packer::kZipSection, "Projectpath", settings->projectFolder},
        {packer::kZipSection, "Packagename", settings->packageName},
        {packer::kZipSection, packer::kProjectFolderIdKey, settings->projectFolderId},
        {packer::kFtpSection, "IP", settings->panelAddress},
        {packer::kFtpSection, "nPort", settings->ftpPort},
        {packer::kFtpSection, "bUpload", upload ? "1" : "0"},
    });
    if (!written.ok) {
        m_refused = true;
        Message("the tool folder " + settings->toolFolder + " cannot be written: " + written.reason + "\r\n" +
                packer::kInstallWhereOnlyYouMayWrite);
        return false;
    }
    // Which file was written: another file may stand at the name by the time the packer ends (one
    // the packer or another program put there).
    m_settingsFileWritten = OwnRegularFileAt(settings->settingsFile);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // User and password go to the packer through its environment and are not among the settings
    // written to the file above.
    environment.insert(QString::fromUtf8(packer::kFtpUserVariable), QString::fromStdString(m_settings.ftpUser));
    environment.insert(QString::fromUtf8(packer::kFtpPasswordVariable), QString::fromStdString(m_settings.ftpPassword));
    m_settingsFilePath = settings->settingsFile;
    m_packagePath = settings->toolFolder + settings->packageName;
    m_packerUpload = upload;
    // Stored in m_packerRun before Start, because the outcome can arrive while Start is still
    // running and OnPackerDone looks at the member.
    m_packerRun = new ToolRun(
        QString::fromStdString(settings->packerPath), {}, QString::fromStdString(settings->toolFolder), environment,
        m_settings.packerTimeoutSeconds * 1000, [this](const ToolOutcome& outcome) { OnPackerDone(outcome); }, this);
    m_packerRun->Start();
    // A packer that could not start at all may have closed the dialog already.
    return !m_closing;
}

void Filetransfer::StopPacker()
{
    if (m_packerRun != nullptr) {
        m_packerRun->Stop();
        m_packerRun->deleteLater();
        m_packerRun = nullptr;
    }
}

// Success takes an outcome that succeeded, a settings file that is gone and, without upload, a
// package in the tool folder. An empty `reason` stands for success from there on.
void Filetransfer::OnPackerDone(const ToolOutcome& outcome)
{
    if (m_packerRun != nullptr) {
        // This runs inside the run's own callback, so the run may be deleted only after the return
        // to the event loop.
        m_packerRun->deleteLater();
        m_packerRun = nullptr;
    }
    std::error_code error;
    const bool settingsGone = !fs::exists(m_settingsFilePath, error);
    std::string reason;
    if (!outcome.Succeeded()) {
        reason = outcome.Reason("the packer");
    } else if (!settingsGone) {
        reason = "the packer did not finish: " + m_settingsFilePath + " is still there";
    } else if (!m_packerUpload && !fs::exists(m_packagePath, error)) {
        reason = "the packer left no " + m_packagePath;
    }
    // m_settingsFileWritten is tested first because two empty results compare equal: without the
    // test, a file that could not be identified when written would pass for this run's.
    if ((!outcome.Succeeded() || !settingsGone) && m_settingsFileWritten &&
        OwnRegularFileAt(m_settingsFilePath) == m_settingsFileWritten) {
        // A stopped or failed packer may leave its settings behind; the next start deletes
        // them anyway, but no stale file stays meanwhile. Only the file this run wrote goes:
        // another member's settings file put at the name in a shared tool folder stays.
        fs::remove(m_settingsFilePath, error);
    }
    m_settingsFileWritten.reset();
    if (reason.empty()) {
        m_leftOut = packer::LeftOutEntries(outcome.output);
    }
    if (m_packerUpload) {
        m_sending = false;
        if (!reason.empty()) {
            // The logon is still there after a failed pack, so Send can be tried again without
            // connecting anew.
            m_send->setEnabled(m_connected);
            m_status->setText(Q("zip package process failed!!!"));
            Message("zip package process failed!!!\r\n" + reason);
            return;
        }
        // Has to come before WifiDisconnect, which deletes the socket.
        SendUdpFrame(2);
        WifiDisconnect();
        // After WifiDisconnect, which writes its own text to the status line.
        m_status->setText(Q(kUploaded));
        ShowLeftOut();
        return;
    }
    if (reason.empty()) {
        // OnSendTimer waits for this flag if Send was pressed already; otherwise a later Send
        // finds it set.
        m_packageReady = true;
        return;
    }
    // Without a package nothing can be sent: the dialog closes. A box still open (the packer's end
    // is handled inside the loop of any box up, such as a failed frame's) is answered first: this
    // failure is told after it, and the dialog closes only then, not under the code that showed it.
    m_sending = false;
    // The package will not come, so the wait for it ends. With m_sending off, the close() below
    // does not make TryClose ask about a running transfer.
    m_sendTimer.stop();
    platform::ui::WhenBoxesAnswered(this, [this, text = std::string(kPackageFailed) + "\r\n" + reason] {
        Message(text);
        close();
    });
}

// ---- USB ----

QString Filetransfer::AdbProgram()
{
    // An empty result means not found, which RunAdb reports. "adb" is looked up on PATH,
    // "/opt/x/adb" is taken as it stands, and "tools/adb" gives nothing.
    const QString name = QString::fromStdString(m_settings.adb);
    if (name.isEmpty()) {
        return {};
    }
    if (name.contains(QLatin1Char('/'))) {
        // Only a full path is taken as it stands; a bare name is looked up on PATH alone,
        // never in the current or the tool folder.
        return fs::path(m_settings.adb).is_absolute() ? name : QString();
    }
    QStringList folders;
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // A relative entry ("." or "bin") would name the current folder: left out.
        if (QDir::isAbsolutePath(folder)) {
            folders.append(folder);
        }
    }
    // With an empty list findExecutable would search PATH by itself, relative entries included;
    // the test keeps them out.
    return folders.isEmpty() ? QString() : QStandardPaths::findExecutable(name, folders);
}

// Runs adb once and hands the outcome to `done`. A run still going is stopped first. When adb is
// not found a message is shown, m_adbRun stays null and `done` is not called.
void Filetransfer::RunAdb(const QStringList& arguments, int timeoutMs, void (Filetransfer::*done)(const ToolOutcome&))
{
    if (m_adbRun != nullptr) {
        m_adbRun->Stop();
        m_adbRun->deleteLater();
        m_adbRun = nullptr;
    }
    const QString program = AdbProgram();
    if (program.isEmpty()) {
        Message(std::string(kAdbNotStarted) + "\r\n" + m_settings.adb + " not found");
        return;
    }
    m_connect->setEnabled(false);
    m_adbRun = new ToolRun(
        program, arguments, QString::fromStdString(m_toolFolder), QProcessEnvironment::systemEnvironment(), timeoutMs,
        [this, done](const ToolOutcome& outcome) {
            // The finished run is put away before `done` is called, because `done` may start the
            // next one: OnDevicesListed calls RunAdb again, and clearing the member afterwards
            // would lose that new run.
            m_adbRun->deleteLater();
            m_adbRun = nullptr;
            // Connect needs a project folder, since the USB chain goes on to the packer.
            m_connect->setEnabled(!m_projectFolder.empty());
            (this->*done)(outcome);
        },
        this);
    m_adbRun->Start();
}

// Disconnects when connected, else begins the chain: device list, port forward, packer, first
// frame. Each step starts the next from its outcome handler.
void Filetransfer::UsbConnect()
{
    if (m_usbConnected) {
        UsbDisconnect();
        return;
    }
    RunAdb({QStringLiteral("devices")}, kAdbTimeoutMs, &Filetransfer::OnDevicesListed);
}

void Filetransfer::OnDevicesListed(const ToolOutcome& outcome)
{
    // The mode may have been switched or the dialog closed while adb ran; the chain then ends
    // without a message.
    if (m_mode != ModeUsb || m_closing) {
        return;
    }
    if (!outcome.started) {
        Message(std::string(kAdbNotStarted) + "\r\n" + outcome.Reason("adb"));
        return;
    }
    // Output cut off by the timeout is not read: it counts as no device.
    const std::string device = outcome.timedOut ? std::string() : ParseAdbDevices(outcome.output);
    if (device.empty()) {
        m_usbConnected = false;
        m_deviceInfo->setText(Q(kNoDevice));
        return;
    }
    // The name itself is not shown.
    m_deviceInfo->setText(Q(kDeviceOnline));
    // Connections to localPort on this computer go on to port 9900 of the device; SendPanelFrame
    // relies on this.
    RunAdb({QStringLiteral("forward"), QStringLiteral("tcp:%1").arg(m_settings.localPort), QStringLiteral("tcp:9900")},
           kAdbTimeoutMs, &Filetransfer::OnForwarded);
}

// Last step of the USB connect. The packer is only started here, so the connection is shown while
// the package is still being made; OnSendTimer does the waiting.
void Filetransfer::OnForwarded(const ToolOutcome& outcome)
{
    if (m_mode != ModeUsb || m_closing) {
        return;
    }
    if (!outcome.Succeeded()) {
        Message("adb forward failed:\r\n" + outcome.Reason("adb"));
        return;
    }
    if (!StartPacker(false)) {
        return;
    }
    // The connected flags are set after this, so a frame that could not be sent leaves the dialog
    // unconnected.
    if (!SendPanelFrame(0)) {
        return;
    }
    m_connected = true;
    m_usbConnected = true;
    ShowUsbState(true);
}

// State and controls are set back first, because the frame can block for seconds and show a box on
// failure.
void Filetransfer::UsbDisconnect()
{
    m_connected = false;
    m_usbConnected = false;
    ShowUsbState(false);
    // Off just while OnPushed disconnects after a finished transfer, which has sent frame 2
    // already.
    if (m_closeFrame) {
        SendPanelFrame(4);
    }
}

// Comes every 30 ms after Send and does nothing until the package is ready. If the packer fails,
// OnPackerDone stops the timer.
void Filetransfer::OnSendTimer()
{
    if (!m_packageReady) {
        return;
    }
    // Before the frame: a box shown for a failed frame runs a loop in which another tick would
    // start the push a second time.
    m_sendTimer.stop();
    m_status->setText(Q("文件正在上传..."));
    SendPanelFrame(1);
    // The package is named without its folder, which works because RunAdb hands the tool folder to
    // the run, and StartPacker expects the package there.
    RunAdb({QStringLiteral("push"), QString::fromUtf8(packer::kPackageName), QString::fromUtf8(kPushTarget)},
           kPushTimeoutMs, &Filetransfer::OnPushed);
    // adb was not found, so OnPushed will not be called and the sending state is taken back here.
    if (m_adbRun == nullptr) {
        m_sending = false;
        m_send->setEnabled(m_connected);
        return;
    }
    m_pushClock.start();
    m_pushTimer.start();
}

void Filetransfer::ShowPushElapsed()
{
    if (!m_pushClock.isValid()) {
        m_pushTimer.stop();
        return;
    }
    const qint64 seconds = m_pushClock.elapsed() / 1000;
    // Minutes and two-digit seconds: 65 seconds show as 1:05.
    m_status->setText(QStringLiteral("%1 %2:%3")
                          .arg(Q("文件正在上传..."))
                          .arg(seconds / 60)
                          .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void Filetransfer::OnPushed(const ToolOutcome& outcome)
{
    // Stopped first, so that a tick of the elapsed time cannot write over the status set below.
    m_pushTimer.stop();
    m_pushClock.invalidate();
    if (m_closing) {
        return;
    }
    m_sending = false;
    if (!outcome.Succeeded()) {
        m_send->setEnabled(m_connected);
        m_status->setText(Q("adb push failed"));
        Message("adb push failed:\r\n" + outcome.Reason("adb"));
        return;
    }
    // The disconnect and the success text follow only when this frame went out; SendPanelFrame has
    // shown the reason otherwise.
    if (!SendPanelFrame(2)) {
        return;
    }
    m_closeFrame = false;
    UsbDisconnect();
    m_closeFrame = true;
    // After UsbDisconnect, since ShowUsbState writes the status line too.
    m_status->setText(Q(kUploaded));
    ShowLeftOut();
}

// Tells which entries the packer left out of a package that was sent. The list is filled by
// OnPackerDone on success and emptied when the next packer run is prepared.
void Filetransfer::ShowLeftOut()
{
    if (m_leftOut.empty()) {
        return;
    }
    // One line a name, in a scrolling list: however many were left out, the box fits on the screen.
    std::vector<std::string> names;
    for (const std::string& entry : m_leftOut) {
        names.push_back("    " + entry);
    }
    platform::ui::ShowMessageBoxWithList(
        "Left out of the package sent, as only you may read them and others may reach the project's folder " +
            m_projectFolder + ":",
        names,
        "To send them, let your team read them (chmod g+r, and g+rx for a folder), or keep the project in a folder "
        "only you may enter.",
        BoxCaption(), platform::ui::MbOk | platform::ui::MbIconWarning);
}

// Opens a connection of its own for one frame, through the port adb forwards, and blocks the
// window meanwhile. On failure it shows the reason and returns false, so callers just stop.
bool Filetransfer::SendPanelFrame(int type)
{
    const auto frame = PanelFrame::OfType(type);
    if (!frame) {
        Message(kIllegalFrame);
        return false;
    }
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_settings.localPort));
    if (!socket.waitForConnected(kFrameTimeoutMs)) {
        Message(socket.errorString().toStdString());
        return false;
    }
    if (socket.write(frame->data(), static_cast<qint64>(PanelFrame::size())) !=
        static_cast<qint64>(PanelFrame::size())) {
        Message(socket.errorString().toStdString());
        return false;
    }
    // write only puts the bytes in the socket's buffer; they are waited for here, as the socket
    // ends with this method.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kFrameTimeoutMs)) {
            Message(socket.errorString().toStdString());
            return false;
        }
    }
    socket.disconnectFromHost();
    // The socket may be closed already, and then there is nothing to wait for. The result of the
    // wait is not used, as the frame has been written by now.
    if (socket.state() != QAbstractSocket::UnconnectedState) {
        socket.waitForDisconnected(kFrameTimeoutMs);
    }
    return true;
}

// ---- Closing ----

bool Filetransfer::TryClose()
{
    // A second call, such as a close() queued behind a box, finds the work done and lets the
    // dialog go.
    if (m_closing) {
        return true;
    }
    if (m_sending) {
        const int answer =
            platform::ui::ShowMessageBox(UseChinese() ? "文件正在传输中， 是否选择直接中断传输???"
                                                      : "Whether to interrupt  directly during file transmission???",
                                         BoxCaption(), platform::ui::MbOkCancel | platform::ui::MbIconQuestion);
        // Refusing leaves everything running, since nothing has been stopped yet.
        if (answer != platform::ui::IdOk) {
            return false;
        }
    }
    // Set before the programs are stopped, so that outcomes arriving from here on start no further
    // step.
    m_closing = true;
    m_sendTimer.stop();
    m_pushTimer.stop();
    m_probeTimer.stop();
    m_acceptTimer.stop();
    StopPacker();
    if (m_adbRun != nullptr) {
        m_adbRun->Stop();
        m_adbRun->deleteLater();
        m_adbRun = nullptr;
    }
    // The panel gets frame 4 on the way its mode uses. Over UDP it has to leave before the socket
    // is deleted.
    if (m_mode == ModeUsb && m_connected) {
        SendPanelFrame(4);
    } else if (m_mode == ModeWifi && m_connected) {
        LogOut();
        SendUdpFrame(4);
        delete m_udp;
        m_udp = nullptr;
    }
    m_connected = false;
    m_sending = false;
    // Saves what stands in the fields, whether or not a connection was made with it;
    // TransferSettings::Read takes it up the next time.
    m_ini.WriteStrings({{"Path", "IP", m_address->text().trimmed().toStdString()},
                        {"Path", "nPort", m_port->text().trimmed().toStdString()}});
    return true;
}

// The Close button, Escape and the window's own close all end up here, so none of them gets past
// TryClose.
void Filetransfer::reject()
{
    if (TryClose()) {
        QDialog::reject();
    }
}

// ---- The main frame's transfer command ----

void InstallTransferCommand(CMainFrame& frame, platform::ini::IniFile& ini)
{
    // The handlers share this one pointer. It turns null by itself when the dialog is deleted, so
    // none of them can reach a dialog that is gone.
    auto window = std::make_shared<QPointer<Filetransfer>>();
    // A dialog closed but not deleted yet (a box of it still open) is no longer the open one.
    frame.transferWindowOpen = [window] { return !window->isNull() && (*window)->isVisible(); };
    frame.raiseTransferWindow = [window] {
        if (Filetransfer* dialog = *window) {
            dialog->showNormal();
            dialog->raise();
            dialog->activateWindow();
        }
    };
    // Tells whether the dialog has turned down the project's folder, the tool folder or the
    // packer; false when there is no dialog.
    frame.transferWindowRefused = [window] {
        const Filetransfer* dialog = *window;
        return dialog != nullptr && dialog->Refused();
    };
    frame.closeTransferWindow = [window] {
        if (Filetransfer* dialog = *window) {
            dialog->close();
        }
    };
    // `frame` and `ini` are held by reference and must outlive the command. The frame is the
    // dialog's parent, which FindTransferWindow relies on.
    frame.SetCommandHandler(ID_TRANSFER, [&frame, &ini, window] {
        auto* dialog = new Filetransfer(ini, &frame);
        // Not deleted under a box or loop still open: the code that showed it would return into a
        // dialog that is gone.
        QObject::connect(dialog, &QDialog::finished, dialog,
                         [dialog] { platform::ui::DeleteWhenBoxesAnswered(dialog); });
        *window = dialog;
        // show, not exec: the handler returns at once, and the finished connection above cleans up
        // later.
        dialog->show();
    });
}

// Looks at direct children only, as InstallTransferCommand makes the dialog one. Hidden ones,
// closed and still waiting for deletion, are passed over.
Filetransfer* FindTransferWindow(const CMainFrame& frame)
{
    for (Filetransfer* dialog : frame.findChildren<Filetransfer*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace pages::designer
