#pragma once

// The keys the program view and the symbol detail windows share (Cut, Copy, Paste, Delete). Each
// is bound to one action of the main window only; the action hands the key to the place the edit
// focus names, decided here and nowhere else.

#include "workbench/ui/IdleEnabling.h"

enum class TEditKey { Cut, Copy, Paste, Delete };

enum class TEditTarget { None, ProgramView, DetailWindow };

// The program view when the edit focus is on it (1); else the detail window when it counts as
// current (DetailWindowIsCurrent); else nothing.
TEditTarget RouteEditKey(const TIdleInput& state);
