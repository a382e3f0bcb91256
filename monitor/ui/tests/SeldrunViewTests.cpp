// The monitor view and its frame, headless, against fake controllers on pseudo-terminals.
#include "SeldrunTestSupport.h"

#include "monitor/link/SeldrunStrings.h"
#include "monitor/link/TransferCodes.h"
#include "monitor/ui/CSearchBaudDlg.h"
#include "monitor/ui/CSeldrunDoc.h"
#include "monitor/ui/CommandBarIcons.h"
#include "monitor/ui/LinkState.h"
#include "monitor/ui/MonitorStrings.h"
#include "platform/serial/Event.h"
#include "tests/support/IconLook.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/PopupMenuPick.h"
#include "tests/support/peers/FakeControllerProcess.h"
#include "tests/support/peers/PtyPeer.h"
#include "tests/support/peers/TcpPeer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

#include "platform/ui/StringTableFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

using namespace monitor::ui;
using testsupport::HexBytes;
using testsupport::HexText;
using testsupport::SpinUntil;

namespace {

// Hands one key press straight to the widget, with no release, no focus change and no shortcut
// handling before it. sendEvent is synchronous, so the widget's handler has run when this returns.
// Tests of menu keys need QTest::keyClick instead, since a shortcut would not see this event.
void Type(QWidget* widget, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

}  // namespace

TEST_F(SeldrunFixture, FirstStartWritesEveryValueWithItsDefault)
{
    // An empty port list makes the start independent of the serial ports of the machine that runs
    // the test. It has to be set before OpenFrame, because the frame connects while it is being
    // opened.
    m_app->portList = [] { return std::vector<std::string>{}; };
    testsupport::MessageBoxScript boxes;
    // The answer is queued before OpenFrame because the box opens inside that call. The same order
    // holds in the other tests: first the answer, then the action that brings up the box.
    boxes.Answer(platform::ui::IdOk);  // COM1 does not exist
    OpenFrame();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, Str(kStrPortMissing));
    // CommDCB is the record as 28 bytes in hex, low byte first. The first four bytes, 1C000000,
    // are its own length, 28; the next four, 80250000, are 0x2580, the default rate of 9600.
    EXPECT_EQ(m_folder.ReadFile("config/Pravelk/Ostrabel/Seldrun.ini"),
              "[Settings]\r\nUserProgPath=\r\nSysProgPath=\r\nTouchProgPath=\r\n"
              "CommDCB=1C000000802500000000000000010800000000003930000000000000\r\n"
              "RemoteHost=192.168.0.1\r\nMAXLINE=1000\r\nChangePGMBaud=1\r\nPortPath=\r\n");
    EXPECT_EQ(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));
    m_app->ExitInstance();
    // Language is not among the values of the first start and appears with ExitInstance. The
    // fallback "x" tells a missing value from a stored 0.
    EXPECT_EQ(Store().ReadString("Language", "x"), "0");
}

// A record is taken whole or not at all. The two bad records still carry the rate 38400 in bytes 4
// to 7 (00960000, low byte first), so a partly accepted one would show 38400 here instead of the
// default 9600.
TEST_F(SeldrunFixture, AStoredRecordThatIsNotSoundGivesTheDefault)
{
    m_app->portList = [] { return std::vector<std::string>{}; };
    const std::string good = "1C000000009600000000000000030800000000003930000000000000";
    const struct {
        std::string stored;
        std::uint32_t rate;
    } cases[] = {
        {good, 38400},
        {good.substr(0, 54), 9600},                           // 27 bytes
        {good.substr(0, 34) + "02" + good.substr(36), 9600},  // link type 2
    };
    for (const auto& c : cases) {
        Store().WriteString("CommDCB", c.stored);
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        OpenFrame();
        EXPECT_EQ(View()->Record().BaudRate, c.rate) << c.stored;
        // The frame is closed inside the round because closing it stores its own record. If it
        // stayed open, that write could come after the next case has put its record into the
        // settings.
        CloseFrame();
    }
}

// A fixture whose frame is already connected to a controller on a pseudo-terminal that answers the
// probe. The frame is closed in TearDown, which runs before the members are destroyed, so the line
// goes down while m_peer still exists.
class MonitorOnPty : public SeldrunFixture {
protected:
    void SetUp() override
    {
        SeldrunFixture::SetUp();
        // The path is stored before OpenFrame, since the view connects during its start with what
        // the settings hold then.
        AimSerial(m_peer.SlavePath());
        OpenFrame();
        // A fatal failure in SetUp keeps the test body from running, so the tests of this fixture
        // can take the connection for granted.
        ASSERT_TRUE(Link().IsConnected());
    }

    testsupport::PtyPeer m_peer{testsupport::PeerScript::AnsweringProbe()};
};

TEST_F(MonitorOnPty, HexShowsEveryByteAsAGroupWithoutLineBreaks)
{
    // Hex is switched on before anything arrives, so this covers bytes appended in hex mode and
    // not a redisplay. Each byte becomes four characters, two digits and two spaces; 0D 0A is
    // shown as two groups and breaks no line, which leaves one visual line.
    View()->OnCommand(kCmdHex);
    m_peer.Send(HexBytes("41 0D 0A"));
    ASSERT_TRUE(SpinUntil([&] { return View()->toPlainText() == "41  0D  0A  "; }, 10000))
        << View()->toPlainText().toStdString();
    EXPECT_EQ(View()->VisualLineCount(), 1);
}

TEST_F(MonitorOnPty, TextStopsAtZeroAndHexShowsTheWholeBuffer)
{
    m_peer.Send(HexBytes("41 00 42"));
    // The wait is for the document's buffer, not for the display: the display shows "A" as soon as
    // the first byte is in, while 00 and 42 may still be on their way.
    ASSERT_TRUE(SpinUntil([&] { return m_frame->Document()->Buffer().TotalLength() == 3; }, 10000));
    EXPECT_EQ(View()->toPlainText(), "A");
    // The hex switch builds the display anew from the buffer, which is why 00 and 42 appear
    // although text mode had stopped at the zero. The command has the same effect through the
    // frame as through the view, and a second one returns to text.
    m_frame->OnCommand(kCmdHex);
    EXPECT_EQ(View()->toPlainText(), "41  00  42  ");
    EXPECT_TRUE(m_frame->Action(kCmdHex)->isChecked());
    View()->OnCommand(kCmdHex);
    EXPECT_EQ(View()->toPlainText(), "A");
    View()->OnCommand(kCmdClear);
    EXPECT_EQ(View()->toPlainText(), "");
    // Clear empties the document's buffer as well as the display, so a later hex switch has no old
    // bytes to bring back.
    EXPECT_EQ(m_frame->Document()->Buffer().TotalLength(), 0u);
}

TEST_F(MonitorOnPty, TheBatchAfterMoreThanMaxLineLinesClearsFirst)
{
    ASSERT_EQ(View()->MaxLine(), 1000);
    std::string lines;
    // 999 lines, each ended by CR LF, leave the cursor on an empty last line, and that line
    // counts: 999 + 1 = 1000 visual lines, exactly the limit.
    for (int i = 0; i < 999; ++i) {
        lines += "A\r\n";
    }
    m_peer.Send(testsupport::Bytes(lines.begin(), lines.end()));
    ASSERT_TRUE(SpinUntil([&] { return View()->VisualLineCount() == 1000; }, 20000));
    // 1000 lines: not above the limit, so the next batch is added.
    m_peer.Send(HexBytes("42 0D 0A"));
    ASSERT_TRUE(SpinUntil([&] { return View()->VisualLineCount() == 1001; }, 20000));
    // 999 lines of three bytes and "B" with its line end make 2997 + 3 = 3000 bytes, so nothing
    // has been dropped yet. The display now has 1001 lines, one above the limit.
    EXPECT_EQ(m_frame->Document()->Buffer().TotalLength(), 3000u);
    // The line count is compared before a batch is added: 1001 is above 1000, so the display and
    // the buffer are emptied first and "Z" is all that remains. Each batch is sent after the one
    // before it has been shown; sent together they could arrive as one batch and the clearing
    // would not be seen at this point.
    m_peer.Send(HexBytes("5A"));
    ASSERT_TRUE(SpinUntil([&] { return View()->toPlainText() == "Z"; }, 20000));
    EXPECT_EQ(m_frame->Document()->Buffer().TotalLength(), 1u);
}

TEST_F(MonitorOnPty, TypedKeysAreSentOnlyWhileConnected)
{
    // Three keys give four bytes: Return goes out as 0D 0A, "a" as 61, and the backslash as 00.
    Type(View(), Qt::Key_Return, QStringLiteral("\r"));
    Type(View(), Qt::Key_A, QStringLiteral("a"));
    Type(View(), Qt::Key_Backslash, QStringLiteral("\\"));
    ASSERT_TRUE(m_peer.WaitForReceived(4, 10000));
    EXPECT_EQ(HexText(m_peer.Received()), "0D 0A 61 00");
    // Nothing is shown locally.
    EXPECT_EQ(View()->toPlainText(), "");

    View()->OnCommand(kIdDisconnect);
    EXPECT_FALSE(Link().IsConnected());
    Type(View(), Qt::Key_B, QStringLiteral("b"));
    Type(View(), Qt::Key_Return, QStringLiteral("\r"));
    // Lets pending events run while the line is down, so that a key wrongly kept for later would
    // be queued before the reconnect and show up in the bytes compared below.
    QApplication::processEvents();
    // Connected again, a key typed now is the next thing the controller gets.
    View()->OnCommand(kIdConnect);
    ASSERT_TRUE(Link().IsConnected());
    Type(View(), Qt::Key_Z, QStringLiteral("z"));
    ASSERT_TRUE(m_peer.WaitForReceived(5, 10000));
    // The peer's record goes on over the reconnect, so the fifth byte is the first one after it.
    // Neither 62 nor a second 0D 0A stands before 7A, and connecting again sent nothing by itself.
    EXPECT_EQ(HexText(m_peer.Received()), "0D 0A 61 00 7A");
}

// Checks each controller command in the menu: the code is absent from the item's text, the whole
// byte sequence is in its status tip, and its key is the expected one. Commands 0 and 1 share the
// code D2 BD and differ in the byte after the line end, 01 or 00, which is why the full sequence
// is compared.
TEST_F(MonitorOnPty, ControllerCommandsAreNamedWithTheirBytesInTheStatusTipAndHaveKeys)
{
    const struct {
        int command;
        const char* code;  // what the menu used to show
        const char* bytes;
        int key;  // with Ctrl; 0: no key
    } cases[] = {
        {kCmdCommand0, "D2 BD", "ESC C D2 BD CR LF 01", Qt::Key_0},
        {kCmdCommand1, "D2 BD", "ESC C D2 BD CR LF 00", Qt::Key_1},
        {kCmdCommand2, "D4 BB", "ESC C D4 BB CR LF", Qt::Key_2},
        {kCmdCommand3, "D8 B7", "ESC C D8 B7 CR LF", Qt::Key_3},
        {kCmdCommand5, "D9 B6", "ESC C D9 B6 CR LF", Qt::Key_5},
        {kCmdDateTime, "D5 BA", "ESC C D5 BA CR LF", Qt::Key_6},
        {kCmdCommand7, "D7 B8", "ESC C D7 B8 CR LF", Qt::Key_7},
        {kCmdCommand8, "D1 BE", "ESC C D1 BE CR LF", Qt::Key_8},
        {kCmdCommand9, "D0 BF", "ESC C D0 BF CR LF", Qt::Key_9},
        {kCmdCommand13, "DC B3", "ESC C DC B3 CR LF", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const QAction* action = m_frame->Action(c.command);
        // Ends the test here if a command has no action, since the lines below dereference it.
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->text().contains(QLatin1String(c.code))) << action->text().toStdString();
        EXPECT_TRUE(action->statusTip().contains(QLatin1String(c.bytes))) << action->statusTip().toStdString();
        const QKeySequence key = c.key != 0
                                     ? QKeySequence(QKeyCombination(Qt::ControlModifier, static_cast<Qt::Key>(c.key)))
                                     : QKeySequence();
        EXPECT_EQ(action->shortcut(), key);
    }

    // No two items share a key, and none takes a key of the view (copy, select all) or of the
    // menu bar (Alt with a letter).
    std::vector<QKeySequence> keys;
    for (QAction* action : m_frame->findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty()) {
            keys.push_back(action->shortcut());
        }
    }
    // Nine rows of the table have a key. With fewer shortcuts found, the pair check below could
    // pass because it had nothing to compare.
    ASSERT_GE(keys.size(), 9u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i].toString().toStdString());
        // Starting at i + 1 compares each pair once and keeps a key from being compared with
        // itself.
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_NE(keys[i], keys[j]);
        }
        for (const auto standard :
             {QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Paste, QKeySequence::Cut}) {
            EXPECT_FALSE(QKeySequence::keyBindings(standard).contains(keys[i]));
        }
        EXPECT_FALSE(keys[i][0].keyboardModifiers() & Qt::AltModifier);
    }

    // Ctrl+3 in the monitor view sends command 3, after the probe the controller answers.
    m_frame->activateWindow();
    // A shortcut is matched in the active window, so activation and focus are requested and then
    // given time to take effect before the key is pressed. keyClick, unlike Type, lets the
    // shortcut take the key before the view does.
    View()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(View(), Qt::Key_3, Qt::ControlModifier);
    // Eleven bytes: five of the probe, 1B 43 F0 0D 0A, and six of the command, 1B 43 D8 B7 0D 0A.
    // The command goes out once the probe has its answer.
    ASSERT_TRUE(m_peer.WaitForReceived(11, 10000)) << HexText(m_peer.Received());
    EXPECT_EQ(HexText(m_peer.Received()), "1B 43 F0 0D 0A 1B 43 D8 B7 0D 0A");
}

TEST_F(MonitorOnPty, ButtonsFollowTheConnection)
{
    // One button serves both ways. It is looked up under kIdConnect throughout, while its
    // ControlId, tick and tooltip change to those of disconnecting as long as the link is up.
    EXPECT_EQ(Button(kIdConnect)->ControlId(), kIdDisconnect);
    EXPECT_TRUE(Button(kIdConnect)->Ticked());
    EXPECT_EQ(CCommandBar::TooltipFor(Button(kIdConnect)->ControlId()), QString::fromStdString(Str(1006)));
    for (const int id :
         {kIdUserDownload, kIdUserDownloadFast, kIdSysDownload, kIdSysDownloadFast, kIdTouchDownload, kIdCommand3}) {
        EXPECT_FALSE(Button(id)->IsButtonDisabled()) << id;
    }
    // Stop belongs to a running transfer: it is disabled on an idle connection and, as checked
    // further down, without a connection too.
    EXPECT_TRUE(Button(kIdStop)->IsButtonDisabled());

    View()->ToggleConnection();
    EXPECT_EQ(Button(kIdConnect)->ControlId(), kIdConnect);
    EXPECT_FALSE(Button(kIdConnect)->Ticked());
    EXPECT_EQ(CCommandBar::TooltipFor(Button(kIdConnect)->ControlId()), QString::fromStdString(Str(1004)));
    for (const int id : {kIdUserDownload, kIdUserDownloadFast, kIdSysDownload, kIdSysDownloadFast, kIdTouchDownload,
                         kIdCommand3, kIdStop}) {
        EXPECT_TRUE(Button(id)->IsButtonDisabled()) << id;
    }
    EXPECT_EQ(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));
}

TEST_F(MonitorOnPty, CancelAtTheQuestionSendsNothingAndKeepsThePath)
{
    // A path that no dialog or download of this test produces, so that any write by the cancelled
    // download would be noticed.
    Link().SetUserPath("/old/kept.pgu");
    const QString pane = Pane();
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdCancel);
    const std::string file = m_folder.WriteFile("new.pgu", "abc");
    View()->DownloadFile(file, 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The question names the file; No is the default.
    EXPECT_NE(boxes.Calls()[0].text.find(file), std::string::npos);
    EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrDownloadCaption));
    EXPECT_EQ(boxes.Calls()[0].flags,
              platform::ui::MbYesNoCancel | platform::ui::MbIconQuestion | platform::ui::MbDefButton2);
    EXPECT_EQ(Link().GetUserPath(), "/old/kept.pgu");
    EXPECT_EQ(Pane(), pane);
    // A key typed now is the first thing the controller gets.
    Type(View(), Qt::Key_Z, QStringLiteral("z"));
    ASSERT_TRUE(m_peer.WaitForReceived(1, 10000));
    EXPECT_EQ(HexText(m_peer.Received()), "7A");
}

TEST_F(MonitorOnPty, ACancelledFileDialogLeavesTheFlag)
{
    int asked = 0;
    View()->filePicker = [&](FileKind kind, const std::string& filter) {
        ++asked;
        EXPECT_EQ(kind, FileKind::UserProgram);
        EXPECT_EQ(filter, "用户程序文件(*.pgu)|*.pgu|所有文件|*.*||");
        // An empty path is how the picker reports a cancelled dialog. The command then ends
        // without a question box, and the target flag is 0 as before although the fast variant was
        // chosen.
        return std::string();
    };
    View()->OnCommand(kIdUserDownloadFast);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Link().GetTargetFlag(), 0);
}

// Feeds the link's messages to the view by hand, with no transfer or search running. OnLinkMessage
// works synchronously, so each effect can be checked on the next line and the boxes' answers must
// be queued before the call.
TEST_F(MonitorOnPty, LinkMessagesReachProgressStatusAndSearchDialog)
{
    using namespace monitor::link;
    testsupport::MessageBoxScript boxes;
    View()->OnLinkMessage(kPostTransferStage, static_cast<std::intptr_t>(kStageStart));
    EXPECT_EQ(Pane(), "Start ...");
    View()->OnLinkMessage(kPostTransferStage, static_cast<std::intptr_t>(kStageData));
    EXPECT_EQ(Pane(), "Starting Download Data ...");
    EXPECT_FALSE(Button(kIdStop)->IsButtonDisabled());
    // A stage that is not known empties the status text instead of leaving the previous stage
    // standing.
    View()->OnLinkMessage(kPostTransferStage, 0x12345);
    EXPECT_EQ(Pane(), "");

    // The progress position travels in the message code itself, combined with kPostProgressBit:
    // 500 is what the bar shows, not the 650 of the second argument.
    View()->OnLinkMessage(kPostProgressBit | 500, 650);
    EXPECT_TRUE(m_app->m_pProgress->isVisible());
    EXPECT_EQ(m_app->m_pProgress->Pos(), 500);
    // While it is visible the progress bar covers the whole status bar, including the pane with
    // the link's text.
    EXPECT_EQ(m_app->m_pProgress->geometry(), m_app->m_pStatusBar->rect());

    boxes.Answer(platform::ui::IdOk);
    // A failure ends the progress display, puts the link's own state back into the pane and opens
    // one box.
    View()->OnLinkMessage(kPostTransferFailed, static_cast<std::intptr_t>(kFailTimeout));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The count is the link's (what left the line), not the progress's: no transfer ran here.
    EXPECT_EQ(boxes.Calls()[0].text, Str(kStrFailTimeout) + "\nBytes sent: 0\n" + Str(kStrNotConfirmed));
    EXPECT_FALSE(m_app->m_pProgress->isVisible());
    EXPECT_EQ(Pane(), QString::fromStdString(Link().GetStatusText()));

    View()->OnLinkMessage(kPostTransferDone, 1300);
    EXPECT_EQ(Pane(), "Download complete (1300 bytes)");

    View()->OnLinkMessage(kPostSearchRate, 4800);
    EXPECT_TRUE(View()->SearchDialog()->IsShown());
    EXPECT_EQ(View()->SearchDialog()->Rate(), 4800u);
    // The found rate is taken over into the view's record and the dialog goes away without a box;
    // a search that finds nothing is the case that needs one.
    View()->OnLinkMessage(kPostSearchFound, 19200);
    EXPECT_FALSE(View()->SearchDialog()->isVisible());
    EXPECT_EQ(View()->Record().BaudRate, 19200u);

    boxes.Answer(platform::ui::IdOk);
    View()->OnLinkMessage(kPostSearchFailed, 0);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].text, Str(kStrSearchNoRate));
    EXPECT_EQ(boxes.Calls()[1].caption, Str(kStrInfoCaption));

    // Unknown codes change nothing.
    const QString pane = Pane();
    // An unknown code still returns 1, so the return value does not tell whether the message was
    // understood.
    EXPECT_EQ(View()->OnLinkMessage(77, 1), 1);
    EXPECT_EQ(Pane(), pane);
}

TEST_F(SeldrunFixture, FastUserDownloadRunsTheDataAt115200)
{
    // This fake notes the line's rate with the bytes it receives, which is what the test needs to
    // prove when the rate changed. Its three rules answer the probe, the announcement and the data
    // frame.
    testsupport::FakeControllerProcess fake(
        "on 1B 43 F0 0D 0A reply 0F\n"
        "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n"
        "on 01 02 04 88 8F reply C3 3C 4F 4B 4F 4B 3C C3\n",
        false);
    ASSERT_FALSE(fake.Endpoint().empty());
    // The configured rate of 19200 differs both from the fast rate, 115200, and from the 9600 the
    // line is left at, so each of the three can be told apart.
    AimSerial(fake.Endpoint(), 19200);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    const std::string file = m_folder.WriteFile("user.pgu", std::string("\x01\x02\x04", 3));
    View()->filePicker = [&](FileKind, const std::string&) { return file; };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdYes);
    View()->OnCommand(kIdUserDownloadFast);
    // The count is of bytes on the line, not of the file: the three file bytes travel in a frame
    // of nine.
    ASSERT_TRUE(SpinUntil([&] { return Pane() == "Download complete (9 bytes)"; }, 30000)) << Pane().toStdString();
    EXPECT_EQ(Link().GetUserPath(), file);
    ASSERT_TRUE(fake.WaitForReceived(5 + 12 + 9, 5000));
    // Flattens the log to one entry for each byte with its rate, because the log may cut the
    // stream at any place, also across the border between announcement and frame.
    std::vector<std::pair<std::uint8_t, unsigned>> bytes;
    for (const auto& entry : fake.Log()) {
        for (const auto byte : entry.bytes) {
            bytes.emplace_back(byte, entry.rate);
        }
    }
    // Probe and announcement at the configured rate, the frame at 115200.
    ASSERT_EQ(bytes.size(), 5u + 12u + 9u);
    // Indexes 0 to 16 are the probe and the announcement, 5 + 12 = 17 bytes; indexes 17 to 25 are
    // the nine bytes of the frame.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i].second, i < 17 ? 19200u : 115200u) << i;
    }
    EXPECT_EQ(Link().GetTargetFlag(), 0);
    // The fast transfer leaves the line at 9600, and that is what is stored at the end, with
    // the event character of the open port.
    EXPECT_EQ(Link().Settings().BaudRate, 9600u);
    // Closing writes the settings, so the stored values are read after it. Checks that go through
    // Link() have to stand before it, because CloseFrame clears the frame pointer that Link()
    // uses.
    CloseFrame();
    const std::string stored = Store().ReadString("CommDCB", "");
    // Two hex digits stand for one byte. Digits 8 to 15 are bytes 4 to 7, the rate: 80 25 00 00 is
    // 0x2580 = 9600. Digits 24 and 25 are byte 12, the event character, which is 00 in the default
    // record.
    EXPECT_EQ(stored.substr(8, 8), "80250000");
    EXPECT_EQ(stored.substr(24, 2), "9F");
    EXPECT_EQ(Store().ReadString("UserProgPath", ""), file);
}

// Holds a transfer open and tries what a user or another start of the program could do meanwhile:
// hand over a file, start a second download, switch the language and stop. The first two are
// refused with a box each, the other two work.
TEST_F(SeldrunFixture, DuringADownloadHandOverAndBarCommandsAreRefusedAndTheLanguageSwitches)
{
    // The controller takes the data but never confirms it, so the transfer waits.
    testsupport::FakeControllerProcess fake(
        "on 1B 43 F0 0D 0A reply 0F\n"
        "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n",
        false);
    ASSERT_FALSE(fake.Endpoint().empty());
    AimSerial(fake.Endpoint(), 115200);
    OpenFrame("");
    ASSERT_TRUE(Link().IsConnected());
    const std::string file = m_folder.WriteFile("user.pgu", std::string(20000, 'x'));
    testsupport::MessageBoxScript boxes;
    // No starts the transfer just as Yes does; Cancel is the answer that gives it up.
    boxes.Answer(platform::ui::IdNo);
    View()->DownloadFile(file, 0);
    ASSERT_TRUE(SpinUntil([&] { return Link().IsDownloading() != 0; }, 10000));
    EXPECT_FALSE(Button(kIdStop)->IsButtonDisabled() && Link().IsDownloading() == 0);

    // One answer for each refusal. With the download question before them, the count goes from one
    // box to three.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk});
    int picked = 0;
    View()->filePicker = [&](FileKind, const std::string&) {
        ++picked;
        return file;
    };
    // The refused hand-over brings another path and the flag 1. Neither may stick: the flag is
    // still 0, the link keeps the path of the running file, and the document gets no name.
    m_frame->OnHandOver("/p/other.pgu", 1);
    View()->OnCommand(kIdUserDownloadFast);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(boxes.Calls()[1].text, Str(kStrTransferRunning));
    EXPECT_EQ(boxes.Calls()[2].text, Str(kStrTransferRunning));
    // The bar command is refused before the file dialog, so the user is not asked for a file that
    // could not be sent.
    EXPECT_EQ(picked, 0);
    EXPECT_EQ(Link().GetTargetFlag(), 0);
    EXPECT_EQ(Link().GetUserPath(), file);
    EXPECT_EQ(m_frame->Document()->PathName(), "");
    // During the transfer only the stop button of the transfer buttons is enabled.
    for (const int id :
         {kIdUserDownload, kIdUserDownloadFast, kIdSysDownload, kIdSysDownloadFast, kIdTouchDownload, kIdCommand3}) {
        EXPECT_TRUE(Button(id)->IsButtonDisabled()) << id;
    }
    // The enabled state of the menu items is worked out by UpdateMenuItems, so it is called before
    // the states are read.
    m_frame->UpdateMenuItems();
    EXPECT_FALSE(m_frame->Action(kCmdSettings)->isEnabled());
    EXPECT_TRUE(m_frame->Action(kCmdHex)->isEnabled());

    // The language switches during the transfer: its thread reads no text, the window reads
    // them all.
    EXPECT_TRUE(m_frame->Action(kCmdLanguage)->isEnabled());
    m_frame->OnCommand(kCmdLanguage);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_EQ(m_app->m_language, 1);
    EXPECT_EQ(Str(kStrMenuFile), "文件(&F)");
    EXPECT_EQ(m_frame->Action(kCmdOpen)->text().toStdString(), Str(kCmdOpen));
    EXPECT_TRUE(Link().IsDownloading());

    boxes.Answer(platform::ui::IdOk);  // the failure of the stopped transfer, in the new language
    View()->OnCommand(kIdStop);
    ASSERT_TRUE(SpinUntil([&] { return boxes.Calls().size() == 4u; }, 30000));
    // Str looks the text up at the moment of the check, so the box is compared with the table that
    // is loaded now, the Chinese one. The string numbers are the same in both languages.
    EXPECT_NE(boxes.Calls()[3].text.find(Str(kStrFailAborted)), std::string::npos);
    EXPECT_EQ(boxes.Calls()[3].caption, Str(kStrInfoCaption));
    // Stopping ends the transfer and not the serial connection, so the pane goes back to the
    // connected text.
    EXPECT_TRUE(Pane().startsWith(QString::fromStdString(Str(kStrLinkConnected)))) << Pane().toStdString();
}

// The line hangs up after 1041 bytes: 5 + 12 + 1024, which is in the middle of a file of 10240.
// The view must report the failure with a count, notice the lost connection and at no point claim
// completion.
TEST_F(SeldrunFixture, CablePulledDuringADownload)
{
    // Probe 5 and announcement 12 bytes, then two pieces of the data: the line goes.
    testsupport::FakeControllerProcess fake(
        "on 1B 43 F0 0D 0A reply 0F\n"
        "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n"
        "after 1041 hangup\n",
        false);
    ASSERT_FALSE(fake.Endpoint().empty());
    AimSerial(fake.Endpoint(), 115200);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    const std::string file = m_folder.WriteFile("user.pgu", std::string(10240, 'x'));
    View()->filePicker = [&](FileKind, const std::string&) { return file; };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdYes);
    bool completeShown = false;
    View()->OnCommand(kIdUserDownload);
    // This answer can be queued after the command, because the failure is reported by a message
    // that is handled while SpinUntil runs the events.
    boxes.Answer(platform::ui::IdOk);
    ASSERT_TRUE(SpinUntil(
        [&] {
            // Looks at the pane on each turn of the wait and remembers a hit, since a completion
            // text could be replaced again before the wait ends.
            completeShown = completeShown || Pane().startsWith("Download complete");
            return boxes.Calls().size() == 2u;
        },
        60000));
    const std::string text = boxes.Calls()[1].text;
    EXPECT_NE(text.find("Bytes sent: "), std::string::npos) << text;
    EXPECT_NE(text.find(Str(kStrNotConfirmed)), std::string::npos) << text;
    // The count must not be zero, for data had left the line before it went. The exact number is
    // left open, as it depends on how far the sending had come.
    EXPECT_EQ(text.find("Bytes sent: 0\n"), std::string::npos) << text;
    // The loss of the line may be noticed later than the failed transfer. The result is not
    // checked here because the assertion on IsConnected follows after the last events have run.
    SpinUntil([&] { return !Link().IsConnected(); }, 10000);
    QApplication::processEvents();
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));
    for (const int id : {kIdUserDownload, kIdUserDownloadFast, kIdSysDownload, kIdSysDownloadFast, kIdStop}) {
        EXPECT_TRUE(Button(id)->IsButtonDisabled()) << id;
    }
    EXPECT_FALSE(completeShown);
}

TEST_F(SeldrunFixture, FrameIsFixedAndSwitchesLanguages)
{
    m_app->portList = [] { return std::vector<std::string>{}; };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    OpenFrame();
    // Equal minimum and maximum sizes are what make the frame fixed; the size grip is off to
    // match.
    EXPECT_EQ(m_frame->minimumSize(), QSize(560, 480));
    EXPECT_EQ(m_frame->maximumSize(), QSize(560, 480));
    EXPECT_FALSE(m_frame->statusBar()->isSizeGripEnabled());
    const std::string english = Str(kStrMenuFile);
    const auto englishNumbers = platform::ui::AppStrings().Numbers();
    m_frame->OnCommand(kCmdLanguage);
    EXPECT_EQ(m_app->m_language, 1);
    EXPECT_EQ(Str(kStrMenuFile), "文件(&F)");
    // A switch exchanges the texts and keeps the set of numbers, so a number that worked in one
    // language finds a text in the other.
    EXPECT_EQ(platform::ui::AppStrings().Numbers(), englishNumbers);
    // The window's existing items and status text are rewritten by the switch, not just the table
    // behind them.
    EXPECT_EQ(m_frame->Action(kCmdOpen)->text().toStdString(), Str(kCmdOpen));
    EXPECT_EQ(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));
    m_frame->OnCommand(kCmdLanguage);
    EXPECT_EQ(m_app->m_language, 0);
    EXPECT_EQ(Str(kStrMenuFile), english);
    EXPECT_EQ(m_frame->windowTitle().toStdString(), Str(kStrTitle));
}

TEST(SeldrunLanguage, AMissingTableKeepsTheOneInUse)
{
    testsupport::EnsureGuiApplication();
    testsupport::TempDataFolder folder;
    std::ifstream in(std::string(SELDRUN_STRINGS_DIR) + "/HalvexEN.strings", std::ios::binary);
    // The extra parentheses keep the compiler from reading this as the declaration of a function.
    const std::string english((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The folder gets the English table and no Chinese one, so language 0 loads and language 1
    // cannot.
    folder.WriteFile("bin/HalvexEN.strings", english);
    CSeldrunApp app(folder.PathOf("bin"), folder.PathOf("Seldrun.ini"));
    ASSERT_EQ(app.LoadResourceLibrary(0), 1);
    const std::string title = platform::ui::AppStrings().Get(kStrTitle);
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);
    // A failed load returns 0, shows a box and leaves both the language number and the loaded
    // texts as they were.
    EXPECT_EQ(app.LoadResourceLibrary(1), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Load Resource Error!");
    EXPECT_EQ(boxes.Calls()[0].caption, "Error");
    EXPECT_EQ(app.m_language, 0);
    EXPECT_EQ(platform::ui::AppStrings().Get(kStrTitle), title);
    EXPECT_EQ(platform::ui::AppStrings().Get(kStrLinkNotConnected), "Not connected");
}

TEST(SeldrunLanguage, BothTablesHoldTheSameNumbers)
{
    platform::ui::StringTable english;
    platform::ui::StringTable chinese;
    ASSERT_TRUE(platform::ui::LoadStringTableFile(std::string(SELDRUN_STRINGS_DIR) + "/HalvexEN.strings", english).ok);
    ASSERT_TRUE(platform::ui::LoadStringTableFile(std::string(SELDRUN_STRINGS_DIR) + "/HalvexCN.strings", chinese).ok);
    EXPECT_EQ(english.Numbers(), chinese.Numbers());
    for (const int number :
         {57344, 59394, 59396, 59397, 59398, 59399, 59400, 59401, 59402, 59403, 59404, 59405, 59406, 59407, 59408,
          59409, 59410, 59411, 59412, 59413, 32792, 1000,  1001,  1002,  1003,  1004,  1005,  1006,  1016,  1017}) {
        // The two sets of numbers have just been compared, so looking in the English one is enough
        // for both.
        EXPECT_TRUE(english.Has(number)) << number;
    }
}

// The flag counts when the whole second argument is a decimal number that fits. "12" gives 12,
// while "1x", "x" and the empty text give 0, and so does 99999999999, which is above the int limit
// of 2147483647. A path with a space is still one argument.
TEST(SeldrunCommandLine, TheFlagIsTheSecondArgumentInDecimal)
{
    const struct {
        std::vector<const char*> argv;
        int flag;
    } cases[] = {
        {{"Seldrun"}, 0},
        {{"Seldrun", "/p/a b.pgu"}, 0},
        {{"Seldrun", "/p/a b.pgu", "1"}, 1},
        {{"Seldrun", "/p/a b.pgu", "0"}, 0},
        {{"Seldrun", "/p/a b.pgu", "12"}, 12},
        {{"Seldrun", "/p/a b.pgu", "x"}, 0},
        {{"Seldrun", "/p/a b.pgu", "1x"}, 0},
        {{"Seldrun", "/p/a b.pgu", ""}, 0},
        {{"Seldrun", "/p/a b.pgu", "99999999999"}, 0},
    };
    for (const auto& c : cases) {
        // These vectors have no null pointer after the last argument, unlike the argv of a real
        // start, so the parser has to go by the count.
        EXPECT_EQ(CSeldrunApp::ParseTargetFlag(static_cast<int>(c.argv.size()), c.argv.data()), c.flag)
            << c.argv.size();
    }
}

TEST_F(SeldrunFixture, AFileOnTheCommandLineIsAskedForWithItsFlag)
{
    testsupport::PtyPeer peer(testsupport::PeerScript::AnsweringProbe());
    AimSerial(peer.SlavePath());
    const std::string file = m_folder.WriteFile("p/a b.pgu", "abc");
    // The flag is set on the application by hand, in place of the parsed command line, and must be
    // there before the window is created, because the question for the file comes during that
    // call.
    m_app->m_targetFlag = 1;
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdCancel);
    ASSERT_NE(OpenFrame(file), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].text.find(file), std::string::npos);
    // Cancel refuses the download but does not undo the start: the flag stays at 1 and the
    // document keeps the file's name.
    EXPECT_EQ(Link().GetTargetFlag(), 1);
    EXPECT_EQ(m_frame->Document()->PathName(), file);
    // The first frame goes before the next start, so that the null check on m_pMainFrame below
    // speaks about the failed start and not about this frame.
    CloseFrame();

    // A file that cannot be opened ends the start with the system's reason.
    boxes.Answer(platform::ui::IdOk);
    // Called directly because no frame is expected. A failed start returns null and also leaves
    // m_pMainFrame null.
    EXPECT_EQ(m_app->CreateMainWindow(m_folder.PathOf("missing.pgu")), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(boxes.Calls()[1].text.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(m_app->m_pMainFrame, nullptr);

    // A named pipe given as the file ends the start at once with its reason, instead of holding it
    // until some program writes into the pipe.
    const std::string pipe = m_folder.PathOf("p/Fifo.pgu");
    // Nothing writes into this pipe, so an ordinary blocking open for reading would stop here for
    // good and the test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    boxes.Answer(platform::ui::IdOk);
    EXPECT_EQ(m_app->CreateMainWindow(pipe), nullptr);
    ASSERT_EQ(boxes.Calls().size(), 3u);
    EXPECT_NE(boxes.Calls()[2].text.find("Not a regular file"), std::string::npos) << boxes.Calls()[2].text;
    EXPECT_EQ(m_app->m_pMainFrame, nullptr);
    boxes.ExpectAllAnswersUsed();
}

TEST_F(MonitorOnPty, StatusBarItemHidesTheBarAndShowsItsCheck)
{
    m_frame->UpdateMenuItems();
    EXPECT_TRUE(m_frame->Action(kCmdStatusBar)->isChecked());
    // The item toggles the bar. Its check mark follows at the next UpdateMenuItems, which is why
    // that call is repeated before the mark is read.
    m_frame->OnCommand(kCmdStatusBar);
    m_frame->UpdateMenuItems();
    EXPECT_FALSE(m_frame->statusBar()->isVisible());
    EXPECT_FALSE(m_frame->Action(kCmdStatusBar)->isChecked());
    // The search needs a serial link and an idle one.
    EXPECT_TRUE(m_frame->Action(kCmdSearch)->isEnabled());
}

TEST_F(SeldrunFixture, HexDisplayKeepsTheLastCharactersInWholeGroups)
{
    testsupport::PtyPeer peer(testsupport::PeerScript::AnsweringProbe());
    AimSerial(peer.SlavePath());
    // Lines never reach the limit here: the character limit of the display does.
    Store().WriteDword("MAXLINE", 1000000);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    m_frame->OnCommand(kCmdHex);
    // 20000 bytes need 80000 characters in hex, four for each, which is more than the 65536 the
    // display holds. At most 16384 groups remain, so the oldest ones have to go.
    testsupport::Bytes bytes(20000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A period of 251 does not line up with block sizes that are powers of two, so a lost or
        // doubled block would change the end of the text. The last two values are 19998 % 251 =
        // 169 = A9 and 19999 % 251 = 170 = AA.
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    }
    // More than the terminal's input queue holds: sent while the view reads.
    std::thread sender([&] { peer.Send(bytes); });
    const bool all = SpinUntil([&] { return m_frame->Document()->Buffer().TotalLength() == 20000; }, 30000);
    // The thread is joined before the assertion: a fatal failure returns at once, and destroying a
    // thread that was not joined would end the whole program.
    sender.join();
    ASSERT_TRUE(all) << m_frame->Document()->Buffer().TotalLength() << " " << View()->MaxLine() << " "
                     << View()->VisualLineCount();
    const QString text = View()->toPlainText();
    EXPECT_LE(text.size(), 65536);
    // A length divisible by four together with the expected end means that the cut at the front
    // fell between two groups.
    EXPECT_EQ(text.size() % 4, 0);
    EXPECT_TRUE(text.endsWith(FormatHex("\xA9\xAA", 2))) << text.right(12).toStdString();  // 19998, 19999
    // The whole buffer stays for a redisplay in text mode or a save.
    const std::string saved = m_folder.PathOf("saved.bin");
    View()->filePicker = [&](FileKind, const std::string&) { return saved; };
    View()->OnCommand(kCmdSaveAs);
    // The save writes the buffer and not the display, so all 20000 bytes are in the file although
    // fewer are shown.
    EXPECT_EQ(m_folder.ReadFile("saved.bin").size(), 20000u);
}

// File > Open for viewing... reads the file by the file layer's rule: a regular file only, and at
// most the 16 MiB the view shows. A named pipe is refused at once (the window does not wait for a
// writer), and so is a device; the box names the file and gives the reason, and the display keeps
// what it showed.
TEST_F(MonitorOnPty, OpenForViewingReadsARegularFileAndRefusesAPipeOrADeviceAtOnceWithTheReason)
{
    const std::string shown = m_folder.WriteFile("log/shown.txt", "first line\r\nsecond line\r\n");
    const std::string pipe = m_folder.PathOf("log/pipe.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = m_folder.PathOf("log/zero.txt");
    // A link with an ordinary name that leads to a device, so the refusal must rest on what the
    // name leads to and not on the name.
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string huge = m_folder.WriteFile("log/huge.txt", "");
    // Extends the empty file to one byte above 16 MiB without writing data, which costs hardly any
    // time or disk space.
    ASSERT_EQ(::truncate(huge.c_str(), 16 * 1024 * 1024 + 1), 0);
    std::string picked;
    // The picker holds picked by reference: the open helper sets the path first and then goes
    // through the menu as a user would.
    View()->filePicker = [&](FileKind kind, const std::string&) {
        EXPECT_EQ(kind, FileKind::Viewing);
        return picked;
    };
    auto open = [&](const std::string& file) {
        picked = file;
        testsupport::ChooseFromMenuBar(m_frame->menuBar(), "File", "Open for viewing...");
    };
    {
        testsupport::MessageBoxScript boxes;  // none may open
        open(shown);
    }
    // The CR LF of the file is one line break in the display, so the text read back has a plain
    // newline.
    ASSERT_EQ(View()->toPlainText(), "first line\nsecond line\n");

    const struct {
        const char* what;
        std::string file;
        std::string text;
    } cases[] = {
        {"a named pipe", pipe, "Cannot open the file " + pipe + ": Not a regular file"},
        {"/dev/zero through the user's own link", zero, "Cannot open the file " + zero + ": Not a regular file"},
        {"a missing file", m_folder.PathOf("log/missing.txt"),
         "Cannot open the file " + m_folder.PathOf("log/missing.txt") + ": No such file or directory"},
        {"a file larger than the view shows", huge, Str(kStrViewTooLarge)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The watch is started before the open and covers the pipe in each round. Stop returning
        // false means the open did not wait there for a writer.
        testsupport::PipeWatch watch(pipe);
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdOk);
        open(c.file);
        EXPECT_FALSE(watch.Stop()) << "the open waited for a writer of the pipe";
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.text);
        EXPECT_EQ(boxes.Calls()[0].caption, Str(kStrInfoCaption));
        // A refused file leaves the earlier text in place; the display is not emptied before the
        // new file has been accepted.
        EXPECT_EQ(View()->toPlainText(), "first line\nsecond line\n");
    }
}

TEST_F(MonitorOnPty, HoveringAButtonShowsTheTextOfItsControlNumber)
{
    QWidget* bar = m_frame->CommandBar();
    auto hover = [&](int id) {
        // The event goes to the bar and not to the button, with the button's centre in the bar's
        // own coordinates. The bar has to find out which button lies at that point and show the
        // text of its present control number.
        const QPoint at = Button(id)->geometry().center();
        QHelpEvent help(QEvent::ToolTip, at, bar->mapToGlobal(at));
        QApplication::sendEvent(bar, &help);
        return QToolTip::text();
    };
    EXPECT_EQ(hover(kIdUserDownloadFast).toStdString(), Str(kIdUserDownloadFast));
    EXPECT_EQ(hover(kIdStop).toStdString(), Str(kIdStop));
    // The connect button carries 1006 while connected.
    EXPECT_EQ(hover(kIdConnect).toStdString(), Str(kIdDisconnect));
    // After the toggle the same button is hovered again and gives the other text, so the tooltip
    // is looked up on each hover.
    View()->ToggleConnection();
    EXPECT_EQ(hover(kIdConnect).toStdString(), Str(kIdConnect));
}

namespace {

constexpr int kBarButtons[] = {kIdConnect,          kIdSysDownload, kIdSysDownloadFast, kIdUserDownload,
                               kIdUserDownloadFast, kIdStop,        kIdCommand3,        kIdTouchDownload};

// The strip shows something in both of its images (the button ANDs it with its face: white is
// nothing).
void ExpectPictured(int id)
{
    const QImage strip = CommandBarStrip(id).toImage();
    ASSERT_EQ(strip.size(), QSize(56, 28));
    for (int image = 0; image < 2; ++image) {
        int inked = 0;
        for (int y = 0; y < 28; ++y) {
            for (int x = image * 28; x < image * 28 + 28; ++x) {
                inked += QColor(strip.pixel(x, y)) != QColor(Qt::white) ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 20) << "image " << image;
    }
}

}  // namespace

TEST(SeldrunCommandBar, EveryButtonHasAnIconTheThemeOnesByTheirStandardName)
{
    testsupport::EnsureGuiApplication();
    // A desktop whose theme has the standard names (the set-up installs one).
    const testsupport::ScopedIconTheme theme(QStringLiteral("Adwaita"));
    // Stops with a plain message when the icon theme is not installed, so that a missing package
    // is not taken for an error in the icons.
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("process-stop"))) << "the set-up installs the icon theme";
    for (const int id : kBarButtons) {
        SCOPED_TRACE(id);
        const QIcon icon = CommandBarIcon(id);
        EXPECT_FALSE(icon.isNull());
        const QString name = CommandBarThemeName(id);
        // An icon from the theme carries its theme name and a drawn one has an empty name, so this
        // comparison covers both kinds of button.
        EXPECT_EQ(icon.name(), name);
        ExpectPictured(id);
    }
    // Stop is the theme's; the two user-program buttons are a drawn pair.
    EXPECT_EQ(CommandBarThemeName(kIdStop), "process-stop");
    EXPECT_EQ(CommandBarThemeName(kIdUserDownload), "");
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("Adwaita"));
}

TEST(SeldrunCommandBar, WithoutAnIconThemeEveryButtonIsDrawn)
{
    testsupport::EnsureGuiApplication();
    // Braces are needed here: with parentheses this line would declare a function. The empty name
    // selects a theme that does not exist, which appears below as "no-such-theme".
    const testsupport::ScopedIconTheme none{QString()};
    for (const int id : kBarButtons) {
        SCOPED_TRACE(id);
        const QIcon icon = CommandBarIcon(id);
        EXPECT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.name().isEmpty());
        ExpectPictured(id);
    }
    // The program's theme is left as it was: no other theme is put in its place.
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("no-such-theme"));
}

TEST(SeldrunCommandBar, EveryEnabledButtonLooksPlainlyDifferentFromItsDisabledSelf)
{
    testsupport::EnsureGuiApplication();
    // Runs over the drawn pictures and over those taken from the theme, since the disabled look
    // has to be distinct for both.
    for (const QString& themeName : {QString(), QStringLiteral("Adwaita")}) {
        const testsupport::ScopedIconTheme theme(themeName);
        for (const int id : kBarButtons) {
            SCOPED_TRACE(themeName.toStdString() + " " + std::to_string(id));
            // The button as the command bar makes it, painted enabled and disabled.
            CBitmapButtonEx button(id, nullptr);
            button.SetBitmap(CommandBarStrip(id), 2);
            button.EnableButton(1);
            // grab paints the button into an image without showing it. Both images get the same
            // pixel format so that they can be compared pixel by pixel.
            const QImage enabled = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            button.EnableButton(0);
            const QImage disabled = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_GE(testsupport::ButtonLookDifference(enabled, disabled), testsupport::kPlainlyDifferent);
        }
    }
}

TEST_F(SeldrunFixture, UnderAThemeThatCannotDrawThemEveryCommandBarButtonShowsItsPicture)
{
    QStringList names;
    for (const int id : kBarButtons) {
        if (const QString name = CommandBarThemeName(id); !name.isEmpty()) {
            names << name;
        }
    }
    // The broken themes are built for these names. If another button starts to use a theme icon,
    // this line fails and points to the list.
    ASSERT_EQ(names, QStringList{QStringLiteral("process-stop")});
    // The frame connects at start: to a controller on a pseudo-terminal.
    testsupport::PtyPeer peer{testsupport::PeerScript::AnsweringProbe()};
    AimSerial(peer.SlavePath());
    for (const auto kind : testsupport::kHostileThemes) {
        const testsupport::HostileIconTheme theme(kind, names);
        // Confirms the setting of the round: the theme with broken pictures claims to have the
        // icon, the other kinds do not.
        ASSERT_EQ(QIcon::hasThemeIcon(names.front()), kind == testsupport::HostileIconTheme::Kind::BrokenPictures);
        // The frame is opened after the theme is in place and closed at the end of the round, so
        // its command bar is built anew under each theme.
        OpenFrame();
        for (const int id : kBarButtons) {
            SCOPED_TRACE(std::string(testsupport::HostileIconTheme::KindName(kind)) + " " + std::to_string(id));
            // The button of the frame's command bar, painted enabled and disabled, against the
            // same kind of button with nothing in its picture.
            CBitmapButtonEx* button = Button(id);
            // White adds nothing when it is ANDed with the button's face, so this button shows its
            // face alone. It is resized to the real one, as the two images are compared pixel by
            // pixel, and whatever differs is the picture.
            QPixmap white(56, 28);
            white.fill(Qt::white);
            CBitmapButtonEx blank(id, nullptr);
            blank.SetBitmap(white, 2);
            blank.resize(button->size());
            for (const int enable : {1, 0}) {
                SCOPED_TRACE(enable);
                button->EnableButton(enable);
                blank.EnableButton(enable);
                EXPECT_GE(testsupport::PicturePixels(button->grab().toImage(), blank.grab().toImage()),
                          testsupport::kVisiblePicture);
            }
            // The icon has no name, so the drawn picture has taken the place of the theme's, even
            // where the theme claims to have one.
            EXPECT_TRUE(CommandBarIcon(id).name().isEmpty());
        }
        CloseFrame();
    }
}

TEST(SeldrunCommandBar, TheStripIsDrawnForTheScreensDensity)
{
    testsupport::EnsureGuiApplication();
    const QPixmap strip = CommandBarStrip(kIdUserDownload, 2.0);
    // Twice the pixels in each direction, 112 by 56 for 56 by 28, and a pixel ratio of 2 that
    // tells Qt to show them at the usual size.
    EXPECT_EQ(strip.size(), QSize(112, 56));
    EXPECT_EQ(strip.devicePixelRatio(), 2.0);
    // The button shows it at its usual size, picture for picture.
    CBitmapButtonEx sharp(kIdUserDownload, nullptr);
    sharp.SetBitmap(strip, 2);
    CBitmapButtonEx plain(kIdUserDownload, nullptr);
    plain.SetBitmap(CommandBarStrip(kIdUserDownload), 2);
    const QImage a = sharp.grab().toImage().scaled(plain.size()).convertToFormat(QImage::Format_RGB32);
    const QImage b = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int far = 0;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            // Counts pixels whose grey values differ by more than 96 of 255. Scaling softens the
            // edges, so small differences are expected; the limit below allows fewer than one
            // pixel in twenty to be far off.
            far += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96 ? 1 : 0;
        }
    }
    EXPECT_LT(far, b.width() * b.height() / 20);
}

namespace {

// Clicks a command-bar button as the user does.
void Click(CBitmapButtonEx* button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Presses a key with Ctrl in the active frame, as the user does.
void CtrlKey(CMainFrame* frame, QWidget* target, Qt::Key key)
{
    // Activation and focus are handled before the key is pressed, since the shortcut is matched
    // against the window that is active at that moment.
    frame->activateWindow();
    target->setFocus();
    QApplication::processEvents();
    QTest::keyClick(target, key, Qt::ControlModifier);
}

}  // namespace

TEST_F(SeldrunFixture, AStoppedNetworkDownloadDropsItsConnectionAndTheNextCommandGoesOnANewOne)
{
    using namespace monitor::link;
    // The controller confirms the announcement and then hangs with the connection open.
    testsupport::TcpPeer peer(
        testsupport::PeerScript::Parse("on 1B 43 F0 0D 0A reply 0F\n"
                                       "on 1B 43 E3 AD 0D 0A reply 00 C2 01 00\n"
                                       "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3\n"));
    AimNetwork(peer.Port());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    // One MiB, so that the transfer is still under way when the controller stops reading and Stop
    // is clicked.
    const std::string file = m_folder.WriteFile("user.pgu", std::string(1 << 20, 'x'));
    View()->filePicker = [&](FileKind, const std::string&) { return file; };
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdYes);
    Click(Button(kIdUserDownload));
    ASSERT_TRUE(Link().IsDownloading());
    // The peer keeps the connection open and takes nothing more from it, so what is sent from here
    // on piles up on the way.
    peer.StopReading();
    // Waits until the progress has moved, so that the stop falls into the data and not into the
    // probe or the announcement.
    ASSERT_TRUE(SpinUntil([&] { return m_app->m_pProgress->Pos() > 0; }, 20000));
    ASSERT_FALSE(Button(kIdStop)->IsButtonDisabled());

    boxes.Answer(platform::ui::IdOk);
    Click(Button(kIdStop));
    ASSERT_TRUE(SpinUntil([&] { return boxes.Calls().size() == 2u; }, 10000));
    const std::string text = boxes.Calls()[1].text;
    EXPECT_NE(text.find(Str(kStrFailAborted)), std::string::npos) << text;
    EXPECT_NE(text.find(Str(kStrNotConfirmed)), std::string::npos) << text;
    // The box must give the link's own count of delivered bytes, the same number that
    // TransferDelivered returns afterwards.
    EXPECT_NE(text.find("Bytes sent: " + std::to_string(Link().TransferDelivered()) + "\n"), std::string::npos) << text;
    EXPECT_GE(Link().TransferDelivered(), 512u);
    // The status line says the connection went and how the link goes on.
    EXPECT_EQ(Pane().toStdString(), Str(kStrNetReconnectPending));
    // The link still counts as connected although its connection was dropped: the next command
    // opens a new one, and the user need not connect again.
    EXPECT_TRUE(Link().IsConnected());

    // Command 3 by its key: it neither waits nor fails, and a new connection carries it with
    // nothing of the stopped frame before it.
    const std::size_t taken = peer.Received().size();
    const long long before = platform::serial::MonotonicMs();
    CtrlKey(m_frame, View(), Qt::Key_3);
    EXPECT_LT(platform::serial::MonotonicMs() - before, 2000) << "the command waited";
    // Eleven more bytes, five of the probe and six of the command. A leftover of the stopped frame
    // would stand before them and spoil the comparison.
    ASSERT_TRUE(peer.WaitForReceived(taken + 11, 5000));
    const testsupport::Bytes received = peer.Received();
    EXPECT_EQ(HexText(testsupport::Bytes(received.begin() + static_cast<std::ptrdiff_t>(taken), received.end())),
              "1B 43 F0 0D 0A 1B 43 D8 B7 0D 0A");
    EXPECT_EQ(peer.ConnectionCount(), 2);
    EXPECT_EQ(boxes.Calls().size(), 2u) << "the command was refused";
    // The pending text stays until the new connection is up and then gives way to the connected
    // one.
    ASSERT_TRUE(SpinUntil([&] { return Pane().toStdString() != Str(kStrNetReconnectPending); }, 5000));
    EXPECT_TRUE(Pane().startsWith(QString::fromStdString(Str(kStrLinkConnected)))) << Pane().toStdString();
}

// Program downloads, touch-panel files and raw files share the failure box but not its last
// sentence. Each case must name its own kind of file and must not speak of a program.
TEST_F(SeldrunFixture, AFailedFileTransferNamesWhatWasSentAndCountsWhatLeftTheLine)
{
    using namespace monitor::link;
    struct Case {
        const char* name;
        int button;  // a bar button, or the menu command
        int notConfirmed;
    };
    const Case cases[] = {
        {"touch-panel base file", kIdTouchDownload, kStrTouchNotConfirmed},
        {"raw file", kCmdRawSend, kStrFileNotConfirmed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boot loader takes the handshake and the data, then answers one wrong byte.
        testsupport::FakeControllerProcess fake(
            "on 1B 43 F0 0D 0A reply 0F\n"
            "on 02 46 42 4C 54 reply 42 4C 54 2D 52 45 41 44 59\n"
            "on 09 00 00 00 03 reply 00\n"
            "on AA BB CC reply 00\n",
            false);
        ASSERT_FALSE(fake.Endpoint().empty());
        AimSerial(fake.Endpoint(), 115200);
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
        const std::string file = m_folder.WriteFile("panel.tps", "\xAA\xBB\xCC");
        View()->filePicker = [&](FileKind, const std::string&) { return file; };
        testsupport::MessageBoxScript boxes;
        // One answer is enough, since these two transfers start without the download question and
        // the first box is already the failure.
        boxes.Answer(platform::ui::IdOk);
        // The raw file has no button on the bar, so its menu action is triggered instead.
        if (c.button == kCmdRawSend) {
            m_frame->Action(kCmdRawSend)->trigger();
        } else {
            Click(Button(c.button));
        }
        ASSERT_TRUE(SpinUntil([&] { return boxes.Calls().size() == 1u; }, 20000));
        const std::string text = boxes.Calls()[0].text;
        EXPECT_NE(text.find(Str(kStrFailCompletion)), std::string::npos) << text;
        EXPECT_NE(text.find(Str(c.notConfirmed)), std::string::npos) << text;
        EXPECT_EQ(text.find(Str(kStrNotConfirmed)), std::string::npos) << "no program was sent: " << text;
        // The three bytes left the line (its output queue is empty).
        EXPECT_NE(text.find("Bytes sent: 3\n"), std::string::npos) << text;
        CloseFrame();
    }
}

TEST_F(SeldrunFixture, ADownloadWhoseProbeGetsNoAnswerSaysSo)
{
    using namespace monitor::link;
    for (const bool network : {false, true}) {
        SCOPED_TRACE(network ? "network" : "serial");
        // A controller that answers nothing.
        testsupport::PtyPeer pty;
        testsupport::TcpPeer tcp;
        if (network) {
            AimNetwork(tcp.Port());
        } else {
            AimSerial(pty.SlavePath());
        }
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
        const std::string file = m_folder.WriteFile("user.pgu", "abc");
        View()->filePicker = [&](FileKind, const std::string&) { return file; };
        testsupport::MessageBoxScript boxes;
        // The download question, then the box about the probe (the network link's own).
        boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});
        Click(Button(kIdUserDownload));
        // No waiting is needed: the probe runs and both boxes are answered before the click
        // returns.
        ASSERT_EQ(boxes.Calls().size(), 2u);
        // The box differs between network and serial line, while the status line has the same text
        // for both.
        EXPECT_EQ(boxes.Calls()[1].text, network ? Str(kStrNetNoAnswer) : Str(kStrProbeUnanswered));
        EXPECT_EQ(Pane().toStdString(), Str(kStrProbeUnanswered));
        EXPECT_FALSE(Link().IsDownloading());
        CloseFrame();
    }
}

TEST_F(SeldrunFixture, TheHexSwitchOfALargeBufferFormatsOnlyWhatIsShown)
{
    m_app->portList = [] { return std::vector<std::string>{}; };
    // A 3 MB file without zero bytes, viewed.
    std::string bytes(3u << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A line break ends each block of 64 bytes and letters fill the rest. There must be no
        // zero byte, because the text display would stop at it.
        bytes[i] = static_cast<char>(i % 64 == 63 ? '\n' : 'A' + i % 26);
    }
    const std::string file = m_folder.WriteFile("big.bin", bytes);
    testsupport::MessageBoxScript boxes;
    boxes.Answer(platform::ui::IdOk);  // COM1 does not exist
    OpenFrame();
    View()->filePicker = [&](FileKind, const std::string&) { return file; };
    CtrlKey(m_frame, View(), Qt::Key_O);
    ASSERT_EQ(m_frame->Document()->Buffer().TotalLength(), bytes.size());
    // Checks the work done and not just the result: at most 131072 of the 3145728 bytes are looked
    // at to fill the display.
    EXPECT_LE(View()->RedisplayedBytes(), 2u * 65536u);
    // Qt counts the closing paragraph mark as a character too; without it the display holds
    // exactly its limit.
    EXPECT_EQ(View()->document()->characterCount() - 1, 65536);
    EXPECT_TRUE(View()->toPlainText().endsWith(QString::fromStdString(bytes.substr(bytes.size() - 100))));

    // View > Hexadecimal display by its key: the last 16384 bytes fill the 65536 characters.
    CtrlKey(m_frame, View(), Qt::Key_H);
    ASSERT_TRUE(View()->IsHex());
    // Each byte takes four characters in hex, so 65536 / 4 = 16384 bytes fill the display and no
    // others are formatted.
    EXPECT_EQ(View()->RedisplayedBytes(), 16384u);
    const QString hex = View()->toPlainText();
    EXPECT_EQ(hex.size(), 65536);
    EXPECT_EQ(hex, FormatHex(bytes.data() + bytes.size() - 16384, 16384));

    CtrlKey(m_frame, View(), Qt::Key_H);
    ASSERT_FALSE(View()->IsHex());
    EXPECT_LE(View()->RedisplayedBytes(), 2u * 65536u);
    EXPECT_EQ(View()->document()->characterCount() - 1, 65536);
}

TEST_F(SeldrunFixture, ADownloadTheControllerRefusesAtItsAnnouncementSaysSoAndSendsNothingMore)
{
    // The announcement is kept in one place because it is used twice, in the peer's rule and in
    // the bytes expected at the end.
    const char* guard = "1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A";
    const struct {
        const char* name;
        bool network;
        const char* answer;  // to the announcement; empty: none
    } cases[] = {
        {"serial line, other bytes", false, "4E 4F 4E 4F 4E 4F 4E 4F"},
        {"serial line, no answer", false, ""},
        {"network, other bytes", true, "4E 4F 4E 4F 4E 4F 4E 4F"},
        {"network, no answer", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = "on 1B 43 F0 0D 0A reply 0F\n";
        if (c.network) {
            script += "on 1B 43 E3 AD 0D 0A reply 00 C2 01 00\n";
        }
        // Without a rule for the announcement the peer stays silent, which makes the two cases
        // without an answer.
        if (*c.answer != '\0') {
            script += std::string("on ") + guard + " reply " + c.answer + "\n";
        }
        // Pointers, so that each round creates just the peer it needs. The peer goes at the end of
        // the round, after the frame has been closed.
        std::unique_ptr<testsupport::PtyPeer> pty;
        std::unique_ptr<testsupport::TcpPeer> tcp;
        if (c.network) {
            tcp = std::make_unique<testsupport::TcpPeer>(testsupport::PeerScript::Parse(script));
            AimNetwork(tcp->Port());
        } else {
            pty = std::make_unique<testsupport::PtyPeer>(testsupport::PeerScript::Parse(script));
            AimSerial(pty->SlavePath());
        }
        OpenFrame();
        ASSERT_TRUE(Link().IsConnected());
        const std::string file = m_folder.WriteFile("user.pgu", "abc");
        View()->filePicker = [&](FileKind, const std::string&) { return file; };
        testsupport::MessageBoxScript boxes;
        boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});
        QTest::mouseClick(Button(kIdUserDownload), Qt::LeftButton, Qt::NoModifier,
                          Button(kIdUserDownload)->rect().center());
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[1].text, Str(kStrAnnouncementRefused));
        EXPECT_EQ(Pane().toStdString(), Str(kStrAnnouncementRefused));
        EXPECT_FALSE(Link().IsDownloading());
        // The probe (with the rate query on the network), the announcement, and nothing after it.
        const std::string sent = c.network ? std::string("1B 43 F0 0D 0A 1B 43 E3 AD 0D 0A 1B 43 F0 0D 0A ") + guard
                                           : std::string("1B 43 F0 0D 0A ") + guard;
        const auto& received = [&] { return c.network ? tcp->Received() : pty->Received(); };
        // Waits for at least the expected number of bytes and then compares the whole record, so a
        // data frame already received after the refusal would fail the test.
        ASSERT_TRUE(SpinUntil([&] { return received().size() >= HexBytes(sent).size(); }, 5000));
        EXPECT_EQ(HexText(received()), sent);
        CloseFrame();
    }
}

TEST_F(SeldrunFixture, ASecondCopyThatCouldNotOpenTheLineSaysNothingWasSent)
{
    const struct {
        const char* name;
        bool network;
    } cases[] = {{"serial line held by the first copy", false}, {"network, no controller listening", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::PtyPeer peer(testsupport::PeerScript::AnsweringProbe());
        // The first copy holds the serial line.
        CSeldrunApp firstCopy(SELDRUN_STRINGS_DIR, m_folder.PathOf("first/Seldrun.ini"));
        {
            platform::ini::SettingsStore store(firstCopy.SettingsPath(), "Settings");
            store.WriteString("PortPath", peer.SlavePath());
        }
        CMainFrame* firstFrame = firstCopy.CreateMainWindow("");
        ASSERT_NE(firstFrame, nullptr);
        ASSERT_TRUE(firstFrame->View()->Link().IsConnected());
        int openFailure = kStrPortBusy;
        if (c.network) {
            unsigned closedPort = 0;
            {
                // Takes a port from a peer that is destroyed at once, which gives a number where
                // nothing listens any more.
                testsupport::TcpPeer gone;
                closedPort = gone.Port();
            }
            AimNetwork(closedPort);
            openFailure = kStrNetConnectFailed;
        } else {
            AimSerial(peer.SlavePath());
        }
        // The second copy, started with a program: its line does not open, and the question
        // comes all the same.
        const std::string file = m_folder.WriteFile("user.pgu", "abc");
        testsupport::MessageBoxScript boxes;
        // Three boxes in this order: why the line did not open, the download question answered
        // with Yes, and the notice that the line is not open. All of them come while the frame is
        // being opened.
        boxes.Answer({platform::ui::IdOk, platform::ui::IdYes, platform::ui::IdOk});
        ASSERT_NE(OpenFrame(file), nullptr);
        ASSERT_EQ(boxes.Calls().size(), 3u);
        EXPECT_EQ(boxes.Calls()[0].text, Str(openFailure));
        EXPECT_EQ(boxes.Calls()[1].caption, Str(kStrDownloadCaption));
        EXPECT_EQ(boxes.Calls()[2].text, Str(kStrLineNotOpen));
        EXPECT_EQ(Pane().toStdString(), Str(kStrLineNotOpen));
        EXPECT_FALSE(Link().IsConnected());
        // Neither copy sent a byte: the first is merely connected and the second did not get
        // through.
        EXPECT_TRUE(peer.Received().empty());
        CloseFrame();
    }
}

TEST_F(SeldrunFixture, SaveDisplayAsSaysHowManyLinesItSavedAndWhetherOlderOnesHadLeftTheView)
{
    testsupport::PtyPeer peer(testsupport::PeerScript::AnsweringProbe());
    AimSerial(peer.SlavePath());
    // Stored before the frame is opened, so that the view starts with a limit of three lines.
    Store().WriteDword("MAXLINE", 3);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    auto receive = [&](const std::string& text, const QString& shown) {
        peer.Send(testsupport::Bytes(text.begin(), text.end()));
        return SpinUntil([&] { return View()->toPlainText().contains(shown); }, 10000);
    };
    // Four lines: the fourth comes when the display holds more than three, which clears it.
    for (const char* line : {"L1", "L2", "L3", "L4"}) {
        // Each line is sent after the one before it is visible, so each is a batch of its own.
        // After L3 the display has four visual lines, the last of them empty; four is above three,
        // so L4 clears it.
        ASSERT_TRUE(receive(std::string(line) + "\r\n", QString::fromLatin1(line))) << line;
    }
    ASSERT_EQ(View()->toPlainText(), "L4\n");
    std::string saved = m_folder.PathOf("first.txt");
    View()->filePicker = [&](FileKind, const std::string&) { return saved; };
    CtrlKey(m_frame, View(), Qt::Key_S);
    // The file holds the received bytes with their CR LF, while the display above shows a plain
    // newline.
    EXPECT_EQ(m_folder.ReadFile("first.txt"), "L4\r\n");
    EXPECT_EQ(Pane().toStdString(),
              "1 lines saved to " + saved + ". Older lines had already left the view, which keeps at most 3 lines.");

    // Cleared by the user: what follows is all there is.
    CtrlKey(m_frame, View(), Qt::Key_L);
    ASSERT_TRUE(receive("A\r\nB", "B"));
    saved = m_folder.PathOf("second.txt");
    CtrlKey(m_frame, View(), Qt::Key_S);
    // The last line has no line end and is counted all the same, which gives two lines.
    EXPECT_EQ(m_folder.ReadFile("second.txt"), "A\r\nB");
    EXPECT_EQ(Pane().toStdString(), "2 lines saved to " + saved + ".");
}

TEST_F(SeldrunFixture, DisconnectDuringARateSearchEndsItKeepsTheLineClosedAndBlamesNoOne)
{
    // A controller that answers at no rate.
    testsupport::PtyPeer peer;
    AimSerial(peer.SlavePath());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    testsupport::MessageBoxScript boxes;  // no box may come
    m_frame->Action(kCmdSearch)->trigger();
    ASSERT_TRUE(SpinUntil([&] { return View()->SearchDialog()->IsShown(); }, 10000));
    ASSERT_TRUE(Link().IsBaudSearching());

    // The connect button acts as disconnect here. The search must have ended when the click
    // returns, as the next line checks without waiting.
    Click(Button(kIdConnect));
    EXPECT_FALSE(Link().IsBaudSearching()) << "the search goes on";
    EXPECT_FALSE(Link().IsConnected());
    // What the search posted before it ended changes nothing.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(View()->SearchDialog()->IsShown());
    EXPECT_FALSE(Link().IsConnected());
    EXPECT_EQ(Pane(), QString::fromStdString(Str(kStrLinkNotConnected)));
    EXPECT_EQ(Button(kIdConnect)->ControlId(), kIdConnect);
    // The search tries other rates. After it was broken off, the settings hold the configured 9600
    // again, and the line is opened with it further down.
    EXPECT_EQ(Link().Settings().BaudRate, 9600u);
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(boxes.Calls().empty()) << boxes.Calls().front().text;

    // The line opens again when the user connects.
    Click(Button(kIdConnect));
    EXPECT_TRUE(Link().IsConnected());
    EXPECT_EQ(peer.CurrentRate(), 9600u);
}

TEST_F(SeldrunFixture, SaveDisplayAsDuringAFastStreamSavesWholeLinesAndTheStatusLineShowsItsWholeText)
{
    testsupport::PtyPeer peer(testsupport::PeerScript::AnsweringProbe());
    AimSerial(peer.SlavePath());
    Store().WriteDword("MAXLINE", 100);
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    // Each line is 39 bytes long: 11 for "line", the five-digit number and the spaces, 26 letters
    // and CR LF. The fixed length lets the check below step through the file, and the number shows
    // gaps and changes of order.
    auto lineText = [](int number) {
        char text[64];
        std::snprintf(text, sizeof text, "line %05d abcdefghijklmnopqrstuvwxyz\r\n", number);
        return std::string(text);
    };
    // About 5,000 lines a second: 250 lines every 50 ms, for a second.
    std::atomic<bool> sent{false};
    std::atomic<int> rounds{0};
    std::thread sender([&] {
        for (int round = 0; round < 20; ++round) {
            std::string chunk;
            for (int line = round * 250; line < (round + 1) * 250; ++line) {
                chunk += lineText(line);
            }
            peer.Send(testsupport::Bytes(chunk.begin(), chunk.end()));
            ++rounds;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        sent = true;
    });
    // Joins the sender on every way out of the test, also when an assertion returns early. It is
    // declared after the flags the thread uses, so they still exist while it is waited for.
    struct Join {
        std::thread& thread;
        ~Join() { thread.join(); }
    } join{sender};
    // Saved while the lines still come, after the line limit has cleared the display many times.
    ASSERT_TRUE(SpinUntil(
        [&] {
            const QString shown = View()->toPlainText();
            return rounds >= 10 && shown.contains("line 0") && !shown.contains("line 00000");
        },
        20000));
    // The long name makes the status text wider than the pane, which the checks on the shortened
    // text need.
    const std::string name = "display-saved-while-the-controller-sends-many-lines-a-second.txt";
    const std::string saved = m_folder.PathOf(name);
    View()->filePicker = [&](FileKind, const std::string&) { return saved; };
    CtrlKey(m_frame, View(), Qt::Key_S);

    // The file starts at a line's start and holds whole lines in their order; only the line
    // arriving at the moment of the save may end early.
    const std::string file = m_folder.ReadFile(name);
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(file.rfind("line ", 0), 0u) << file.substr(0, 60);
    const int first = std::atoi(file.substr(5, 5).c_str());
    std::size_t at = 0;
    int lines = 0;
    // Starts with the number found in the file's first line and expects each following line to be
    // one higher. lines also counts an unfinished last line: 100 bytes would be two lines of 39
    // and a rest of 22, counted as three.
    for (int number = first; at < file.size(); ++number, ++lines) {
        const std::string expected = lineText(number);
        const std::string got = file.substr(at, expected.size());
        // Too few bytes are left for a whole line, so this is the last one, and what is there must
        // be the beginning of the expected text.
        if (at + expected.size() > file.size()) {
            EXPECT_EQ(expected.rfind(got, 0), 0u) << "the last line is not the start of line " << number;
        } else {
            ASSERT_EQ(got, expected) << "at byte " << at;
        }
        at += expected.size();
    }
    const std::string status = std::to_string(lines) + " lines saved to " + saved +
                               ". Older lines had already left the view, which keeps at most 100 lines.";
    EXPECT_EQ(Pane().toStdString(), status);

    // Hovering the status line shows its whole text, and the text drawn fits the pane.
    QLabel* label = m_app->m_pStatusPane;
    const QPoint point = label->rect().center();
    QHelpEvent hover(QEvent::ToolTip, point, label->mapToGlobal(point));
    QApplication::sendEvent(label, &hover);
    EXPECT_EQ(QToolTip::text().toStdString(), status);
    QToolTip::hideText();
    auto* pane = dynamic_cast<CStatusPane*>(label);
    ASSERT_NE(pane, nullptr);
    // ShownText is what the pane draws, which may be shorter than its text(). It has to fit into
    // the pane, and the pane has to lie within the frame.
    EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->ShownText()), pane->contentsRect().width());
    EXPECT_LE(pane->mapTo(m_frame, pane->contentsRect().topRight()).x(), m_frame->width());
    EXPECT_TRUE(pane->ShownText().startsWith(QString::number(lines) + " lines saved"))
        << pane->ShownText().toStdString();
    // The window reads the rest, so that the sender ends.
    EXPECT_TRUE(SpinUntil([&] { return sent.load(); }, 20000));
}

namespace {

// What the status line showed each time it was painted, with how many bytes the controller
// had received by then.
class PaintedTexts : public QObject {
public:
    // Watches the label from outside by an event filter. The pane and the peer must outlive this
    // object, because the destructor takes the filter off the pane again.
    PaintedTexts(QLabel* pane, const testsupport::PtyPeer& peer) : m_pane(pane), m_peer(peer)
    {
        m_pane->installEventFilter(this);
    }
    ~PaintedTexts() override { m_pane->removeEventFilter(this); }

    struct Painted {
        std::string text;
        std::size_t received;
    };
    std::vector<Painted> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pane && event->type() == QEvent::Paint) {
            // A filter runs before the widget handles the event, so this is the text about to be
            // painted, noted with the bytes received up to then.
            seen.push_back({m_pane->text().toStdString(), m_peer.Received().size()});
        }
        // Returning false passes the event on, so the pane is painted as usual.
        return false;
    }

private:
    QLabel* m_pane;
    const testsupport::PtyPeer& m_peer;
};

}  // namespace

TEST_F(SeldrunFixture, ADownloadSaysItIsStartingBeforeTheControllerAnswersItsAnnouncement)
{
    // The controller takes its time over the announcement, as a slow one does.
    testsupport::PtyPeer peer(testsupport::PeerScript::Parse(
        "on 1B 43 F0 0D 0A reply 0F\n"
        "on 1B 43 A1 5E 55 AA 5A A5 C3 71 0D 0A reply C3 3C 4F 4B 4F 4B 3C C3 delay 300\n"
        "on 01 02 04 88 8F reply C3 3C 4F 4B 4F 4B 3C C3\n"));
    AimSerial(peer.SlavePath());
    OpenFrame();
    ASSERT_TRUE(Link().IsConnected());
    // Paint events come once the window is exposed; before that the list of painted texts could
    // stay empty whatever the pane says.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    const std::string file = m_folder.WriteFile("user.pgu", std::string("\x01\x02\x04", 3));
    View()->filePicker = [&](FileKind, const std::string&) { return file; };
    std::string starting = Str(kStrDownloadStarting);
    // Puts the path in the place of %1, so that the whole text can be compared with what was
    // painted.
    starting.replace(starting.find("%1"), 2, file);
    constexpr std::size_t kOneDownload = 5 + 12 + 9;  // probe, announcement, frame
    // The second round begins with "Download complete" still in the pane, so it checks that the
    // old outcome is replaced before the new announcement goes out.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        PaintedTexts painted(m_app->m_pStatusPane, peer);
        testsupport::MessageBoxScript boxes;
        boxes.Answer(platform::ui::IdYes);
        QTest::mouseClick(Button(kIdUserDownload), Qt::LeftButton, Qt::NoModifier,
                          Button(kIdUserDownload)->rect().center());
        ASSERT_TRUE(
            SpinUntil([&] { return Pane() == "Download complete (9 bytes)" && !Link().IsDownloading(); }, 30000))
            << Pane().toStdString();
        // The peer's record runs on over both rounds: 26 bytes after the first and 52 after the
        // second.
        ASSERT_TRUE(peer.WaitForReceived((round + 1) * kOneDownload, 5000));
        // The line said so before the controller had the announcement, and not the outcome
        // of the download before.
        const auto shown =
            std::find_if(painted.seen.begin(), painted.seen.end(), [&](const auto& p) { return p.text == starting; });
        ASSERT_NE(shown, painted.seen.end());
        // The first painting of the text must come before the announcement is complete at the
        // peer: below 17 bytes in the first round and below 26 + 17 = 43 in the second.
        EXPECT_LT(shown->received, round * kOneDownload + 5 + 12);
    }
}
