/*
 * Test set-up and calls meet in two containers behind one mutex: queued answers leave a deque from
 * the front, and each Show appends one record to the call list, fault or not. Show does not wait
 * for anything but the lock, and an empty queue gives IdCancel at once. The query methods return
 * copies made under the lock, so a caller can walk a result while other threads go on showing
 * boxes.
 */
#include "platform/ui/MessageBoxScripted.h"

#include <cstdio>
#include <utility>

namespace platform::ui {

ScriptedMessageBox::ScriptedMessageBox(FaultReporter reporter) : m_reporter(std::move(reporter)) {}

void ScriptedMessageBox::QueueAnswer(int id)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(id);
}

void ScriptedMessageBox::QueueAnswers(std::initializer_list<int> ids)
{
    std::lock_guard lock(m_mutex);
    m_answers.insert(m_answers.end(), ids.begin(), ids.end());
}

std::vector<MessageBoxCall> ScriptedMessageBox::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::size_t ScriptedMessageBox::CallCount() const
{
    std::lock_guard lock(m_mutex);
    return m_calls.size();
}

std::size_t ScriptedMessageBox::UnusedAnswerCount() const
{
    std::lock_guard lock(m_mutex);
    return m_answers.size();
}

std::vector<MessageBoxCall> ScriptedMessageBox::UnexpectedCalls() const
{
    std::lock_guard lock(m_mutex);
    std::vector<MessageBoxCall> result;
    for (const MessageBoxCall& call : m_calls) {
        if (!call.expected) {
            result.push_back(call);
        }
    }
    return result;
}

std::vector<int> ScriptedMessageBox::TakeUnusedAnswers()
{
    std::lock_guard lock(m_mutex);
    std::vector<int> unused(m_answers.begin(), m_answers.end());
    m_answers.clear();
    return unused;
}

int ScriptedMessageBox::Show(const std::string& text, const std::string& caption, unsigned flags)
{
    // Starts out as the fault case, IdCancel and not expected; only a queued answer the box has a
    // button for overwrites both.
    MessageBoxCall call{text, caption, flags, IdCancel, false};
    std::string fault;
    {
        std::lock_guard lock(m_mutex);
        if (m_answers.empty()) {
            fault = "unexpected message box: " + text;
        } else {
            const int queued = m_answers.front();
            // Taken off before it is checked, so an answer that does not fit the box is used up
            // and the next call gets the one behind it.
            m_answers.pop_front();
            if (MessageBoxLayoutFor(flags).HasButton(queued)) {
                call.answer = queued;
                call.expected = true;
            } else {
                fault = "unexpected message box: " + text + " (scripted answer " + std::to_string(queued) +
                        " is not one of its buttons, flags " + std::to_string(flags) + ")";
            }
        }
        m_calls.push_back(call);
    }
    // Reported outside the lock: a reporter may well look at the script again.
    if (!fault.empty()) {
        if (m_reporter) {
            m_reporter(fault);
        } else {
            std::fprintf(stderr, "%s\n", fault.c_str());
        }
    }
    return call.answer;
}

}  // namespace platform::ui
