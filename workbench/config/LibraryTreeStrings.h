#pragma once

// The string-table texts of the library trees. LoadLibraryTreeStrings adds them to the program's
// table (platform::ui::AppStrings()); the project manager's Init does so before it loads the
// libraries, tests call it too.

inline constexpr int kStrTreeFileError = 126;

void LoadLibraryTreeStrings();
