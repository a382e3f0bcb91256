#pragma once

// The program's folder, the project's folder and its two picture folders, and the reset of
// the project-wide values when a project is closed. Folders end in "/".

#include "pages/model/ProjectState.h"
#include "platform/file/FileResult.h"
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
// So do the picture folders that stand in it, each with the pictures of the user's it holds
// (ProjectState::picturesHeldAtOpen): every regular file of hers there (a link is not followed),
// known by its name, its size and the digest of its bytes, each read once; an empty file, and one
// larger than 16 MiB (far above any picture a page shows), is not known.
void RememberProjectFolder(const platform::file::HeldFolder& folder);

// What the held folder is to the project: its own folder (the one remembered for the project folder
// path set now), another folder, or not known (none remembered for that path).
enum class ProjectFolderMatch { Unknown, Same, Another };
ProjectFolderMatch MatchProjectFolder(const platform::file::HeldFolder& folder);

// Whether the held folder, reached at the project folder's path, is the project's folder to work
// in: the one remembered (or any, when none is remembered); or a folder of the user's that she
// put there herself, which then becomes the one remembered: the project's folder put back as a
// copy of itself, or a stick mounted again, under another inode. The same holds for a folder of the
// owner the project's folder had (a project a colleague made in the team's share, the share mounted
// again or his folder restored from a copy), which is taken only where it holds the very project
// file last read or written here, his or hers; a folder of any other owner is never taken. A folder
// of hers is taken so only
// when no other user could have put it at that name (every folder from the root down to it is
// the user's or the superuser's and no one else may write it, or has the sticky bit and the entry
// is hers), or when it holds the very project file last read or written here
// (TakeRememberedProjectFileIn). Another member who may write the folder above can rename any
// folder of hers to the project's name, but can neither make a folder of hers nor put a file of hers
// in a folder only she may write. The picture folders of a folder taken so are remembered as they
// stand in it where no one else may write it. Where others may, only those that show themselves
// the project's by what they hold: a folder of hers that holds, under its name, a file of hers with
// the very bytes this window put there (a picture its saves exported into "Widget_img", a chosen
// picture it copied into "Resouce_img") or that the folder held when this window opened the project
// (RememberProjectFolder), or one that holds nothing at all (nothing there that a save could replace
// or remove). A private folder of hers that a member renamed to a picture folder's name inside it
// holds no such file: none is known then, and TakePictureFolder judges it as one put there
// afterwards. The pictures this window put there are found again there under their
// new identities (KnownFile); those no longer there are forgotten. The pictures held at the open stay
// known as they were: they never make a save remove a file.
bool TakeProjectFolder(const platform::file::HeldFolder& folder);

// Whether the held folder `folder`, reached as the picture folder `name` (one of
// kPictureFolderNames) inside the project folder `projectFolder` (taken by TakeProjectFolder), is
// that picture folder of the project: the one remembered with the project folder (the folders that
// stood in it when the project was made, opened or put back; any, when the project folder itself is
// not known); or one that cannot be a folder of the user's that a member put there since: made just
// now by the caller (`madeNow`, an empty folder of the user's), any in a project folder only the user
// may write, or another user's. Such a one becomes the one remembered. A folder of the user's that
// others may write put there since is not taken (another project's picture folder of hers, say).
// What a folder holds does not decide.
bool TakePictureFolder(const platform::file::HeldFolder& projectFolder, const std::string& name,
                       const platform::file::HeldFolder& folder, bool madeNow);

// Holds the project folder, at the project folder's path walked by the writer's rule for links, in
// `held` when TakeProjectFolder takes it. `another` tells a folder refused so (another folder was
// put at its name) from a path that cannot be walked (then the reason is in the result).
platform::file::FileResult HoldProjectFolder(platform::file::HeldFolder& held, bool& another);

// The file open as `fd` as the project's state knows a file: its device and inode, its size and the
// digest of its bytes (size -1 when they cannot be read; device and inode 0 too when the file cannot
// be looked at).
ProjectState::KnownFile KnownFileOf(int fd);

// A folder's identity as "<device>:<inode>" in decimal, from its descriptor; empty when it cannot
// be looked at.
std::string FolderIdentity(int fd);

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
    // Refused because another folder than the project's picture folder stands at its name
    // (TakePictureFolder): nothing was held, written or made in it.
    bool another = false;
};

// Opens the picture folder `folder` (given with or without its final "/"), made first when it is
// missing, and holds it in `held`. The path to the project folder is walked by the writer's rule
// for links. `takeProjectFolder` (TakeProjectFolder when none is given) is asked about the folder
// reached there before anything is made in it; false stops with nothing made. A picture folder of
// the project's is then held only when TakePictureFolder takes it.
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
