/*
 * Reads a string table from a file or from text already in memory. LoadStringTableFile gathers the
 * bytes up to the size limit and hands them to ParseStringTable, which splits them into lines and
 * checks each with ParseNumber and Unescape. The first bad line ends the parse with a message
 * naming it.
 */
#include "platform/ui/StringTableFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

namespace platform::ui {

namespace {

bool ParseNumber(const std::string& text, int& number)
{
    // Five digits at most keep the sum below 100000, so it cannot overflow. Leading zeros pass:
    // "00007" is 7.
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value > 65535) {
        return false;
    }
    number = value;
    return true;
}

bool Unescape(const std::string& text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out.push_back(text[i]);
            continue;
        }
        // A lone backslash at the end has nothing to escape and makes the line bad.
        if (i + 1 >= text.size()) {
            return false;
        }
        const char next = text[++i];
        if (next == 'n') {
            out.push_back('\n');
        } else if (next == '\\') {
            out.push_back('\\');
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

StringTableLoad ParseStringTable(const std::string& text, StringTable& table)
{
    StringTable loaded;
    std::set<int> seen;
    std::size_t start = 0;
    int lineNumber = 0;
    // A UTF-8 byte order mark would otherwise become part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        start = 3;
    }
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Counted before the skips below, so error messages match the line numbers an editor
        // shows.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The first "=" divides the line, so "12=a=b" gives number 12 the text "a=b".
        const std::size_t equals = line.find('=');
        int number = 0;
        std::string value;
        if (equals == std::string::npos || !ParseNumber(line.substr(0, equals), number) ||
            !Unescape(line.substr(equals + 1), value) || line.find('\0') != std::string::npos) {
            return {false, "line " + std::to_string(lineNumber) + " is not \"number=text\""};
        }
        // Add would silently replace the earlier text, so repeats are caught here; "7" and "07"
        // count as the same number.
        if (!seen.insert(number).second) {
            return {false, "line " + std::to_string(lineNumber) + " repeats the number " + std::to_string(number)};
        }
        loaded.Add(number, std::move(value));
    }
    table = std::move(loaded);
    return {true, {}};
}

StringTableLoad LoadStringTableFile(const std::string& path, StringTable& table)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {false, std::strerror(errno)};
    }
    std::string text;
    char buffer[16384];
    // The last, shorter block makes read fail yet still delivers bytes, which gcount reveals.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked per block, so an oversized file is given up soon after passing the limit instead
        // of being read whole.
        if (text.size() > kMaxStringTableFileBytes) {
            return {false, "the file is larger than " + std::to_string(kMaxStringTableFileBytes) + " bytes"};
        }
    }
    if (in.bad()) {
        return {false, std::strerror(errno)};
    }
    return ParseStringTable(text, table);
}

}  // namespace platform::ui
