// Every program of the build answers --version and --help before it starts, without a display.

#include "platform/app/tests/programs/ProgramProcess.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using programtests::RunProgram;

// One row per program; both tests below run over the whole table, so a new row is covered by each
// of them.
struct BuiltProgram {
    const char* name;
    const char* path;
    std::vector<std::string> arguments;  // the argument names its usage line shows
};

// Arguments stand in the order of the usage line, because the help test builds its nested brackets
// from them.
const std::vector<BuiltProgram> kPrograms = {
    {"Quendral", QUENDRAL_PROGRAM, {"PROJECT"}},
    {"Seldrun", SELDRUN_PROGRAM, {"FILE", "FLAG", "IDENTITY"}},
    {"Gorvath", GORVATH_PROGRAM, {}},
    {"Wispel", WISPEL_PROGRAM, {}},
    {"Tobrel", TOBREL_PROGRAM, {"PROJECT"}},
    {"Morvask", MORVASK_PROGRAM, {}},
};

TEST(BuiltPrograms, VersionIsPrintedOnStdoutAndEndsWithZero)
{
    testsupport::EnsureGuiApplication();
    for (const BuiltProgram& program : kPrograms) {
        const auto run = RunProgram(QString::fromUtf8(program.path), {QStringLiteral("--version")});
        // Checked apart from the exit code, which says nothing about a program that did not end.
        EXPECT_TRUE(run.finished) << program.name;
        EXPECT_EQ(run.exitCode, 0) << program.name;
        // The whole output is compared, so one extra line fails too.
        EXPECT_EQ(run.out, std::string(program.name) + " " + SUITE_VERSION + "\n");
        // Qt reports a missing display on stderr, so an empty stderr also speaks for an answer
        // given before the GUI starts.
        EXPECT_EQ(run.err, "") << program.name;
    }
}

TEST(BuiltPrograms, HelpShowsTheUsageWithEveryArgumentAndEndsWithZero)
{
    testsupport::EnsureGuiApplication();
    for (const BuiltProgram& program : kPrograms) {
        const auto run = RunProgram(QString::fromUtf8(program.path), {QStringLiteral("--help")});
        EXPECT_TRUE(run.finished) << program.name;
        EXPECT_EQ(run.exitCode, 0) << program.name;
        std::string usage = std::string("Usage: ") + program.name;
        for (std::size_t i = 0; i < program.arguments.size(); ++i) {
            usage += (i == 0 ? " [" : " [") + program.arguments[i];
        }
        // Closes as many brackets as were opened: Seldrun gives "Usage: Seldrun [FILE [FLAG
        // [IDENTITY]]]", Gorvath just "Usage: Gorvath".
        usage += std::string(program.arguments.size(), ']') + "\n";
        // Takes the first line with its line break. Without any break, npos + 1 wraps to 0 and the
        // empty string fails the comparison.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), usage);
        for (const std::string& argument : program.arguments) {
            // The line break and indent rule out a match in the usage line, and the space after
            // the name rules out a longer name.
            EXPECT_NE(run.out.find("\n  " + argument + " "), std::string::npos) << program.name << " " << argument;
        }
        EXPECT_NE(run.out.find("\n  --version  print the version and exit\n"), std::string::npos) << program.name;
        EXPECT_EQ(run.err, "") << program.name;
    }
}

}  // namespace
