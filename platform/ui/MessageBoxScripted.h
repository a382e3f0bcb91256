#pragma once

#include "platform/ui/MessageBox.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace platform::ui {

// One message box that was asked for.
struct MessageBoxCall {
    std::string text;
    std::string caption;
    unsigned flags = 0;
    int answer = 0;        // what the script answered
    bool expected = true;  // false: no answer was queued, or the queued answer is not a button of the box
};

// A message-box handler that answers from a queue instead of asking anyone, and records
// every call. Thread-safe; it runs on the caller's thread. A call with no answer left, or
// whose queued answer is not one of the box's buttons, is a fault of the code under test:
// it is recorded as unexpected, reported through the fault reporter ("unexpected message
// box: <text>") and answered IdCancel.
class ScriptedMessageBox : public MessageBoxHandler {
public:
    using FaultReporter = std::function<void(const std::string& message)>;

    // Without a reporter, faults are written to stderr.
    explicit ScriptedMessageBox(FaultReporter reporter = {});

    void QueueAnswer(int id);
    void QueueAnswers(std::initializer_list<int> ids);

    std::vector<MessageBoxCall> Calls() const;
    std::size_t CallCount() const;
    std::size_t UnusedAnswerCount() const;
    std::vector<MessageBoxCall> UnexpectedCalls() const;

    // Removes the answers that were never asked for and returns them.
    std::vector<int> TakeUnusedAnswers();

    int Show(const std::string& text, const std::string& caption, unsigned flags) override;
    bool RunsOnGuiThread() const override { return false; }

private:
    mutable std::mutex m_mutex;
    FaultReporter m_reporter;
    std::deque<int> m_answers;
    std::vector<MessageBoxCall> m_calls;
};

}  // namespace platform::ui
