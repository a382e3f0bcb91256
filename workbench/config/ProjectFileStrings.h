#pragma once

#include <string>

// The string-table texts of the project file, the infrared library and the infrared import.
inline constexpr int kStrConfigure = 108;
inline constexpr int kStrFileTypeError = 114;
inline constexpr int kStrFileOpenError = 125;
inline constexpr int kStrImportCompleted = 128;
inline constexpr int kStrIRFileMissing = 130;
inline constexpr int kStrNoIRFile = 133;
inline constexpr int kStrLogicFileLoadError = 134;
inline constexpr int kStrSelectDir = 141;
inline constexpr int kStrIRLibraryChanged = 142;
inline constexpr int kStrCloseProjectForIRLibrary = 143;

// The text of one of the numbers above (or any other number of the table); the texts above are
// added to the program's table the first time one of them is asked for.
const std::string& ProjectFileText(int number);
