#pragma once

// The parts of a program's start-up that the desktop sees: the program's own icon on every
// window and dialog, Qt's own texts (the standard buttons of message boxes) in the program's
// language, and one clear warning when the settings kept beside the program cannot be saved.

#include <QIcon>
#include <QString>

#include <string>

namespace platform::app {

// The picture `svgFile` (a file or a resource such as ":/icons/quendral.svg") drawn at the
// sizes window managers and task bars ask for. A null icon when the picture cannot be read.
QIcon ProgramIcon(const QString& svgFile);
// Makes that icon the icon of every window of the program. False when the picture cannot be read.
bool SetProgramIcon(const QString& svgFile);

// Loads Qt's own translations ("qtbase_zh_CN" from Qt's translation folder) when `chinese`,
// removes them otherwise, so that the standard buttons ("OK", "Cancel", ...) follow the language
// the program shows its own texts in. Can be called again when the program switches language.
// False when the Chinese translations are asked for but cannot be found.
bool UseQtTranslations(bool chinese);

// Why the settings file `path` cannot be saved (the file or its folder refuses writes, as the
// system says it: "Permission denied", "Read-only file system"), or "" when it can. The file is
// replaced through a temporary file in its folder, so the folder must be writable too.
std::string SettingsWriteProblem(const std::string& path);

// When the settings file cannot be saved, says so once in a warning box (message-box service)
// naming the file, the reason and what to do; `chinese` chooses the language of the text.
// True when the settings can be saved.
bool WarnIfSettingsCannotBeSaved(const std::string& program, const std::string& path, bool chinese);

// Set (to anything but empty) by the install test: the program writes message boxes to
// stderr instead of showing them and ends right after its start instead of waiting for the user.
bool StartCheckRequested();

}  // namespace platform::app
