#pragma once

// Runs a program for a test (a mount helper, a program of the suite), without a shell.

#include <string>
#include <vector>

namespace testsupport {

// Runs the program `arguments[0]` (looked up in PATH), its output thrown away, and waits for it:
// its exit code, or -1 with `why` set when it could not be run or did not exit.
int RunProgram(const std::vector<std::string>& arguments, std::string& why);

// The same in the folder `folder`, with what the program writes to its standard output and error
// kept in `output`, in the order written.
int RunProgramIn(const std::vector<std::string>& arguments, const std::string& folder, std::string& output,
                 std::string& why);

}  // namespace testsupport
