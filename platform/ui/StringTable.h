#pragma once

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::ui {

// A program's texts, looked up by number. Filled once at start-up; reading from several
// threads afterwards is safe as long as nobody adds meanwhile.
class StringTable {
public:
    // Adds a text; a number that is already there gets the new text.
    void Add(int number, std::string text);
    void Add(std::initializer_list<std::pair<int, std::string>> entries);

    // The text of the number, or an empty text when the table has none.
    const std::string& Get(int number) const;
    bool Has(int number) const;
    // Every number the table holds, in increasing order.
    std::vector<int> Numbers() const;

private:
    std::unordered_map<int, std::string> m_texts;
};

// The running program's string table.
StringTable& AppStrings();

}  // namespace platform::ui
