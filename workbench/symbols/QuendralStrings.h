#pragma once

// Quendral's string table: the texts the program looks up by number. LoadQuendralStrings fills
// the program's table (platform::ui::AppStrings()) once at start-up; tests call it too.

// Numbers the model uses by name.
inline constexpr int kStrSignalList = 139;
inline constexpr int kStrOstrabelModules = 140;
inline constexpr int kStrOutputs = 1000;
inline constexpr int kStrInputs = 1001;
inline constexpr int kStrParameters = 1002;
inline constexpr int kStrLogic = 1011;

void LoadQuendralStrings();
