#pragma once

// Builds the demo project "Projects/Demo.QVZ" with Quendral's own model, the way a user builds it:
// the host from its definition, cards plugged into the open slots, network objects added, device
// symbols dropped on ports and network objects, program symbols placed in groups, and every field
// bound to a signal that is driven and read (or to a constant). Needs a started workbench whose
// program folder holds the shipped data.

#include <string>

class CProject_T;

namespace datatest {

// The host definition the demo uses.
inline constexpr int kDemoHost = 0;

// Replaces the current project by the demo (g_pProject) and returns the project file's bytes as
// the project's file writer writes them, with "Demo.QVZ" as the project's name.
std::string BuildDemoProject();

// The bytes the project's file writer makes of the current project, saved as "Demo.QVZ".
std::string DemoFileBytes();

}  // namespace datatest
