/*
 * Composes the help and version texts from a ProgramUsage and prints one of them when the first
 * argument asks for it. HelpText builds the usage line through Synopsis, then an aligned table of
 * arguments and options, then the notes. AnswerHelpOrVersion only reports that it has answered;
 * ending the program is left to the caller.
 */
#include "platform/app/CommandLine.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace platform::app {

namespace {

// "[FILE [FLAG]]": each argument is optional and needs the ones before it.
std::string Synopsis(const std::vector<ArgumentHelp>& arguments)
{
    std::string text;
    for (const ArgumentHelp& argument : arguments) {
        text += (text.empty() ? "[" : " [") + argument.name;
    }
    // The brackets are closed together at the end, one for each argument: FILE and FLAG give
    // "[FILE [FLAG" and then "]]". With no arguments the result is empty.
    return text + std::string(arguments.size(), ']');
}

}  // namespace

const char* SuiteVersion()
{
    return SUITE_VERSION;
}

std::string VersionText(const ProgramUsage& usage)
{
    return usage.program + " " + SuiteVersion() + "\n";
}

std::string HelpText(const ProgramUsage& usage)
{
    std::string text = "Usage: " + usage.program;
    if (!usage.arguments.empty()) {
        text += " " + Synopsis(usage.arguments);
    }
    text += "\n" + usage.summary + "\n\n";
    // Works on a copy so that the two options are measured and aligned together with the program's
    // own arguments.
    std::vector<ArgumentHelp> lines = usage.arguments;
    lines.push_back({"--help", "print this help and exit"});
    lines.push_back({"--version", "print the version and exit"});
    std::size_t width = 0;
    for (const ArgumentHelp& line : lines) {
        width = std::max(width, line.name.size());
    }
    for (const ArgumentHelp& line : lines) {
        // The width is the longest name, so the subtraction cannot wrap below zero. If "--version"
        // (9) is the longest, "FILE" (4) gets 9 - 4 + 2 = 7 spaces and "--version" gets 2, and
        // both meanings start in the same column.
        text += "  " + line.name + std::string(width - line.name.size() + 2, ' ') + line.meaning + "\n";
    }
    std::vector<std::string> notes = usage.notes;
    if (!usage.arguments.empty()) {
        notes.push_back("A file named --help or --version is given as ./--help or ./--version.");
    }
    if (!notes.empty()) {
        text += "\n";
        for (const std::string& note : notes) {
            text += note + "\n";
        }
    }
    return text;
}

bool AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramUsage& usage, std::ostream& out)
{
    // argc is tested first, so argv[1] is not read when the argument list is empty.
    if (argc < 2 || argv[1] == nullptr) {
        return false;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        out << HelpText(usage) << std::flush;
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        out << VersionText(usage) << std::flush;
        return true;
    }
    return false;
}

bool AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramUsage& usage)
{
    return AnswerHelpOrVersion(argc, argv, usage, std::cout);
}

}  // namespace platform::app
