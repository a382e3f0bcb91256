/*
 * Installs a scripted message-box handler for the object's lifetime and turns unexpected boxes and
 * leftover answers into test failures. Queued answers go to the shared script, which runs an
 * optional callback before it gives each one.
 */
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

namespace testsupport {

// The script, with a look at each box before its answer.
class MessageBoxScript::LookingScript : public platform::ui::ScriptedMessageBox {
public:
    using ScriptedMessageBox::ScriptedMessageBox;

    int Show(const std::string& text, const std::string& caption, unsigned flags) override
    {
        if (look) {
            look(text);
        }
        return ScriptedMessageBox::Show(text, caption, flags);
    }

    std::function<void(const std::string& text)> look;
};

MessageBoxScript::MessageBoxScript()
    : m_script(std::make_shared<LookingScript>([](const std::string& message) { ADD_FAILURE() << message; })),
      m_guard(platform::ui::InstallMessageBoxHandler(m_script))
{}

// The former handler is put back first, so boxes asked from then on go to it while the leftover
// answers are counted.
MessageBoxScript::~MessageBoxScript()
{
    m_guard.Restore();
    ExpectAllAnswersUsed();
}

MessageBoxScript& MessageBoxScript::Answer(int id)
{
    m_script->QueueAnswer(id);
    return *this;
}

MessageBoxScript& MessageBoxScript::Answer(std::initializer_list<int> ids)
{
    m_script->QueueAnswers(ids);
    return *this;
}

// Holds one callback: a later call replaces the earlier one, and an empty function turns it off.
MessageBoxScript& MessageBoxScript::WhileShown(std::function<void(const std::string& text)> look)
{
    m_script->look = std::move(look);
    return *this;
}

std::vector<platform::ui::MessageBoxCall> MessageBoxScript::Calls() const
{
    return m_script->Calls();
}

std::size_t MessageBoxScript::UnusedAnswerCount() const
{
    return m_script->UnusedAnswerCount();
}

void MessageBoxScript::ExpectAllAnswersUsed()
{
    // Taking the answers empties the queue, so the destructor does not report them again after an
    // explicit check.
    const std::vector<int> unused = m_script->TakeUnusedAnswers();
    if (unused.empty())
        return;
    std::string list;
    for (int id : unused)
        list += (list.empty() ? "" : ", ") + std::to_string(id);
    ADD_FAILURE() << unused.size() << " scripted message-box answer(s) never asked for: " << list;
}

}  // namespace testsupport
