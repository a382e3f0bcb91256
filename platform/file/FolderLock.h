#pragma once

// Folders a running program makes for its own use and holds locked, so that another run (of the
// same program or another) that finds one can tell a folder still in use from one that a killed
// run left behind. The lock is an exclusive flock on the folder itself; the system releases it
// when the holder's descriptor is closed, also when the holder is killed.
//
// A name cannot tell such a folder from one of the user's that happens to look alike: each folder
// made here carries a mark (a file of fixed name and content that the program writes into it as
// soon as it holds it), and only a folder that carries it is ever taken for a program's own.
// Everything is done inside folders held open by their descriptors, never by a path again, so
// that an entry swapped for a link between two steps cannot steer a removal into another folder.

#include "platform/file/HeldFolder.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::file {

// Whether a HeldTempFolder must be private (mode 0700: no one but the user may put, rename or
// remove anything in it) or may be a folder of the user's that the file system shows others may
// write too. A file system that keeps no mode of its own for a folder (a share mounted with one
// folder mode for all, a FAT file system) shows every folder with that mode, also after a chmod:
// nothing there can be private.
enum class FolderPrivacy {
    // A folder that cannot be private is not kept: it goes again at once, nothing is held, and
    // NotPrivateHere() says so (Error() is 0). For a caller that has another road there.
    Required,
    // Such a folder is held all the same; Private() tells which it is.
    Preferred,
};

// A fresh folder inside a folder (a name "<prefix>" and six letters or digits, mode 0700), held
// open and locked while the object lives, marked as the program's own, and removed when the object
// goes. In a folder that others may write, a member may exchange the fresh folder for another one
// between its making and its opening: only the folder made (still empty, the user's, at its name)
// is taken; anything else found at its name is left as it is and another name is tried. A fresh
// folder that shows another mode than 0700 is taken only where the file system itself shows a
// folder made with 0700 with that mode (a probe folder made beside it tells; a local file system
// of Unix modes is known to keep them, and there such a folder is never taken): it is then given
// 0700, and is private where the file system then shows that mode (see FolderPrivacy for where it
// does not). Where the file system tells when a folder was made, one made before the attempt (a
// folder of the user's renamed to the name) is none made here. What the program puts in the
// folder, and its removal, goes through the folder's descriptor, never through its name. At its end the object removes the
// names it was told the program made in the folder (Made()), its mark, and then the folder only if
// that left it empty: whatever else is found in it (a file the user put into a folder of hers that
// a member exchanged for it meanwhile) stays, and so does the folder then.
class HeldTempFolder {
public:
    // Inside the held folder `parent`, named "<prefix>XXXXXX".
    HeldTempFolder(const HeldFolder& parent, const std::string& prefix,
                   FolderPrivacy privacy = FolderPrivacy::Preferred);
    // From a mkdtemp pattern (a path ending in "XXXXXX"): its folder is walked by the rule for links
    // (FolderWalk.h); a link the rule refuses on the way makes no folder (Error() EACCES).
    explicit HeldTempFolder(const std::string& pattern, FolderPrivacy privacy = FolderPrivacy::Preferred);
    ~HeldTempFolder();
    HeldTempFolder(const HeldTempFolder&) = delete;
    HeldTempFolder& operator=(const HeldTempFolder&) = delete;

    // Its path in the user's terms, for messages; empty when no folder could be made (Error()
    // then tells why, an errno value) or none was kept (NotPrivateHere()).
    const std::string& Path() const { return m_path; }
    int Error() const { return m_error; }
    // Whether, when no folder could be made, someone else took the name of a folder made here
    // (removed it, or put another entry in its place) before it was marked.
    bool TakenAway() const { return m_error != 0 && m_takenAway; }
    // With FolderPrivacy::Required: whether no folder is held because the file system there keeps
    // no folder private (see FolderPrivacy).
    bool NotPrivateHere() const { return m_notPrivateHere; }
    // Whether the folder held is private (mode 0700, the user's): no one else may put, rename or
    // remove anything in it.
    bool Private() const { return m_folder.Fd() >= 0 && m_private; }
    // The folder held (Fd() -1 when none was made): the program works inside it.
    const HeldFolder& Folder() const { return m_folder; }
    // Its name in the parent folder.
    const std::string& Name() const { return m_name; }
    // Whether its name in the parent still names this folder (and no link or other folder put in
    // its place meanwhile).
    bool StillAtItsName() const;
    // The program made an entry `name` (a plain name) inside the folder: it is removed with the
    // folder, by that name, through the folder's descriptor.
    void Made(const std::string& name);
    // The entry `name` the program made has left the folder (renamed into place): not removed.
    void MovedOut(const std::string& name);
    // Whether the program made the entry `name` in the folder (Made()) and it is still there.
    bool IsMade(const std::string& name) const;

private:
    void Make(const std::string& prefix, FolderPrivacy privacy);

    HeldFolder m_parent;
    HeldFolder m_folder;
    std::string m_name;
    std::string m_path;
    std::vector<std::string> m_made;  // entries the program made in the folder, removed at its end
    int m_markLock = -1;              // the mark, held open and locked while the folder is in use
    int m_error = 0;
    bool m_takenAway = false;
    bool m_private = false;
    bool m_notPrivateHere = false;
};

// Whether `name` is one that a pattern "<prefix>XXXXXX" gives: `prefix` and six letters or digits
// after it, as mkdtemp fills them in. A name of another shape is no folder of HeldTempFolder's.
bool IsTempFolderNameFrom(std::string_view prefix, std::string_view name);

// Whether the folder `name` inside the held folder `parent` is a real folder (not a link) that
// carries the mark of a HeldTempFolder. Running or left behind, such a folder is a program's own.
bool IsMarkedTempFolderIn(const HeldFolder& parent, const std::string& name);

// Removes the folders directly inside `parent` whose names `isOurs` accepts, that are real folders
// of the effective user carrying the mark, and that no running program holds locked (the folder,
// or its mark where the file system cannot lock folders). Of what such a folder holds only what a
// program puts there goes: the regular files of the user's directly inside whose names
// `isOursInside` accepts (the names the caller's runs give what they make there), then the mark;
// the folder goes when that left it empty. No sub-folder is entered, and whatever else it holds
// stays, with the folder: where the file system keeps no folder private, a member may have moved a
// folder of the user's into it, and a mark with it. An empty folder of the user's of such a name
// that carries no mark (a run killed before it marked its fresh folder) goes too, and so does such a
// folder that holds nothing but a mark of the user's whose text was never written whole (a run
// killed between creating its mark and writing it), when it shows the mode a fresh folder shows
// there: 0700, or, on a file system that keeps no folder mode of its own (a share mounted with one
// folder mode for all, a FAT file system), the mode a probe folder made beside it shows.
// Links, other unmarked folders (the user's own, whatever their names), other entries and other
// users' folders stay; what cannot be removed is skipped.
void RemoveUnheldFolders(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs,
                         const std::function<bool(const std::string& name)>& isOursInside);

// Whether `parent` holds such a folder that carries the mark (one RemoveUnheldFolders would empty
// of the program's names); nothing is removed.
bool HoldsUnheldFolder(const HeldFolder& parent, const std::function<bool(const std::string& name)>& isOurs);

}  // namespace platform::file
