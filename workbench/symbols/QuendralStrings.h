#pragma once

// Quendral's string table: the texts the program looks up by number. LoadQuendralStrings fills
// the program's table (platform::ui::AppStrings()) once at start-up; tests call it too.

// Numbers the model uses by name.
inline constexpr int kStrSignalList = 139;
inline constexpr int kStrOstrabelModules = 140;
inline constexpr int kStrOutputs = 1000;
inline constexpr int kStrInputs = 1001;
inline constexpr int kStrParameters = 1002;
inline constexpr int kStrOnlyInputParameter = 1003;
inline constexpr int kStrDeleteLogic = 1004;
inline constexpr int kStrParameterNotNull = 1005;
inline constexpr int kStrValueOutOfRange = 1006;
inline constexpr int kStrValueInvalid = 1007;
inline constexpr int kStrSignalFirstLetter = 1008;
inline constexpr int kStrSignalTypeMismatch = 1009;
inline constexpr int kStrDeleteGroup = 1010;
inline constexpr int kStrLogic = 1011;
inline constexpr int kStrDateFormat = 7003;
inline constexpr int kStrTimeFormat = 7004;

void LoadQuendralStrings();
