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

}  // namespace testsupport
