#pragma once

// Folders a running program works in and holds locked, so that another run (of the same program
// or another) that finds one can tell a folder still in use from one that a killed run left
// behind. The lock is an exclusive flock on the folder itself; the system releases it when the
// holder's descriptor is closed, also when the holder is killed.

#include <functional>
#include <string>
#include <string_view>

namespace platform::file {

// Takes the lock of the folder, not waiting for it. The open descriptor that holds it, or -1
// when the path is no folder (a link is not followed) or another holder has the lock.
int LockFolder(const std::string& path);

// Deletes what the folder holds and then the folder; links are removed, never followed; what
// cannot be deleted is skipped.
void RemoveFolderTree(const std::string& folder);

// A fresh folder made from a mkdtemp pattern (a path ending in "XXXXXX", mode 0700), held locked
// while the object lives and removed with what it holds when the object goes.
class HeldTempFolder {
public:
    explicit HeldTempFolder(const std::string& pattern);
    ~HeldTempFolder();
    HeldTempFolder(const HeldTempFolder&) = delete;
    HeldTempFolder& operator=(const HeldTempFolder&) = delete;

    // Empty when no folder could be made; Error() then tells why (an errno value).
    const std::string& Path() const { return m_path; }
    int Error() const { return m_error; }

private:
    std::string m_path;
    int m_lock = -1;
    int m_error = 0;
};

// Whether `name` is one that a pattern "<prefix>XXXXXX" gives: `prefix` and six letters or digits
// after it, as mkdtemp fills them in. A name of another shape is no folder of HeldTempFolder's.
bool IsTempFolderNameFrom(std::string_view prefix, std::string_view name);

// Removes, with what they hold, the folders directly inside `parent` whose names `isOurs`
// accepts, that are real folders of the effective user and that no running program holds locked.
// Links, other entries and other users' folders stay; what cannot be removed is skipped.
void RemoveUnheldFolders(const std::string& parent, const std::function<bool(const std::string& name)>& isOurs);

// Whether `parent` holds such a folder (one RemoveUnheldFolders would remove); nothing is removed.
bool HoldsUnheldFolder(const std::string& parent, const std::function<bool(const std::string& name)>& isOurs);

}  // namespace platform::file
