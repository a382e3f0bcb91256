#pragma once

// Program-wide state the run-time readers share while a project is read: the screen scale,
// the folder of the project being read and the player's own program folder.

#include <string>

namespace pages::player {

// The factor every run-time reader multiplies positions, sizes and font heights by. 1.0 when
// the player starts; a page reader changes it from the page's size; the view sets it back to
// 1.0 before it loads another project.
double GetScreenScale();
void SetScreenScale(double scale);

// The folder of the "Project.xml" being read, ending in "/" (empty before any load). Pictures
// of buttons, pages and sub-pages are found in its "Resouce_img/" sub-folder.
const std::string& GetProjectFolder();
void SetProjectFolder(const std::string& folder);

// The folder of the running program, ending in "/". Tests point it elsewhere; an empty text
// goes back to the executable's own folder.
std::string GetProgramFolder();
void SetProgramFolder(const std::string& folder);

// The folder part of a path, ending in "/" or "\" ("" when the path has none).
std::string FolderOfPath(const std::string& path);

// The file-name part of a path: the text after its last "\" or "/". "" for a name that would
// leave its folder or name none (empty, "." or "..").
std::string PlainFileName(const std::string& path);

// A picture attribute of a button, page or sub-page as a file of the project's picture folder:
// the file name of the value inside GetProjectFolder() + "Resouce_img/" (a name that differs
// only in case is found too). "" when the value names no file.
std::string ProjectPicturePath(const std::string& value);

// The picture of a video area: the file name of the value inside the program's "image/"
// folder. "" when the value names no file.
std::string ProgramPicturePath(const std::string& value);

}  // namespace pages::player
