#pragma once

// Walks of a folder path that the programs call before they work in a folder: hold it by the rule
// for links that the writer and the reader follow (PathWalk.h), make the folders missing on the
// way, tell whether two paths lead to one file, and make a relative path absolute on the road the
// user stands on. They read and write nothing themselves.

#include "platform/file/FileResult.h"
#include "platform/file/HeldFolder.h"

#include <string>
#include <string_view>

namespace platform::file {

// Whether a write may reach into the folder `folder` by the rule for links (PathWalk.h): the path is
// walked as the system resolves it and every link met on the way is checked as a write checks it.
// For a program that makes folders of its own there. Refused with the reason: a link another
// user planted in a shared folder, or the system's reason for a part that cannot be reached.
FileResult CheckFolderPath(const std::string& folder);

// The same walk, holding the folder it ends at in `held` (with `folder` as its path), so that the
// program then works inside that folder, not by its path again. On refusal nothing is held.
FileResult HoldFolderPath(const std::string& folder, HeldFolder& held);

// The same, making the folders of the path that do not exist on the way (each inside the folder
// reached, so that none is made where a link the rule refuses points).
FileResult MakeFolderPath(const std::string& folder, HeldFolder& held);

// Whether the two paths lead to the same file by the rule for links a write follows: the same file
// by any name (links the rule follows, "." and "..", hard links), or the same name to make in the
// same folder. A path whose walk the rule refuses leads nowhere (false): a write to it then
// refuses it and says why.
bool LeadToTheSameFile(const std::string& first, const std::string& second);

// The reason AbsolutePathFromHere refuses a relative path.
constexpr std::string_view kCurrentFolderMoved =
    "The current folder is another user's folder that may no longer stand where it was entered, so a path from it "
    "is not followed";

// The reason AbsolutePathFromHere refuses a relative path that climbs out of the current folder
// into another user's folder, where no absolute path to it would be judged as the relative one is.
constexpr std::string_view kPathClimbsIntoOthersFolder =
    "The path climbs out of the current folder into another user's folder, so it is not followed; name the file "
    "by its full path instead";

// Makes `path` absolute for a program that hands it on or keeps it, so that it is judged later as
// it is now from the current folder. An absolute path stays as it is. A relative one is joined to
// the current folder as the system names it, part for part as typed (nothing folded, no link
// resolved), while the road to the current folder (CurrentFolderThroughOthersFolder, PathWalk.h)
// goes through no other user's folder; a path whose ".." then climbs into another user's folder
// (which the walk from the current folder judges as a road through his folder, WalkFolder) is
// refused with kPathClimbsIntoOthersFolder unless the joined path, walked from the root, reaches
// the same folder on such a road too. When the current folder's road does go through another
// user's folder, the path must keep that judgement: it is
// joined to the system's name of the current folder when that name, walked from the root, is
// itself judged so, else to PWD when PWD names the current folder on such a road; else it is
// refused with kCurrentFolderMoved. A current folder the system cannot name (removed) gives the
// system's reason.
FileResult AbsolutePathFromHere(const std::string& path, std::string& absolute);

}  // namespace platform::file
