#pragma once

// What users other than the effective one may do with a file or a folder, judged from what the
// system shows of it: read it, pass through it, put it at its name. One judgement for every place
// that decides whether a file of the user's may go where others may read it (a picture drawn into
// a project's exported pictures, a file packed for a panel) and whether a folder may be trusted
// with what a program runs by (the packer's folder).

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::file {

// Whether the group `group` holds a user other than the effective one. A right counts as another
// user's unless the system proves that only she holds it: a group is hers alone only where the
// system shows exactly one holder and that holder is her (a member its entry lists, or a user whose
// primary group it is). A group in which the system shows no one (a directory service's group whose
// users it cannot list, a group granted at login), one it cannot name, one with a member it cannot
// name, or one that holds anyone else, holds others: on a desktop where each user has a group of her
// own (and a umask of 002), her group's bits give no one else anything. The lists are looked at only
// until the answer is known: the first member who is not her, or whom the system cannot name, and
// the first user whose primary group it is and who is not her, ends the look (a group listing
// thousands of users is judged at its first); only a group that holds her alone has every user the
// system lists looked at. Each answer is kept for the state of /etc/passwd and /etc/group it was
// found in, and looked up again when either changes; safe to call from any thread.
bool GroupHoldsAnotherUser(gid_t group);

// Whether the file or folder open as `fd` (any descriptor, O_PATH too) carries an access list
// beyond its mode: its entries may let in users its mode does not name, as far as its group bits
// (the list's mask) allow. Only POSIX access lists are read: the extended attribute
// system.posix_acl_access, as setfacl writes it. Where the system hides a file's list, the file counts
// as carrying none: a view that shows no extended attributes (a FUSE file system mounted so), and NFS
// or SMB shares, whose access lists are their own and are not shown through that attribute. One that
// cannot be looked at counts as carrying one.
bool CarriesAccessList(int fd);

// Each judgement below is made on the file or folder open as `fd` (any descriptor, O_PATH too),
// so that its mode and its access list are those of the same file. A right of the group bits counts as another user's where the file carries an
// access list (CarriesAccessList), whatever its group holds, or where its group holds another user
// (GroupHoldsAnotherUser); the right of everyone always does. What cannot be looked at counts as
// open to others.

// Whether a user other than the effective one may read the file: another user's file (its owner
// reads it), or one others have the right to read.
bool OthersMayReadOpened(int fd);

// Whether a user other than the effective one may pass through the folder: another user's folder,
// or one others have the right to enter.
bool OthersMayEnterOpened(int fd);

// Whether users other than the effective one may write the file or folder by its mode or access
// list (its owner aside: who owns it is for the caller to judge).
bool OthersMayWriteOpened(int fd);

// Whether the file or folder is the effective user's and no one else may write it
// (OthersMayWriteOpened): no other user can have put an entry at any name in such a folder. False
// when it cannot be looked at.
bool OnlyTheUserMayWriteOpened(int fd);

// Whether what is directly inside the folder at the absolute path `path` can be reached by a user
// other than the effective one: every folder from the root down to it, itself included, lets others
// pass (OthersMayEnterOpened). False when the path cannot be looked at.
bool OthersMayReach(const std::string& path);

// Whether no user but the effective one and the superuser could have put the entry open as `fd` at
// the absolute path `path`: walked from the root part by part without following a link, the path
// leads to that very entry, and every folder on the way is the user's or the superuser's and no one
// else may write it, or has the sticky bit (/tmp) and the entry in it is the user's or the
// superuser's, so that no one else may rename it. What the entry itself is, and whose, is for the
// caller to judge.
bool OnlyTheUserOrRootCouldPutItThere(const std::string& path, int fd);

// Whether the file or folder is the effective user's or the superuser's.
bool OwnedByTheUserOrRoot(const struct stat& status);

// The absolute path by which the system names the file or folder open as `fd` now (wherever it was
// moved since it was opened, whatever links the path it was opened by went through); empty when
// the system names none (it was removed).
std::string PathOfOpened(int fd);

// Climbs from the folder open as `fd` to the root, folder by folder through "..", handing each
// folder above and the folder climbed from to `step` (the folder held open, its status, the
// entry's status): true when
// the root was reached and every step said yes; false when `fd` is no folder, a folder on the way
// cannot be opened or looked at, or a step said no. The folder is judged where it stands now,
// wherever it was moved since it was opened, and by no path, so that no path's length limits it.
bool ClimbToTheRoot(int fd,
                    const std::function<bool(int folderFd, const struct stat& folder, const struct stat& entry)>& step);

// Whether the folder open as `fd` can be reached by users other than the effective one: it and
// every folder above it, climbed to the root through ".." where it stands now, let others pass
// (OthersMayEnterOpened). A folder whose road cannot be climbed counts as one others may reach.
bool OthersMayReachOpened(int fd);

// The other way round: whether the road of the folder open as `fd` keeps other users out (it, or a
// folder above it, does not let them pass), or cannot be told. What only such a road keeps from
// others is then counted as hers alone, never let through.
bool RoadKeepsOthersOut(int fd);

// Whether the file open as `fd`, standing in a folder whose road keeps others out or not
// (`roadKeepsOthersOut`, RoadKeepsOthersOut of that folder), is one only the user may read: hers
// and others may not read it (OthersMayReadOpened), or hers behind such a road. Another user's file
// is never hers alone: its owner reads it. A file that cannot be looked at counts as hers alone.
bool OnlyTheUserMayReadIn(int fd, bool roadKeepsOthersOut);

// Whether the file open as `fd` is one that only the user may read, judged by the whole road of
// the file where it really stands now, whatever path or links it was opened by: hers with no read
// right for others (OthersMayReadOpened), or hers in a folder that, or any folder above which,
// climbed to the root through "..", does not let others pass (OthersMayEnterOpened). The folder it stands in is the
// one the system names it in now (PathOfOpened), and only while that folder still holds this very
// file. Where the road cannot be told (the file was removed, its folder cannot be opened or no
// longer holds it, a folder above cannot be climbed to), the file counts as hers alone: what is made
// from it is then kept from others, never let through. Another user's file is never hers alone: its
// owner reads it.
bool OnlyTheUserMayReadOpened(int fd);

// Whether what is made of the file open as `fd` (a copy, a picture drawn from it) is to be kept for
// the user alone where it goes: always where others may not read the file itself
// (OthersMayReadOpened); where only its road keeps it from others (OnlyTheUserMayReadOpened), only
// where others may reach the place it goes to (`othersMayReachWhereItGoes`): a copy in her own
// private home keeps its ordinary mode.
bool OnlyTheUserMayReadWhereItGoes(int fd, bool othersMayReachWhereItGoes);

// Whether no user but the effective one and the superuser could change the file or folder open as
// `fd`, or put another in its place: it is the user's or the superuser's, no one else may write it
// (OthersMayWriteOpened), and no one else could have put it where it stands now: for a folder,
// every folder above it, climbed to the root through "..", is the user's or the superuser's and
// no one else may rename the entry in it (as OnlyTheUserOrRootCouldPutItThere judges a path, but
// for a road of any length); for a file, OnlyTheUserOrRootCouldPutItThere at the path the system
// names it by now (PathOfOpened). What a program runs by (its tool folder, the program it starts,
// the settings it reads there) is trusted only where this holds.
bool OnlyTheUserOrRootCouldChange(int fd);

// What lets users other than the effective one and the superuser change the file or folder open as
// `fd`, or put another in its place, as OnlyTheUserOrRootCouldChange judges it, told for the user,
// who may take back only the rights of what is hers: the entries of hers on its road (it, and every
// folder above it where it stands now) that others may write by an access list (`accessLists`), and
// those whose group, holding another user (GroupHoldsAnotherUser), may write them (`groups`), each
// by the path the system names it by now; `other` where anything else lets them too (an entry of
// another user's, one everyone may write, one that cannot be looked at or named). `ownGroup`, where
// `groups` holds any: the name of her own group where the system shows her alone holding it (the
// group to give those entries instead), else empty. Nothing is found for what no one else could
// change.
struct OthersRightsToChange {
    std::vector<std::string> accessLists;
    std::vector<std::string> groups;
    bool other = false;
    std::string ownGroup;
};
OthersRightsToChange WhatLetsOthersChange(int fd);

}  // namespace platform::file
