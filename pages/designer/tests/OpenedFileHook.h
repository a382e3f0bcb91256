#pragma once

// This test program is linked with "--wrap=openat": every openat of the program's own code comes
// through here first, so that a test can act at the very moment a file or a folder is opened
// (another member swapping a folder while a chosen picture is opened to be read, or once a walk
// has opened a folder and before the program makes anything in it) without waiting on any timing.

#include <functional>
#include <string>

namespace pages::designer::testing {

// Runs `act` once, on the thread that opens it, just before the next openat of an entry named
// `name` (the last part of the path opened); replaces an act not yet run.
void BeforeNextOpenOf(std::string name, std::function<void()> act);

// Runs `act` once, on the thread that opens it, right after the next openat that opens a folder
// named `name` (the path opened, as given) and before the program goes on with it; replaces an act
// not yet run.
void AfterNextFolderOpenOf(std::string name, std::function<void()> act);

// Whether an act given to AfterNextFolderOpenOf is still waiting.
bool FolderOpenActWaiting();

// Forgets every act not yet run.
void ForgetOpenActs();

}  // namespace pages::designer::testing
