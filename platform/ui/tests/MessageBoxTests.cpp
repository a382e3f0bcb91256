/*
 * Checks how a request for a message box becomes an answer. The flags are first tested on their
 * own, as a layout of buttons, default, escape button and icon; the other tests send requests
 * through the service and look at who answers. An installed handler is asked first. Without one, a
 * box goes to the reporter of unscripted boxes and takes its escape button, and with no handler,
 * reporter or application the default button is taken. Handler and reporter outlive a single call,
 * so a test holds a guard or restores the former reporter before it ends.
 */
#include "platform/ui/MessageBox.h"

#include "tests/support/GuiApplication.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::ui {
namespace {

// The layout follows from the flags alone, so no application or handler is set up here. Bits that
// name no known button set or icon still give a usable box: a lone OK without an icon.
TEST(MessageBoxLayoutTest, FlagsGiveButtonsDefaultEscapeAndIcon)
{
    struct Case {
        unsigned flags;
        // Compared as a vector, so the order of the buttons counts as well as their presence.
        std::vector<int> buttons;
        int defaultButton;
        // Independent of the default-button bits: Yes/No keeps IdNo as its escape button whether
        // the bits make IdNo or IdYes the default.
        int escapeButton;
        MessageBoxIcon icon;
    };
    const Case cases[] = {
        // The model's error box (16) and question (36).
        {16, {IdOk}, IdOk, IdOk, MessageBoxIcon::Error},
        {36, {IdYes, IdNo}, IdYes, IdNo, MessageBoxIcon::Question},
        {MbYesNoCancel | MbIconInformation, {IdYes, IdNo, IdCancel}, IdYes, IdCancel, MessageBoxIcon::Information},
        {MbOkCancel | MbIconWarning, {IdOk, IdCancel}, IdOk, IdCancel, MessageBoxIcon::Warning},
        {MbOk, {IdOk}, IdOk, IdOk, MessageBoxIcon::None},
        {MbAbortRetryIgnore, {IdAbort, IdRetry, IdIgnore}, IdAbort, IdAbort, MessageBoxIcon::None},
        {MbRetryCancel | MbIconError, {IdRetry, IdCancel}, IdRetry, IdCancel, MessageBoxIcon::Error},
        {MbYesCancel | MbIconWarning | MbDefButton2, {IdYes, IdCancel}, IdCancel, IdCancel, MessageBoxIcon::Warning},
        // Default-button bits.
        {MbYesNo | MbDefButton2, {IdYes, IdNo}, IdNo, IdNo, MessageBoxIcon::None},
        {MbYesNoCancel | MbDefButton3, {IdYes, IdNo, IdCancel}, IdCancel, IdCancel, MessageBoxIcon::None},
        // A default that names a button the set lacks falls back to the first.
        {MbYesNo | MbDefButton3, {IdYes, IdNo}, IdYes, IdNo, MessageBoxIcon::None},
        {MbOk | 0x300, {IdOk}, IdOk, IdOk, MessageBoxIcon::None},
        // Unknown button set and icon bits.
        {0x7 | 0x50, {IdOk}, IdOk, IdOk, MessageBoxIcon::None},
    };
    for (const Case& c : cases) {
        // The rows share the checks below, so the trace tells which one failed; 36 shows as 0x24.
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        const MessageBoxLayout layout = MessageBoxLayoutFor(c.flags);
        EXPECT_EQ(layout.buttons, c.buttons);
        EXPECT_EQ(layout.defaultButton, c.defaultButton);
        EXPECT_EQ(layout.escapeButton, c.escapeButton);
        EXPECT_EQ(layout.icon, c.icon);
    }
}

// Answers with a fixed value and records what it was asked and on which thread.
class ProbeHandler : public MessageBoxHandler {
public:
    // The second argument picks the thread: with true a worker's request is carried to the GUI
    // thread, with false Show runs on the thread that asked.
    explicit ProbeHandler(int answer, bool onGuiThread = true) : m_answer(answer), m_onGuiThread(onGuiThread) {}

    // Returns at once without showing anything, so a test never waits for a user.
    int Show(const std::string& text, const std::string& caption, unsigned flags) override
    {
        texts.push_back(text);
        captions.push_back(caption);
        flagsSeen.push_back(flags);
        threadSeen = QThread::currentThread();
        stdThreadSeen = std::this_thread::get_id();
        return m_answer;
    }
    bool RunsOnGuiThread() const override { return m_onGuiThread; }

    // These three grow together, one entry a call: the same index in each belongs to the same box,
    // and the size is the number of calls.
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    std::vector<unsigned> flagsSeen;
    std::atomic<QThread*> threadSeen{nullptr};
    // Not atomic, so it may be read only on the thread that ran Show or after that thread has been
    // joined; the tests below keep to this.
    std::thread::id stdThreadSeen;

private:
    int m_answer;
    bool m_onGuiThread;
};

TEST(MessageBoxServiceTest, InstalledHandlerIsAskedAndItsAnswerReturned)
{
    auto probe = std::make_shared<ProbeHandler>(IdNo);
    // The guard has to stay in a variable: once it is destroyed the previous handler is back, and
    // the box below would not reach the probe.
    auto guard = InstallMessageBoxHandler(probe);

    // The two spaces in the text are deliberate: they show that it reaches the handler unchanged.
    EXPECT_EQ(ShowMessageBox("Replace  Host-1", "Configuration manager", MbYesNo | MbIconQuestion), IdNo);
    // Stops the test here if the probe was not asked, since the lines below index its records.
    ASSERT_EQ(probe->texts.size(), 1u);
    EXPECT_EQ(probe->texts[0], "Replace  Host-1");
    EXPECT_EQ(probe->captions[0], "Configuration manager");
    // MbYesNo | MbIconQuestion is the same number as the plain 36 in the layout table.
    EXPECT_EQ(probe->flagsSeen[0], 36u);
}

// A handler that lays out no lists, a script among them, sees the one text the box's parts make:
// the same text a plain box of the head, the lines and the tail joined by the box's line break
// (CR LF unless the box names another) would show.
TEST(MessageBoxServiceTest, AListBoxReachesAHandlerWithoutListsAsTheJoinedText)
{
    struct Case {
        std::string head;
        std::vector<std::string> lines;
        std::string tail;
        std::string lineBreak;  // empty: the default one
        std::string text;
    };
    // An empty line in the list keeps its place, but an empty tail adds no break: "Head" with {"",
    // "x"} gives "Head\r\n\r\nx". With no lines, head and tail are parted by a single break. In
    // the last row the head ends in its own line feed, which together with the joining one makes
    // the blank line.
    const Case cases[] = {
        {"Some pictures could not be saved:",
         {"/p/Widget_img/a.png: Permission denied", "/p/Widget_img/b.png: Permission denied"},
         "The project file was not saved either:\r\n/p/Project.xml",
         "",
         "Some pictures could not be saved:\r\n/p/Widget_img/a.png: Permission denied\r\n"
         "/p/Widget_img/b.png: Permission denied\r\nThe project file was not saved either:\r\n/p/Project.xml"},
        {"Some pictures could not be saved:",
         {"/p/a.png: gone"},
         "",
         "",
         "Some pictures could not be saved:\r\n/p/a.png: gone"},
        {"Head", {}, "Tail", "", "Head\r\nTail"},
        {"Head", {"", "x"}, "", "", "Head\r\n\r\nx"},
        {"Head", {"x"}, "Tail", "\r\n", "Head\r\nx\r\nTail"},
        // A box written with plain line feeds, blank lines around its list and between its groups.
        {"These have no function:\n",
         {"Port-1 : TV", "    input 4 (Mute): signal S4", "", "Port-2 : TV", "    output 5: no signal"},
         "\nThey are not compiled.",
         "\n",
         "These have no function:\n\nPort-1 : TV\n    input 4 (Mute): signal S4\n\nPort-2 : TV\n"
         "    output 5: no signal\n\nThey are not compiled."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new probe for each row, so that the records can be compared with vectors of exactly
        // one entry.
        auto probe = std::make_shared<ProbeHandler>(IdRetry);
        auto guard = InstallMessageBoxHandler(probe);
        // An empty lineBreak is only this table's mark for leaving the argument out, which tests
        // the default; it is not passed on.
        if (c.lineBreak.empty()) {
            EXPECT_EQ(JoinMessageBoxList(c.head, c.lines, c.tail), c.text);
            EXPECT_EQ(ShowMessageBoxWithList(c.head, c.lines, c.tail, "Wispel", MbRetryCancel | MbIconError), IdRetry);
        } else {
            EXPECT_EQ(JoinMessageBoxList(c.head, c.lines, c.tail, c.lineBreak), c.text);
            EXPECT_EQ(
                ShowMessageBoxWithList(c.head, c.lines, c.tail, "Wispel", MbRetryCancel | MbIconError, c.lineBreak),
                IdRetry);
        }
        EXPECT_EQ(probe->texts, std::vector<std::string>{c.text});
        EXPECT_EQ(probe->captions, std::vector<std::string>{"Wispel"});
        EXPECT_EQ(probe->flagsSeen, std::vector<unsigned>{MbRetryCancel | MbIconError});
    }

    // Unscripted in a test, it is reported with that text too.
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    std::vector<std::string> reported;
    // The reporter writes to a local vector by reference, so the previous one must be put back
    // before that vector goes.
    const UnscriptedBoxReporter previous =
        SetUnscriptedMessageBoxReporter([&reported](const std::string& message) { reported.push_back(message); });
    // The row guards are gone by now, so no probe answers; IdCancel is the escape button of
    // OK/Cancel, while its default would be IdOk.
    EXPECT_EQ(ShowMessageBoxWithList("Head", {"a", "b"}, "Tail", "Wispel", MbOkCancel), IdCancel);
    SetUnscriptedMessageBoxReporter(previous);
    EXPECT_EQ(reported, std::vector<std::string>{"unexpected message box [Wispel]: Head\r\na\r\nb\r\nTail"});
}

TEST(MessageBoxServiceTest, AnUnscriptedBoxGoesToTheReporterAndTakesItsEscapeButtonAtOnce)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);  // the Qt dialog would wait here
    std::vector<std::string> reported;
    const UnscriptedBoxReporter previous =
        SetUnscriptedMessageBoxReporter([&reported](const std::string& message) { reported.push_back(message); });
    EXPECT_EQ(ShowMessageBox("Port lost", "Information", MbOkCancel), IdCancel);
    // The default bits point at Yes, yet No comes back: an unscripted box takes the escape button,
    // not the default.
    EXPECT_EQ(ShowMessageBox("Save?", "Warning", MbYesNo | MbDefButton1), IdNo);
    EXPECT_EQ(ShowMessageBox("Done", "Information", MbOk), IdOk);
    {
        // An installed handler answers: nothing is reported.
        auto probe = std::make_shared<ProbeHandler>(IdYes);
        auto guard = InstallMessageBoxHandler(probe);
        EXPECT_EQ(ShowMessageBox("Replace?", "c", MbYesNo), IdYes);
    }
    SetUnscriptedMessageBoxReporter(previous);
    // Three entries for four boxes, as the one the probe answered is missing. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(reported, (std::vector<std::string>{"unexpected message box [Information]: Port lost",
                                                  "unexpected message box [Warning]: Save?",
                                                  "unexpected message box [Information]: Done"}));
}

// Guards nest like a stack: each puts back the handler that was current when it was installed, so
// they have to go in reverse order, which the blocks ensure.
TEST(MessageBoxServiceTest, GuardRestoresThePreviousHandler)
{
    // Whatever is installed beforehand, possibly nothing, is what must be back at the end; the
    // test does not assume which.
    const auto before = CurrentMessageBoxHandler();
    auto outer = std::make_shared<ProbeHandler>(IdYes);
    auto inner = std::make_shared<ProbeHandler>(IdNo);
    {
        auto outerGuard = InstallMessageBoxHandler(outer);
        {
            auto innerGuard = InstallMessageBoxHandler(inner);
            EXPECT_EQ(CurrentMessageBoxHandler(), inner);
            EXPECT_EQ(ShowMessageBox("q", "c", MbYesNo), IdNo);
        }
        EXPECT_EQ(CurrentMessageBoxHandler(), outer);
        EXPECT_EQ(ShowMessageBox("q", "c", MbYesNo), IdYes);

        // A moved guard restores once, when its new owner goes.
        MessageBoxHandlerGuard moved = InstallMessageBoxHandler(inner);
        {
            // The duty to restore passes to taker, so the end of this small block brings outer
            // back although moved itself is still in scope.
            MessageBoxHandlerGuard taker = std::move(moved);
            EXPECT_EQ(CurrentMessageBoxHandler(), inner);
        }
        EXPECT_EQ(CurrentMessageBoxHandler(), outer);
    }
    EXPECT_EQ(CurrentMessageBoxHandler(), before);
    EXPECT_EQ(outer->texts.size(), 1u);
    EXPECT_EQ(inner->texts.size(), 1u);
}

// Waits on the GUI thread, handling its events, until the flag is set or time runs out.
bool ProcessEventsUntil(const std::atomic<bool>& done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done.load()) {
        // The limit is checked between passes, each of which handles events for about 10 ms at
        // most, so a long-running event handler can overrun it.
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The worker blocks in ShowMessageBox while the test's own thread, which is the GUI thread,
// handles events; the handler runs in one of those passes and its answer travels back to the
// worker.
TEST(MessageBoxServiceTest, WorkerThreadCallIsAnsweredOnTheGuiThread)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    auto probe = std::make_shared<ProbeHandler>(IdYes);
    auto guard = InstallMessageBoxHandler(probe);

    std::atomic<bool> done{false};
    int answer = 0;
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        answer = ShowMessageBox("from the worker", "Confirmation", MbYesNo);
        // Set last, after the answer is stored, so that the waiting loop cannot end before the box
        // was answered.
        done = true;
    });
    // Must come before the join: joining first would stop the GUI thread from handling events
    // while the worker waits for it.
    const bool finished = ProcessEventsUntil(done);
    worker.join();

    ASSERT_TRUE(finished) << "the worker's box was never answered";
    EXPECT_EQ(answer, IdYes);
    EXPECT_EQ(probe->threadSeen.load(), QCoreApplication::instance()->thread());
    EXPECT_NE(probe->stdThreadSeen, workerId);
    ASSERT_EQ(probe->texts.size(), 1u);
    EXPECT_EQ(probe->texts[0], "from the worker");
}

TEST(MessageBoxServiceTest, GuiThreadCallRunsDirectly)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    auto probe = std::make_shared<ProbeHandler>(IdOk);
    auto guard = InstallMessageBoxHandler(probe);

    EXPECT_EQ(ShowMessageBox("here", "error", MbOk | MbIconError), IdOk);
    // Equal thread ids show that Show ran on the calling thread; nothing here handles events for a
    // posted request.
    EXPECT_EQ(probe->stdThreadSeen, std::this_thread::get_id());
}

TEST(MessageBoxServiceTest, ThreadSafeHandlerAnswersAWorkerWithoutTheGuiThread)
{
    ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
    auto probe = std::make_shared<ProbeHandler>(IdNo, /*onGuiThread=*/false);
    auto guard = InstallMessageBoxHandler(probe);

    // The GUI thread handles no events meanwhile: a handler that needed it would hang.
    int answer = 0;
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        answer = ShowMessageBox("scripted", "c", MbYesNo);
    });
    // Joined without handling events, unlike the GUI-thread handler's test above; the answer can
    // then only come from the worker itself.
    worker.join();
    EXPECT_EQ(answer, IdNo);
    EXPECT_EQ(probe->stdThreadSeen, workerId);
}

TEST(MessageBoxServiceDeathTest, WithoutApplicationOrHandlerTheDefaultButtonIsTakenAndTextPrinted)
{
    // Threads may exist in this process (Qt's among them): re-run the test in a fresh child.
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    // This style starts the test program again for the child instead of going on from a forked
    // copy of a process with threads. The flag is global, hence the saved value put back at the
    // end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs only this test, so it has no application unless one is made.
    EXPECT_EXIT(
        {
            if (QCoreApplication::instance() != nullptr)
                std::exit(100);
            // As in the programs: no reporter of unscripted boxes.
            SetUnscriptedMessageBoxReporter({});
            const int first = ShowMessageBox("Delete Slot-09", "Configuration manager", MbYesNo | MbIconQuestion);
            const int chosen = ShowMessageBox("second", "Confirmation", MbYesNoCancel | MbDefButton2);
            std::exit(first == IdYes && chosen == IdNo ? 0 : 1);
        },
        testing::ExitedWithCode(0), "Configuration manager.*Delete Slot-09.*Confirmation.*second");
    GTEST_FLAG_SET(death_test_style, previousStyle);
}

}  // namespace
}  // namespace platform::ui
