#pragma once

// Reading a file the user named, by the same rule for links as a write (AtomicWriter.h): the path
// is walked part by part, and a link that another user made in a folder that others may write
// (a team's project folder, /tmp) is not followed, so that no other member can have a file of
// the user's own read in its place and put where the team can read it (a picture drawn into a
// project, a file packed for a panel). The user's own links, and those of a folder's owner, are
// followed as the system follows them. The file is opened once; what is read is that file's bytes,
// whatever its name leads to afterwards.

#include "platform/file/FileResult.h"
#include "platform/file/HeldFolder.h"

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::file {

// Opens the regular file `path` for reading and gives its descriptor in `fd` (owned by the
// caller); -1 and the reason when it is refused (a link another user made, as above), missing,
// unreadable or no regular file ("Not a regular file" for a named pipe, a socket or a device, which
// is never opened for reading: a pipe would wait for a writer, a device never end).
FileResult OpenFileToRead(const std::string& path, int& fd);

// The same for the file `name` inside the held folder `folder`.
FileResult OpenFileToReadIn(const HeldFolder& folder, const std::string& name, int& fd);

// Walks the folder path `folder` by the same rule and holds the folder in `held`, so that its
// files are listed and read inside it (OpenFileToReadIn, ReadFileBytesIn) with the folder walked
// once; a refusal ends ", and <what> was not read". Nothing is held on refusal.
FileResult HoldFolderToRead(const std::string& folder, HeldFolder& held, std::string_view what = "the folder");

// Reads the whole file open as `fd` (as OpenFileToRead gives it; closed here) into `bytes`; a file
// larger than `maxBytes` is refused (nothing read). For a caller that looks at the file it opened
// (its owner, its inode) before it takes the bytes.
FileResult ReadOpenedFile(int fd, std::size_t maxBytes, std::string& bytes);

// Reads the whole regular file `path`, opened as above, into `bytes`; a file larger than
// `maxBytes` is refused (nothing read).
FileResult ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string& bytes);

// The same for the file `name` inside the held folder `folder`.
FileResult ReadFileBytesIn(const HeldFolder& folder, const std::string& name, std::size_t maxBytes, std::string& bytes);

}  // namespace platform::file
