/*
 * Edits one set of connection values in a modal-style form. The caller stores values with
 * SetValues and SetPortPath, the first show copies them into the controls, and OK reads the
 * controls back into the same fields for GetValues and PortPath. Cancel skips that last step, so
 * the fields keep what the caller gave. The serial and network controls share grid cells, and one
 * of two layout methods decides which set is visible. Row i of the port box stands for port number
 * i + 1 and for m_ports[i], and both directions of the copy rely on that.
 */
#include "monitor/ui/CCommSetDlg.h"

#include "monitor/link/RateTable.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/serial/PortNames.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace monitor::ui {

namespace {

QString Text(int number)
{
    return QString::fromStdString(platform::ui::AppStrings().Get(number));
}

}  // namespace

// Returns a reference to one static function, so assigning to the result replaces the port source
// for every dialog initialised afterwards.
std::function<std::vector<std::string>()>& CCommSetDlg::PortList()
{
    static std::function<std::vector<std::string>()> list = [] {
        return platform::serial::OrderedPortPaths(platform::serial::ScanSerialDevices());
    };
    return list;
}

CCommSetDlg::CCommSetDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text(kStrSettingsCaption));
    m_network = new QCheckBox(Text(kStrSettingsNetwork), this);
    m_label1012 = new QLabel(this);
    m_label1013 = new QLabel(this);
    m_portList = new QComboBox(this);
    m_portList->setEditable(true);
    // Return in the editable box must not add the typed text as a row, or the rows would no longer
    // match m_ports by index.
    m_portList->setInsertPolicy(QComboBox::NoInsert);
    m_rateList = new QComboBox(this);
    m_rateChange = new QCheckBox(Text(kStrSettingsChangeRate), this);
    m_address = new QLineEdit(this);
    m_tcpPort = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Text(kStrOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(Text(kStrCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCommSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // clicked fires for the user's clicks but not for setChecked, so OnInitDialog has to choose
    // the layout itself.
    connect(m_network, &QCheckBox::clicked, this, [this] { OnNetworkToggled(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_network, 0, 0, 1, 2);
    grid->addWidget(m_label1012, 1, 0);
    // The port list and the address field take the same cell, as do the rate list and the TCP port
    // below; the layout methods show one of each pair.
    grid->addWidget(m_portList, 1, 1);
    grid->addWidget(m_address, 1, 1);
    grid->addWidget(m_label1013, 2, 0);
    grid->addWidget(m_rateList, 2, 1);
    grid->addWidget(m_tcpPort, 2, 1);
    grid->addWidget(m_rateChange, 3, 0, 1, 2);
    grid->addWidget(buttons, 4, 0, 1, 2);
    setMinimumWidth(380);
}

// Only stores the values. They reach the controls through OnInitDialog, which showEvent runs once,
// so call this before the first show.
void CCommSetDlg::SetValues(int port, int rate, int rateChange, const std::string& host, int tcpPort,
                            std::uint8_t linkType)
{
    m_port = port;
    m_rate = rate;
    m_rateChangeValue = rateChange;
    m_remoteHost = host;
    m_tcpPortValue = tcpPort;
    m_linkType = linkType;
}

void CCommSetDlg::GetValues(int& port, int& rate, int& rateChange, std::string& host, int& tcpPort,
                            std::uint8_t& linkType) const
{
    port = m_port;
    rate = m_rate;
    rateChange = m_rateChangeValue;
    host = m_remoteHost;
    tcpPort = m_tcpPortValue;
    linkType = m_linkType;
}

void CCommSetDlg::showEvent(QShowEvent* event)
{
    // Hiding and showing the dialog again must not overwrite what the user has entered, hence the
    // flag.
    if (!m_initialised) {
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CCommSetDlg::OnInitDialog()
{
    m_initialised = true;
    m_rateList->clear();
    // A rate that is not in the table leaves the first row selected, and OK then stores that row's
    // rate.
    int selected = 0;
    for (int i = 0; i < 11; ++i) {
        m_rateList->addItem(QString::number(monitor::link::kRates[i]));
        if (static_cast<int>(monitor::link::kRates[i]) == m_rate) {
            selected = i;
        }
    }
    m_rateList->setCurrentIndex(selected);

    // An empty function counts as a machine without ports; calling it would throw.
    m_ports = PortList() ? PortList()() : std::vector<std::string>();
    m_portList->clear();
    for (std::size_t i = 0; i < m_ports.size(); ++i) {
        m_portList->addItem(
            QString::fromStdString(platform::serial::PortChooserLabel(static_cast<int>(i) + 1, m_ports[i])));
    }
    // True when the stored path is not the device of port m_port. With ports /dev/ttyUSB0 and
    // /dev/ttyUSB1 and m_port 2, /dev/ttyUSB1 selects the second row, while /dev/ttyS5 is shown as
    // typed text. The range tests come first so that m_port - 1 is a valid index when it is used.
    const bool typedPath = !m_portPath.empty() && m_portPath[0] == '/' &&
                           (m_port < 1 || static_cast<std::size_t>(m_port) > m_ports.size() ||
                            m_ports[static_cast<std::size_t>(m_port) - 1] != m_portPath);
    // A port that is not a listed entry is shown with no entry chosen: Return in the box then
    // keeps it (and confirms the dialog) instead of putting the first entry in its place.
    if (typedPath) {
        m_portList->setCurrentIndex(-1);
        m_portList->setEditText(QString::fromStdString(m_portPath));
    } else if (m_port >= 1 && static_cast<std::size_t>(m_port) <= m_ports.size()) {
        m_portList->setCurrentIndex(m_port - 1);
    } else {
        // A port number beyond the list is shown by name: port 7 with two ports listed appears as
        // "COM7".
        m_portList->setCurrentIndex(-1);
        m_portList->setEditText(QStringLiteral("COM%1").arg(m_port));
    }
    m_rateChange->setChecked(m_rateChangeValue != 0);
    m_network->setChecked(m_linkType != 0);
    m_address->setText(QString::fromStdString(m_remoteHost));
    m_tcpPort->setText(QString::number(m_tcpPortValue));
    // Must follow the setChecked calls above, because NetworkLayout(true) clears the rate change
    // tick again.
    if (m_linkType != 0) {
        NetworkLayout(true);
        m_address->setFocus();
    } else {
        SerialLayout();
        m_portList->setFocus();
    }
}

void CCommSetDlg::NetworkLayout(bool clearRateChange)
{
    m_portList->hide();
    m_rateList->hide();
    m_address->show();
    m_tcpPort->show();
    // The rate change is a serial matter: the network layout never shows it.
    m_rateChange->hide();
    // Set when the dialog opens on a network link. A click on the network box passes false, so the
    // tick survives switching to network and back.
    if (clearRateChange) {
        m_rateChange->setEnabled(false);
        m_rateChange->setChecked(false);
    }
    m_label1012->setText(Text(kStrLabelHostNet));
    m_label1013->setText(Text(kStrLabelTcpNet));
}

void CCommSetDlg::SerialLayout()
{
    m_portList->show();
    m_rateList->show();
    m_rateChange->show();
    m_address->hide();
    m_tcpPort->hide();
    m_label1012->setText(Text(kStrLabelPortSerial));
    m_label1013->setText(Text(kStrLabelRateSerial));
}

void CCommSetDlg::OnNetworkToggled()
{
    if (m_network->isChecked()) {
        NetworkLayout(false);
    } else {
        SerialLayout();
    }
}

bool CCommSetDlg::OnOK()
{
    // Allows a call without showing the dialog first; the edits would otherwise still be empty and
    // the port check would fail.
    if (!m_initialised) {
        OnInitDialog();
    }
    bool number = false;
    const long long tcpPort = m_tcpPort->text().trimmed().toLongLong(&number);
    // Checked before any field is written, so a refusal leaves all stored values as they were.
    // Empty text and text that is not a whole number fail through the flag, 65536 through the
    // range.
    if (!number || tcpPort < 0 || tcpPort > 65535) {
        platform::ui::ShowMessageBox("Please enter an integer between 0 and 65535.", windowTitle().toStdString(),
                                     platform::ui::MbIconExclamation);
        m_tcpPort->setFocus();
        return false;
    }
    m_tcpPortValue = static_cast<int>(tcpPort);
    // A typed path is used as typed; a listed entry (its label shown) is its port number.
    const QString typed = m_portList->currentText().trimmed();
    // Matches only a complete label, case included; an edited label gives -1 and is treated as a
    // typed name below.
    const int index = m_portList->findText(typed);
    if (typed.startsWith(QLatin1Char('/'))) {
        m_portPath = typed.toStdString();
        // A path outside the list leaves m_port at its old number, and m_portPath alone carries
        // the choice. OnInitDialog recognises that mismatch when it fills the box.
        const auto found = std::find(m_ports.begin(), m_ports.end(), m_portPath);
        if (found != m_ports.end()) {
            m_port = static_cast<int>(found - m_ports.begin()) + 1;
        }
    } else if (index >= 0) {
        m_port = index + 1;
        m_portPath = m_ports[static_cast<std::size_t>(index)];
    } else {
        m_port = 1;
        m_portPath.clear();
        const auto path = platform::serial::PortPathForName(typed.toStdString(), m_ports);
        // "COM12" or "com12" gives port 12. Text without a number, or one outside 1 to 255, gives
        // port 1.
        if (typed.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
            bool ok = false;
            const int n = typed.mid(3).toInt(&ok);
            m_port = ok && n >= 1 && n <= 255 ? n : 1;
        }
        m_portPath = path;
    }
    const int rateIndex = m_rateList->currentIndex();
    // With no row selected the index is -1, which falls back to the first rate.
    m_rate = static_cast<int>(monitor::link::kRates[rateIndex >= 0 && rateIndex < 11 ? rateIndex : 0]);
    m_rateChangeValue = m_rateChange->isChecked() ? 1 : 0;
    m_linkType = m_network->isChecked() ? 1 : 0;
    m_remoteHost = m_address->text().trimmed().toStdString();
    return true;
}

void CCommSetDlg::accept()
{
    // Withholding the base call is what keeps the dialog open after a refused value.
    if (OnOK()) {
        QDialog::accept();
    }
}

}  // namespace monitor::ui
