// The connection settings dialog and the view's reconnection, against fake controllers.
#include "SeldrunTestSupport.h"

#include "monitor/link/SeldrunStrings.h"
#include "monitor/ui/CCommSetDlg.h"
#include "monitor/ui/MonitorStrings.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/peers/FakeControllerProcess.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

using namespace monitor::ui;
using testsupport::HexBytes;

namespace {

// The rates at which the pattern began in what the fake received.
std::vector<unsigned> RatesOf(const std::vector<testsupport::PeerLogEntry>& log, const testsupport::Bytes& pattern)
{
    // Flattened to one byte list first, so a pattern split over two log entries is still found.
    // Each byte carries the rate of its entry, and a match reports the rate of its first byte.
    std::vector<std::pair<std::uint8_t, unsigned>> bytes;
    for (const auto& entry : log) {
        for (const auto byte : entry.bytes) {
            bytes.emplace_back(byte, entry.rate);
        }
    }
    std::vector<unsigned> rates;
    // Adding on the left avoids the unsigned wrap that bytes.size() - pattern.size() would give
    // when fewer bytes came than the pattern has.
    for (std::size_t at = 0; at + pattern.size() <= bytes.size(); ++at) {
        bool same = true;
        for (std::size_t i = 0; i < pattern.size() && same; ++i) {
            same = bytes[at + i].first == pattern[i];
        }
        if (same) {
            rates.push_back(bytes[at].second);
        }
    }
    return rates;
}

// Replaces the dialog's port source for one scope, so a test does not depend on the machine's
// serial ports. The destructor puts the earlier function back, also when a failed ASSERT leaves
// the test early.
class FixedPorts {
public:
    explicit FixedPorts(std::vector<std::string> ports) : m_saved(CCommSetDlg::PortList())
    {
        // Captures its own copy of the list, since the constructor's parameter is gone by the time
        // the dialog asks.
        CCommSetDlg::PortList() = [ports] { return ports; };
    }
    ~FixedPorts() { CCommSetDlg::PortList() = m_saved; }

private:
    std::function<std::vector<std::string>()> m_saved;
};

}  // namespace

// Walks one dialog from serial to network layout, then tries TCP ports just past and at the limit.
// The values are read back through GetValues, as a caller would after OK.
TEST_F(SeldrunFixture, DialogLaysOutByLinkTypeAndRefusesABadTcpPort)
{
    testsupport::EnsureGuiApplication();
    FixedPorts ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    CCommSetDlg dialog(nullptr);
    // Port numbers count from 1, so 2 selects the second entry of the fixed list, shown as COM2
    // with its device path.
    dialog.SetValues(2, 19200, 1, "10.0.0.5", 4001, 0);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.RateCombo()->count(), 11);
    EXPECT_EQ(dialog.RateCombo()->currentText(), "19200");
    EXPECT_EQ(dialog.PortCombo()->currentText(), "COM2  (/dev/ttyUSB1)");
    EXPECT_FALSE(dialog.PortCombo()->isHidden());
    EXPECT_TRUE(dialog.HostEdit()->isHidden());
    EXPECT_EQ(dialog.Label1012()->text().toStdString(), Str(kStrLabelPortSerial));
    EXPECT_EQ(dialog.Label1013()->text().toStdString(), Str(kStrLabelRateSerial));
    EXPECT_TRUE(dialog.RateChangeBox()->isChecked());

    dialog.NetworkBox()->setChecked(true);
    dialog.OnNetworkToggled();
    EXPECT_TRUE(dialog.PortCombo()->isHidden());
    EXPECT_FALSE(dialog.HostEdit()->isHidden());
    EXPECT_EQ(dialog.Label1012()->text().toStdString(), Str(kStrLabelHostNet));
    EXPECT_EQ(dialog.Label1013()->text().toStdString(), Str(kStrLabelTcpNet));
    // The toggle keeps the rate-change box as it was.
    EXPECT_TRUE(dialog.RateChangeBox()->isChecked());

    testsupport::MessageBoxScript boxes;
    // One answer for each bad port below. Both lie outside 0 to 65535, one above and one below,
    // and each must raise its own box and keep OnOK from succeeding.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    for (const char* bad : {"70000", "-1"}) {
        dialog.TcpPortEdit()->setText(bad);
        EXPECT_FALSE(dialog.OnOK()) << bad;
    }
    EXPECT_EQ(boxes.Calls().size(), 2u);
    dialog.TcpPortEdit()->setText("65535");
    ASSERT_TRUE(dialog.OnOK());
    int port = 0, rate = 0, rateChange = 0, tcpPort = 0;
    std::string host;
    std::uint8_t linkType = 0;
    dialog.GetValues(port, rate, rateChange, host, tcpPort, linkType);
    // The serial port and rate survive although the network layout is the one confirmed, so a
    // later return to serial finds them.
    EXPECT_EQ(port, 2);
    EXPECT_EQ(dialog.PortPath(), "/dev/ttyUSB1");
    EXPECT_EQ(rate, 19200);
    EXPECT_EQ(tcpPort, 65535);
    EXPECT_EQ(linkType, 1);
    EXPECT_EQ(host, "10.0.0.5");

    // Opened in network mode, the rate-change box is cleared and disabled.
    CCommSetDlg network(nullptr);
    network.SetValues(1, 9600, 1, "10.0.0.5", 4001, 1);
    network.OnInitDialog();
    EXPECT_FALSE(network.RateChangeBox()->isChecked());
    EXPECT_FALSE(network.RateChangeBox()->isEnabled());
    EXPECT_EQ(network.TcpPortEdit()->text(), "4001");
}

// Runs the same steps from both starting layouts, because a dialog opened on the network has to
// bring back a box it never showed.
TEST_F(SeldrunFixture, TheNetworkLayoutHidesTheRateChangeBox)
{
    testsupport::EnsureGuiApplication();
    FixedPorts ports({"/dev/ttyUSB0"});
    for (const std::uint8_t linkType : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(static_cast<int>(linkType));
        CCommSetDlg dialog(nullptr);
        dialog.SetValues(1, 9600, 1, "10.0.0.5", 4001, linkType);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.RateChangeBox()->isHidden(), linkType != 0);
        // Ticking "Network" hides the box and keeps its state; unticking shows it again.
        const bool checked = dialog.RateChangeBox()->isChecked();
        dialog.NetworkBox()->setChecked(true);
        // Called directly: in the second round the box is ticked already, so setChecked changes
        // nothing and only this call runs the layout code.
        dialog.OnNetworkToggled();
        EXPECT_TRUE(dialog.RateChangeBox()->isHidden());
        EXPECT_EQ(dialog.RateChangeBox()->isChecked(), checked);
        dialog.NetworkBox()->setChecked(false);
        dialog.OnNetworkToggled();
        EXPECT_FALSE(dialog.RateChangeBox()->isHidden());
        EXPECT_EQ(dialog.RateChangeBox()->isChecked(), checked);
    }
}

// Takes a live view from serial to TCP and back through the settings command, checking the link,
// the status pane, the buttons and finally the stored settings.
TEST_F(SeldrunFixture, ChoosingTheNetworkConnectsToTheHostAndPort)
{
    testsupport::PtyPeer serial(testsupport::PeerScript::AnsweringProbe());
    testsupport::TcpPeer controller(testsupport::PeerScript::AnsweringProbe());
    AimSerial(serial.SlavePath());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    // Stands in for the modal dialog: the view passes its dialog in and takes the returned bool as
    // OK or Cancel. OnInitDialog has to run first, as it fills the fields the steps then change.
    View()->runSettingsDialog = [&](CCommSetDlg& dialog) {
        dialog.OnInitDialog();
        dialog.RateCombo()->setCurrentText("38400");
        dialog.NetworkBox()->setChecked(true);
        dialog.OnNetworkToggled();
        dialog.HostEdit()->setText("127.0.0.1");
        dialog.TcpPortEdit()->setText(QString::number(controller.Port()));
        return dialog.OnOK();
    };
    View()->OnCommand(kCmdSettings);
    EXPECT_TRUE(Link().IsConnected());
    EXPECT_TRUE(Link().IsNetwork());
    // The peer may count the connection a little after the view reports it, so this waits instead
    // of reading once.
    EXPECT_TRUE(testsupport::SpinUntil([&] { return controller.ConnectionCount() == 1; }, 10000));
    EXPECT_EQ(Pane().toStdString(), Str(kStrLinkConnected) + " - " + Str(kStrNetStatusHost) + "127.0.0.1" +
                                        Str(kStrNetStatusPort) + std::to_string(controller.Port()));
    // The rate is kept for the serial link; the controller is not told to change it.
    EXPECT_EQ(View()->Record().BaudRate, 38400u);
    // E2 AE are the bytes that mark the rate command, spelled out in
    // ARateChangeIsSentToTheControllerFirst. They must be absent even though the rate in the
    // dialog did change.
    EXPECT_EQ(testsupport::HexText(controller.Received()).find("E2 AE"), std::string::npos);
    // On a network link the touch-panel button stays disabled.
    EXPECT_TRUE(Button(kIdTouchDownload)->IsButtonDisabled());
    EXPECT_FALSE(Button(kIdUserDownload)->IsButtonDisabled());

    // Back to serial on the same port: the view's record is applied, so the serial line opens.
    View()->runSettingsDialog = [&](CCommSetDlg& dialog) {
        dialog.OnInitDialog();
        dialog.NetworkBox()->setChecked(false);
        dialog.OnNetworkToggled();
        return dialog.OnOK();
    };
    View()->OnCommand(kCmdSettings);
    EXPECT_FALSE(Link().IsNetwork());
    EXPECT_TRUE(Link().IsConnected());
    EXPECT_EQ(Link().GetPortPath(), serial.SlavePath());
    CloseFrame();
    // The record is stored as two hex digits per byte, so position 34 is byte 17. It must not read
    // 01 once the link is serial again.
    EXPECT_NE(Store().ReadString("CommDCB", "").substr(34, 2), "01");
    EXPECT_EQ(Store().ReadString("PortPath", ""), serial.SlavePath());
}

// The controller has to hear of the new rate while both ends still use the old one. The two cases
// differ in whether it then answers at the new rate, which decides if the change stays.
TEST_F(SeldrunFixture, ARateChangeIsSentToTheControllerFirst)
{
    // Bytes 7 to 10 are the rate, low byte first: 00 96 00 00 is 0x9600, or 38400. The last four
    // are their complement, 00 to FF and 96 to 69.
    const testsupport::Bytes command14 = HexBytes("1B 43 E2 AE 0D 0A 00 96 00 00 FF 69 FF FF");
    const struct {
        const char* name;
        const char* script;
        std::uint32_t rate;
    } cases[] = {
        {"answered at 38400", "on 1B 43 F0 0D 0A reply 0F\n", 38400},
        {"silent at 38400", "on 1B 43 F0 0D 0A reply 0F rate 9600\n", 9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeControllerProcess fake(c.script, false);
        ASSERT_FALSE(fake.Endpoint().empty());
        AimSerial(fake.Endpoint());
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
        ASSERT_EQ(View()->ChangePgmBaud(), 1);
        View()->runSettingsDialog = [&](CCommSetDlg& dialog) {
            dialog.OnInitDialog();
            dialog.RateCombo()->setCurrentText("38400");
            return dialog.OnOK();
        };
        View()->OnCommand(kCmdSettings);
        // Lets the line fall quiet, so the log read below also holds the probes sent after the
        // rate command.
        fake.WaitForQuiet(200, 5000);
        // One entry means the command went out exactly once, and 9600 that it went before the line
        // was switched.
        EXPECT_EQ(RatesOf(fake.Log(), command14), std::vector<unsigned>{9600});
        EXPECT_EQ(View()->Record().BaudRate, c.rate);
        // The view's record and the open link are checked apart, because a fall-back that reset
        // only one would leave them at different rates.
        EXPECT_EQ(Link().Settings().BaudRate, c.rate);
        EXPECT_TRUE(Link().IsConnected());
        if (c.rate == 38400) {
            // The controller's next probe came at the new rate.
            const auto probes = RatesOf(fake.Log(), HexBytes("1B 43 F0 0D 0A"));
            ASSERT_FALSE(probes.empty());
            EXPECT_EQ(probes.back(), 38400u);
        }
        // Each round has its own fake and frame, so the window must be closed before the next
        // AimSerial and OpenFrame.
        CloseFrame();
    }
}

// With the option off, the line changes its rate locally and the controller gets no byte at all,
// neither the rate command nor a probe.
TEST_F(SeldrunFixture, WithoutRateChangeTheNewRateIsOnlyApplied)
{
    testsupport::FakeControllerProcess fake("on 1B 43 F0 0D 0A reply 0F\n", false);
    AimSerial(fake.Endpoint());
    // Written before OpenFrame so that the view starts with the option off; the round above shows
    // 1 as its value when nothing is stored.
    Store().WriteDword("ChangePGMBaud", 0);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    View()->runSettingsDialog = [&](CCommSetDlg& dialog) {
        dialog.OnInitDialog();
        dialog.RateCombo()->setCurrentText("57600");
        return dialog.OnOK();
    };
    View()->OnCommand(kCmdSettings);
    EXPECT_EQ(View()->Record().BaudRate, 57600u);
    EXPECT_EQ(Link().Settings().BaudRate, 57600u);
    fake.WaitForQuiet(200, 2000);
    EXPECT_TRUE(fake.Received().empty());

    // A cancelled dialog changes nothing.
    View()->runSettingsDialog = [&](CCommSetDlg& dialog) {
        dialog.OnInitDialog();
        dialog.RateCombo()->setCurrentText("300");
        // False is the Cancel result. The 300 was already picked in the combo, so a view that read
        // the dialog regardless would fail the check below.
        return false;
    };
    View()->OnCommand(kCmdSettings);
    EXPECT_EQ(View()->Record().BaudRate, 57600u);
}

// After a failed open, the old path is back in both the view and the link, while the link itself
// stays closed. The user sees one message.
TEST_F(SeldrunFixture, ANewPortThatCannotBeOpenedPutsTheOldOneBack)
{
    testsupport::PtyPeer serial(testsupport::PeerScript::AnsweringProbe());
    AimSerial(serial.SlavePath());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    // A path inside the test's own folder that is never created, so opening it fails on any
    // machine.
    const std::string missing = m_folder.PathOf("no-such-device");
    View()->runSettingsDialog = [&](CCommSetDlg& dialog) {
        dialog.OnInitDialog();
        dialog.PortCombo()->setEditText(QString::fromStdString(missing));
        return dialog.OnOK();
    };
    testsupport::MessageBoxScript boxes;
    // Queued before the command, as the box comes up inside OnCommand.
    boxes.Answer(platform::ui::IdOk);
    View()->OnCommand(kCmdSettings);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, Str(kStrPortMissing));
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(View()->PortPath(), serial.SlavePath());
    EXPECT_EQ(Link().GetPortPath(), serial.SlavePath());
}

// Covers settings confirmed in the middle of a download: they are stored at once but reach the
// line only after the last byte is confirmed, since a rate change in between would garble the
// frame.
TEST_F(SeldrunFixture, SettingsChosenWhileATransferRunsWaitForItsEndAndAreAppliedThen)
{
    // A program of 100000 bytes "x": its frame ends with the trailer 88 and the XOR byte 88,
    // which the controller confirms a moment later.
    const std::string program(100000, 'x');
    // The rules answer, in turn, the probe, the download command and the end of the frame. The
    // last one matches the final "x" (78) with the two 88 bytes. An even number of equal bytes XOR
    // to 0, so the trailer's 88 is also the check value.
    testsupport::FakeControllerProcess fake(
        "on 1B 43 F0 0D 0A reply 0F\n"
        "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n"
        "on 78 88 88 reply C3 3C 4F 4B 4F 4B 3C C3 delay 200\n",
        false);
    ASSERT_FALSE(fake.Endpoint().empty());
    AimSerial(fake.Endpoint(), 115200);
    Store().WriteDword("ChangePGMBaud", 0);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    const std::string file = m_folder.WriteFile("user.pgu", program);
    testsupport::MessageBoxScript boxes;
    // The order matters: Yes starts the handed-over download, then OK closes the notice that the
    // settings will wait.
    boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});
    // While the dialog is up a program is handed over and its download begins; then OK with a
    // new rate.
    View()->runSettingsDialog = [&](CCommSetDlg& dialog) {
        dialog.OnInitDialog();
        m_frame->OnHandOver(file, 0);
        EXPECT_TRUE(Link().IsDownloading());
        dialog.RateCombo()->setCurrentText("38400");
        return dialog.OnOK();
    };
    m_frame->Action(kCmdSettings)->trigger();
    ASSERT_EQ(boxes.Calls().size(), 2u) << boxes.Calls().back().text;
    EXPECT_EQ(boxes.Calls()[1].text, Str(kStrSettingsAfterTransfer));
    EXPECT_TRUE(View()->SettingsPending());
    // The settings are written at the OK, the line keeps its rate until the transfer ends.
    EXPECT_EQ(Store().ReadString("CommDCB", "").substr(8, 8), "00960000");
    EXPECT_EQ(Link().Settings().BaudRate, 115200u);

    // 100006 is what follows the command: 4 length bytes, 100000 program bytes and the two closing
    // 88 bytes.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return Pane() == "Download complete (100006 bytes)"; }, 30000))
        << Pane().toStdString();
    // Still two: applying the waiting settings asks the user nothing more.
    EXPECT_EQ(boxes.Calls().size(), 2u);
    // The 12 command bytes are followed by the length, low byte first: A1 86 01 00 is 0x186A1, or
    // 100001, one more than the program.
    testsupport::Bytes expected = HexBytes("1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A A1 86 01 00");
    expected.insert(expected.end(), program.begin(), program.end());
    expected.push_back(0x88);
    expected.push_back(0x88);
    const testsupport::Bytes received = fake.Received();
    // The 5 is the length of the probe 1B 43 F0 0D 0A that comes ahead of the download. This has
    // to be an ASSERT, as std::equal would otherwise read past the end of a short log.
    ASSERT_GE(received.size(), expected.size() + 5);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), received.begin() + 5))
        << "the controller did not get the whole frame";
    // Then the new rate is in force.
    EXPECT_FALSE(View()->SettingsPending());
    EXPECT_EQ(View()->Record().BaudRate, 38400u);
    EXPECT_EQ(Link().Settings().BaudRate, 38400u);
    EXPECT_TRUE(Link().IsConnected());
}

// Each copy changes one setting and holds a stale value of the other's. If either wrote all it
// holds on exit, it would undo the other's change, so the exits are checked one after the other.
TEST_F(SeldrunFixture, TwoCopiesEachKeepWhatTheOtherChangedInTheSettings)
{
    testsupport::TcpPeer first(testsupport::PeerScript::AnsweringProbe());
    testsupport::TcpPeer second(testsupport::PeerScript::AnsweringProbe());
    AimNetwork(first.Port());
    // Reads the store afresh on each call. A damaged record would come back as the default and so
    // fail the port checks too.
    auto storedRecord = [&] {
        std::vector<std::uint8_t> bytes;
        platform::ini::HexToBytes(Store().ReadString("CommDCB", ""), bytes);
        return RecordFromSettings(bytes);
    };
    // Two copies of Seldrun on one settings file, as a second one started without the hand-over.
    ASSERT_EQ(m_app->LoadLanguage(), 1);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    CSeldrunApp other(SELDRUN_STRINGS_DIR, SettingsPath());
    ASSERT_EQ(other.LoadLanguage(), 1);
    CMainFrame* otherFrame = other.CreateMainWindow("");
    ASSERT_NE(otherFrame, nullptr);

    // The first copy: Controller > Connection settings..., the TCP port of the other
    // controller, OK.
    bool edited = false;
    bool okClicked = false;
    // The trigger below blocks in the dialog's event loop, so the typing is queued beforehand and
    // runs inside that loop. If no settings dialog is active, both flags stay false and the
    // ASSERTs report it.
    QTimer::singleShot(0, m_frame, [&] {
        auto* dialog = dynamic_cast<CCommSetDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        // Selecting first makes the typed digits replace the old port instead of joining it.
        dialog->TcpPortEdit()->selectAll();
        QTest::keyClicks(dialog->TcpPortEdit(), QString::number(second.Port()));
        edited = dialog->TcpPortEdit()->text() == QString::number(second.Port());
        okClicked = ClickDialogButton(kStrOk);
    });
    m_frame->Action(kCmdSettings)->trigger();
    ASSERT_TRUE(edited);
    ASSERT_TRUE(okClicked);
    EXPECT_TRUE(testsupport::SpinUntil([&] { return second.ConnectionCount() == 1; }, 10000));
    // Written at the OK.
    EXPECT_EQ(storedRecord().TcpPort, second.Port());

    // The second copy switches its language and ends first; the first copy ends last.
    otherFrame->Action(kCmdLanguage)->trigger();
    ASSERT_EQ(other.m_language, 1);
    // This copy still holds the first controller's port from its start, which must not reach the
    // file.
    other.ExitInstance();
    EXPECT_EQ(storedRecord().TcpPort, second.Port()) << "the second copy wrote its old settings";
    m_app->ExitInstance();
    // The frame is not to be used once its app has ended.
    m_frame = nullptr;
    EXPECT_EQ(storedRecord().TcpPort, second.Port());
    EXPECT_EQ(Store().ReadString("Language", ""), "1") << "the first copy wrote its language back";
    EXPECT_EQ(Store().ReadString("RemoteHost", ""), "127.0.0.1");
    // Goes back to language 0, so that the switch made here does not outlast the test.
    m_app->LoadResourceLibrary(0);
}

// The port in use is not in the list, so the box holds it as typed text. Return must neither swap
// it for a listed entry nor be swallowed by the box without confirming.
TEST_F(SeldrunFixture, ReturnInThePortBoxKeepsATypedPortAndConfirms)
{
    testsupport::PtyPeer serial(testsupport::PeerScript::AnsweringProbe());
    AimSerial(serial.SlavePath());
    // The machine has a listed port too: COM1.
    FixedPorts ports({m_folder.PathOf("ttyS0")});
    m_app->portList = [&] { return std::vector<std::string>{m_folder.PathOf("ttyS0")}; };
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    const std::string shown = serial.SlavePath();
    std::string seen;
    std::string afterReturn;
    bool closedByReturn = false;
    QTimer::singleShot(0, m_frame, [&] {
        auto* dialog = dynamic_cast<CCommSetDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        seen = dialog->PortCombo()->currentText().toStdString();
        QTest::keyClick(dialog->PortCombo()->lineEdit(), Qt::Key_Return);
        afterReturn = dialog->PortCombo()->currentText().toStdString();
        // Read inside the timer, while the dialog object still exists; by the time trigger()
        // returns it can no longer be asked.
        closedByReturn = !dialog->isVisible();
        // If Return left the dialog open, Cancel closes it; otherwise trigger() would never return
        // and the test would hang instead of failing.
        if (!closedByReturn) {
            ClickDialogButton(kStrCancel);
        }
    });
    m_frame->Action(kCmdSettings)->trigger();
    EXPECT_EQ(seen, shown);
    EXPECT_EQ(afterReturn, shown) << "Return put the first listed port in place of the typed one";
    EXPECT_TRUE(closedByReturn) << "Return did not confirm the dialog";
    // The view, the link and the store must all hold the typed path, which shows that the
    // confirmed value was used and not just displayed.
    EXPECT_EQ(View()->PortPath(), shown);
    EXPECT_EQ(Link().GetPortPath(), shown);
    EXPECT_TRUE(Link().IsConnected());
    EXPECT_EQ(Store().ReadString("PortPath", ""), shown);
}
