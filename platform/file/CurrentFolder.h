#pragma once

// The current folder a relative path starts at, and whose it is. Another member may put a folder
// of his own in place of one of the user's in a team's folder; once the user stands in it, he may
// move it, his own, out of the team's folder into one only he may write, where nothing on its road
// is shared any more. A folder of another user's stays his wherever he moves it: standing in it
// gives his links no trust that the road the user came by would not give.

#include "platform/file/FileResult.h"

#include <string>
#include <string_view>

namespace platform::file {

// The reason AbsolutePathFromHere refuses a relative path.
constexpr std::string_view kCurrentFolderMoved =
    "The current folder is another user's folder that may no longer stand where it was entered, so a path from it "
    "is not followed";

// Whether a walk that starts at the current folder (open as `hereFd`) is on a road through a folder
// of another user's (HeldFolder::ThroughOthersFolder). It is when the road the user came by goes
// through one: the environment's PWD (as a shell keeps it) is an absolute path whose walk from the
// root by the rule for links reaches this very folder through another user's folder that stands in
// a folder others may write. It is too when the folder, climbed to the root, stands in another
// user's folder or is one itself (a user other than the effective user and the superuser): he may
// have carried it out of the shared folder it was entered in, and PWD may have been set to where
// it stands now. What cannot be looked at is not trusted.
bool CurrentFolderThroughOthersFolder(int hereFd);

// Makes `path` absolute for a program that hands it on or keeps it, so that it is judged later as
// it is now from the current folder. An absolute path stays as it is. A relative one is joined to
// the current folder as the system names it, part for part as typed (nothing folded, no link
// resolved), while the road to the current folder (judged as above) goes through no other user's
// folder. When it does, the path must keep that judgement: it is joined to the system's name of
// the current folder when that name, walked from the root, is itself judged so, else to PWD when
// PWD names the current folder on such a road; else it is refused with kCurrentFolderMoved. A
// current folder the system cannot name (removed) gives the system's reason.
FileResult AbsolutePathFromHere(const std::string& path, std::string& absolute);

}  // namespace platform::file
