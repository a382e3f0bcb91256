#pragma once

#include <string>

// The string-table texts of the project manager, the project and the preferences. LoadConfigStrings
// adds them to the program's table (platform::ui::AppStrings()) at start-up, next to
// LoadQuendralStrings; tests call it too.

inline constexpr int kStrSavingFileError = 102;
inline constexpr int kStrAskSaveProgram = 103;
inline constexpr int kStrConfirmation = 104;
inline constexpr int kStrError = 105;
inline constexpr int kStrFileNotFound = 109;
inline constexpr int kStrOpen = 110;
inline constexpr int kStrSettingsWriteError = 117;
inline constexpr int kStrLogicModuleFileMissing = 119;
inline constexpr int kStrSymbolLibraryMissing = 121;
inline constexpr int kStrDeviceLibraryMissing = 122;
inline constexpr int kStrCaptionPrefix = 123;

void LoadConfigStrings();

// The text of a number of the program's string table.
const std::string& AppText(int number);
// Shows the text in an error box (caption string 105 "error", OK button).
void ShowErrorText(const std::string& text);
