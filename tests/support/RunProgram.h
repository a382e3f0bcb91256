#pragma once

// Runs a program of the system for a test (a mount helper, the user administration), without a
// shell.

#include <string>
#include <vector>

namespace testsupport {

// Runs the program `arguments[0]` (looked up in PATH), its output thrown away, and waits for it:
// its exit code, or -1 with `why` set when it could not be run or did not exit.
int RunProgram(const std::vector<std::string>& arguments, std::string& why);

}  // namespace testsupport
