// Learning and the test send against the fake learner: the program fake_controller runs a
// learner script on a pseudo-terminal as a process of its own, and the window's link talks to it
// through the chunk reader, as it would to the device.

#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/model/LearnerConstants.h"
#include "ircodes/model/LearnerProtocol.h"
#include "ircodes/ui/TfrmIRRecord.h"
#include "ircodes/ui/TfrmMain.h"

#include "platform/serial/Event.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/FakeControllerProcess.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ircodes::model;
using ircodes::ui::TfrmIRRecord;
using ircodes::ui::TfrmMain;
using testsupport::Bytes;
using testsupport::FakeControllerProcess;
using testsupport::HexBytes;
using testsupport::HexText;
using testsupport::MessageBoxScript;
namespace mb = platform::ui;

// The result is compared as a whole string with the literals below, so it relies on HexText
// writing upper-case pairs parted by single spaces, as in "0A 00".
template <std::size_t N>
std::string Hex(const std::array<uint8_t, N>& bytes)
{
    return HexText(Bytes(bytes.begin(), bytes.end()));
}

// Turns text into the script's hex notation one character at a time: "Le" gives "4C 65".
std::string HexOf(const std::string& text)
{
    return HexText(Bytes(text.begin(), text.end()));
}

// The learner's requests and replies as the script writes them.
const std::string kLearn = Hex(kLearnRequest);
const std::string kLongLearn = Hex(kLongLearnRequest);
const std::string kTestSend = Hex(kTestSendRequest);
const std::string kLearningText = HexOf(kLearningReply);
// A learned-code frame with each 16-bit value low byte first: after 1B 43 come the count 2, the
// sum 3 and the words 1 and 2. The words add up to the sum, so the frame is accepted.
const std::string kTwoWords = "1B 43 02 00 03 00 01 00 02 00";

// These texts are compared exactly with the dialog's labels, so dots, spaces and the blank that
// ends the verify error all count.
constexpr const char* kConnecting = "Connect to Qolm..";
constexpr const char* kSuccess = "IR Learning successful!";
constexpr const char* kVerifyError = "IR code verify error! ";

// A window with a device file open and its link open on the fake learner's pseudo-terminal.
// Modal dialogs are shown without blocking; today is 2027-03-05.
class FakeLearnerTest : public ::testing::Test {
protected:
    // Goes through the window's own open and port commands, so that each test begins with a loaded
    // file and a live link. The hooks must be set before the click that uses them. The functions
    // must fit into the device's Table, as nothing here checks their number.
    void Start(const std::string& script, const std::vector<IRRecord>& functions)
    {
        testsupport::EnsureGuiApplication();
        fake = std::make_unique<FakeControllerProcess>(script, false);
        ASSERT_FALSE(fake->Endpoint().empty()) << "the fake learner did not start";
        auto device = std::make_unique<IRDevice>();
        ResetIRDevice(*device);
        // Spells the same moment as the fixed clock below, followed by the fixed random number:
        // 2027 03 05, 14 07 09, then 5.
        device->Header.IRUID = "202703051407095";
        device->FuncCount = static_cast<int32_t>(functions.size());
        for (std::size_t i = 0; i < functions.size(); ++i) {
            device->Table[i] = functions[i];
        }
        const std::string path = folder.PathOf("dev.cir");
        ASSERT_TRUE(SaveIRDevice(path, *device));
        form = std::make_unique<TfrmMain>();
        form->UIDSource.Clock = [] { return IRClockTime{2027, 3, 5, 14, 7, 9}; };
        form->UIDSource.Random2To99 = [] { return 5; };
        // Showing instead of running the dialog lets a click return at once; the test can then
        // pump events and press the dialog's buttons itself.
        form->RunModal = [](QDialog& dialog) { dialog.show(); };
        // The path is captured by value because the hook lives on in the form after this function
        // has returned.
        form->ChooseOpenPath = [path] { return path; };
        form->mOpenClick();
        ASSERT_EQ(form->FileName(), path);
        form->ChoosePortPath(fake->Endpoint());
        form->mOpenComClick();
        ASSERT_TRUE(form->Link().IsOpen());
    }
    // Makes functions without a code, named Key0, Key1 and so on. Their length of 0 means that a
    // learned code can be stored without the overwrite question.
    void Start(const std::string& script, int count)
    {
        std::vector<IRRecord> functions;
        for (int i = 0; i < count; ++i) {
            functions.push_back(IRRecord{"Key" + std::to_string(i), 0, "None", "", ""});
        }
        Start(script, functions);
    }

    // Runs the event loop until `done` holds or timeoutMs pass; whether it holds.
    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        const platform::serial::Deadline deadline(timeoutMs);
        // The condition is tested before the deadline, so a result that arrives in the last round
        // still counts as success. It runs once per round and must therefore have no side effects.
        while (!done()) {
            if (deadline.Passed()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            // processEvents returns at once when nothing is pending; the short sleep keeps the
            // loop from taking a whole processor while the learner's process needs to run.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The condition never holds, so the loop runs for the full time. Tests use it to give unwanted
    // bytes or messages a chance to show up before they check that none did.
    static void Pump(int ms)
    {
        PumpUntil([] { return false; }, ms);
    }
    // Waits for at least this many bytes; surplus ones are found only by comparing the whole of
    // Received() afterwards.
    bool PumpUntilReceived(std::size_t count)
    {
        return PumpUntil([&] { return fake->Received().size() >= count; });
    }

    TfrmIRRecord& Dialog() { return form->IRRecordDialog(); }
    std::string Line1() { return Dialog().LearnMsg->text().toStdString(); }
    std::string Line2() { return Dialog().Msg2->text().toStdString(); }

    // Members are destroyed in reverse order: the form goes first, while the learner it is linked
    // to and the folder with its file still exist.
    testsupport::TempDataFolder folder;
    std::unique_ptr<FakeControllerProcess> fake;
    std::unique_ptr<TfrmMain> form;
};

TEST_F(FakeLearnerTest, LearnAndLongLearnSendTheirRequestsAndTheLearningReplyWaitsForIR)
{
    Start("on " + kLearn + " reply " + kLearningText + "\non " + kLongLearn + " reply " + kLearningText + "\n", 2);
    struct {
        const char* item;
        const std::string& request;
        const char* caption;
    } const commands[] = {
        {"sLearning", kLearn, "IR Learning"},
        {"sLongIRLearn", kLongLearn, "Long IR code Learning"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.item);
        // The received bytes are compared as a whole below, so the first command's request must
        // not remain when the second one runs.
        fake->ClearReceived();
        // The menu items with their keys F5 and F6.
        ASSERT_TRUE(form->Action(command.item)->isEnabled());
        form->Action(command.item)->trigger();
        EXPECT_TRUE(Dialog().isVisible());
        EXPECT_EQ(Dialog().windowTitle().toStdString(), command.caption);
        // Checked before the test pumps any events, so the dialog still shows its state from
        // before the learner's reply.
        EXPECT_EQ(Line1(), kConnecting);
        EXPECT_EQ(Line2(), "  Ready");
        EXPECT_FALSE(Dialog().btOK->isEnabled());
        ASSERT_TRUE(PumpUntil([&] { return Line1() == "Waitting for IR..."; }));
        EXPECT_EQ(HexText(fake->Received()), command.request);
        EXPECT_EQ(Line2(), "");
        // The reply hands over from one timer to the other: the wait for the learner has ended and
        // the wait for the infrared code has begun.
        EXPECT_FALSE(form->WaitTimer().isActive());
        EXPECT_TRUE(form->LearnTimer().isActive());
        EXPECT_FALSE(Dialog().btOK->isEnabled());
        Dialog().btCancelClick();
        EXPECT_FALSE(form->LearnTimer().isActive());
        // This matters after the second command: a long learn that was cancelled must not turn the
        // next ordinary learn into a long one.
        EXPECT_FALSE(form->LongLearn);
    }
}

TEST_F(FakeLearnerTest, ALearnedCodeIsStoredWithTodaysDate)
{
    // The delay keeps the code frame in a chunk of its own; joined to the Learning reply, neither
    // would be a whole reply.
    Start("on " + kLearn + " reply " + kLearningText + " then reply " + kTwoWords + " delay 200\n", 1);
    form->Action("mLearn")->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Line1() == kSuccess; }));
    EXPECT_EQ(Line2(), "Save to Function : < Key0 > ?");
    EXPECT_FALSE(form->LearnTimer().isActive());
    EXPECT_EQ(Dialog().OKState, TfrmIRRecord::Store);
    ASSERT_TRUE(Dialog().btOK->isEnabled());
    Dialog().btOKClick();
    const IRRecord& entry = form->Device().Table[0];
    EXPECT_EQ(entry.FuncName, "Key0");
    EXPECT_EQ(entry.IRLength, 2);
    // The stored text has the high byte first, four digits a word: the bytes 01 00 02 00 become
    // 0001 and 0002.
    EXPECT_EQ(entry.IRData, "00010002");
    EXPECT_EQ(entry.VerifyCode, "0003");
    EXPECT_EQ(entry.crDate, "2027-03-05");
    EXPECT_EQ(form->IRList()->item(0, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(form->IRList()->item(0, 2)->text(), QStringLiteral("0003"));
    EXPECT_EQ(form->IRList()->item(0, 3)->text(), QStringLiteral("2027-03-05"));
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(Line1(), " IR Learning complete!");
    // The device has a single function, so there is no next row for OK to go on to.
    EXPECT_FALSE(Dialog().btOK->isEnabled());
}

struct FrameCase {
    const char* what;
    std::string reply;  // the script's reply clause
    bool success;
    int count;  // n of the frame
};

TEST_F(FakeLearnerTest, LearnedFramesAreDecodedFromTheirOwnChunk)
{
    // A frame succeeds only if its word count and its 16-bit sum both fit. FFFF + 0006 is 10005,
    // which wraps to the 0005 sent. With a word missing, 1 + 2 still gives the sum 3, but the head
    // announces three words and two came.
    const FrameCase cases[] = {
        {"two words", kTwoWords, true, 2},
        {"wrong verify", "1B 43 01 00 05 00 04 00", false, 1},
        {"sum wraps past 16 bits", "1B 43 02 00 05 00 FF FF 06 00", true, 2},
        {"no words", "1B 43 00 00 00 00", true, 0},
        {"a word missing", "1B 43 03 00 03 00 01 00 02 00", false, 3},
        // Silence ends the chunk: the head alone is a verify error and the tail that follows is no
        // reply. The gaps stay far from the reader's silence limit on either side, so that a
        // loaded machine that wakes the reader or the learner late does not change the outcome.
        {"split by 400 ms", kTwoWords + " split 6 gap 400", false, 2},
        {"split by 5 ms", kTwoWords + " split 6 gap 5", true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start("on " + kLearn + " reply " + c.reply + "\n", 2);
        form->mLearnClick();
        // Waits for any outcome rather than the expected one, so a wrong outcome fails in the
        // comparisons below with its text instead of as a timeout.
        ASSERT_TRUE(PumpUntil([&] { return Line1() != kConnecting; }));
        // Whatever else arrives (the tail of a split reply too) must not change the outcome.
        Pump(500);
        EXPECT_EQ(Line1(), c.success ? kSuccess : kVerifyError);
        EXPECT_EQ(Line2(), c.success ? "Save to Function : < Key0 > ?" : "Retry learning ?");
        EXPECT_EQ(Dialog().OKState, c.success ? TfrmIRRecord::Store : TfrmIRRecord::Retry);
        // The count is the one announced in the frame's head, even for a refused frame: 3 where a
        // word is missing, 2 where only the head came in the first chunk.
        EXPECT_EQ(form->LearnedCount(), c.count);
        // OK is offered after either outcome; OKState decides whether it stores the code or learns
        // again.
        EXPECT_TRUE(Dialog().btOK->isEnabled());
        // A verify error alone sends no new request: a retry waits for the user's OK.
        EXPECT_EQ(HexText(fake->Received()), kLearn);
        // Start replaces the fake learner before the form, so the old form has to go first, while
        // its learner is still there.
        form.reset();
    }
}

struct CutCase {
    const char* what;
    std::string reply;
    const char* panel;  // the status bar's learner panel afterwards
};

TEST_F(FakeLearnerTest, OnlyWholeRepliesCount)
{
    // The byte 0F counts as the connected reply only when it is the whole chunk. The cut text
    // lacks the last letter of Learning and so starts no learning.
    const CutCase cases[] = {
        {"0F inside a longer chunk", "0F 0F", ""},
        {"Learning cut short", HexOf("Learnin"), ""},
        {"0F alone", "0F", "  Qolm Connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start("on " + kLearn + " reply " + c.reply + "\n", 1);
        form->mLearnClick();
        // Every chunk stops the wait for the learner.
        ASSERT_TRUE(PumpUntil([&] { return !form->WaitTimer().isActive(); }));
        Pump(100);
        EXPECT_EQ(form->StatusPanel(0)->text().toStdString(), c.panel);
        // Even the accepted 0F changes only the status bar; the dialog moves on with the Learning
        // reply alone.
        EXPECT_EQ(Line1(), kConnecting);
        EXPECT_FALSE(form->LearnTimer().isActive());
        EXPECT_FALSE(Dialog().btOK->isEnabled());
        form.reset();
    }
}

TEST_F(FakeLearnerTest, TheGoAheadBringsTheTestSendFrame)
{
    // Rows are counted from 1 in the calls below, so row 1 is the function Two and row 3 is Long.
    Start("on " + kTestSend + " reply " + Hex(kGoAhead) + "\n",
          {IRRecord{"Two", 2, "0003", "00010002", "d"}, IRRecord{"Three", 3, "0006", "000100020003", "d"},
           IRRecord{"Long", 2044, "0000", std::string(4 * 2044, '0'), "d"}});
    // In both frames the first byte is the number of bytes between the four-byte head and the last
    // byte: 8 for two words, 0A for three. The last byte is the exclusive or of those bytes, for
    // example 02 ^ 03 ^ 01 ^ 02 = 02.
    struct {
        int row;
        std::string frame;
    } const sends[] = {
        {1, "08 00 00 00 02 00 03 00 01 00 02 00 02"},
        {2, "0A 00 00 00 03 00 06 00 01 00 02 00 03 00 05"},
    };
    for (const auto& send : sends) {
        SCOPED_TRACE(send.row);
        fake->ClearReceived();
        form->IRListSelectCell(0, send.row);
        ASSERT_TRUE(form->Action("sPlay")->isEnabled());
        form->Action("sPlay")->trigger();
        EXPECT_TRUE(form->EmlTimer().isActive());
        // The request and the frame arrive in one stream: the frame follows only after the
        // learner's go-ahead.
        const std::string expected = kTestSend + " " + send.frame;
        ASSERT_TRUE(PumpUntilReceived(HexBytes(expected).size()));
        Pump(100);
        EXPECT_EQ(HexText(fake->Received()), expected);
        EXPECT_FALSE(form->EmlTimer().isActive());
        EXPECT_TRUE(form->Action("mPlay")->isEnabled());
    }

    // A code too long for the frame is refused before anything goes to the learner.
    fake->ClearReceived();
    form->IRListSelectCell(0, 3);
    MessageBoxScript boxes;
    // The answer must be queued before the trigger, because the box is asked for while the command
    // runs.
    boxes.Answer(mb::IdOk);
    form->Action("sPlay")->trigger();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, kBadCodeMessage);
    EXPECT_FALSE(form->EmlTimer().isActive());
    // Leaves time for a request to reach the learner, so that the empty check means that none was
    // sent.
    Pump(200);
    EXPECT_TRUE(fake->Received().empty());
}

struct FailedSendCase {
    const char* what;
    std::string script;
    int ticks;  // timer ticks the test gives
    const char* message;
    const char* caption;
};

TEST_F(FakeLearnerTest, AFailedOrUnansweredTestSendIsReported)
{
    // With 0 ticks the learner's own reply ends the wait. With 3, two ticks pass without a message
    // and the third reports the silence.
    const FailedSendCase cases[] = {
        {"failure reply", "on " + kTestSend + " reply " + HexText({kTestSendFailedByte}) + "\n", 0,
         "IR Emluator failed!", "Error"},
        {"silent learner", "on 00 reply 00\n", 3, "  Qolm no respond, IR code send error!", "Emluator error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.script, {IRRecord{"Two", 2, "0003", "00010002", "d"}});
        MessageBoxScript boxes;
        boxes.Answer(mb::IdOk);
        form->mPlayClick();
        // The request must have reached the learner before any tick is given; otherwise the
        // closing comparison could run too early.
        ASSERT_TRUE(PumpUntilReceived(kTestSendRequest.size()));
        if (c.ticks == 0) {
            ASSERT_TRUE(PumpUntil([&] { return !boxes.Calls().empty(); }));
        } else {
            // The test gives the ticks; the running timer must not add its own meanwhile.
            form->EmlTimer().setInterval(60000);
            Pump(200);
            // Gives one tick fewer than the case names, i = 1 and 2 for three ticks, so that the
            // check after the loop proves the report does not come early.
            for (int i = 1; i < c.ticks; ++i) {
                form->EmlTimerTimer();
            }
            EXPECT_TRUE(boxes.Calls().empty());
            form->EmlTimerTimer();
        }
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, c.message);
        EXPECT_EQ(boxes.Calls()[0].caption, c.caption);
        EXPECT_EQ(boxes.Calls()[0].flags, mb::MbOk | mb::MbIconError);
        // The report also ends the wait: no further tick can bring a second box, and the send is
        // offered again.
        EXPECT_FALSE(form->EmlTimer().isActive());
        EXPECT_TRUE(form->Action("mPlay")->isEnabled());
        // Nothing but the request went out.
        EXPECT_EQ(HexText(fake->Received()), kTestSend);
        form.reset();
    }
}

}  // namespace
