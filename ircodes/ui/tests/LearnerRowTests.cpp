// Learning and the test send against a fake learner at the master side of a pseudo-terminal,
// as the user drives them: the actions keep the function they were started on, the learning
// dialog takes Return after a success and tells a lost line, Siml follows the row.

#include "GorvathWindowFixture.h"

#include "ircodes/model/LearnerConstants.h"
#include "ircodes/model/LearnerProtocol.h"
#include "ircodes/ui/TfrmIRRecord.h"

#include "tests/support/MessageBoxScript.h"
#include "tests/support/peers/PtyPeer.h"

#include <QLabel>

#include <functional>
#include <ostream>
#include <string>

namespace gorvathtest {
namespace {

using ircodes::ui::TfrmIRRecord;
using testsupport::Bytes;
using testsupport::PtyPeer;

const Bytes kLearning(ircodes::model::kLearningReply, ircodes::model::kLearningReply + 8);
// Learned-code frames: two words 1, 2 (sum 3) and three words 1, 2, 3 (sum 6).
const Bytes kTwoWords = {0x1B, 0x43, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00};
const Bytes kThreeWords = {0x1B, 0x43, 0x03, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};

class LearnerRowTest : public ::testing::Test {
protected:
    // Opens a device of the given functions and the link on the fake learner.
    void Start(const std::vector<IRRecord>& functions)
    {
        window.Open(WriteDevice(folder, "dev.cir", functions));
        ASSERT_EQ(window.form->Device().FuncCount, static_cast<int>(functions.size()));
        window.form->ChoosePortPath(peer.SlavePath());
        window.Click("mOpenCom");
        ASSERT_TRUE(window.form->Link().IsOpen());
    }

    TfrmIRRecord& Learning() const { return window.form->IRRecordDialog(); }
    std::string Line1() const { return Learning().LearnMsg->text().toStdString(); }
    bool WaitForLine1(const std::string& text) const
    {
        return testsupport::SpinUntil([&] { return Line1() == text; }, 5000);
    }
    bool WaitForReceived(std::size_t count) const
    {
        return testsupport::SpinUntil([&] { return peer.Received().size() >= count; }, 5000);
    }
    // The key goes where the keyboard focus of the dialog is.
    void PressInLearning(Qt::Key key) const
    {
        QWidget* focus = Learning().focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &Learning(), key);
        QApplication::processEvents();
    }
    // Learn (F5's button) up to the learner's code, shown as a success.
    void LearnUpToSuccess(const Bytes& code)
    {
        const std::size_t before = peer.Received().size();
        window.Click("mLearn");
        ASSERT_TRUE(Learning().isVisible());
        window.Activate(&Learning());
        ASSERT_TRUE(WaitForReceived(before + ircodes::model::kLearnRequest.size()));
        peer.Send(kLearning);
        ASSERT_TRUE(WaitForLine1("Waitting for IR..."));
        peer.Send(code);
        ASSERT_TRUE(WaitForLine1("IR Learning successful!"));
    }
    // A learn the learner starts itself, up to the code it sends: the learn is over.
    void LearnTheLearnerStarts()
    {
        peer.Send(kLearning);
        ASSERT_TRUE(WaitForLine1("Waitting for IR..."));
        ASSERT_TRUE(Learning().isVisible());
        window.Activate(&Learning());
        peer.Send(kTwoWords);
        ASSERT_TRUE(testsupport::SpinUntil([&] { return !window.form->LearnTimer().isActive(); }, 5000));
    }
    // With no file open: the learner's connected reply leaves Learn disabled and its button opens
    // nothing; a learn the learner starts itself stores its code nowhere, the learning dialog says
    // so, and Return and OK tell of no completed learn.
    void ExpectALearnIsStoredNowhere()
    {
        peer.Send(Bytes{ircodes::model::kConnectedByte});
        ASSERT_TRUE(testsupport::SpinUntil(
            [&] { return window.form->StatusPanel(0)->text() == QStringLiteral("  Qolm Connected"); }, 5000));
        EXPECT_FALSE(window.form->Action("mLearn")->isEnabled());
        EXPECT_FALSE(window.form->Action("sLearning")->isEnabled());
        EXPECT_FALSE(window.form->Action("mLongIRLearn")->isEnabled());
        window.Click("mLearn");
        EXPECT_FALSE(Learning().isVisible());

        ASSERT_NO_FATAL_FAILURE(LearnTheLearnerStarts());
        EXPECT_EQ(Learning().Msg2->text().toStdString(), "No file open: code not stored");
        EXPECT_FALSE(Learning().btOK->isEnabled());
        PressInLearning(Qt::Key_Return);
        GorvathWindow::ClickOk(Learning());
        EXPECT_NE(Line1(), " IR Learning complete!");
        EXPECT_EQ(window.form->Device().Table[0].IRLength, 0);
        EXPECT_FALSE(window.form->Modified());
        EXPECT_FALSE(window.form->Action("mSave")->isEnabled());
        GorvathWindow::ClickCancel(Learning());
        ASSERT_FALSE(Learning().isVisible());
    }
    // Save, with "codes.cir" as the answer to its file dialog, through its toolbar button where
    // asked and then Ctrl+S in the main window: no file is written and nothing goes to the learner.
    void ExpectSaveWritesNoFile(bool theButtonToo)
    {
        window.saveAnswer = folder.PathOf("codes.cir");
        if (theButtonToo) {
            window.Click("mSave");
        }
        window.Activate(window.form.get());
        QTest::keyClick(window.form.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_FALSE(folder.Exists("codes.cir"));
        EXPECT_EQ(peer.Received(), Bytes{});
    }

    testsupport::TempDataFolder folder;
    PtyPeer peer;
    GorvathWindow window;
    testsupport::MessageBoxScript boxes;
};

TEST_F(LearnerRowTest, ReturnAfterASuccessfulLearnStoresTheCodeAndEscapeStillCancels)
{
    Start({IRRecord{"Power", 0, "None", "", ""}});
    LearnUpToSuccess(kTwoWords);
    PressInLearning(Qt::Key_Return);
    EXPECT_EQ(window.form->Device().Table[0].IRLength, 2);
    EXPECT_EQ(window.form->Device().Table[0].IRData, "00010002");
    EXPECT_EQ(Line1(), " IR Learning complete!");
    GorvathWindow::ClickCancel(Learning());
    ASSERT_FALSE(Learning().isVisible());

    // A second run over the stored code: Escape throws the new code away.
    LearnUpToSuccess(kThreeWords);
    PressInLearning(Qt::Key_Escape);
    EXPECT_FALSE(Learning().isVisible());
    EXPECT_FALSE(window.form->LearnTimer().isActive());
    EXPECT_EQ(window.form->Device().Table[0].IRLength, 2);

    // Return twice: the overwrite question, then the store.
    LearnUpToSuccess(kThreeWords);
    PressInLearning(Qt::Key_Return);
    EXPECT_EQ(Line1(), "Function <Power > IR code already exist ,");
    PressInLearning(Qt::Key_Return);
    EXPECT_EQ(window.form->Device().Table[0].IRLength, 3);
}

TEST_F(LearnerRowTest, SimlFollowsTheRowOnceALearnedCodeIsStored)
{
    Start({IRRecord{"Power", 0, "None", "", ""}, IRRecord{"Mute", 0, "None", "", ""}});
    ASSERT_FALSE(window.form->Action("mPlay")->isEnabled());
    LearnUpToSuccess(kTwoWords);
    GorvathWindow::ClickOk(Learning());
    ASSERT_EQ(window.form->Device().Table[0].IRLength, 2);
    EXPECT_TRUE(window.form->Action("mPlay")->isEnabled());
    EXPECT_TRUE(window.form->Action("sPlay")->isEnabled());
    // On to the next function, which has no code.
    GorvathWindow::ClickOk(Learning());
    ASSERT_EQ(window.form->CurFunc(), 1);
    EXPECT_FALSE(window.form->Action("mPlay")->isEnabled());
    GorvathWindow::ClickCancel(Learning());

    // The stored code is sent with F8 from its row.
    window.ClickRow(1);
    ASSERT_TRUE(window.form->Action("mPlay")->isEnabled());
    window.Activate(window.form.get());
    const std::size_t before = peer.Received().size();
    QTest::keyClick(window.form.get(), Qt::Key_F8);
    ASSERT_TRUE(WaitForReceived(before + ircodes::model::kTestSendRequest.size()));
}

TEST_F(LearnerRowTest, TheTestSendSendsTheRowSimlWasPressedOnAndSimlWaitsForTheAnswer)
{
    std::vector<IRRecord> functions = CodedFunctions(6);
    Start(functions);
    window.ClickRow(4);
    ASSERT_TRUE(window.form->Action("mPlay")->isEnabled());
    window.Click("mPlay");
    ASSERT_TRUE(WaitForReceived(ircodes::model::kTestSendRequest.size()));
    EXPECT_FALSE(window.form->Action("mPlay")->isEnabled());
    EXPECT_FALSE(window.form->Action("sPlay")->isEnabled());
    // Another row before the learner answers; a second press sends no second request.
    window.ClickRow(6);
    EXPECT_FALSE(window.form->Action("mPlay")->isEnabled());
    window.Click("mPlay");
    window.Activate(window.form.get());
    QTest::keyClick(window.form.get(), Qt::Key_F8);
    QApplication::processEvents();
    EXPECT_EQ(peer.Received().size(), ircodes::model::kTestSendRequest.size());

    peer.Send(Bytes(ircodes::model::kGoAhead.begin(), ircodes::model::kGoAhead.end()));
    std::vector<uint8_t> expected;
    ASSERT_EQ(ircodes::model::BuildTestSendFrame(functions[3], expected), ircodes::model::TestSendError::None);
    ASSERT_TRUE(WaitForReceived(ircodes::model::kTestSendRequest.size() + expected.size()));
    const Bytes received = peer.Received();
    EXPECT_EQ(Bytes(received.begin() + ircodes::model::kTestSendRequest.size(), received.end()), expected);
    // Answered: Siml follows the row again.
    EXPECT_TRUE(testsupport::SpinUntil([&] { return window.form->Action("mPlay")->isEnabled(); }, 5000));
}

TEST_F(LearnerRowTest, AnUnansweredTestSendOffersSimlAgain)
{
    Start(CodedFunctions(2));
    window.ClickRow(1);
    boxes.Answer(platform::ui::IdOk);
    window.Click("mPlay");
    ASSERT_FALSE(window.form->Action("mPlay")->isEnabled());
    ASSERT_TRUE(testsupport::SpinUntil([&] { return boxes.Calls().size() == 1; }, 8000));
    EXPECT_EQ(boxes.Calls()[0].text, "  Qolm no respond, IR code send error!");
    EXPECT_TRUE(window.form->Action("mPlay")->isEnabled());
}

TEST_F(LearnerRowTest, ALearnTheLearnerStartsWaitsUntilTheOpenDialogCloses)
{
    Start(CodedFunctions(5));
    auto& detail = window.form->DetailDialog();
    window.ClickRow(4);
    window.Click("mDetail");
    ASSERT_TRUE(detail.isVisible());
    peer.Send(kLearning);
    ASSERT_TRUE(WaitForLine1("Waitting for IR..."));
    peer.Send(kThreeWords);
    ASSERT_TRUE(WaitForLine1("IR Learning successful!"));
    EXPECT_FALSE(Learning().isVisible()) << "the learning dialog opened over IR Detail";

    // IR Detail renames its own function and closes: then the learning dialog comes.
    GorvathWindow::Type(detail.edFuncName, "Renamed3");
    GorvathWindow::ClickOk(detail);
    EXPECT_EQ(window.Name(3), "Renamed3");
    ASSERT_TRUE(testsupport::SpinUntil([&] { return Learning().isVisible(); }, 5000));
    EXPECT_EQ(Learning().lbFuncName->text(), QStringLiteral("Renamed3"));
    // The question names the function as it is called now.
    EXPECT_EQ(Learning().Msg2->text().toStdString(), "Save to Function : < Renamed3 > ?");
    // Overwrite, store and go on with the next function (the current row moves on).
    GorvathWindow::ClickOk(Learning());
    GorvathWindow::ClickOk(Learning());
    EXPECT_EQ(window.form->Device().Table[3].IRLength, 3);
    GorvathWindow::ClickCancel(Learning());
    EXPECT_EQ(window.Name(4), "F4");
}

TEST_F(LearnerRowTest, ALearnedCodeThatWaitsKeepsTheFunctionItWasLearnedForWhereverItsRowGoes)
{
    Start(CodedFunctions(5));
    auto& detail = window.form->DetailDialog();
    window.ClickRow(4);
    window.Click("mDetail");
    ASSERT_TRUE(detail.isVisible());
    peer.Send(kLearning);
    ASSERT_TRUE(WaitForLine1("Waitting for IR..."));
    peer.Send(kThreeWords);
    ASSERT_TRUE(WaitForLine1("IR Learning successful!"));
    ASSERT_FALSE(Learning().isVisible());

    // While IR Detail is open the code's function F3 moves down a row and another row is
    // selected.
    window.Click("mMoveDN");
    ASSERT_EQ(window.Name(4), "F3");
    window.ClickRow(2);
    GorvathWindow::ClickCancel(detail);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return Learning().isVisible(); }, 5000));
    EXPECT_EQ(Learning().lbFuncName->text().toStdString(), "F3");
    EXPECT_EQ(Learning().Msg2->text().toStdString(), "Save to Function : < F3 > ?");
    EXPECT_EQ(window.form->CurFunc(), 4);
    // Overwrite and store: into F3 only.
    GorvathWindow::ClickOk(Learning());
    EXPECT_EQ(Line1(), "Function <F3 > IR code already exist ,");
    GorvathWindow::ClickOk(Learning());
    EXPECT_EQ(window.form->Device().Table[4].IRLength, 3);
    EXPECT_EQ(window.form->Device().Table[1].IRLength, 1);
    EXPECT_EQ(window.form->Device().Table[3].IRLength, 1);
    GorvathWindow::ClickCancel(Learning());
}

TEST_F(LearnerRowTest, TheLearningDialogSaysTheLineIsLostAndOffersOnlyCancel)
{
    Start({IRRecord{"Power", 0, "None", "", ""}});
    window.Click("mLearn");
    ASSERT_TRUE(WaitForReceived(ircodes::model::kLearnRequest.size()));
    peer.Send(kLearning);
    ASSERT_TRUE(WaitForLine1("Waitting for IR..."));
    ASSERT_TRUE(window.form->LearnTimer().isActive());
    peer.HangUp();
    ASSERT_TRUE(testsupport::SpinUntil([&] { return !window.form->Link().IsOpen(); }, 5000));
    EXPECT_EQ(Line1(), peer.SlavePath() + " Lost");
    EXPECT_EQ(Learning().Msg2->text(), QStringLiteral(" Press <Cancel> to quit"));
    EXPECT_FALSE(window.form->LearnTimer().isActive());
    EXPECT_FALSE(window.form->WaitTimer().isActive());
    EXPECT_FALSE(Learning().btOK->isEnabled());
    EXPECT_TRUE(Learning().btCancel->isEnabled());
    GorvathWindow::ClickCancel(Learning());
    EXPECT_FALSE(Learning().isVisible());
}

TEST_F(LearnerRowTest, ALearnTheLearnerStartsWithNoFileOpenIsNotOfferedForStoringAndSaysSo)
{
    // Gorvath started, no file opened, the line opened on the learner.
    window.form->ChoosePortPath(peer.SlavePath());
    window.Click("mOpenCom");
    ASSERT_TRUE(window.form->Link().IsOpen());
    ASSERT_TRUE(window.form->FileName().empty());
    ASSERT_NO_FATAL_FAILURE(LearnTheLearnerStarts());
    EXPECT_EQ(Learning().Msg2->text().toStdString(), "No file open: code not stored");
    EXPECT_EQ(Learning().OKState, TfrmIRRecord::Idle);
    EXPECT_FALSE(Learning().btOK->isEnabled());
    // Return and a click on OK store nothing and tell of no completed learn.
    PressInLearning(Qt::Key_Return);
    GorvathWindow::ClickOk(Learning());
    EXPECT_NE(Line1(), " IR Learning complete!");
    EXPECT_EQ(Learning().Msg2->text().toStdString(), "No file open: code not stored");
    EXPECT_EQ(window.form->Device().Table[0].IRLength, 0);
    EXPECT_FALSE(window.form->Modified());
    EXPECT_FALSE(window.form->Action("mSave")->isEnabled());
    EXPECT_FALSE(window.form->Action("sSave")->isEnabled());
    GorvathWindow::ClickCancel(Learning());
    ASSERT_FALSE(Learning().isVisible());

    // Save (its button and Ctrl+S) writes no file without a code in it.
    ExpectSaveWritesNoFile(/*theButtonToo=*/true);
}

TEST_F(LearnerRowTest, ALearnAfterANewFilesHeaderWasClosedWithoutOKIsNotStored)
{
    window.form->ChoosePortPath(peer.SlavePath());
    window.Click("mOpenCom");
    ASSERT_TRUE(window.form->Link().IsOpen());
    // New, its header closed with Escape: the new file was never confirmed and its grid stays
    // hidden.
    window.Click("mNew");
    ASSERT_NO_FATAL_FAILURE(window.CloseHeaderWithoutOK(GorvathWindow::HeaderClose::Escape));
    ASSERT_TRUE(window.form->IRList()->isHidden());

    ASSERT_NO_FATAL_FAILURE(ExpectALearnIsStoredNowhere());
    // Ctrl+S writes no file (one without a maker or identifier, which Open would refuse).
    ExpectSaveWritesNoFile(/*theButtonToo=*/false);
}

struct HeaderClosedCase {
    const char* name;
    GorvathWindow::HeaderClose how;
    // A row of the open file was moved before New, and New was told not to save the change.
    bool openFileChanged;
};

void PrintTo(const HeaderClosedCase& c, std::ostream* out)
{
    *out << c.name;
}

class NewFromAnOpenFileTest : public LearnerRowTest, public ::testing::WithParamInterface<HeaderClosedCase> {};

TEST_P(NewFromAnOpenFileTest, AHeaderClosedWithoutOKLeavesNoFileAsCancelDoes)
{
    const HeaderClosedCase& c = GetParam();
    Start(CodedFunctions(2));
    const std::string opened = folder.ReadFile("dev.cir");
    if (c.openFileChanged) {
        window.Press(Qt::Key_F10);
        ASSERT_EQ(window.Name(1), "F0");
        ASSERT_TRUE(window.form->Action("mSave")->isEnabled());
        boxes.Answer(platform::ui::IdNo);
    }
    window.Click("mNew");
    ASSERT_EQ(boxes.Calls().size(), c.openFileChanged ? 1u : 0u);
    if (c.openFileChanged) {
        EXPECT_EQ(boxes.Calls()[0].text, "File is not save,save it?");
    }
    ASSERT_NO_FATAL_FAILURE(window.CloseHeaderWithoutOK(c.how));

    // The window is left as after Cancel: no file, the grid hidden, the file buttons grey.
    EXPECT_FALSE(window.form->IsNewFile());
    EXPECT_EQ(window.form->FileName(), "");
    EXPECT_EQ(window.form->windowTitle().toStdString(), window.form->AppTitle() + " - ");
    EXPECT_TRUE(window.form->IRList()->isHidden());
    EXPECT_FALSE(window.form->Modified());
    for (const char* name :
         {"mSave", "sSave", "sSaveas", "mHeader", "sHeaderDetail", "mAddFunc", "sNewFunc", "mDelFunc", "sDelFunc",
          "mDetail", "sDetail", "mLearn", "sLearning", "mLongIRLearn", "sLongIRLearn"}) {
        EXPECT_FALSE(window.form->Action(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(window.form->Action("mNew")->isEnabled());
    EXPECT_TRUE(window.form->Action("mOpen")->isEnabled());

    ASSERT_NO_FATAL_FAILURE(ExpectALearnIsStoredNowhere());
    // Neither Save's button nor Ctrl+S writes a file with the opened file's identifier in it, and
    // the opened file is as it was read.
    ExpectSaveWritesNoFile(/*theButtonToo=*/true);
    EXPECT_EQ(folder.ReadFile("dev.cir"), opened);
}

INSTANTIATE_TEST_SUITE_P(
    HeaderClosed, NewFromAnOpenFileTest,
    ::testing::Values(HeaderClosedCase{"Escape", GorvathWindow::HeaderClose::Escape, false},
                      HeaderClosedCase{"CloseBox", GorvathWindow::HeaderClose::CloseBox, false},
                      HeaderClosedCase{"EscapeAfterAChangeNotSaved", GorvathWindow::HeaderClose::Escape, true},
                      HeaderClosedCase{"CloseBoxAfterAChangeNotSaved", GorvathWindow::HeaderClose::CloseBox, true}),
    [](const ::testing::TestParamInfo<HeaderClosedCase>& info) { return std::string(info.param.name); });

TEST_F(LearnerRowTest, ClosingThePortEndsTheWaitOfATestSendAndSimlWorksOnceItIsOpenAgain)
{
    const std::vector<IRRecord> functions = CodedFunctions(3);
    Start(functions);
    const auto& request = ircodes::model::kTestSendRequest;
    window.ClickRow(2);
    window.Click("mPlay");
    ASSERT_TRUE(WaitForReceived(request.size()));
    // The port closed before the learner answered: no learner to wait for, and no box later that
    // blames the learner.
    window.Click("mOpenCom");
    ASSERT_FALSE(window.form->Link().IsOpen());
    EXPECT_FALSE(window.form->EmlTimer().isActive());
    EXPECT_EQ(window.form->StatusPanel(3)->text(), QStringLiteral("IR code not sent: the port was closed"));

    // Opened again: Siml is offered at once and sends the row it is pressed on.
    window.Click("mOpenCom");
    ASSERT_TRUE(window.form->Link().IsOpen());
    EXPECT_TRUE(window.form->Action("mPlay")->isEnabled());
    window.ClickRow(3);
    window.Click("mPlay");
    ASSERT_TRUE(WaitForReceived(2 * request.size()));
    peer.Send(Bytes(ircodes::model::kGoAhead.begin(), ircodes::model::kGoAhead.end()));
    std::vector<uint8_t> frame;
    ASSERT_EQ(ircodes::model::BuildTestSendFrame(functions[2], frame), ircodes::model::TestSendError::None);
    ASSERT_TRUE(WaitForReceived(2 * request.size() + frame.size()));
    Bytes expected(request.begin(), request.end());
    expected.insert(expected.end(), request.begin(), request.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(peer.Received(), expected);
}

// What happens between Siml and the learner's go-ahead; the learner answers only once the test
// has done it.
struct TestSendCase {
    const char* what;
    std::function<void(GorvathWindow&, testsupport::MessageBoxScript&, const std::string& otherFile)> meanwhile;
    int sentFunction;  // index into the functions of dev.cir whose frame follows; -1: none
};

TEST(TestSendWaitTest, TheGoAheadSendsTheFunctionSimlWasPressedOnOrNothingWhenItIsGone)
{
    // Power, Volume Up, Volume Down, Mute: codes of their own.
    std::vector<IRRecord> functions = CodedFunctions(4);
    const char* names[] = {"Power", "Volume Up", "Volume Down", "Mute"};
    for (std::size_t i = 0; i < functions.size(); ++i) {
        functions[i].FuncName = names[i];
    }
    using Boxes = testsupport::MessageBoxScript;
    const TestSendCase cases[] = {
        {"Move up (F9) at once", [](GorvathWindow& window, Boxes&, const std::string&) { window.Press(Qt::Key_F9); },
         1},
        {"Move down (F10) at once",
         [](GorvathWindow& window, Boxes&, const std::string&) { window.Press(Qt::Key_F10); }, 1},
        {"the row above removed",
         [](GorvathWindow& window, Boxes& boxes, const std::string&) {
             window.ClickRow(1);
             boxes.Answer(platform::ui::IdYes);
             window.Click("mDelFunc");
         },
         1},
        {"its own row removed",
         [](GorvathWindow& window, Boxes& boxes, const std::string&) {
             boxes.Answer(platform::ui::IdYes);
             window.Click("mDelFunc");
         },
         -1},
        {"another file opened (toolbar)",
         [](GorvathWindow& window, Boxes&, const std::string& otherFile) { window.Open(otherFile); }, -1},
        {"a new file (toolbar)", [](GorvathWindow& window, Boxes&, const std::string&) { window.NewRadioFile(); }, -1},
    };
    for (const TestSendCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDataFolder folder;
        PtyPeer peer;
        GorvathWindow window;
        testsupport::MessageBoxScript boxes;
        window.Open(WriteDevice(folder, "dev.cir", functions));
        const std::string otherFile = WriteDevice(folder, "c.cir", CodedFunctions(4));
        window.form->ChoosePortPath(peer.SlavePath());
        window.Click("mOpenCom");
        ASSERT_TRUE(window.form->Link().IsOpen());

        window.ClickRow(2);
        ASSERT_EQ(window.Name(1), "Volume Up");
        window.Click("mPlay");
        const std::size_t request = ircodes::model::kTestSendRequest.size();
        const auto received = [&peer](std::size_t count) {
            return testsupport::SpinUntil([&] { return peer.Received().size() >= count; }, 5000);
        };
        ASSERT_TRUE(received(request));
        c.meanwhile(window, boxes, otherFile);
        ASSERT_FALSE(window.form->Action("mPlay")->isEnabled());
        peer.Send(Bytes(ircodes::model::kGoAhead.begin(), ircodes::model::kGoAhead.end()));
        if (c.sentFunction >= 0) {
            std::vector<uint8_t> expected;
            ASSERT_EQ(ircodes::model::BuildTestSendFrame(functions[static_cast<std::size_t>(c.sentFunction)], expected),
                      ircodes::model::TestSendError::None);
            ASSERT_TRUE(received(request + expected.size()));
            ASSERT_TRUE(testsupport::SpinUntil([&] { return window.form->Action("mPlay")->isEnabled(); }, 5000));
            const Bytes received = peer.Received();
            EXPECT_EQ(Bytes(received.begin() + static_cast<std::ptrdiff_t>(request), received.end()), expected);
            EXPECT_EQ(window.form->StatusPanel(3)->text(), QString());
            continue;
        }
        ASSERT_TRUE(testsupport::SpinUntil(
            [&] {
                return window.form->StatusPanel(3)->text() == QStringLiteral("IR code not sent: its function is gone");
            },
            5000));
        // Learn (F5's button) next: the learner gets its request right after the test send's, with
        // no frame between them.
        window.Click("mLearn");
        ASSERT_TRUE(window.form->IRRecordDialog().isVisible());
        const auto& learn = ircodes::model::kLearnRequest;
        ASSERT_TRUE(received(request + learn.size()));
        Bytes expected(ircodes::model::kTestSendRequest.begin(), ircodes::model::kTestSendRequest.end());
        expected.insert(expected.end(), learn.begin(), learn.end());
        EXPECT_EQ(peer.Received(), expected);
        GorvathWindow::ClickCancel(window.form->IRRecordDialog());
    }
}

}  // namespace
}  // namespace gorvathtest
