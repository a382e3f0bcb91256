#include "platform/ui/StringTable.h"

namespace platform::ui {

void StringTable::Add(int number, std::string text)
{
    m_texts.insert_or_assign(number, std::move(text));
}

void StringTable::Add(std::initializer_list<std::pair<int, std::string>> entries)
{
    for (const auto& [number, text] : entries) {
        m_texts.insert_or_assign(number, text);
    }
}

const std::string& StringTable::Get(int number) const
{
    static const std::string empty;
    const auto found = m_texts.find(number);
    return found != m_texts.end() ? found->second : empty;
}

bool StringTable::Has(int number) const
{
    return m_texts.contains(number);
}

StringTable& AppStrings()
{
    static StringTable table;
    return table;
}

}  // namespace platform::ui
