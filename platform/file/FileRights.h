#pragma once

// Who may read, write and run a file: its mode, its owner, its group and its access list, taken
// together from one open descriptor; and the rights a save gives the file it writes.
//
// A save changes the bytes of the user's file, never who may read or write it. The new file takes
// the rights of the file the program knows at that name (the one it opened or last saved, stamped
// with its rights from the descriptor it was read or written through): where that very file still
// stands at the name when the new one takes its place, its rights as they are then (her own chmod
// since is kept); where another file stands there (exchanged in by a member, put there with another
// folder), no wider rights than either. Where the program knows no file (a new name, a plain
// export), the file the new one replaces lends its rights when it is hers; a new file gets what the
// folder gives a new file.

#include "platform/file/HeldFolder.h"

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::file {

struct FileStamp;

struct FileRights {
    // False where the file could not be looked at: nothing else is known then.
    bool known = false;
    // The permission bits with the set-id and sticky bits (07777). Where the file has an access
    // list, the group bits are the list's mask.
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
    // The file's access list as the system keeps it ("system.posix_acl_access"): empty where it has
    // none (the mode says all).
    std::string accessList;

    bool operator==(const FileRights&) const = default;
};

// The rights of the file open as `fd` (read-only, or only naming it: O_PATH).
FileRights RightsOfOpened(int fd);

// What a save gives its new file right before it takes the place of the file at its name.
struct SavedFileRights {
    // Give `rights` whole: mode, group and access list (none where it has none).
    bool whole = false;
    FileRights rights;
    // Else the mode alone, over what the folder gave the new file (its group, its default access
    // list narrowed by the mode).
    unsigned mode = 0600;
    // The mode was asked for exactly: a refusal fails the save (but on a file system that keeps no
    // modes of a file's own).
    bool exact = false;
};

// The rights of the new file that takes the place of the file `name` in the held `folder`, decided
// at the last moment, with the file found at the name then: `exact` bits when given; else by the
// file the program knows there (`known`, may be null: none), as the header says. Another user's
// file lends its rights to nothing of hers: it may only narrow them.
SavedFileRights RightsOfSavedFile(const HeldFolder& folder, const std::string& name, const FileStamp* known,
                                  const std::optional<unsigned>& exact);

// What a copy that keeps the file of the rights `kept` gets (a backup copied to another file
// system): those rights whole where the file is the user's, else (another user's file the superuser
// keeps) exactly its permission bits, never its group or access list.
SavedFileRights RightsOfACopy(const FileRights& kept);

// Gives the file open as `fd` (a file of the user's own that she just made and filled) the rights
// `saved`: the group first (where she may give it; where not, the group gets no rights), then the
// access list taken away or given exactly, then the mode, all through the descriptor. 0, or the
// errno value of an exact mode refused (other refusals leave the file as private as it was made).
// `intended`, when given, gets the mode the file should show now (narrowed where the group could
// not be given).
int GiveSavedFileRights(int fd, const SavedFileRights& saved, unsigned* intended = nullptr);

// Whether a chmod of a file refused with `error` tells a file system that keeps no permission bits
// of a file's own: a FAT file system (ENOSYS through FUSE, EPERM from the kernel's own driver) or
// another that cannot change them (EOPNOTSUPP). Every file there shows the bits the mount gives
// them all, which no chmod changes: a new file that asks for exact bits (WriteOptions::permissions)
// has them as far as that file system has any, and is written all the same. Only for a file the
// caller made itself, where EPERM is no refusal of another user's file.
bool KeepsNoFileModes(int error);

}  // namespace platform::file
