#pragma once

// Access lists as a file manager or `setfacl -m u:USER:RIGHTS` gives them: a file or folder shared
// with one more user beyond its mode.

#include <sys/types.h>

#include <string>

namespace testsupport {

// Gives the user `user` the rights `rights` (a mode's three owner bits: 07 for rwx) to the file or
// folder at `path` by its access list, beside what its mode gives its owner, group and everyone;
// the list's mask, which the group bits show from then on, lets the rights through. True when the
// file system took the list.
bool GrantByAccessList(const std::string& path, uid_t user, mode_t rights);

// The access list of the file at `path` as the system keeps it ("system.posix_acl_access", its
// bytes): "" where it has none.
std::string AccessListBytes(const std::string& path);

// Gives the folder at `path` a default access list, as a file manager's sharing sets it: each file
// or folder made in it from then on carries an access list that gives the user `user` the rights
// `rights` (user:NAME:RIGHTS, with a mask that lets them through); its owner's entry is rwx, its
// group's and everyone's are those of the folder's mode. The system then narrows a new file by the
// mode it is made with alone, not by the umask. True when the file system took the list.
bool ShareNewEntriesByDefaultAccessList(const std::string& path, uid_t user, mode_t rights);

// Makes the folder at `path` the user's own, of her own group and the mode `mode`, shared with
// another member (nobody) by its access list to read, enter and write (user:nobody:rwx), as a file
// manager's sharing does. True when every step worked; giving it to her needs the superuser's
// rights where it is another's.
bool ShareHerFolderWithAMember(const std::string& path, mode_t mode);

}  // namespace testsupport
