/*
 * Builds a large project text out of a small one by cutting and joining strings, without an XML
 * parser. MakeBenchProject keeps everything up to the end of the host, collects the program
 * symbols behind it, and gathers the signals they drive. It then writes the symbols round and
 * round in new groups, with CopyOf renaming what must differ between copies. The views point into
 * the demo bytes, which must stay alive during the call.
 */
#include "workbench/bench/BenchProject.h"

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

// The markers are matched byte for byte, line ends included, so a demo file with bare line feeds
// would not be recognised.
constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kHostEnd = "</CONTROL>\r\n";
constexpr std::string_view kSymbolStart = "<Node Type=\"0\">\r\n";
constexpr std::string_view kNodeEnd = "</Node>\r\n";
constexpr std::string_view kProjectEnd = "</PROJECT>\r\n";

// The text between `open` and `close` after `from`; empty when either is missing.
std::string_view Between(std::string_view text, std::string_view open, std::string_view close)
{
    const size_t start = text.find(open);
    if (start == std::string_view::npos) {
        return {};
    }
    // The search starts behind the opening mark, so a closing mark that stands earlier is passed
    // over.
    const size_t end = text.find(close, start + open.size());
    if (end == std::string_view::npos) {
        return {};
    }
    return text.substr(start + open.size(), end - start - open.size());
}

// Every value of `attribute="..."` in the text.
std::vector<std::string> AttributeValues(std::string_view text, std::string_view attribute)
{
    std::vector<std::string> values;
    const std::string key = std::string(attribute) + "=\"";
    for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at)) {
        at += key.size();
        const size_t end = text.find('"', at);
        if (end == std::string_view::npos) {
            break;
        }
        values.emplace_back(text.substr(at, end - at));
        // Goes on from the closing quote, so a value is never searched for the key.
        at = end;
    }
    return values;
}

// The signals the symbol's outputs drive.
void CollectDriven(std::string_view symbol, std::set<std::string>& driven)
{
    const std::string_view ios = Between(symbol, "<IOS>", "</IOS>");
    // Only the output section counts: signals named at the inputs are read, not driven. A symbol
    // without the section adds nothing.
    const std::string_view outputs = Between(ios, "<Output>", "</Output>");
    for (std::string& name : AttributeValues(outputs, "Signal")) {
        driven.insert(std::move(name));
    }
}

// The symbol's text with its name and the driven signals' names marked with the copy number.
std::string CopyOf(std::string_view symbol, const std::set<std::string>& driven, int copy)
{
    if (copy == 0) {
        return std::string(symbol);
    }
    // Copies count from 0 but names from 1, and the first copy has no mark, so copy 1 gets "_2".
    const std::string suffix = "_" + std::to_string(copy + 1);
    std::string out;
    out.reserve(symbol.size() + 256);
    size_t at = 0;
    while (at < symbol.size()) {
        const size_t signal = symbol.find("Signal=\"", at);
        const size_t name = symbol.find(" Name=\"", at);
        // npos is the largest size_t, so the minimum is the nearer match, or npos only when both
        // are missing.
        const size_t next = std::min(signal, name);
        if (next == std::string_view::npos) {
            out.append(symbol.substr(at));
            break;
        }
        const size_t valueStart = symbol.find('"', next) + 1;
        const size_t valueEnd = symbol.find('"', valueStart);
        out.append(symbol.substr(at, valueStart - at));
        const std::string value(symbol.substr(valueStart, valueEnd - valueStart));
        out.append(value);
        // A symbol's name is marked in each further copy, a signal only when the program drives
        // it.
        if (next == name || driven.count(value) != 0) {
            out.append(suffix);
        }
        // The closing quote is left for the next round, which copies it with the text that
        // follows.
        at = valueEnd;
    }
    return out;
}

}  // namespace

TBenchProject MakeBenchProject(std::string_view demoBytes, int programSymbols)
{
    const size_t hostEnd = demoBytes.find(kHostEnd);
    if (hostEnd == std::string_view::npos) {
        throw std::runtime_error("the demo project has no host");
    }
    // Device symbols stand in this part, so they are written once and never collected for copying.
    const std::string_view head = demoBytes.substr(0, hostEnd + kHostEnd.size());
    const std::string_view program = demoBytes.substr(head.size());

    std::vector<std::string_view> symbols;
    for (size_t at = program.find(kSymbolStart); at != std::string_view::npos; at = program.find(kSymbolStart, at)) {
        // A symbol ends at the first closing tag, which relies on symbols having no nodes inside
        // them.
        const size_t end = program.find(kNodeEnd, at);
        if (end == std::string_view::npos) {
            break;
        }
        symbols.push_back(program.substr(at, end + kNodeEnd.size() - at));
        at = end;
    }
    // The count is used as a divisor below, so it must not be zero.
    if (symbols.empty()) {
        throw std::runtime_error("the demo project has no program symbols");
    }
    // Filled from all symbols before the first copy is made, since a symbol may read a signal that
    // a later one drives.
    std::set<std::string> driven;
    for (std::string_view symbol : symbols) {
        CollectDriven(symbol, driven);
    }

    TBenchProject project;
    project.ProgramSymbols = programSymbols;
    // 520 bytes per symbol is only an estimate to save reallocations; the text may grow past it.
    project.Bytes.reserve(head.size() + static_cast<size_t>(programSymbols) * 520);
    project.Bytes.append(head);
    for (int i = 0; i < programSymbols; ++i) {
        // A new group first closes the one before it: 120 symbols give groups of 50, 50 and 20.
        if (i % kSymbolsPerGroup == 0) {
            if (i > 0) {
                project.Bytes.append(kNodeEnd);
            }
            ++project.Groups;
            const std::string number = std::to_string(project.Groups);
            project.Bytes.append("<Node Type=\"1\" Caption=\"" + number + ":Group " + number + "\">");
            project.Bytes.append(kEol);
        }
        // With 40 demo symbols, i = 95 takes symbol 15 in copy 2, whose names end in "_3". Copies
        // and groups run independently, so a group may hold symbols of two copies.
        const size_t which = static_cast<size_t>(i) % symbols.size();
        const int copy = i / static_cast<int>(symbols.size());
        project.Bytes.append(CopyOf(symbols[which], driven, copy));
    }
    // Closes the last group; without symbols none was opened.
    if (programSymbols > 0) {
        project.Bytes.append(kNodeEnd);
    }
    // Written anew because the demo's text around and after its symbols is not carried over.
    project.Bytes.append(kProjectEnd);
    return project;
}

}  // namespace bench
