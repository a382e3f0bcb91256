#pragma once

// A folder held open by its descriptor while a program works in it, with the path by which the
// user's path reached it. Once a folder is held, every step works inside it (by the *at calls,
// or through ProcPathOf for a maker that takes a path), never by the path again: a folder of the
// path that someone swaps for a link meanwhile cannot steer the work into another folder. The
// path serves the texts shown to the user.

#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::file {

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder() { Hold(-1); }
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // The descriptor (O_PATH or read-only: the folder need not be readable), or -1.
    int Fd() const { return m_fd; }
    // Holds `fd` (-1: nothing) instead of the folder held so far, on the same road (see
    // ThroughOthersFolder).
    void Hold(int fd);
    // Holds `innerFd`, a folder opened by its name inside the folder held now without following a
    // link, as the next step of the road: the road goes through another user's folder from here
    // on when that folder stands in a folder that others may write and belongs to another user
    // than the effective user, the superuser and the owner of the folder it stands in.
    void Enter(int innerFd);
    // Holds the same folder as `other` (a descriptor of its own), with its path and its road;
    // false (errno set, nothing held) when the descriptor cannot be duplicated.
    bool HoldSameAs(const HeldFolder& other);
    // Whether the road to this folder went through a folder of another user's that stands in a
    // folder others may write (a team's folder): that user may have put his folder there in place
    // of one of the user's, and below it he decides what every name leads to. So on such a road
    // no link is followed but the user's own and the superuser's.
    bool ThroughOthersFolder() const { return m_throughOthersFolder; }
    // Starts a new road (a walk from the root, or from the current folder on the road found to it).
    void StartRoad(bool throughOthersFolder) { m_throughOthersFolder = throughOthersFolder; }
    // A path to `name` in this folder ("": the folder itself) that the system resolves through the
    // held descriptor, not through the user's path: for makers that write by a path.
    std::string ProcPathOf(const std::string& name) const;
    // The names directly inside the folder ("." and ".." left out), listed through the descriptor:
    // 0, or the errno value of the failure (the folder cannot be read).
    int ListNames(std::vector<std::string>& names) const;
    // `name` in the folder, in the user's terms: for messages.
    std::string PathOf(const std::string& name) const;

    // The user's path to the folder, as walked: "" for the current folder, else a folder path
    // without a trailing '/' ("/" for the root).
    std::string path;

private:
    int m_fd = -1;
    bool m_throughOthersFolder = false;
};

// Whether the step from the folder `outer` (open as `outerFd`, its stat) into the folder `inner` (its
// stat) standing in it enters another user's folder in a folder others may write
// (HeldFolder::Enter): `inner` belongs to a user other than the effective user, the superuser and
// the owner of `outer`, and others may write `outer` (OthersMayWriteOpened, OtherUsers.h).
bool EntersOthersFolder(int outerFd, const struct stat& outer, const struct stat& inner);

// Holds the folder `name` (a plain name) of the held folder `parent` in `inner` without following
// a link, as the next step of the parent's road (HeldFolder::Enter), with its path; false (errno
// set, nothing held) when it is no folder or cannot be opened.
bool HoldFolderIn(const HeldFolder& parent, const std::string& name, HeldFolder& inner);

// The names directly inside the folder open as `folderFd` ("." and ".." left out): 0, or the errno
// value of the failure (the folder cannot be read).
int ListNamesIn(int folderFd, std::vector<std::string>& names);

// Whether the entry `name` in the folder open as `parentFd` is still the folder open as `folderFd`
// (not removed, and no link or other entry put in its place).
bool IsEntryOf(int parentFd, const std::string& name, int folderFd);

// Whether the folder open as `folderFd` is an empty folder of the effective user's, as one mkdirat
// has just made is: a folder of the user's that a member put at its name holds her files.
bool IsEmptyFolderOfTheUser(int folderFd);

// A folder's own entry: `path` without its final '/' ("/" stays the root), since with it the path
// would name what a link there points at.
std::string FolderEntryPath(std::string path);

// A folder path split into the folder that holds its last part ("" for the current folder, "/" for
// the root) and that part, a final '/' left out.
std::pair<std::string, std::string> SplitFolderPath(const std::string& path);

// The text of the link `name` in the folder open as `folderFd` (AT_FDCWD: `name` is a path); empty
// when it is no link or cannot be read.
std::string LinkTextAt(int folderFd, const std::string& name);

}  // namespace platform::file
