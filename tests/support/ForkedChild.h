#pragma once

// Runs part of a test in a forked child, for what must not touch the test process itself (rights
// given up, a mount namespace of its own).

#include <functional>
#include <string>

namespace testsupport {

// Runs `action` in a forked child and waits for it. The action answers "" when all went as
// expected, or a description of what did not; that text (or what went wrong with the child itself)
// is returned. The child only runs `action` and leaves with _exit: no test assertions inside it.
std::string RunInForkedChild(const std::function<std::string()>& action);

// Reads from the descriptor `fd` until its end (or an error), appending to `into`.
void ReadUntilTheEnd(int fd, std::string& into);

}  // namespace testsupport
