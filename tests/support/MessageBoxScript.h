#pragma once

#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxScripted.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Answers the message boxes of the code under test while it lives:
//
//   testsupport::MessageBoxScript boxes;
//   boxes.Answer(platform::ui::IdYes);
//   ... code that asks ...
//   ASSERT_EQ(boxes.Calls().size(), 1u);
//   EXPECT_EQ(boxes.Calls()[0].caption, "Confirmation");
//
// A box with no answer left, or whose answer is not one of its buttons, fails the test at
// once ("unexpected message box: <text>") and is answered IdCancel. Answers still queued
// when the script goes away fail the test too. The handler that was installed before comes
// back at destruction. Works for boxes asked from any thread.
class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    MessageBoxScript& Answer(int id);
    MessageBoxScript& Answer(std::initializer_list<int> ids);

    // Calls `look` with the text of every box while it is up, before it is answered: for what the
    // windows show behind the box (on the thread that asked for it).
    MessageBoxScript& WhileShown(std::function<void(const std::string& text)> look);

    std::vector<platform::ui::MessageBoxCall> Calls() const;
    std::size_t UnusedAnswerCount() const;

    // Fails the test for every answer still queued and forgets them.
    void ExpectAllAnswersUsed();

private:
    class LookingScript;
    std::shared_ptr<LookingScript> m_script;
    platform::ui::MessageBoxHandlerGuard m_guard;
};

}  // namespace testsupport
