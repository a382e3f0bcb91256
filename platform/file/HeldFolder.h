#pragma once

// A folder held open by its descriptor while a program works in it, with the path by which the
// user's path reached it. Once a folder is held, every step works inside it (by the *at calls,
// or through ProcPathOf for a maker that takes a path), never by the path again: a folder of the
// path that someone swaps for a link meanwhile cannot steer the work into another folder. The
// path serves the texts shown to the user.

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
    // Holds `fd` (-1: nothing) instead of the folder held so far.
    void Hold(int fd);
    // Holds the same folder as `other` (a descriptor of its own), with its path; false (errno
    // set, nothing held) when the descriptor cannot be duplicated.
    bool HoldSameAs(const HeldFolder& other);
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
};

// The names directly inside the folder open as `folderFd` ("." and ".." left out): 0, or the errno
// value of the failure (the folder cannot be read).
int ListNamesIn(int folderFd, std::vector<std::string>& names);

// Whether the entry `name` in the folder open as `parentFd` is still the folder open as `folderFd`
// (not removed, and no link or other entry put in its place).
bool IsEntryOf(int parentFd, const std::string& name, int folderFd);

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
