#pragma once

// Where Quendral finds its files: everything lies relative to the running program. The program
// path can be pointed elsewhere (tests point it into a temporary folder).

#include <string>

// The full path of the running program; by default the executable itself.
std::string ProgramPath();
// Replaces the program path; an empty text goes back to the executable's own path.
void SetProgramPath(const std::string& path);

// The program's folder, ending in "/".
std::string ProgramFolder();
// The data folder: the program's folder followed by "QuarvDB/".
std::string DataFolder();
// The settings file: the program's path with its extension replaced by ".INI" (appended when the
// file name has none).
std::string SettingsFilePath();

// The folder part of a path, ending in "/" ("" when the path has none).
std::string FolderOf(const std::string& path);
// The file name without folder and without its extension.
std::string BaseNameOf(const std::string& path);

// A name that may be appended to a folder to name a file inside it: not empty, not "." or "..",
// without a folder separator ('/' or '\') and without a NUL byte.
bool IsPlainFileName(const std::string& name);
