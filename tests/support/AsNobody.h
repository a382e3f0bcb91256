#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace testsupport {

// The user "nobody" (65534 where the system names none): the other member of a team in tests
// that hand a link or a folder to another user.
uid_t NobodyUid();
// Its group (65534 where the system names none): the team's group in tests of a team's folder.
gid_t NobodyGid();

// Makes the folder (or file) at `path` the team's: gives it to the team's group (NobodyGid, which
// holds another user than the tests' own, nobody) and the mode `mode`, as `chgrp nogroup PATH;
// chmod MODE PATH` would. Both steps are tried; true when both worked. Giving it to that group
// needs the superuser's rights. A group of the user's own alone (root's group for the tests) lets
// no one else in, whatever its bits say: a team's folder needs a group that holds the team.
bool MakeTeamFolder(const std::string& path, mode_t mode);

// Makes the link `link` to `target` and gives it to `owner` (without following it), as that user
// would have made it; true when both steps worked. Handing it to another user needs the
// superuser's rights.
bool MakeLinkOwnedBy(const std::string& target, const std::string& link, uid_t owner);

// What another member of a team may do in a folder the team may write: renames the folder `path`
// away ("<path>.hers") and makes a folder of his own (nobody's, the mode `mode`) under its name, as
// `mv Proj Proj.hers; mkdir Proj` does. True when every step worked; it needs the superuser's
// rights.
bool PutFolderOfAnotherMemberInPlace(const std::string& path, mode_t mode);

// Runs `action` in a forked child without the rights of the superuser (as "nobody" when the
// tests run as root, as in CI; as the same user otherwise), so that a folder made read-only
// really refuses writes. The action answers "" when all went as expected, or a description of
// what did not; that text (or what went wrong with the child itself) is returned.
// The child only runs `action` and leaves with _exit: no test assertions inside it.
std::string RunWithoutRootRights(const std::function<std::string()>& action);

// Whether another member (nobody, without the superuser's rights) is refused the file at `path` when
// he opens it to read: "" when the system refuses him, else what he got.
std::string NobodyMayNotRead(const std::string& path);

// While it lives, the whole process works with the effective user "nobody" when the tests run as
// root (as in CI), and as its own user otherwise, so that a folder made read-only refuses its
// writes; the effective user comes back at its end. For a window, which a forked child would not
// do for (Qt paints with threads the child lacks), and for calls whose results the test checks.
class EffectivelyNobody {
public:
    EffectivelyNobody();
    ~EffectivelyNobody();
    EffectivelyNobody(const EffectivelyNobody&) = delete;
    EffectivelyNobody& operator=(const EffectivelyNobody&) = delete;
    // The process runs without the rights of the superuser now.
    bool Dropped() const { return m_dropped; }

private:
    bool m_dropped = false;
    bool m_root = false;
};

}  // namespace testsupport
