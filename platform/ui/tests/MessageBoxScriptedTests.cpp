/*
 * Checks the scripted message box handler, which answers boxes from a queue filled beforehand
 * instead of showing them. Answers are queued first, then boxes are raised, either through
 * ShowMessageBox with the script installed as handler or by calling Show directly. Afterwards the
 * tests read back the recorded calls, the leftover answers and the faults passed to the callback
 * given at construction.
 */
#include "platform/ui/MessageBoxScripted.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform::ui {
namespace {

TEST(ScriptedMessageBoxTest, AnswersInOrderAndRecordsEveryCall)
{
    // Declared before the script because the callback holds a reference to it, so it must outlive
    // the script.
    std::vector<std::string> faults;
    auto script = std::make_shared<ScriptedMessageBox>([&](const std::string& m) { faults.push_back(m); });
    script->QueueAnswers({IdYes, IdCancel});
    script->QueueAnswer(IdOk);
    auto guard = InstallMessageBoxHandler(script);

    EXPECT_EQ(
        ShowMessageBox("Do you want to save the current program?", "Confirmation", MbYesNoCancel | MbIconInformation),
        IdYes);
    EXPECT_EQ(ShowMessageBox("second", "Confirmation", MbOkCancel), IdCancel);
    // The raw flags 16 carry no button bits, so this is an OK-only box and IdOk is a valid answer.
    EXPECT_EQ(ShowMessageBox("third", "error", 16), IdOk);

    const std::vector<MessageBoxCall> calls = script->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "Do you want to save the current program?");
    EXPECT_EQ(calls[0].caption, "Confirmation");
    EXPECT_EQ(calls[0].flags, MbYesNoCancel | MbIconInformation);
    EXPECT_EQ(calls[0].answer, IdYes);
    EXPECT_EQ(calls[1].answer, IdCancel);
    EXPECT_EQ(calls[2].caption, "error");
    EXPECT_EQ(calls[2].flags, 16u);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(script->UnusedAnswerCount(), 0u);
    EXPECT_TRUE(script->UnexpectedCalls().empty());
}

TEST(ScriptedMessageBoxTest, BoxWithoutAnswerIsReportedAndCancelled)
{
    std::vector<std::string> faults;
    ScriptedMessageBox script([&](const std::string& m) { faults.push_back(m); });

    // With nothing queued the result is IdCancel, even though a Yes/No box has no Cancel button.
    EXPECT_EQ(script.Show("Delete Slot-03", "Configuration manager", MbYesNo | MbIconQuestion), IdCancel);

    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "unexpected message box: Delete Slot-03");
    ASSERT_EQ(script.UnexpectedCalls().size(), 1u);
    EXPECT_EQ(script.UnexpectedCalls()[0].caption, "Configuration manager");
    EXPECT_EQ(script.CallCount(), 1u);
}

TEST(ScriptedMessageBoxTest, AnswerThatIsNotAButtonOfTheBoxIsReported)
{
    std::vector<std::string> faults;
    ScriptedMessageBox script([&](const std::string& m) { faults.push_back(m); });
    // IdYes is consumed by the first box although it doesn't fit, so IdOk is still there for the
    // second.
    script.QueueAnswers({IdYes, IdOk});

    // An OK-only box cannot answer Yes; the answer is used up and the box cancelled.
    EXPECT_EQ(script.Show("Saved", "Info", MbOk), IdCancel);
    EXPECT_EQ(script.Show("Next", "Info", MbOk), IdOk);

    ASSERT_EQ(faults.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix check; the 6 is the
    // value of IdYes.
    EXPECT_EQ(faults[0].rfind("unexpected message box: Saved (scripted answer 6", 0), 0u) << faults[0];
    EXPECT_EQ(script.UnexpectedCalls().size(), 1u);
}

TEST(ScriptedMessageBoxTest, TakeUnusedAnswersEmptiesTheQueue)
{
    ScriptedMessageBox script;
    script.QueueAnswers({IdNo, IdYes});
    EXPECT_EQ(script.Show("q", "c", MbYesNo), IdNo);
    // Show used IdNo, so only IdYes is left to take; taking it adds no call to the record.
    EXPECT_EQ(script.TakeUnusedAnswers(), std::vector<int>{IdYes});
    EXPECT_EQ(script.UnusedAnswerCount(), 0u);
    EXPECT_EQ(script.CallCount(), 1u);
}

TEST(ScriptedMessageBoxTest, CallsFromManyThreadsAreAllAnsweredAndRecorded)
{
    auto script = std::make_shared<ScriptedMessageBox>();
    constexpr int kThreads = 4;
    constexpr int kCallsPerThread = 50;
    // One answer for each call, 4 * 50 = 200, alternating so that exactly 100 are IdYes.
    for (int i = 0; i < kThreads * kCallsPerThread; ++i)
        script->QueueAnswer(i % 2 == 0 ? IdYes : IdNo);
    auto guard = InstallMessageBoxHandler(script);

    std::vector<std::thread> threads;
    // Each thread increments only its own element, so no lock is needed; the counts are read after
    // the joins.
    std::vector<int> yesCounts(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &yesCounts] {
            for (int i = 0; i < kCallsPerThread; ++i)
                if (ShowMessageBox("worker " + std::to_string(t), "c", MbYesNo) == IdYes)
                    ++yesCounts[static_cast<std::size_t>(t)];
        });
    for (std::thread& thread : threads)
        thread.join();

    int yes = 0;
    for (int count : yesCounts)
        yes += count;
    // Which thread draws which answer depends on scheduling, so only the total is fixed: a lost or
    // repeated answer could shift it from 100.
    EXPECT_EQ(yes, kThreads * kCallsPerThread / 2);
    EXPECT_EQ(script->CallCount(), static_cast<std::size_t>(kThreads * kCallsPerThread));
    EXPECT_TRUE(script->UnexpectedCalls().empty());
}

}  // namespace
}  // namespace platform::ui
