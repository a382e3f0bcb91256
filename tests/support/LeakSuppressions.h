#pragma once

namespace testsupport {

// The leak-check suppressions built into every test binary that links test_support (its
// main() or EnsureGuiApplication() pull them in), so sanitizer runs need no LSAN_OPTIONS.
const char* BuiltInLeakSuppressions();

}  // namespace testsupport
