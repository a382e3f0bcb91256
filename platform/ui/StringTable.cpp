/*
 * Keeps texts in a hash map by number, where a later Add replaces an earlier one and a lookup
 * inserts nothing. AppStrings hands every caller the same table, made on the first call.
 */
#include "platform/ui/StringTable.h"

#include <algorithm>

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
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    const auto found = m_texts.find(number);
    return found != m_texts.end() ? found->second : empty;
}

bool StringTable::Has(int number) const
{
    return m_texts.contains(number);
}

std::vector<int> StringTable::Numbers() const
{
    std::vector<int> numbers;
    numbers.reserve(m_texts.size());
    for (const auto& entry : m_texts) {
        numbers.push_back(entry.first);
    }
    // The hash map yields its keys in no useful order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

StringTable& AppStrings()
{
    static StringTable table;
    return table;
}

}  // namespace platform::ui
