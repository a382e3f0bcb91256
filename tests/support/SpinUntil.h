#pragma once

#include <functional>

namespace testsupport {

// Spins the calling thread's event loop until the condition holds (true) or the time is up
// (false).
bool SpinUntil(const std::function<bool()>& condition, int milliseconds = 30000);

}  // namespace testsupport
