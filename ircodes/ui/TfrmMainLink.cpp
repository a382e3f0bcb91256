#include "ircodes/model/IRUID.h"
#include "ircodes/model/LearnerConstants.h"
#include "ircodes/model/LearnerProtocol.h"
#include "ircodes/ui/TfrmHeader.h"
#include "ircodes/ui/TfrmIRRecord.h"
#include "ircodes/ui/TfrmMain.h"

#include "platform/serial/PortNames.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <utility>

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
    if (!open && m_portLost) {
        m_panels[1]->setText(Q(m_openPortName + " Lost"));
        return;
    }
    const std::string& name = open ? m_openPortName : m_portName;
    m_panels[1]->setText(Q(name + (open ? " Ready" : " Closed")));
}

void TfrmMain::ShowLinkClosed()
{
    Action("mOpenCom")->setChecked(false);
    Action("sOpenCom")->setChecked(false);
    for (const char* name : {"mLearn", "mLongIRLearn", "mPlay"}) {
        Action(name)->setEnabled(false);
    }
    SetPanel(m_panels[1], QString(), "red");
    // Without a line there is no learner: the learner's connected reply no longer holds.
    m_panels[0]->clear();
    CancelPendingLearn();
    // A test send that waited for the learner's go-ahead gets none over a closed line: the wait
    // ends here instead of timing out as if the learner had not answered.
    if (m_emlWaiting) {
        m_emlWaiting = false;
        m_emlTimer.stop();
        m_emlTicks = 0;
        m_panels[3]->setText(QStringLiteral("IR code not sent: the port was closed"));
    }
}

void TfrmMain::PortLost()
{
    // The reader has closed the line already; opening it again works once the learner is back.
    m_portLost = true;
    ShowLinkClosed();
    ShowLinkPanel();
    ResetMenu();
    // A learning run waits for nothing more.
    m_irRecord->LineLost(Q(m_openPortName));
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
        m_portLost = false;
        Action("mOpenCom")->setChecked(true);
        Action("sOpenCom")->setChecked(true);
        EnableLearning();
        UpdateSiml();
        SetPanel(m_panels[1], QString(), "green");
    } else {
        m_link.Close();
        ShowLinkClosed();
    }
    ShowLinkPanel();
    ResetMenu();
}

void TfrmMain::ChoosePort(int number)
{
    ChoosePortPath("COM" + std::to_string(number));
    if (QAction* item = findChild<QAction*>(QStringLiteral("COM%1%2").arg(number).arg(1))) {
        item->setChecked(true);
    }
}

void TfrmMain::ChoosePortPath(const std::string& name)
{
    // An open line stays on its port until it is closed and opened again; the panel keeps naming
    // that port.
    m_portName = name;
    m_portLost = false;
    ShowLinkPanel();
}

void TfrmMain::ChooseSpeed(unsigned rate)
{
    m_rate = rate;
    if (QAction* item = findChild<QAction*>(QStringLiteral("N%1%2").arg(rate).arg(1))) {
        item->setChecked(true);
    }
    m_link.SetRate(rate);
}

void TfrmMain::EnableLearning()
{
    const bool can = m_link.IsOpen() && FileShown();
    Action("mLearn")->setEnabled(can);
    Action("mLongIRLearn")->setEnabled(can);
    ResetMenu();
}

void TfrmMain::UpdateSiml()
{
    const bool hasCode =
        m_curFunc >= 0 && m_curFunc < kIRTableSize && m_device->Table[static_cast<std::size_t>(m_curFunc)].IRLength > 0;
    Action("mPlay")->setEnabled(hasCode && m_link.IsOpen() && !m_emlWaiting);
    ResetMenu();
}

bool TfrmMain::AnotherDialogOpen() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != m_irRecord) {
        return true;
    }
    const auto dialogs = findChildren<QDialog*>();
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [this](const QDialog* dialog) { return dialog != m_irRecord && dialog->isVisible(); });
}

void TfrmMain::OpenPendingLearn()
{
    if (!m_learnPending || m_fileCommands > 0 || AnotherDialogOpen()) {
        return;
    }
    CancelPendingLearn();
    if (m_link.IsOpen() && !m_irRecord->isVisible()) {
        // A code that came meanwhile is offered for its function as it is now.
        OfferLearnedCode();
        RunModal(*m_irRecord);
    }
}

void TfrmMain::CancelPendingLearn()
{
    m_learnPending = false;
    m_pendingLearnTimer.stop();
}

const IRRecord& TfrmMain::CurrentFunction() const
{
    return m_device->Table[static_cast<std::size_t>(m_curFunc)];
}

void TfrmMain::SendLearnCode()
{
    // The dialog is open for this run: a learn the learner started meanwhile opens no other.
    CancelPendingLearn();
    m_learnedFor = LearnedFor{};
    m_irRecord->btOK->setEnabled(false);
    if (LongLearn) {
        m_link.Send(kLongLearnRequest.data(), kLongLearnRequest.size());
    } else {
        m_link.Send(kLearnRequest.data(), kLearnRequest.size());
    }
    TfrmIRRecord::SetLine(m_irRecord->LearnMsg, QStringLiteral("Connect to Qolm.."), Qt::black);
    TfrmIRRecord::SetLine(m_irRecord->Msg2, QStringLiteral("  Ready"));
    m_waitTimer.start();
}

void TfrmMain::mLearnClick()
{
    if (!m_link.IsOpen() || !FileShown()) {
        return;
    }
    SendLearnCode();
    RunModal(*m_irRecord);
}

void TfrmMain::mLongIRLearnClick()
{
    if (!m_link.IsOpen() || !FileShown()) {
        return;
    }
    LongLearn = true;
    m_irRecord->setWindowTitle(QStringLiteral("Long IR code Learning"));
    SendLearnCode();
    RunModal(*m_irRecord);
}

bool TfrmMain::FileShown() const
{
    // The grid shows a file read or a new one; a new file whose header is closed without OK is
    // no file the user has, and dropping it (TfrmHeader::done) hides the grid.
    return !m_fileName.empty() && !m_irList->isHidden();
}

bool TfrmMain::HasFunctionToStoreInto() const
{
    return FileShown() && m_curFunc >= 0 && m_curFunc < m_device->FuncCount;
}

bool TfrmMain::LearnedCodeStands() const
{
    return m_learnedFor.held && m_learnedFor.device == m_deviceSerial && m_learnedFor.func == m_curFunc &&
           HasFunctionToStoreInto();
}

void TfrmMain::OfferLearnedCode()
{
    if (!m_learnedFor.held) {
        return;
    }
    if (!FileShown() || m_device->FuncCount < 1) {
        // No file is open (none ever was, or the device it was learned for is gone and no other
        // is open): there is no function to store the code into, and OK offers nothing.
        m_learnedFor = LearnedFor{};
        TfrmIRRecord::SetLine(m_irRecord->Msg2, QStringLiteral("No file open: code not stored"));
        m_irRecord->OKState = TfrmIRRecord::Idle;
        m_irRecord->btOK->setEnabled(false);
        return;
    }
    if (m_learnedFor.device != m_deviceSerial || m_learnedFor.func < 0) {
        m_learnedFor = LearnedFor{true, m_deviceSerial, m_curFunc};
    }
    if (m_learnedFor.func != m_curFunc) {
        SelectRow(m_learnedFor.func + 1);
    }
    TfrmIRRecord::SetLine(m_irRecord->Msg2, QStringLiteral("Save to Function : < ") + Q(CurrentFunction().FuncName) +
                                                QStringLiteral(" > ?"));
    m_irRecord->OKState = CurrentFunction().IRLength >= 1 ? TfrmIRRecord::AskOverwrite : TfrmIRRecord::Store;
    m_irRecord->OfferOK();
}

void TfrmMain::DeviceReplaced()
{
    ++m_deviceSerial;
    // A detail window belongs to a function of the device it was opened on: it closes with that
    // device (a name typed there goes nowhere).
    if (m_detail->isVisible()) {
        m_detail->reject();
    }
}

bool TfrmMain::StoreLearnedCode()
{
    if (!LearnedCodeStands()) {
        // The question on screen no longer names where the code would go: it is asked anew.
        OfferLearnedCode();
        return false;
    }
    m_learnedFor = LearnedFor{};
    IRRecord& entry = m_device->Table[static_cast<std::size_t>(m_curFunc)];
    entry.VerifyCode = HexWord(m_learnedSum);
    entry.IRLength = m_learnedCount;
    entry.IRData = m_learnedData;
    entry.crDate = FormatIRDate(UIDSource.Clock());
    SetModified();
    RepaintGrid();
    UpdateSiml();
    return true;
}

void TfrmMain::MoveToNextFunction()
{
    ++m_curFunc;
    ++m_curRow;
    RepaintGrid();
    UpdateSiml();
}

void TfrmMain::mPlayClick()
{
    if (m_emlWaiting) {
        return;
    }
    // A code that cannot become a frame is refused before the learner is asked for anything.
    std::vector<uint8_t> frame;
    if (BuildTestSendFrame(CurrentFunction(), frame) != TestSendError::None) {
        mb::ShowMessageBox(kBadCodeMessage, "Error", mb::MbOk | mb::MbIconError);
        return;
    }
    // The frame that follows the learner's go-ahead is this function's, wherever its row or the
    // current row goes meanwhile; Siml waits for the answer.
    m_emlFor = TestSendFor{true, m_deviceSerial, m_curFunc};
    m_panels[3]->clear();
    m_link.Send(kTestSendRequest.data(), kTestSendRequest.size());
    m_emlWaiting = true;
    m_emlTicks = 0;
    m_emlTimer.start();
    UpdateSiml();
}

void TfrmMain::SendEMLUCode()
{
    m_emlWaiting = false;
    const TestSendFor asked = std::exchange(m_emlFor, TestSendFor{});
    if (asked.held && (asked.device != m_deviceSerial || asked.func < 0 || asked.func >= m_device->FuncCount)) {
        // The function Siml was pressed on was removed, or its file replaced, before the go-ahead:
        // no other function's code goes out in its place.
        m_panels[3]->setText(QStringLiteral("IR code not sent: its function is gone"));
        UpdateSiml();
        return;
    }
    const int index = asked.held ? asked.func : m_curFunc;
    std::vector<uint8_t> frame;
    if (BuildTestSendFrame(Device().Table[static_cast<std::size_t>(index)], frame) != TestSendError::None) {
        mb::ShowMessageBox(kBadCodeMessage, "Error", mb::MbOk | mb::MbIconError);
        UpdateSiml();
        return;
    }
    m_link.Send(frame.data(), frame.size());
    UpdateSiml();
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
    const LearnerReplyKind kind = ClassifyChunk(data, size);
    if (m_emlWaiting && kind != LearnerReplyKind::GoAhead && kind != LearnerReplyKind::OtherSingleByte) {
        // Any chunk ends the wait for the test send's answer (its timer is stopped above): Siml
        // is offered again.
        m_emlWaiting = false;
        UpdateSiml();
    }
    switch (kind) {
        case LearnerReplyKind::Overflow:
            m_learnTimer.stop();
            mb::ShowMessageBox("Data overflow!", "Error", mb::MbOk | mb::MbIconError);
            break;
        case LearnerReplyKind::Connected:
            SetPanel(m_panels[0], QStringLiteral("  Qolm Connected"), "black");
            EnableLearning();
            break;
        case LearnerReplyKind::GoAhead:
            SendEMLUCode();
            break;
        case LearnerReplyKind::OtherSingleByte:
            if (m_emlWaiting) {
                m_emlWaiting = false;
                mb::ShowMessageBox("IR Emluator failed!", "Error", mb::MbOk | mb::MbIconError);
                UpdateSiml();
            }
            break;
        case LearnerReplyKind::Learning:
            TfrmIRRecord::SetLine(m_irRecord->LearnMsg, QStringLiteral("Waitting for IR..."), Qt::black);
            TfrmIRRecord::SetLine(m_irRecord->Msg2, QString());
            m_learnTicks = 0;
            m_learnTimer.start();
            // A new learn: a code that still waited for OK is no longer offered.
            m_learnedFor = LearnedFor{};
            if (!m_irRecord->isVisible() && !m_learnPending) {
                m_irRecord->btOK->setEnabled(false);
                // The learning dialog does not open over another dialog of the window, nor while
                // a file command asks, reads or replaces the device: it opens once that is over.
                if (m_fileCommands > 0 || AnotherDialogOpen()) {
                    m_learnPending = true;
                    m_pendingLearnTimer.start();
                } else {
                    RunModal(*m_irRecord);
                }
            }
            break;
        case LearnerReplyKind::CantLearn:
            TfrmIRRecord::SetLine(m_irRecord->LearnMsg, QStringLiteral("IR Learning failed!"), Qt::red);
            TfrmIRRecord::SetLine(m_irRecord->Msg2, QStringLiteral("Retry Learning?"));
            m_irRecord->OKState = TfrmIRRecord::Retry;
            m_irRecord->OfferOK();
            break;
        case LearnerReplyKind::LearnedCode: {
            m_learnTimer.stop();
            // The frame is decoded from this chunk alone; a short one is a verify error.
            const LearnedFrame frame = ChkSumOfIR(data, size);
            m_learnedCount = frame.Count;
            m_learnedVerify = frame.Verify;
            m_learnedSum = frame.Sum;
            m_learnedData = frame.Data;
            if (frame.Verified()) {
                TfrmIRRecord::SetLine(m_irRecord->LearnMsg, QStringLiteral("IR Learning successful!"), Qt::blue);
                // The code belongs to the current function of this device until it is stored.
                m_learnedFor = LearnedFor{true, m_deviceSerial, m_curFunc};
                OfferLearnedCode();
            } else {
                m_learnedFor = LearnedFor{};
                TfrmIRRecord::SetLine(m_irRecord->LearnMsg, QStringLiteral("IR code verify error! "), Qt::red);
                TfrmIRRecord::SetLine(m_irRecord->Msg2, QStringLiteral("Retry learning ?"));
                m_irRecord->OKState = TfrmIRRecord::Retry;
                m_irRecord->OfferOK();
            }
            break;
        }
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
        TfrmIRRecord::SetLine(m_irRecord->LearnMsg, QStringLiteral("  Qolm No respond!"), Qt::red);
        TfrmIRRecord::SetLine(m_irRecord->Msg2, QStringLiteral("IR Learn failed!"));
    }
}

void TfrmMain::LearnTimerTimer()
{
    ++m_learnTicks;
    if (m_learnTicks >= 17) {
        m_learnTimer.stop();
        TfrmIRRecord::SetLine(m_irRecord->LearnMsg, m_irRecord->LearnMsg->text(), Qt::red);
        TfrmIRRecord::SetLine(m_irRecord->Msg2, QStringLiteral("Retry Learning ?"));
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
        UpdateSiml();
    }
}

}  // namespace ircodes::ui
