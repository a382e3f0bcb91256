#pragma once

// The machine's accounts as a test makes them for itself: its own lists of users and groups, seen
// in place of /etc/passwd and /etc/group by a forked child alone, so that no test changes the
// machine's accounts or leaves a user or group behind.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs `action` in a forked child that sees `passwd` and `group` (texts in the forms of
// /etc/passwd and /etc/group) in place of the machine's account files: they are mounted over them
// in a private mount namespace of the child, which ends with it (programs it starts see them too).
// The action answers "" when all went as expected, or what did not; that text, or why the child
// could not see those lists (mounting needs the superuser's rights), is returned. No test
// assertions inside the child.
std::string WithOwnAccounts(const std::string& passwd, const std::string& group,
                            const std::function<std::string()>& action);

// WithOwnAccounts among the accounts the tests' own user (the superuser, for the tests) has on a
// desktop where each user has a group of her own: the superuser's group (0) holds the superuser
// alone, and the group of "nobody" (NobodyGid, the team's group in the tests) holds "nobody", another
// member (NobodyUid). The machine's own lists may show others in either (a system account whose
// primary group is 0).
std::string AmongAccountsWhereHerGroupIsHersAlone(const std::function<std::string()>& action);

// Takes the effective user `user`, group `group` and the further groups `others` for the rest of
// the child that calls it, as a user who logged in with them (her own rights only; the real and
// saved ids stay the superuser's, so the child may take his rights back with seteuid(0)); true
// when it worked.
bool ActAs(uid_t user, gid_t group, const std::vector<gid_t>& others = {});

}  // namespace testsupport
