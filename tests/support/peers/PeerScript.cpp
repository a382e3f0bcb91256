/*
 * Turns script text into a PeerScript and converts between bytes and hex text. Parse goes line by
 * line, cuts comments off and picks a branch by the first word. ReadHex takes bytes from a line up
 * to the first word that is not one and hands that word back, which is how the branches find the
 * next keyword. FromFile passes a file's contents to Parse, while AnsweringProbe builds its single
 * rule straight from constants. A rejected line throws std::invalid_argument, so the caller never
 * gets a half-filled script.
 */
#include "tests/support/peers/PeerScript.h"

#include "monitor/link/ControllerConstants.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

// Exactly two hex digits: 0F passes, while F, 0x0F and keywords such as "on" do not, so a keyword
// ends a run of bytes.
bool IsHexByte(const std::string& word)
{
    if (word.size() != 2) {
        return false;
    }
    for (char c : word) {
        // std::isxdigit is undefined for negative values, which a plain char can hold for
        // non-ASCII text.
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Reads hex bytes from the words until a word that is not one; that word is left in `word`.
Bytes ReadHex(std::istringstream& in, std::string& word)
{
    Bytes bytes;
    word.clear();
    while (in >> word) {
        if (!IsHexByte(word)) {
            return bytes;
        }
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
        // At the end of the line `in >> word` leaves the string untouched. Without this the last
        // byte would stay in word and look like a word that is not a byte.
        word.clear();
    }
    return bytes;
}

int ReadNumber(std::istringstream& in, const std::string& line)
{
    long long value = -1;
    // A missing or non-numeric word fails here too; the upper limit keeps the value within int for
    // the cast below.
    if (!(in >> value) || value < 0 || value > 100000000) {
        throw std::invalid_argument("bad number in script line: " + line);
    }
    return static_cast<int>(value);
}

}  // namespace

Bytes HexBytes(const std::string& text)
{
    std::istringstream in(text);
    std::string word;
    Bytes bytes = ReadHex(in, word);
    // An empty word means the text was read to its end; empty text gives no bytes and no error.
    if (!word.empty()) {
        throw std::invalid_argument("not a hex byte: " + word);
    }
    return bytes;
}

std::string HexText(const Bytes& bytes)
{
    std::string text;
    char piece[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(piece, sizeof piece, "%02X", bytes[i]);
        if (i > 0) {
            text += ' ';
        }
        text += piece;
    }
    return text;
}

PeerScript PeerScript::Parse(const std::string& text)
{
    PeerScript script;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream in(line);
        std::string keyword;
        // Blank lines and lines that held only a comment have no first word.
        if (!(in >> keyword)) {
            continue;
        }
        if (keyword == "greet") {
            std::string rest;
            script.greeting = ReadHex(in, rest);
            if (!rest.empty()) {
                throw std::invalid_argument("bad script line: " + line);
            }
        } else if (keyword == "after") {
            script.closeAfter = static_cast<std::size_t>(ReadNumber(in, line));
            std::string action;
            if (!(in >> action) || (action != "close" && action != "hangup")) {
                throw std::invalid_argument("bad script line: " + line);
            }
            script.hangUp = action == "hangup";
        } else if (keyword == "pace") {
            std::string rest;
            if (in >> rest) {
                throw std::invalid_argument("bad script line: " + line);
            }
            script.pace = true;
        } else if (keyword == "on") {
            PeerRule rule;
            std::string word;
            rule.pattern = ReadHex(in, word);
            // An empty pattern would be found at the start of the pending bytes and consume none
            // of them, so the engine's matching loop would not end.
            if (rule.pattern.empty()) {
                throw std::invalid_argument("rule without bytes: " + line);
            }
            if (word == "close") {
                rule.close = true;
            } else if (word == "reply") {
                rule.reply = ReadHex(in, word);
                // delay, split and gap set the reply read last.
                int* delay = &rule.delayMs;
                int* split = &rule.split;
                int* gap = &rule.gapMs;
                while (!word.empty()) {
                    if (word == "delay") {
                        *delay = ReadNumber(in, line);
                    } else if (word == "split") {
                        *split = ReadNumber(in, line);
                    } else if (word == "gap") {
                        *gap = ReadNumber(in, line);
                    } else if (word == "then") {
                        if (!(in >> word) || word != "reply") {
                            throw std::invalid_argument("bad script line: " + line);
                        }
                        // Each `then` appends a reply and turns the three pointers to it. Growing
                        // the vector may move earlier replies, but the pointers are set anew
                        // before their next use. In `reply 41 then reply 42 43 delay 300` the 300
                        // goes to then[0].delayMs and rule.delayMs stays 0.
                        PeerReply& next = rule.then.emplace_back();
                        next.bytes = ReadHex(in, word);
                        if (next.bytes.empty()) {
                            throw std::invalid_argument("reply without bytes: " + line);
                        }
                        delay = &next.delayMs;
                        split = &next.split;
                        gap = &next.gapMs;
                        // ReadHex has already put the next keyword, or nothing, into word; reading
                        // another here would skip it.
                        continue;
                    } else if (word == "rate") {
                        // The rate belongs to the whole rule, whichever reply it is written after.
                        rule.onlyAtRate = static_cast<unsigned>(ReadNumber(in, line));
                    } else {
                        throw std::invalid_argument("bad script line: " + line);
                    }
                    // Cleared first, so that a failed read at the end of the line leaves word
                    // empty and ends the loop.
                    word.clear();
                    in >> word;
                }
            } else {
                throw std::invalid_argument("bad script line: " + line);
            }
            script.rules.push_back(rule);
        } else {
            throw std::invalid_argument("bad script line: " + line);
        }
    }
    return script;
}

PeerScript PeerScript::FromFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::invalid_argument("cannot read script " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

PeerScript PeerScript::AnsweringProbe()
{
    PeerScript script;
    PeerRule probe;
    probe.pattern = Bytes(std::begin(monitor::link::kProbeCommand), std::end(monitor::link::kProbeCommand));
    probe.reply = {monitor::link::kProbeAnswer};
    script.rules.push_back(probe);
    return script;
}

}  // namespace testsupport
