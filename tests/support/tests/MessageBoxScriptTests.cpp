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
        EXPECT_EQ(CurrentMessageBoxHandler(), outerHandler);
    }
    EXPECT_EQ(CurrentMessageBoxHandler(), before);
}

}  // namespace
}  // namespace testsupport
