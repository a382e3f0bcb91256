// A learn that the learner starts on its own while a file command of Gorvath asks its question,
// against a fake learner at the master side of a pseudo-terminal: the learning dialog waits until
// the command has ended, and the learned code goes only to the function it was learned for, or
// is offered for the function now current when that device has gone.

#include "GorvathWindowFixture.h"

#include "ircodes/model/LearnerConstants.h"
#include "ircodes/ui/TfrmIRRecord.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/peers/PtyPeer.h"

#include <QDialog>
#include <QLabel>

#include <deque>
#include <fstream>
#include <functional>
#include <iterator>

namespace gorvathtest {
namespace {

using ircodes::ui::TfrmIRRecord;
using testsupport::Bytes;
using testsupport::PtyPeer;
namespace mb = platform::ui;

const Bytes kLearning(ircodes::model::kLearningReply, ircodes::model::kLearningReply + 8);
// Three words 1, 2, 3 (sum 6).
const Bytes kThreeWords = {0x1B, 0x43, 0x03, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

IRRecord NoCode(const char* name)
{
    return IRRecord{name, 0, "None", "", ""};
}

// Message boxes as the window's own boxes behave: while one is up it is the application's modal
// window, and what the test runs meanwhile (`during`) stands for what happens while the user
// reads it; once it is closed the box's event loop still runs the window's timers before the
// answer reaches the command (here: one more tick of the pending-learn timer). A box the test
// did not expect fails it.
class QuestionBoxes : public mb::MessageBoxHandler {
public:
    struct Expected {
        std::string text;
        int answer;
        std::function<void()> during;
    };

    int Show(const std::string& text, const std::string&, unsigned) override
    {
        asked.push_back(text);
        if (expected.empty()) {
            ADD_FAILURE() << "unexpected message box: " << text;
            return mb::IdCancel;
        }
        const Expected next = expected.front();
        expected.pop_front();
        EXPECT_EQ(text, next.text);
        QDialog standIn;
        standIn.setWindowModality(Qt::ApplicationModal);
        standIn.show();
        EXPECT_EQ(QApplication::activeModalWidget(), &standIn);
        if (next.during) {
            next.during();
        }
        standIn.hide();
        if (afterClosing) {
            afterClosing();
        }
        return next.answer;
    }
    bool RunsOnGuiThread() const override { return false; }

    std::deque<Expected> expected;
    std::function<void()> afterClosing;
    std::vector<std::string> asked;
};

class LearnDuringFileCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        boxes = std::make_shared<QuestionBoxes>();
        guard = mb::InstallMessageBoxHandler(boxes);
        boxes->afterClosing = [this] { AfterTheBoxClosed(); };
    }
    void TearDown() override { EXPECT_TRUE(boxes->expected.empty()) << "a question was not asked"; }

    // Opens a device of the given functions, selects `row` and opens the link on the learner.
    void Start(const std::vector<IRRecord>& functions, int row)
    {
        oldPath = WriteDevice(folder, "old.cir", functions);
        window.Open(oldPath);
        ASSERT_EQ(window.form->FileName(), oldPath);
        window.form->ChoosePortPath(peer.SlavePath());
        window.Click("mOpenCom");
        ASSERT_TRUE(window.form->Link().IsOpen());
        window.ClickRow(row);
    }
    // An unsaved change: the first function renamed through IR Detail, then `row` selected again.
    void ChangeFirstName(int row)
    {
        window.ClickRow(1);
        window.Click("mDetail");
        auto& detail = window.form->DetailDialog();
        ASSERT_TRUE(detail.isVisible());
        GorvathWindow::Type(detail.edFuncName, "Changed");
        GorvathWindow::ClickOk(detail);
        ASSERT_TRUE(window.form->Modified());
        window.ClickRow(row);
    }

    TfrmIRRecord& Learning() const { return window.form->IRRecordDialog(); }
    std::string Line1() const { return Learning().LearnMsg->text().toStdString(); }
    std::string Line2() const { return Learning().Msg2->text().toStdString(); }
    bool WaitForLine1(const std::string& text) const
    {
        return testsupport::SpinUntil([&] { return Line1() == text; }, 5000);
    }

    // The learner starts a learn on its own and sends its code.
    void LearnerLearns()
    {
        peer.Send(kLearning);
        ASSERT_TRUE(WaitForLine1("Waitting for IR..."));
        peer.Send(kThreeWords);
        ASSERT_TRUE(WaitForLine1("IR Learning successful!"));
    }
    // The question's box has closed: the pending-learn timer ticks once more before the command
    // goes on. Were the learning dialog to open now, over the command, the user would answer its
    // question (OK, then Cancel) as it stands.
    void AfterTheBoxClosed()
    {
        if (!window.form->LearnPending()) {
            return;
        }
        int ticks = 0;
        const QMetaObject::Connection tick =
            QObject::connect(&window.form->PendingLearnTimer(), &QTimer::timeout, [&ticks] { ++ticks; });
        EXPECT_TRUE(testsupport::SpinUntil([&] { return ticks >= 1 || Learning().isVisible(); }, 5000));
        QObject::disconnect(tick);
        if (Learning().isVisible()) {
            learningOpenedDuringCommand = true;
            questionDuringCommand = Line2();
            GorvathWindow::ClickOk(Learning());
            GorvathWindow::ClickCancel(Learning());
        }
    }

    testsupport::TempDataFolder folder;
    PtyPeer peer;
    GorvathWindow window;
    std::shared_ptr<QuestionBoxes> boxes;
    mb::MessageBoxHandlerGuard guard;
    std::string oldPath;
    bool learningOpenedDuringCommand = false;
    std::string questionDuringCommand;
};

TEST_F(LearnDuringFileCommandTest, ALearnStartedDuringOpensSaveQuestionIsOfferedForTheOpenedFile)
{
    Start({IRRecord{"Power", 1, "0001", "0001", "2027-03-01"}, NoCode("Mute"), NoCode("F5")}, 3);
    ChangeFirstName(3);
    const std::string otherPath = WriteDevice(folder, "other.cir", {NoCode("Play"), NoCode("Stop")});
    const std::string oldBytes = FileBytes(oldPath);
    boxes->expected.push_back({"File is not save,save it?", mb::IdNo, [this] { LearnerLearns(); }});

    window.Open(otherPath);
    EXPECT_FALSE(learningOpenedDuringCommand) << "the learning dialog opened during Open: " << questionDuringCommand;
    ASSERT_EQ(window.form->FileName(), otherPath);
    // The learn opens once Open has ended, for the function now current, by its name.
    ASSERT_TRUE(testsupport::SpinUntil([&] { return Learning().isVisible(); }, 5000));
    EXPECT_EQ(Learning().lbFuncName->text().toStdString(), "Play");
    EXPECT_EQ(Line2(), "Save to Function : < Play > ?");
    EXPECT_EQ(window.form->CurFunc(), 0);
    EXPECT_FALSE(window.form->Modified());
    GorvathWindow::ClickOk(Learning());
    EXPECT_EQ(window.form->Device().Table[0].IRLength, 3);
    EXPECT_EQ(window.form->Device().Table[0].IRData, "000100020003");
    EXPECT_EQ(window.Name(0), "Play");
    EXPECT_TRUE(window.form->Modified());
    EXPECT_TRUE(window.form->Action("mSave")->isEnabled());
    GorvathWindow::ClickCancel(Learning());
    // The old file was not saved (No) and nothing went to the learner.
    EXPECT_EQ(FileBytes(oldPath), oldBytes);
    EXPECT_EQ(peer.Received(), Bytes{});
}

// How New's header dialog is closed.
enum class HeaderEnd { Ok, Cancel, Escape, CloseBox };

struct NewCase {
    const char* what;
    HeaderEnd end;
    const char* question;  // the learning dialog's second line once it opens
    int storedLength;      // the new device's first function afterwards
};

TEST_F(LearnDuringFileCommandTest, ALearnStartedDuringNewsSaveQuestionWaitsForTheHeaderAndGoesToTheNewDevice)
{
    const NewCase cases[] = {
        {"header OK: offered for the new device's function", HeaderEnd::Ok, "Save to Function : < None > ?", 3},
        {"header Cancel: no file, dropped with a word", HeaderEnd::Cancel, "No file open: code not stored", 0},
        {"header Escape: no file, dropped with a word", HeaderEnd::Escape, "No file open: code not stored", 0},
        {"header close box: no file, dropped with a word", HeaderEnd::CloseBox, "No file open: code not stored", 0},
    };
    Start({IRRecord{"Power", 1, "0001", "0001", "2027-03-01"}, NoCode("Mute"), NoCode("F5")}, 3);
    for (const NewCase& c : cases) {
        SCOPED_TRACE(c.what);
        learningOpenedDuringCommand = false;
        if (window.form->FileName() != oldPath) {
            if (window.form->Modified()) {
                boxes->expected.push_back({"File is not save,save it?", mb::IdNo, nullptr});
            }
            window.Open(oldPath);
            ASSERT_EQ(window.form->FileName(), oldPath);
        }
        ChangeFirstName(3);
        boxes->expected.push_back({"File is not save,save it?", mb::IdNo, [this] { LearnerLearns(); }});

        window.Click("mNew");
        EXPECT_FALSE(learningOpenedDuringCommand) << "the learning dialog opened during New: " << questionDuringCommand;
        auto& header = window.form->HeaderDialog();
        ASSERT_TRUE(header.isVisible());
        EXPECT_FALSE(Learning().isVisible()) << "the learning dialog opened over the header";
        const bool headerOk = c.end == HeaderEnd::Ok;
        switch (c.end) {
            case HeaderEnd::Ok:
                GorvathWindow::Type(header.edMfgName, "Maker");
                GorvathWindow::Type(header.edDeviceName, "Radio");
                GorvathWindow::Type(header.edModel, "R1");
                GorvathWindow::ClickOk(header);
                break;
            case HeaderEnd::Cancel:
                GorvathWindow::ClickCancel(header);
                break;
            case HeaderEnd::Escape:
                ASSERT_NO_FATAL_FAILURE(window.CloseHeaderWithoutOK(GorvathWindow::HeaderClose::Escape));
                break;
            case HeaderEnd::CloseBox:
                ASSERT_NO_FATAL_FAILURE(window.CloseHeaderWithoutOK(GorvathWindow::HeaderClose::CloseBox));
                break;
        }
        ASSERT_FALSE(header.isVisible());
        ASSERT_TRUE(testsupport::SpinUntil([&] { return Learning().isVisible(); }, 5000));
        EXPECT_EQ(Line2(), c.question);
        // The whole line shows in the dialog.
        EXPECT_LE(Learning().Msg2->fontMetrics().horizontalAdvance(Learning().Msg2->text()),
                  Learning().Msg2->contentsRect().width());
        EXPECT_EQ(Learning().lbFuncName->text().toStdString(), "None");
        EXPECT_EQ(Learning().btOK->isEnabled(), headerOk);
        // OK stores the code only into a new device whose header was confirmed.
        GorvathWindow::ClickOk(Learning());
        EXPECT_EQ(window.form->Modified(), headerOk);
        EXPECT_EQ(window.form->Device().FuncCount, 1);
        EXPECT_EQ(window.form->Device().Table[0].IRLength, c.storedLength);
        EXPECT_EQ(window.Name(0), "None");
        GorvathWindow::ClickCancel(Learning());
    }
    EXPECT_EQ(peer.Received(), Bytes{});
}

TEST_F(LearnDuringFileCommandTest, ALearnStartedWhileSaveAsChoosesItsFileOpensOnceTheCopyIsWritten)
{
    Start({NoCode("Power"), NoCode("Mute"), NoCode("F5")}, 2);
    const std::string copyPath = folder.PathOf("copy.cir");
    // The save dialog stands, as a modal window, while the learner learns.
    window.form->ChooseSavePath = [&] {
        QDialog standIn;
        standIn.setWindowModality(Qt::ApplicationModal);
        standIn.show();
        LearnerLearns();
        standIn.hide();
        AfterTheBoxClosed();
        return copyPath;
    };
    window.form->Action("sSaveas")->trigger();
    EXPECT_FALSE(learningOpenedDuringCommand) << "the learning dialog opened during Save as: " << questionDuringCommand;
    ASSERT_EQ(window.form->FileName(), copyPath);
    const std::string written = FileBytes(copyPath);
    ASSERT_TRUE(testsupport::SpinUntil([&] { return Learning().isVisible(); }, 5000));
    // The same device under a new name: the code goes to the row it was learned for.
    EXPECT_EQ(Line2(), "Save to Function : < Mute > ?");
    GorvathWindow::ClickOk(Learning());
    EXPECT_EQ(window.form->Device().Table[1].IRLength, 3);
    EXPECT_TRUE(window.form->Modified());
    EXPECT_EQ(FileBytes(copyPath), written);
    GorvathWindow::ClickCancel(Learning());
    EXPECT_EQ(peer.Received(), Bytes{});
}

struct CloseCase {
    const char* what;
    int answer;
    bool closes;
};

TEST_F(LearnDuringFileCommandTest, ALearnStartedDuringTheCloseQuestionOpensNoDialogOverAClosedWindow)
{
    const CloseCase cases[] = {
        {"Cancel keeps the window: the learn opens for its function", mb::IdCancel, false},
        {"No closes the window: the learn opens nothing", mb::IdNo, true},
    };
    Start({NoCode("Power"), NoCode("Mute"), NoCode("F5")}, 3);
    ChangeFirstName(3);
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        learningOpenedDuringCommand = false;
        boxes->expected.push_back({"Save to file before closing?", c.answer, [this] { LearnerLearns(); }});
        // The window's close box.
        window.form->close();
        QApplication::processEvents();
        EXPECT_FALSE(learningOpenedDuringCommand)
            << "the learning dialog opened while closing: " << questionDuringCommand;
        EXPECT_EQ(window.form->isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_FALSE(window.form->LearnPending());
            EXPECT_FALSE(window.form->PendingLearnTimer().isActive());
            EXPECT_FALSE(Learning().isVisible());
        } else {
            ASSERT_TRUE(testsupport::SpinUntil([&] { return Learning().isVisible(); }, 5000));
            EXPECT_EQ(Line2(), "Save to Function : < F5 > ?");
            GorvathWindow::ClickCancel(Learning());
        }
    }
    EXPECT_EQ(window.form->Device().Table[2].IRLength, 0);
    EXPECT_EQ(peer.Received(), Bytes{});
}

}  // namespace
}  // namespace gorvathtest
