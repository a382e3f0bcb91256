#pragma once

#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxScripted.h"

#include <initializer_list>
#include <memory>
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

    std::vector<platform::ui::MessageBoxCall> Calls() const;
    std::size_t UnusedAnswerCount() const;

    // Fails the test for every answer still queued and forgets them.
    void ExpectAllAnswersUsed();

private:
    std::shared_ptr<platform::ui::ScriptedMessageBox> m_script;
    platform::ui::MessageBoxHandlerGuard m_guard;
};

}  // namespace testsupport
