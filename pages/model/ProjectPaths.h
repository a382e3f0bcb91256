#pragma once

// The program's folder, the project's folder and its two picture folders, and the reset of
// the project-wide values when a project is closed. Folders end in "/".

#include <string>

namespace pages::model {

// The folder of the running program, kept from the first call.
std::string GetAppPath();

// The project folder; when none is set it first becomes the program's folder.
std::string GetProjectPath();

// The project folder becomes the path (with "/" appended when missing); the picture folders
// become its "Resouce_img/" and "Widget_img/", and both are made on disk (an existing one
// stays; a failure is not reported). An empty path changes nothing.
void SetProjectPath(const std::string& path);

// Empties the project name, project folder, start page name and both picture folders, runs
// the reset hooks, clears the project-open, reading and new-sub-page flags and sets the flag
// that places the next page window at the top-left.
void ResetProjectGlobals();

// When the picture folder (given with or without its final "/") is a symbolic link, to another
// folder or to nowhere: the link's text ("?" when it cannot be read). Empty for a real folder or
// none. The program writes and removes pictures only in a real folder of the project, never in
// the folder such a link points at (a project folder received as an archive may hold one).
std::string PictureFolderLink(const std::string& folder);

// The one way a refusal names such a folder, after "its " or "the project's ":
// "picture folder \"<folder>\" is a link to another folder (\"<link>\")".
std::string LinkedPictureFolderText(const std::string& folder, const std::string& link);

// Everything closing a project returns to its start state: ResetProjectGlobals, then the
// screen rectangle (0, 0, 100, 100), DeviceIndex -1, the control-id counter 0 and an empty
// id list. The program folder and the screen-size table stay.
void ResetProjectOnClose();

}  // namespace pages::model
