#pragma once

// The string-table texts of the main window. LoadUiStrings adds them to the program's table
// (platform::ui::AppStrings()) at start-up, next to the model's own texts; tests call it too.

inline constexpr int kStrAskConfigureHardware = 107;
inline constexpr int kStrConfigure = 108;

// The texts of the program's dialogs.
inline constexpr int kStrAskReplaceText = 1012;
inline constexpr int kStrNoSignalFound = 1013;
inline constexpr int kStrAskSignalText = 1014;
inline constexpr int kStrFindTextEmpty = 1015;
inline constexpr int kStrNoSymbolFound = 1016;
inline constexpr int kStrNameExists = 1017;
inline constexpr int kStrAskNewName = 1018;
inline constexpr int kStrFindInProgram = 1019;
inline constexpr int kStrEditSymbolName = 1020;
inline constexpr int kStrRenameSignal = 1021;
inline constexpr int kStrRenameSubGroup = 1022;
inline constexpr int kStrNothingToRename = 1023;
inline constexpr int kStrSignalCaption = 1024;
inline constexpr int kStrNoSignal = 1025;
inline constexpr int kStrSignalListCaption = 1026;
inline constexpr int kStrSearchAndReplace = 1027;
inline constexpr int kStrCommentedOutSymbols = 1028;

// The main window's caption while no project file is open.
inline constexpr const char* kNoNameCaption = "Quendral Builder - No Name";

void LoadUiStrings();
