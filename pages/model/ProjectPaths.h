#pragma once

// The program's folder, the project's folder and its two picture folders, and the reset of
// the project-wide values when a project is closed. Folders end in "/".

#include "platform/file/HeldFolder.h"

#include <functional>
#include <string>

namespace pages::model {

// The folder of the running program, kept from the first call.
std::string GetAppPath();

// The project folder; when none is set it first becomes the program's folder.
std::string GetProjectPath();

// The names of a project folder's two picture folders: the pictures the user chose, the pictures a
// save exports.
inline constexpr const char* kPictureFolderNames[] = {"Resouce_img", "Widget_img"};

// The project folder becomes the path (with "/" appended when missing); the picture folders
// become its "Resouce_img/" and "Widget_img/", and both are made on disk (an existing one
// stays; a failure is not reported). An empty path changes nothing. They are made inside the
// project folder as the file layer's walk reaches it by the rule for links: where the walk is
// refused (another member's link on the way) nothing is made, so that no folder appears where
// his link points; nor where the path now leads to another folder than the one known as the
// project's (RememberProjectFolder).
void SetProjectPath(const std::string& path);
// The same for a project folder already held (just made): the picture folders are made inside
// the folder held, and its path is not walked again. The folder becomes the one known as the
// project's.
void SetProjectPath(const std::string& path, const platform::file::HeldFolder& projectFolder);

// The held folder becomes the one known as the project's folder (its device and inode), for the
// project folder path set now: the folder New Project made, or the one the project was opened from.
void RememberProjectFolder(const platform::file::HeldFolder& folder);

// What the held folder is to the project: its own folder (the one remembered for the project folder
// path set now), another folder, or not known (none remembered for that path).
enum class ProjectFolderMatch { Unknown, Same, Another };
ProjectFolderMatch MatchProjectFolder(const platform::file::HeldFolder& folder);

// Empties the project name, project folder, start page name and both picture folders, runs
// the reset hooks, clears the project-open, reading and new-sub-page flags and sets the flag
// that places the next page window at the top-left.
void ResetProjectGlobals();

// A picture folder of the project held open: the folder that holds it and the folder itself,
// opened once by its name without following a link. The program writes, moves and removes
// pictures only inside the folder held, never by its path again, so that an entry that someone
// else who may write the project folder swaps for a link meanwhile cannot steer a step into the
// folder that link points at (nor can a link in a project folder received as an archive).
struct HeldPictureFolder {
    platform::file::HeldFolder parent;
    platform::file::HeldFolder folder;
    std::string name;

    // Whether its name in the parent still names the folder held.
    bool StillInPlace() const;
    // What the entry of its name is now, when a link: the text it points at; empty otherwise.
    std::string LinkNow() const;
};

// How HoldPictureFolder ended: `held`; or refused because the folder is a link (`link`: its text,
// "?" when it cannot be read); or refused for the system's `reason`; or `refused` by the caller's
// check of the folder that holds it.
struct PictureFolderHold {
    bool held = false;
    std::string link;
    std::string reason;
    bool refused = false;
};

// Opens the picture folder `folder` (given with or without its final "/"), made first when it is
// missing, and holds it in `held`. The path to the project folder is walked by the writer's rule
// for links. `takeProjectFolder`, when given, is asked about the folder reached there before
// anything is made in it; false stops with nothing made.
PictureFolderHold HoldPictureFolder(
    const std::string& folder, HeldPictureFolder& held,
    const std::function<bool(const platform::file::HeldFolder& projectFolder)>& takeProjectFolder = nullptr);

// The one way a refusal names such a folder, after "its " or "the project's ":
// "picture folder \"<folder>\" is a link to another folder (\"<link>\")".
std::string LinkedPictureFolderText(const std::string& folder, const std::string& link);

// Everything closing a project returns to its start state: ResetProjectGlobals, then the
// screen rectangle (0, 0, 100, 100), DeviceIndex -1, the control-id counter 0 and an empty
// id list. The program folder and the screen-size table stay.
void ResetProjectOnClose();

}  // namespace pages::model
