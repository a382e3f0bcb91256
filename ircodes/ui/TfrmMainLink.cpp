#include "ircodes/model/LearnerConstants.h"
#include "ircodes/model/LearnerProtocol.h"
#include "ircodes/ui/TfrmMain.h"

#include "platform/serial/PortNames.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>

namespace ircodes::ui {

using namespace ircodes::model;
namespace mb = platform::ui;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

void SetPanel(QLabel* panel, const QString& text, const char* color)
{
    panel->setText(text);
    panel->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
}

}  // namespace

std::string TfrmMain::PortPathFor(const std::string& name) const
{
    return platform::serial::PortPathForName(name,
                                             platform::serial::OrderedPortPaths(platform::serial::ScanSerialDevices()));
}

void TfrmMain::ShowLinkPanel()
{
    // The panel names the port that is really open; a port chosen meanwhile shows once reopened.
    const bool open = m_link.IsOpen();
    const std::string& name = open ? m_openPortName : m_portName;
    m_panels[1]->setText(Q(name + (open ? " Ready" : " Closed")));
}

void TfrmMain::mOpenComClick()
{
    if (!m_link.IsOpen()) {
        const std::string path = PortPathFor(m_portName);
        const int error = path.empty() ? ENOENT : m_link.Open(path, m_rate);
        if (error != 0) {
            Action("mOpenCom")->setChecked(false);
            Action("sOpenCom")->setChecked(false);
            mb::ShowMessageBox(
                "Error opening serial port " + m_portName + ": " + platform::serial::SystemErrorText(error), "Gorvath",
                mb::MbOk | mb::MbIconError);
            return;
        }
        m_openPortName = m_portName;
        Action("mOpenCom")->setChecked(true);
        Action("sOpenCom")->setChecked(true);
        Action("mLearn")->setEnabled(true);
        Action("mLongIRLearn")->setEnabled(true);
        const IRRecord& entry = Device().Table[static_cast<std::size_t>(m_curFunc)];
        Action("mPlay")->setEnabled(entry.IRLength > 0);
        SetPanel(m_panels[1], QString(), "green");
    } else {
        m_link.Close();
        Action("mOpenCom")->setChecked(false);
        Action("sOpenCom")->setChecked(false);
        for (const char* name : {"mLearn", "mLongIRLearn", "mPlay"}) {
            Action(name)->setEnabled(false);
        }
        SetPanel(m_panels[1], QString(), "red");
    }
    ShowLinkPanel();
    ResetMenu();
}

void TfrmMain::ChoosePort(int number)
{
    ChoosePortPath("COM" + std::to_string(number));
    if (QAction* item = findChild<QAction*>(QStringLiteral("COM%11").arg(number))) {
        item->setChecked(true);
    }
}

void TfrmMain::ChoosePortPath(const std::string& name)
{
    m_portName = name;
    if (!m_link.IsOpen()) {
        ShowLinkPanel();
    } else {
        // The open line stays on its port until it is closed and opened again.
        m_panels[1]->setText(Q(name + " Ready"));
    }
}

void TfrmMain::ChooseSpeed(unsigned rate)
{
    m_rate = rate;
    if (QAction* item = findChild<QAction*>(QStringLiteral("N%11").arg(rate))) {
        item->setChecked(true);
    }
    m_link.SetRate(rate);
}

void TfrmMain::mPlayClick()
{
    m_link.Send(kTestSendRequest.data(), kTestSendRequest.size());
    m_emlWaiting = true;
    m_emlTicks = 0;
    m_emlTimer.start();
}

void TfrmMain::SendEMLUCode()
{
    m_emlWaiting = false;
    std::vector<uint8_t> frame;
    if (BuildTestSendFrame(Device().Table[static_cast<std::size_t>(m_curFunc)], frame) != TestSendError::None) {
        mb::ShowMessageBox(kBadCodeMessage, "Error", mb::MbOk | mb::MbIconError);
        Action("mPlay")->setEnabled(true);
        ResetMenu();
        return;
    }
    m_link.Send(frame.data(), frame.size());
    Action("mPlay")->setEnabled(true);
}

void TfrmMain::RS232ReceiveData(const QByteArray& chunk)
{
    if (m_waitTimer.isActive()) {
        m_waitTimer.stop();
        m_waitTicks = 0;
    }
    if (m_emlTimer.isActive()) {
        m_emlTimer.stop();
        m_emlTicks = 0;
    }
    const auto* data = reinterpret_cast<const uint8_t*>(chunk.constData());
    const auto size = static_cast<std::size_t>(chunk.size());
    switch (ClassifyChunk(data, size)) {
        case LearnerReplyKind::Overflow:
            m_learnTimer.stop();
            mb::ShowMessageBox("Data overflow!", "Error", mb::MbOk | mb::MbIconError);
            break;
        case LearnerReplyKind::Connected:
            SetPanel(m_panels[0], QStringLiteral("  Qolm Connected"), "black");
            Action("mLearn")->setEnabled(true);
            ResetMenu();
            break;
        case LearnerReplyKind::GoAhead:
            SendEMLUCode();
            break;
        case LearnerReplyKind::OtherSingleByte:
            if (m_emlWaiting) {
                m_emlWaiting = false;
                mb::ShowMessageBox("IR Emluator failed!", "Error", mb::MbOk | mb::MbIconError);
                Action("mPlay")->setEnabled(true);
                ResetMenu();
            }
            break;
        case LearnerReplyKind::Learning:
        case LearnerReplyKind::CantLearn:
        case LearnerReplyKind::LearnedCode:
        case LearnerReplyKind::None:
            break;
    }
}

void TfrmMain::WaitTimerTimer()
{
    ++m_waitTicks;
    if (m_waitTicks >= 7) {
        m_waitTimer.stop();
        m_waitTicks = 0;
    }
}

void TfrmMain::LearnTimerTimer()
{
    ++m_learnTicks;
    if (m_learnTicks >= 17) {
        m_learnTimer.stop();
    }
}

void TfrmMain::EmlTimerTimer()
{
    ++m_emlTicks;
    if (m_emlTicks >= 3) {
        m_emlTimer.stop();
        m_emlWaiting = false;
        mb::ShowMessageBox("  Qolm no respond, IR code send error!", "Emluator error", mb::MbOk | mb::MbIconError);
        m_emlTicks = 0;
    }
}

}  // namespace ircodes::ui
