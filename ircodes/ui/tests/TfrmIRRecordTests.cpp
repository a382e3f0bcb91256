/*
 * Drives the learning dialog of the main window through whole runs, from the request sent to the
 * learner to the code stored in the device table. The fixture opens a small device file and a
 * pseudo-terminal link; the tests then play the learner's replies, handing chunks straight to the
 * window except in one test that sends them through the peer. A reply changes the dialog's two
 * text lines, its OKState and the timers, and OK then acts on the OKState it finds.
 */
#include "ircodes/model/IRDeviceFile.h"
#include "ircodes/model/LearnerConstants.h"
#include "ircodes/ui/TfrmIRRecord.h"
#include "ircodes/ui/TfrmMain.h"

#include "platform/serial/Event.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/peers/PtyPeer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace ircodes::model;
using ircodes::ui::TfrmIRRecord;
using ircodes::ui::TfrmMain;
using testsupport::Bytes;

QByteArray Chunk(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A learned frame with its 16-bit values low byte first: after 1B 43 come the word count 0002, the
// verify word 0003 and the words 0001 and 0002. The verify word is the sum of the words, 1 + 2 =
// 3, so this frame is accepted.
const Bytes kTwoWords = {0x1B, 0x43, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00};

// A window with a device of `count` functions (the first `coded` with a code), its link open on a
// pseudo-terminal whose other side plays the learner. Modal dialogs are shown without blocking.
class LearningTest : public ::testing::Test {
protected:
    // Opens a saved device file and then the link, since learning needs both. The helpers below
    // work on form, so a test calls this first. It returns void because ASSERT_TRUE needs that.
    void Start(int count, int coded = 0)
    {
        testsupport::EnsureGuiApplication();
        auto device = std::make_unique<IRDevice>();
        ResetIRDevice(*device);
        device->Header.IRUID = "202703051407095";
        device->FuncCount = count;
        for (int i = 0; i < count; ++i) {
            auto& entry = device->Table[static_cast<std::size_t>(i)];
            entry.FuncName = "Key" + std::to_string(i);
            if (i < coded) {
                // A single word 0009 sums to itself, so its verify code is 0009 too. The data
                // differs from kTwoWords, which lets a test see whether it was overwritten.
                entry = IRRecord{entry.FuncName, 1, "0009", "0009", "2026-01-01"};
            }
        }
        const std::string path = folder.PathOf("dev.cir");
        ASSERT_TRUE(SaveIRDevice(path, *device));
        form = std::make_unique<TfrmMain>();
        form->UIDSource.Clock = [] { return IRClockTime{2027, 3, 5, 14, 7, 9}; };
        form->UIDSource.Random2To99 = [] { return 5; };
        // show returns at once, so a test goes on while the dialog is up and presses its buttons
        // by calling the handlers.
        form->RunModal = [this](QDialog& dialog) {
            ++modalShows;
            dialog.show();
        };
        form->ChooseOpenPath = [path] { return path; };
        form->mOpenClick();
        form->ChoosePortPath(peer.SlavePath());
        form->mOpenComClick();
        ASSERT_TRUE(form->Link().IsOpen());
    }
    TfrmIRRecord& Dialog() { return form->IRRecordDialog(); }
    std::string Line1() { return Dialog().LearnMsg->text().toStdString(); }
    std::string Line2() { return Dialog().Msg2->text().toStdString(); }
    // Hands the chunk to the window directly, past the port, so its effect can be checked on the
    // next line without running the event loop.
    void Receive(const Bytes& bytes) { form->RS232ReceiveData(Chunk(bytes)); }
    void Receive(const std::string& text) { form->RS232ReceiveData(QByteArray::fromStdString(text)); }
    // Runs the event loop for a while so that chunks from the peer are delivered.
    void Pump(int ms)
    {
        const platform::serial::Deadline deadline(ms);
        while (!deadline.Passed()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Members are destroyed in reverse order, so the window goes before the peer its link is open
    // on and before the folder with its file.
    testsupport::TempDataFolder folder;
    testsupport::PtyPeer peer;
    std::unique_ptr<TfrmMain> form;
    int modalShows = 0;
};

TEST_F(LearningTest, LearnAndLongLearnSendTheirRequests)
{
    Start(2);
    form->mLearnClick();
    EXPECT_EQ(modalShows, 1);
    EXPECT_EQ(Line1(), "Connect to Qolm..");
    EXPECT_EQ(Line2(), "  Ready");
    EXPECT_FALSE(Dialog().btOK->isEnabled());
    EXPECT_TRUE(form->WaitTimer().isActive());
    Bytes expected(kLearnRequest.begin(), kLearnRequest.end());
    ASSERT_TRUE(peer.WaitForReceived(expected.size(), 3000));
    Dialog().btCancelClick();
    EXPECT_FALSE(form->WaitTimer().isActive());

    form->mLongIRLearnClick();
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("Long IR code Learning"));
    expected.insert(expected.end(), kLongLearnRequest.begin(), kLongLearnRequest.end());
    ASSERT_TRUE(peer.WaitForReceived(expected.size(), 3000));
    EXPECT_EQ(peer.Received(), expected);
    Dialog().btCancelClick();
    EXPECT_FALSE(form->LongLearn);
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("IR Learning"));
}

TEST_F(LearningTest, ARunStoresTheCodeAndCompletesAtTheLastFunction)
{
    Start(1);
    form->mLearnClick();
    // The text reply ends the wait for the learner and starts the wait for the infrared signal, so
    // one timer stops as the other starts.
    Receive(std::string("Learning"));
    EXPECT_EQ(Line1(), "Waitting for IR...");
    EXPECT_EQ(Line2(), "");
    EXPECT_TRUE(form->LearnTimer().isActive());
    EXPECT_FALSE(form->WaitTimer().isActive());
    Receive(kTwoWords);
    EXPECT_FALSE(form->LearnTimer().isActive());
    EXPECT_EQ(Line1(), "IR Learning successful!");
    EXPECT_EQ(Line2(), "Save to Function : < Key0 > ?");
    EXPECT_EQ(Dialog().OKState, TfrmIRRecord::Store);
    ASSERT_TRUE(Dialog().btOK->isEnabled());
    // Key0 has no code yet, so a single OK stores it. It is also the last function, so the run
    // completes instead of offering a next one.
    Dialog().btOKClick();
    const IRRecord& entry = form->Device().Table[0];
    EXPECT_EQ(entry.IRLength, 2);
    EXPECT_EQ(entry.IRData, "00010002");
    EXPECT_EQ(entry.VerifyCode, "0003");
    EXPECT_EQ(entry.crDate, "2027-03-05");
    EXPECT_EQ(form->IRList()->item(0, 1)->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(Line1(), " IR Learning complete!");
    EXPECT_EQ(Line2(), " Press <Cancel> to quit");
    EXPECT_FALSE(Dialog().btOK->isEnabled());
}

struct FrameCase {
    const char* what;
    Bytes chunk;
    bool success;
};

TEST_F(LearningTest, LearnedFramesAreProvedByTheirWordSum)
{
    Start(1);
    // The sum is kept to 16 bits: FFFF + 0006 = 10005, cut to 0005, matches the verify word. No
    // words sum to 0000, which also matches. In the last case the two words present add up to the
    // verify word 0003, but the count says three, so the frame is refused.
    const FrameCase cases[] = {
        {"two words", kTwoWords, true},
        {"wrong verify", {0x1B, 0x43, 0x01, 0x00, 0x05, 0x00, 0x04, 0x00}, false},
        {"sum wraps", {0x1B, 0x43, 0x02, 0x00, 0x05, 0x00, 0xFF, 0xFF, 0x06, 0x00}, true},
        {"no words", {0x1B, 0x43, 0x00, 0x00, 0x00, 0x00}, true},
        {"a word missing", {0x1B, 0x43, 0x03, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00}, false},
    };
    for (const auto& c : cases) {
        // No OK is pressed between the frames, so Key0 stays without a code and a good frame leads
        // to Store rather than AskOverwrite.
        Receive(c.chunk);
        EXPECT_EQ(Line1(), c.success ? "IR Learning successful!" : "IR code verify error! ") << c.what;
        EXPECT_EQ(Dialog().OKState, c.success ? TfrmIRRecord::Store : TfrmIRRecord::Retry) << c.what;
        if (!c.success) {
            EXPECT_EQ(Line2(), "Retry learning ?") << c.what;
        }
        EXPECT_TRUE(Dialog().btOK->isEnabled()) << c.what;
    }
}

TEST_F(LearningTest, ChunksFromTheLearnerAreDecodedOneByOne)
{
    Start(2);
    // The head ends after the verify word, so it promises two words and carries none; the tail is
    // just those words, without the 1B 43 start.
    const Bytes head(kTwoWords.begin(), kTwoWords.begin() + 6);
    const Bytes tail(kTwoWords.begin() + 6, kTwoWords.end());
    // A gap of 100 ms splits the frame: its first chunk alone is a verify error, the second is
    // not a reply.
    peer.Send(head);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    peer.Send(tail);
    Pump(400);
    EXPECT_EQ(Line1(), "IR code verify error! ");
    // A gap of 20 ms stays within one chunk.
    peer.Send(head);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    peer.Send(tail);
    Pump(400);
    EXPECT_EQ(Line1(), "IR Learning successful!");
    EXPECT_EQ(form->LearnedCount(), 2);

    peer.Send({0x0F});
    Pump(300);
    EXPECT_EQ(form->StatusPanel(0)->text(), QStringLiteral("  Qolm Connected"));
}

TEST_F(LearningTest, CutRepliesDoNothing)
{
    Start(1);
    // A good frame first gives the dialog a known text, so the cut replies can be seen to leave it
    // alone. The frame itself does not put the dialog up.
    Receive(kTwoWords);
    Receive(std::string("Learnin"));
    Receive(Bytes{0x0F, 0x0F});
    EXPECT_EQ(Line1(), "IR Learning successful!");
    EXPECT_EQ(modalShows, 0);
    EXPECT_EQ(form->StatusPanel(0)->text(), QString());
}

TEST_F(LearningTest, OverwritingACodeTakesTwoOKsAndLearnNextMovesOn)
{
    Start(2, 1);
    Receive(kTwoWords);
    EXPECT_EQ(Dialog().OKState, TfrmIRRecord::AskOverwrite);
    // The first OK only asks the question and leaves the old data 0009 in place, the second one
    // stores, and a third moves on to Key1.
    Dialog().btOKClick();
    EXPECT_EQ(Line1(), "Function <Key0 > IR code already exist ,");
    EXPECT_EQ(Line2(), "overwrite it ?");
    EXPECT_EQ(form->Device().Table[0].IRData, "0009");
    Dialog().btOKClick();
    EXPECT_EQ(form->Device().Table[0].IRData, "00010002");
    EXPECT_EQ(Line1(), "Do you want to learn next function ?");
    EXPECT_EQ(Line2(), "Next Function = < Key1 >");
    EXPECT_EQ(Dialog().OKState, TfrmIRRecord::LearnNext);
    Dialog().btOKClick();
    EXPECT_EQ(form->CurFunc(), 1);
    EXPECT_EQ(Dialog().lbFuncName->text(), QStringLiteral("Key1"));
    EXPECT_EQ(Dialog().OKState, TfrmIRRecord::Idle);
    EXPECT_EQ(Line1(), "Connect to Qolm..");
    EXPECT_FALSE(Dialog().btOK->isEnabled());
}

TEST_F(LearningTest, ALongLearnEndsAfterOneStore)
{
    Start(3);
    form->mLongIRLearnClick();
    // Three functions would allow a next one, but the long mode completes after one store and
    // clears its own flag without Cancel.
    Receive(kTwoWords);
    Dialog().btOKClick();
    EXPECT_EQ(Line1(), " IR Learning complete!");
    EXPECT_FALSE(Dialog().btOK->isEnabled());
    EXPECT_FALSE(form->LongLearn);
}

struct TickCase {
    const char* timer;
    int ticks;
    const char* line1;
    const char* line2;
};

TEST_F(LearningTest, SilentLearnerTimeOuts)
{
    Start(1);
    const TickCase cases[] = {
        {"wait", 7, "  Qolm No respond!", "IR Learn failed!"},
        {"learn", 17, "Waitting for IR...", "Retry Learning ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        const bool wait = std::string(c.timer) == "wait";
        if (wait) {
            form->mLearnClick();
        } else {
            Receive(std::string("Learning"));
        }
        QTimer& timer = wait ? form->WaitTimer() : form->LearnTimer();
        // The loop makes one tick fewer than the limit, 6 of 7 or 16 of 17, and the timer must
        // still run; the tick after the loop stops it. Calling the handlers by hand avoids waiting
        // for real intervals.
        for (int i = 1; i < c.ticks; ++i) {
            wait ? form->WaitTimerTimer() : form->LearnTimerTimer();
        }
        EXPECT_TRUE(timer.isActive());
        wait ? form->WaitTimerTimer() : form->LearnTimerTimer();
        EXPECT_FALSE(timer.isActive());
        EXPECT_EQ(Line1(), c.line1);
        EXPECT_EQ(Line2(), c.line2);
        EXPECT_FALSE(Dialog().btOK->isEnabled());
        if (!wait) {
            EXPECT_NE(Dialog().LearnMsg->styleSheet().indexOf(QStringLiteral("#ff0000")), -1);
        }
    }
}

TEST_F(LearningTest, CantLearnLeavesTheLearnTimerRunningAndCancelStopsBoth)
{
    Start(1);
    form->mLearnClick();
    Receive(std::string("Learning"));
    Receive(std::string("CAN'T LEARN"));
    EXPECT_EQ(Line1(), "IR Learning failed!");
    EXPECT_EQ(Line2(), "Retry Learning?");
    EXPECT_EQ(Dialog().OKState, TfrmIRRecord::Retry);
    EXPECT_TRUE(Dialog().btOK->isEnabled());
    EXPECT_TRUE(form->LearnTimer().isActive());
    // OKState is Retry, so OK starts a new wait for the learner beside the learn timer that is
    // still running; Cancel has to stop both.
    Dialog().btOKClick();
    EXPECT_TRUE(form->WaitTimer().isActive());
    EXPECT_TRUE(form->LearnTimer().isActive());
    Dialog().btCancelClick();
    EXPECT_FALSE(form->WaitTimer().isActive());
    EXPECT_FALSE(form->LearnTimer().isActive());
}

}  // namespace

namespace {

TEST_F(LearningTest, TheLearningReplyShowsAHiddenDialogWithOKDisabled)
{
    Start(1);
    Dialog().btOK->setEnabled(true);
    ASSERT_FALSE(Dialog().isVisible());
    // The reply is recognised by its beginning, so text after the word Learning does not matter.
    Receive(std::string("Learning and more"));
    EXPECT_EQ(modalShows, 1);
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().btOK->isEnabled());
    EXPECT_EQ(Dialog().lbFuncName->text(), QStringLiteral("Key0"));
    EXPECT_EQ(Line1(), "Waitting for IR...");
    // While it is shown, a further learning reply only restarts the wait.
    Receive(kTwoWords);
    ASSERT_TRUE(Dialog().btOK->isEnabled());
    Receive(std::string("Learning"));
    EXPECT_EQ(modalShows, 1);
    EXPECT_TRUE(Dialog().btOK->isEnabled());
    EXPECT_TRUE(form->LearnTimer().isActive());
}

}  // namespace
