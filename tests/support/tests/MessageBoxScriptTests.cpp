/*
 * Checks the scripted answers to message boxes, and what becomes of a box without one. While a
 * MessageBoxScript lives, ShowMessageBox takes the next queued answer from it and the call is
 * recorded; its end reports the answers left over and puts the previous handler back. The failures
 * are themselves the behaviour under test, so EXPECT_NONFATAL_FAILURE catches them.
 */
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

namespace testsupport {
namespace {

using namespace platform::ui;

TEST(MessageBoxScriptTest, AnswersTheCodeUnderTestAndShowsWhatWasAsked)
{
    MessageBoxScript boxes;
    boxes.Answer(IdYes).Answer({IdNo});

    EXPECT_EQ(ShowMessageBox("Delete Host-1", "Configuration manager", 36), IdYes);
    int fromWorker = 0;
    // The second box comes from another thread and takes the second answer of the same script;
    // join completes it before fromWorker and the calls are read.
    std::thread worker([&] { fromWorker = ShowMessageBox("again", "Configuration manager", 36); });
    worker.join();
    EXPECT_EQ(fromWorker, IdNo);

    const auto calls = boxes.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Delete Host-1");
    EXPECT_EQ(calls[0].caption, "Configuration manager");
    EXPECT_EQ(calls[0].flags, 36u);
    EXPECT_EQ(calls[1].text, "again");
}

// The inner EXPECT_EQ sits within the caught statement on purpose: a wrong answer would add a
// second failure, and EXPECT_NONFATAL_FAILURE accepts exactly one.
TEST(MessageBoxScriptTest, ABoxWithoutAnyScriptFailsTheTestAtOnceWithItsText)
{
    // No script at all: the test main's reporter fails the test and the box takes its escape
    // button at once, with or without a window application, from any thread.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ShowMessageBox("Port lost", "Information", MbOkCancel), IdCancel),
                            "unexpected message box [Information]: Port lost");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ShowMessageBox("Save?", "Warning", MbYesNo), IdNo),
                            "unexpected message box [Warning]: Save?");
}

TEST(MessageBoxScriptTest, UnexpectedBoxFailsTheTest)
{
    MessageBoxScript boxes;
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = ShowMessageBox("Replace  Host-2", "Configuration manager", 36),
                            "unexpected message box: Replace  Host-2");
    EXPECT_EQ(answer, IdCancel);
}

TEST(MessageBoxScriptTest, UnusedAnswersFailTheTestAtTheEnd)
{
    // The inner block ends the script while failures are still being caught. The one box uses up
    // IdYes, so IdNo is left over and the message lists it as 7.
    EXPECT_NONFATAL_FAILURE(
        {
            MessageBoxScript boxes;
            boxes.Answer({IdYes, IdNo});
            ShowMessageBox("only one", "c", MbYesNo);
        },
        "1 scripted message-box answer(s) never asked for: 7");
}

TEST(MessageBoxScriptTest, PreviousHandlerComesBack)
{
    const auto before = CurrentMessageBoxHandler();
    {
        MessageBoxScript outer;
        const auto outerHandler = CurrentMessageBoxHandler();
        EXPECT_NE(outerHandler, before);
        {
            MessageBoxScript inner;
            EXPECT_NE(CurrentMessageBoxHandler(), outerHandler);
        }
        // Scripts nest: the end of the inner one brings back the outer, not the handler from
        // before both.
        EXPECT_EQ(CurrentMessageBoxHandler(), outerHandler);
    }
    EXPECT_EQ(CurrentMessageBoxHandler(), before);
}

}  // namespace
}  // namespace testsupport
