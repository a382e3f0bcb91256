/*
 * Asks for a password and then lets the user edit the player's mode, network address, port, panel
 * id and project folder. The two modal dialogs run one after the other, and the second is built
 * once the first is confirmed. Its constructor copies the shared settings from GetSettings() into
 * members and widgets. Clicks on a mode and a chosen folder change the members alone, while the
 * network fields stay in their widgets until OK is pressed. OnOK checks and writes the values
 * back, so Cancel leaves the settings as they were.
 */
#include "pages/player/ui/SettingsDialogs.h"

#include "pages/player/PlayerSettings.h"
#include "platform/ui/MessageBox.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace pages::player::ui {

namespace {

const char* const kCaption = "Tobrel";

QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(UseChineseTexts() ? chinese : english);
}

void Tell(const std::string& text)
{
    platform::ui::ShowMessageBox(text, kCaption, platform::ui::MbOk);
}

// Compares code units with the ASCII ranges, so digits of other scripts, which QChar::isDigit
// would accept, are refused.
bool IsHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// The four fields of a dotted IPv4 address; 255.255.255.255 for a text that is none.
std::array<int, 4> ParseAddress(const std::string& host)
{
    std::array<int, 4> fields{};
    std::size_t field = 0;
    int value = -1;
    // The added dot closes the last field through the same branch as the others. It also makes a
    // host that already ends in a dot fail, because the extra field is empty.
    for (const char c : host + ".") {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            // Tested after each digit, so a long run of digits is refused before value can
            // overflow.
            if (value > 255) {
                return {255, 255, 255, 255};
            }
        } else if (c == '.' && value >= 0 && field < 4) {
            // A fifth field finds field at 4 and takes the failing branch, so the array is not
            // overrun.
            fields[field++] = value;
            value = -1;
        } else {
            return {255, 255, 255, 255};
        }
    }
    return field == 4 ? fields : std::array<int, 4>{255, 255, 255, 255};
}

}  // namespace

bool UseChineseTexts()
{
    // Looks at the language of the application's default locale alone, so every script and region
    // of Chinese counts.
    return QLocale().language() == QLocale::Chinese;
}

// ---- Chexedit -----------------------------------------------------------------------------

void Chexedit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Keys that type nothing, such as arrows, Delete or Enter, must reach QLineEdit, or the field
    // could not be edited or left by keyboard.
    if (event->key() == Qt::Key_Backspace || text.isEmpty() || !text.at(0).isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QLineEdit::keyPressEvent(event);  // shortcuts (paste, select all) are no typed characters
        return;
    }
    // One key event can carry several characters; they are taken together or not at all. Pasted
    // text does not come through this test, so IsNetworkInputValid checks the digits again.
    if (std::all_of(text.begin(), text.end(), IsHexDigit)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();  // dropped
}

// ---- Password -----------------------------------------------------------------------------

Password::Password(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text("Password", "系统参数权限校验"));
    m_prompt = new QLabel(Text("Please config system parameters", "请配置系统参数和正确工程路径"), this);
    m_edit = new QLineEdit(this);
    m_edit->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(Text("OK", "确定"), this);
    auto* cancel = new QPushButton(Text("Cancel", "取消"), this);
    ok->setDefault(true);
    // An auto-default button becomes the default while it has the focus; switching that off keeps
    // Enter on OK even when Cancel is focused.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &Password::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_prompt, 0, 0, 1, 2);
    layout->addWidget(new QLabel(Text("Password :", "密码："), this), 1, 0);
    layout->addWidget(m_edit, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 2, 0, 1, 2);
    m_edit->setFocus();
}

void Password::OnOK()
{
    const QByteArray typed = m_edit->text().toUtf8();
    if (std::string(typed.constData(), static_cast<std::size_t>(typed.size())) != GetSettings().password) {
        // Without accept() the dialog's exec() goes on, so a wrong entry leaves it open, emptied
        // and focused for the next try.
        m_edit->clear();
        m_prompt->setText(QStringLiteral("Password Error ! Please Try Again"));
        m_edit->setFocus();
        return;
    }
    accept();
}

// ---- Systemconfig -------------------------------------------------------------------------

Systemconfig::Systemconfig(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("System config"));
    m_simulation = new QRadioButton(Text("Simulation  Mode", "仿真模式"), this);
    m_network = new QRadioButton(Text("Network Mode", "网络模式"), this);
    auto* group = new QGroupBox(Text("Network Mode Config", "网络模式参数设置"), this);
    auto* addressRow = new QHBoxLayout;
    for (std::size_t i = 0; i < m_address.size(); ++i) {
        m_address[i] = new QLineEdit(group);
        m_address[i]->setMaxLength(3);
        // The pattern lets through an empty field and numbers up to 999; AddressField brings both
        // into 0..255 when the value is read.
        m_address[i]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_address[i]));
        if (i > 0) {
            addressRow->addWidget(new QLabel(QStringLiteral("."), group));
        }
        addressRow->addWidget(m_address[i]);
    }
    m_port = new QLineEdit(group);
    m_port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_port));
    m_id = new Chexedit(group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(Text("IP Address:", "IP 地址："), group), 0, 0);
    grid->addLayout(addressRow, 0, 1);
    grid->addWidget(new QLabel(Text("Port:", "端口号："), group), 1, 0);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(new QLabel(Text("Device ID (hex):", "设备ID (hex)："), group), 2, 0);
    grid->addWidget(m_id, 2, 1);

    m_path = new QLineEdit(this);
    m_path->setReadOnly(true);
    m_browse = new QPushButton(Text("Browse ", "浏览文件"), this);
    m_ok = new QPushButton(Text("OK", "确定"), this);
    m_cancel = new QPushButton(Text("Cancel ", "取消"), this);
    // Enter anywhere in the dialog runs OK.
    m_ok->setDefault(true);
    m_browse->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_simulation);
    modes->addWidget(m_network);
    layout->addLayout(modes);
    layout->addWidget(group);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(Text("Project Path :", "项目路径："), this));
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    layout->addLayout(pathRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    // The clicked signal comes from the user and not from setChecked, so ShowMode can check a
    // button without calling these slots again.
    connect(m_simulation, &QRadioButton::clicked, this, &Systemconfig::OnSimulationMode);
    connect(m_network, &QRadioButton::clicked, this, &Systemconfig::OnNetworkMode);
    connect(m_browse, &QPushButton::clicked, this, &Systemconfig::OnBrowse);
    connect(m_ok, &QPushButton::clicked, this, &Systemconfig::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Kept in a replaceable function so that OnBrowse does not depend on the native chooser. A
    // cancelled chooser gives an empty string, and the path is encoded the way the file system
    // expects.
    chooseFolder = [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString::fromUtf8("请选择项目路径"), QString(),
                                                                 QFileDialog::ShowDirsOnly);
        const QByteArray bytes = QFile::encodeName(folder);
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };

    // The current settings.
    const PlayerSettings& settings = GetSettings();
    m_mode = settings.mode;
    m_host = settings.host;
    m_portValue = settings.port;
    m_panelId = settings.panelId;
    // Keeps the folder with its trailing slash and drops the file name: "/data/p/Project.xml"
    // gives "/data/p/". A path without a slash gives an empty folder.
    const std::size_t slash = settings.configuredPath.find_last_of('/');
    m_folder = slash == std::string::npos ? std::string() : settings.configuredPath.substr(0, slash + 1);
    m_id->setMaxLength(2);
    m_port->setMaxLength(5);
    ShowMode();
    // A stored host that cannot be parsed shows as 255.255.255.255. An empty one leaves the four
    // fields blank, which network mode refuses at OK.
    if (!m_host.empty()) {
        const std::array<int, 4> fields = ParseAddress(m_host);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            m_address[i]->setText(QString::number(fields[i]));
        }
    } else {
        Tell("Parameter null error!\r\nerror code: MK_300");
    }
    m_port->setText(QString::number(m_portValue));
    char id[8];
    // Plain lower-case hex without a prefix, the form the field accepts: 26 is shown as "1a".
    std::snprintf(id, sizeof id, "%x", static_cast<unsigned>(m_panelId));
    m_id->setText(QString::fromLatin1(id));
    m_path->setText(QString::fromStdString(m_folder));
    m_browse->setEnabled(true);
}

// Brings the radio buttons and the enabled state of the network fields in line with m_mode, so it
// has to run after each change of it. Disabled fields keep their text, and switching to simulation
// and back loses no input.
void Systemconfig::ShowMode()
{
    const auto enableNetwork = [this](bool enable) {
        for (QLineEdit* field : m_address) {
            field->setEnabled(enable);
        }
        m_port->setEnabled(enable);
        m_id->setEnabled(enable);
    };
    if (m_mode == 0) {
        m_simulation->setChecked(true);
        enableNetwork(false);
    } else if (m_mode == 1) {
        m_network->setChecked(true);
        enableNetwork(true);
    } else if (m_mode < 0) {
        Tell("Paramter cross border error !\r\nerror code: MK_302");
    }
}

void Systemconfig::OnSimulationMode()
{
    if (m_mode != 0) {
        m_mode = 0;
        ShowMode();
    }
}

void Systemconfig::OnNetworkMode()
{
    if (m_mode != 1) {
        m_mode = 1;
        ShowMode();
    }
}

void Systemconfig::OnBrowse()
{
    std::string folder = chooseFolder ? chooseFolder() : std::string();
    // The slash is added before the check because m_folder is kept with one: "/data/p" becomes
    // "/data/p/". An empty choice becomes "/", which the next test refuses.
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    if (!CheckProjectFolder(folder) || folder == "/") {
        Tell("选择的项目路径有误，请选择正确的目录\r\nerror code:mk_114");
        // Returns before m_folder is assigned, so a refused choice keeps the earlier folder and
        // the path on display.
        return;
    }
    m_folder = folder;
    m_path->setText(QString::fromStdString(folder));
}

bool Systemconfig::AddressIsBlank() const
{
    // True just when all four fields are empty. A partly filled address passes here, and its blank
    // fields then count as 0.
    return std::all_of(m_address.begin(), m_address.end(), [](const QLineEdit* f) { return f->text().isEmpty(); });
}

int Systemconfig::AddressField(int index) const
{
    // The address control holds each field to 0..255.
    return std::min(m_address[static_cast<std::size_t>(index)]->text().toInt(), 255);
}

std::string Systemconfig::AddressText() const
{
    return std::to_string(AddressField(0)) + "." + std::to_string(AddressField(1)) + "." +
           std::to_string(AddressField(2)) + "." + std::to_string(AddressField(3));
}

bool Systemconfig::IsNetworkInputValid() const
{
    const QString port = m_port->text();
    const QString id = m_id->text();
    if (port.isEmpty() || id.isEmpty() || id.size() > 2 || AddressIsBlank()) {
        return false;
    }
    if (!std::all_of(id.begin(), id.end(), IsHexDigit)) {
        return false;
    }
    // The flag catches text that is no int; toInt would otherwise return 0 without saying why.
    bool number = false;
    const int portValue = port.toInt(&number);
    if (!number || portValue < 1 || portValue > 65535) {
        return false;
    }
    return AddressField(0) != 0 && AddressField(3) != 0;
}

// Rebuilds the full file path from the folder, the reverse of the cut in the constructor:
// "/data/p/" becomes "/data/p/Project.xml". An empty folder clears the path instead of leaving a
// bare file name.
void Systemconfig::SetConfiguredPath()
{
    std::string& configured = GetSettings().configuredPath;
    if (m_folder.empty()) {
        configured.clear();
        return;
    }
    configured = m_folder;
    if (configured.back() != '/') {
        configured += '/';
    }
    configured += "Project.xml";
}

void Systemconfig::OnOK()
{
    PlayerSettings& settings = GetSettings();
    // Simulation stores the mode and the path and leaves the stored host, port and panel id alone,
    // even if the fields were edited before the switch.
    if (m_mode == 0) {
        settings.mode = 0;
        SetConfiguredPath();
        accept();
        return;
    }
    if (m_mode == 1) {
        // Must come before the first assignment: a refused input then leaves every setting
        // unchanged and the dialog open for correction.
        if (!IsNetworkInputValid()) {
            Tell("参数设置为空！或者输入参数错误!");
            return;
        }
        settings.host = AddressText();
        settings.port = m_port->text().toInt();
        settings.mode = 1;
        const QByteArray id = m_id->text().toLatin1();
        settings.panelId = ParsePanelId(std::string(id.constData(), static_cast<std::size_t>(id.size())));
        SetConfiguredPath();
        accept();
        return;
    }
    // With a mode other than 0 or 1 the dialog closes as confirmed, though no setting was written.
    accept();
}

// Returns true when both dialogs were confirmed; false does not tell which one was cancelled. Both
// live on the stack and are destroyed before the parent can delete them as its children.
bool RunSystemconfig(QWidget* parent)
{
    Password password(parent);
    if (password.exec() != QDialog::Accepted) {
        return false;
    }
    // Built after the password is accepted, because the constructor reads the settings and may
    // already show message boxes about them.
    Systemconfig dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace pages::player::ui
