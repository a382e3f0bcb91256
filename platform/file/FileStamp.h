#pragma once

// What a file on disk was when a program last read or wrote it: which file (device and inode),
// its size, its modification time, its change time, a digest of its bytes and who may read and
// write it (its rights, taken from the same descriptor as the rest: the next save gives them to the
// file it writes). The change time cannot be set back by a program, so an edit in place that keeps
// the size and restores the modification time is seen too. A save compares it with the file as it
// is now, so that a change another program (or another copy of the same program) made in between is
// not overwritten without a word. Quendral, Gorvath and Wispel ask by the same rule (ChangedSince).

#include "platform/file/FileRights.h"

#include <cstddef>
#include <optional>
#include <string>

namespace platform::file {

struct FileStamp {
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    // A 64-bit digest of the bytes, when the file is a regular file that could be read.
    bool digested = false;
    unsigned long long digest = 0;
    // Its mode, owner, group and access list (FileRights::known false where they could not be read).
    FileRights rights;

    // The file as it is now; `exists` is false when it cannot be looked at (missing, no access).
    static FileStamp Of(const std::string& path);
    // The same for the file `name` inside the folder open as `folderFd`.
    static FileStamp At(int folderFd, const std::string& name);
    // The file at `path` as it is before a reader that takes at most `maxBytes` reads it: one larger
    // is stamped without its bytes, since the reader refuses it unread (a file of any size put at
    // the name then costs nothing to look at).
    static FileStamp BeforeReading(const std::string& path, std::size_t maxBytes);
    // The same for the file `name` inside the folder open as `folderFd`. Also for the stamp taken
    // right after a save wrote the file: another member may have put a file of any size at its name
    // in between, and one larger than the reader takes cannot be what the save wrote.
    static FileStamp AtBeforeReading(int folderFd, const std::string& name, std::size_t maxBytes);
    // The file open as `fd`, looked at through that descriptor alone (its bytes read through a fresh
    // opening of the file it holds, /proc/self/fd) and never by a name: for the file a program has
    // just written and put in place, whatever another member gave its name to since. One larger
    // than `maxBytes` is stamped without its bytes: it is no longer what was written, and a file of
    // any size costs nothing to look at.
    static FileStamp OfOpened(int fd, std::size_t maxBytes);
    // The file at `path` as it is now, to be compared with `stamp` (ChangedSince): its bytes are
    // digested only where they alone can tell whether it holds what was stamped, that is where it
    // shows the stamped size but differs in anything else (another device or inode, other times or
    // rights). A file of another size is told at once, however large it is.
    static FileStamp Against(const std::string& path, const FileStamp& stamp);
    // The same for the file `name` inside the folder open as `folderFd`.
    static FileStamp AtAgainst(int folderFd, const std::string& name, const FileStamp& stamp);

    bool operator==(const FileStamp&) const = default;
};

// The digest a stamp holds of a file's bytes, of `size` bytes in memory: the same bytes read from a
// file give the same digest (DigestOfOpened).
unsigned long long DigestOfBytes(const void* data, std::size_t size);
// The same of the bytes of the file open as `fd`, from its start, read a block at a time (never held
// whole); nothing when they cannot be read.
std::optional<unsigned long long> DigestOfOpened(int fd);

// True when the file at `path` is there now and no longer holds the bytes stamped: replaced by
// other bytes, grown, shrunk or written since. Its bytes are read only where its size is the stamped
// one and something else differs (FileStamp::Against). A file that is gone since loses nothing when
// it is written again, and a stamp of a missing file knew nothing to keep; both give false. So does
// a file that holds the very bytes stamped, whatever else changed: the same file on a stick or share
// that was unmounted and mounted again (a FAT file system numbers its files anew at each mount), a
// copy put back, or the file whose rights alone changed (a chmod, a chown, a backup tool's second
// name for it): nothing is lost when it is written.
bool ChangedSince(const std::string& path, const FileStamp& stamp);
// The same for the file as it is now, stamped as `now` (by FileStamp::Against, or with its bytes).
bool ChangedSince(const FileStamp& now, const FileStamp& stamp);

}  // namespace platform::file
