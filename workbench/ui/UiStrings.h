#pragma once

// The string-table texts of the main window. LoadUiStrings adds them to the program's table
// (platform::ui::AppStrings()) at start-up, next to the model's own texts; tests call it too.

inline constexpr int kStrAskConfigureHardware = 107;
inline constexpr int kStrConfigure = 108;

// The main window's caption while no project file is open.
inline constexpr const char* kNoNameCaption = "Quendral Builder - No Name";

void LoadUiStrings();
