#pragma once

#include <functional>
#include <string>

namespace testsupport {

// Runs `action` in a forked child without the rights of the superuser (as "nobody" when the
// tests run as root, as in CI; as the same user otherwise), so that a folder made read-only
// really refuses writes. The action answers "" when all went as expected, or a description of
// what did not; that text (or what went wrong with the child itself) is returned.
// The child only runs `action` and leaves with _exit: no test assertions inside it.
std::string RunWithoutRootRights(const std::function<std::string()>& action);

}  // namespace testsupport
