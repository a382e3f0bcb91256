#pragma once

// This test program is linked with "--wrap=openat": every openat of the program's own code comes
// through here first, so that a test can act at the very moment a file is opened (another member
// swapping a folder while a chosen picture is opened to be read) without waiting on any timing.

#include <functional>
#include <string>

namespace pages::designer::testing {

// Runs `act` once, on the thread that opens it, just before the next openat of an entry named
// `name` (the last part of the path opened); replaces an act not yet run.
void BeforeNextOpenOf(std::string name, std::function<void()> act);

}  // namespace pages::designer::testing
