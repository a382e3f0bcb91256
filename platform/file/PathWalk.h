#pragma once

// How the file functions walk a path: part by part as the system resolves it, each folder held
// open in turn, so that the step that follows works inside the folder reached and never by the
// path again. A link is followed only where it is the user's or the superuser's, in every folder
// whatever its rights look like: any other member who may write a folder (by its group, by
// everyone's right, or by an access list the system may not show, as a FUSE view, an NFS or an SMB
// share hides theirs), and the folder's owner as well, could have put it there to steer a write at a
// file of the user's own, or to have a file of hers read out where others can read it. For the file
// layer (the writer, the reader); programs use AtomicWriter.h and FileReader.h.

#include "platform/file/FileResult.h"
#include "platform/file/HeldFolder.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace platform::file {

// A file reached by a walk: the folder that holds it (held), its name there, and the path the
// user's path leads to once links are followed (for a backup's name and for the reasons).
struct Target {
    HeldFolder folder;
    std::string name;
    std::string path;
};

// Whether the link `link` (its own lstat) may be followed by the rule above.
bool MayFollowLink(const struct stat& link);

// How the refusal of a link that MayFollowLink does not follow ends for a write.
constexpr std::string_view kNothingWritten = ", and nothing was written";

// Walks the folder path `folder` from the held folder `at` (from the root when it is absolute),
// so that `at` ends holding the folder `folder` names. Every link met on the way is checked by
// MayFollowLink: a folder of the path that is a link, and every link met inside what such a link
// points at. A part that cannot be opened ends the walk with the system's reason; with
// `makeMissing`, a part that does not exist is made (inside the folder held) and the walk goes on.
// A relative walk whose ".." climbs out of the current folder reaches folders that no road judged
// (a member may have moved the user's folder into one of his own). A folder of another user's (the
// superuser aside) climbed into so puts the walk on a road through another's folder from there on
// when no one but he may write it (only he can have put her folder there), or, in a team folder of
// his (others may write it), when its full path from the root is on such a road (a step from the
// root down to it enters another user's folder in a folder others may write), as the same path
// written in full is judged. The user's own folders and the superuser's, climbed into, leave the
// road as it was; a road through another's folder stays one.
FileResult WalkFolder(HeldFolder& at, const std::string& folder, bool makeMissing = false);

// Whether a walk that starts at the current folder (open as `hereFd`) is on a road through a folder
// of another user's (HeldFolder::ThroughOthersFolder). It is when the folder itself belongs to a
// user other than the effective user and the superuser: he may have carried it out of the shared
// folder it was entered in, and it stays his wherever it stands now. Else the road that leads to
// it decides, not who owns the folders above it: the environment's PWD (as a shell keeps it) while
// its walk from the root by the rule for links reaches this very folder, else the system's name of
// the folder, walked so; the road is another's when that walk goes through another user's folder
// that stands in a folder others may write, step by step as for any full path. What cannot be
// looked at, or a folder no road leads to, is not trusted.
bool CurrentFolderThroughOthersFolder(int hereFd);

// PWD as a shell keeps it: "" when it is not set or no absolute path.
std::string EnteredFolder();

// Whether the absolute folder path `folder`, walked from the root by the rule for links, reaches the
// very folder `here` (its stat) on a road through another user's folder.
bool ReachedThroughOthersFolder(const std::string& folder, const struct stat& here);

// Holds where a walk of `path` starts in `at`: the root for an absolute path, else the current
// folder, on the road the user came by to it (CurrentFolderThroughOthersFolder, as for the same
// path written in full); false (errno set) when it cannot.
bool HoldStart(HeldFolder& at, const std::string& path);

// Walks `path` to the file it names and holds that file's folder. With `followLink`, a symbolic
// link at the file's own name (or a chain of them) is followed to the file it points at; a link
// that points nowhere names the file to make. Refused: links that lead round in a circle (ELOOP),
// and a link that MayFollowLink refuses, be it the file's own name, a folder on the way to it, or
// one met on the way to where a link points.
FileResult ResolveTarget(const std::string& path, bool followLink, Target& target);

// The same for the file `name` (a plain name) inside the held folder `folder`: nothing of the path
// that led to that folder is walked again.
FileResult ResolveTargetIn(const HeldFolder& folder, const std::string& name, bool followLink, Target& target);

}  // namespace platform::file
