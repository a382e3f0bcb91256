#include "platform/ui/OpenBoxes.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/GuiApplication.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

// Runs an event loop of its own (as a modal box does) until `done` holds, looking after each pass;
// gives up after ten seconds so that a fault cannot hang the test.
void RunLoopUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer look;
    look.setInterval(0);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > 10000) {
            loop.quit();
        }
    });
    look.start();
    loop.exec();
}

// A box that stays up as a real one does: `whenUp` runs from inside its loop (a process ending, a
// socket, a timer), and the box is answered once `answerWhen` holds. Everything is logged.
class LoopingBox : public MessageBoxHandler {
public:
    int Show(const std::string& text, const std::string& /*caption*/, unsigned /*flags*/) override
    {
        log.push_back("up: " + text);
        if (whenUp) {
            QTimer::singleShot(0, [up = whenUp, text] { up(text); });
        }
        int passes = 0;
        RunLoopUntil([&] { return ++passes > 50 && answerWhen(); });
        log.push_back("answered: " + text);
        return IdOk;
    }

    std::function<void(const std::string& text)> whenUp;
    std::function<bool()> answerWhen = [] { return true; };
    std::vector<std::string> log;
};

class OpenBoxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        box = std::make_shared<LoopingBox>();
        guard = InstallMessageBoxHandler(box);
    }

    std::shared_ptr<LoopingBox> box;
    MessageBoxHandlerGuard guard;
};

TEST_F(OpenBoxesTest, AnActionAskedForWhileABoxIsUpRunsOnceItIsAnswered)
{
    QObject window;
    // No box up: at once.
    WhenBoxesAnswered(&window, [&] { box->log.push_back("at once"); });
    EXPECT_EQ(box->log, std::vector<std::string>{"at once"});
    EXPECT_FALSE(BoxesOpen());

    box->log.clear();
    box->whenUp = [&](const std::string&) {
        EXPECT_TRUE(BoxesOpen());
        WhenBoxesAnswered(&window, [&] { box->log.push_back("action"); });
        box->log.push_back("asked");
    };
    ShowMessageBox("frame failed", "Wispel", MbOk);
    box->log.push_back("back in the caller");
    RunLoopUntil([&] { return box->log.back() == "action"; });
    EXPECT_EQ(box->log, (std::vector<std::string>{"up: frame failed", "asked", "answered: frame failed",
                                                  "back in the caller", "action"}));
    EXPECT_FALSE(BoxesOpen());
}

// A window that deletes itself when it closes from inside a box's loop goes once the box is
// answered, not under the code that showed the box.
TEST_F(OpenBoxesTest, ADeleteAskedForWhileABoxIsUpWaitsForTheAnswer)
{
    auto* window = new QObject;
    QPointer<QObject> watched(window);
    QObject::connect(window, &QObject::destroyed, [&] { box->log.push_back("deleted"); });
    box->whenUp = [&](const std::string&) { DeleteWhenBoxesAnswered(window); };
    // The box stays up a while after the request: long enough for a delete to be done in its loop.
    ShowMessageBox("frame failed", "Wispel", MbOk);
    box->log.push_back("back in the caller");
    RunLoopUntil([&] { return watched.isNull(); });
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(box->log, (std::vector<std::string>{"up: frame failed", "answered: frame failed", "back in the caller",
                                                  "deleted"}));
}

// Waiting actions run in the order they came; one that shows a box holds the next back until that
// box is answered; one whose window has gone meanwhile does not run.
TEST_F(OpenBoxesTest, WaitingActionsRunInTurnAndNotForAWindowThatIsGone)
{
    QObject window;
    auto* gone = new QObject;
    box->whenUp = [&](const std::string& text) {
        if (text != "first") {
            return;
        }
        WhenBoxesAnswered(&window, [&] {
            box->log.push_back("action 1");
            ShowMessageBox("second", "Wispel", MbOk);
        });
        WhenBoxesAnswered(gone, [&] { box->log.push_back("action of the window gone"); });
        WhenBoxesAnswered(&window, [&] { box->log.push_back("action 2"); });
        delete gone;
    };
    ShowMessageBox("first", "Wispel", MbOk);
    RunLoopUntil([&] { return box->log.back() == "action 2"; });
    EXPECT_EQ(box->log, (std::vector<std::string>{"up: first", "answered: first", "action 1", "up: second",
                                                  "answered: second", "action 2"}));
}

}  // namespace
}  // namespace platform::ui
