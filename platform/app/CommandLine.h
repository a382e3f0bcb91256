#pragma once

// The two arguments every program of the suite answers the same way before it starts:
// "--help" prints its usage and "--version" the suite's version, both on stdout, and the
// program then ends with code 0. Only the first argument is looked at, and only these two exact
// words; every other argument keeps the meaning the program gives it (a file literally named
// "--help" is opened as "./--help").

#include <iosfwd>
#include <string>
#include <vector>

namespace platform::app {

// One argument of a program: how it is written in the usage line and what it means.
struct ArgumentHelp {
    std::string name;
    std::string meaning;
};

struct ProgramUsage {
    std::string program;                  // "Seldrun"
    std::string summary;                  // one line: what the program is
    std::vector<ArgumentHelp> arguments;  // in command-line order; each is optional
    std::vector<std::string> notes;       // lines printed after the arguments
};

// The suite's version ("1.0.0").
const char* SuiteVersion();

// "Seldrun 1.0.0\n"
std::string VersionText(const ProgramUsage& usage);
// "Usage: Seldrun [FILE [FLAG]]", the summary, one line per argument, the two options and the notes.
std::string HelpText(const ProgramUsage& usage);

// When argv[1] is "--help" or "--version": writes the answer to `out` and returns true (the
// program ends with 0). Otherwise writes nothing and returns false.
bool AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramUsage& usage, std::ostream& out);
// The same, writing to stdout.
bool AnswerHelpOrVersion(int argc, const char* const* argv, const ProgramUsage& usage);

}  // namespace platform::app
