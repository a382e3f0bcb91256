#pragma once

// The one way files are written: the new bytes go to a temporary file beside the target (inside a
// private folder of the write's own there, where others may write the target's folder: see
// below), are flushed to the disk and then renamed over the target in one step. Whoever reads
// the target (or finds it after a crash or a kill) sees either the whole old file or the whole
// new one, never a mix.
//
// A target that is a symbolic link is followed to the file it names: that file gets the new
// bytes (and is the one backed up), and the link stays a link. A link is followed only where it is
// the user's or the superuser's (MayFollowLink, PathWalk.h): in a folder that another user owns or
// may write (a team's folder, /tmp, a folder a member made for the team), any other link, his own
// or the folder owner's, refuses the write. That holds for every link met on the way: the file's
// own name, each folder of its path, and the links met where such a link points; the backup's
// folders too (a backup refused so is not made, and backupReason says why). The folders are held
// open as they are walked, and the write then works inside the folder
// held, never by the path again: a folder of the path that another user swaps for a link after
// the walk does not move the write. A target that exists but is no regular file (a folder, a
// named pipe, a socket, a device) is refused with the reason, and stays as it was. A target that
// exists but that the user may not write (mode 0444 for anyone but the superuser) is refused with
// the system's reason, as opening it for writing would be, although its folder would allow the
// rename.
//
// Temporary files are named ".<target name>~<8 hex digits>.tmp" and live beside the target in a
// folder that only the user may write. In a folder that another user may write too (a team's
// folder, /tmp, or another user's folder written by the superuser), where he could rename a link
// of his own over any name at any moment, the temporary file lives inside a private folder of the
// write's own beside the target (".<target name>~<6 letters or digits>", mode 0700, held open,
// locked and marked as a HeldTempFolder), out of his reach, and is renamed into place from there.
// On a file system that keeps no folder private (one that shows every folder with a mode of its
// own, such as a share mounted with one folder mode for all), no such folder can be had: there the
// temporary file stands beside the target, is filled through its descriptor only, is renamed into
// place only while its name still names it, and the target's name is checked to hold it after the
// rename; where another user put something else there, the write says so, and says whether the
// file at the target's name was replaced by then (FileResult::targetReplaced).
// The temporary file is the user's alone (0600) until it is filled, whatever the umask or the
// folder's default access list; its final rights are decided and given right before the rename
// (FileRights.h: those of the file the program knows at the name, or of the file it replaces, or of
// a new file there), so that another user who may enter the folder and opens each new file as it
// appears never holds a descriptor of a file of hers that only she may read, and a file a member
// exchanged in at her file's name lends the save no wider rights.
// The write holds a lock on its temporary file (and its private folder) until the rename. A run
// killed between creating one and renaming it leaves it behind; the next successful write of the
// same target removes those of that target that are the user's own and that no running write
// holds. Nothing else in the folder is touched: other programs' temporary files, files of a
// similar name the user made, another user's files.

#include "platform/file/FileResult.h"
#include "platform/file/FileStamp.h"
#include "platform/file/HeldFolder.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::file {

struct WriteOptions {
    // When not empty and the target exists: once the new bytes are safely in their temporary
    // file, the old target is kept under this path: as a second name for the old file where the
    // file system allows it (no bytes copied), else as a copy. Either way the backup is put in
    // place by a rename, so an older backup is only ever replaced whole. A backup that cannot be
    // made does not stop the write; its reason is given in backupReason.
    std::string backupPath;
    // When set, names the backup instead of backupPath, from the file that is really replaced
    // (the target once its links are followed), so that a backup can be kept beside that file
    // rather than beside a link that leads to it from another folder.
    std::function<std::string(const std::string& replacedFile)> backupPathFor;
    // For files the program names and writes itself inside a folder it does not fully own (a
    // project folder received from elsewhere): a target that is a symbolic link is not followed
    // but replaced by the new regular file; whatever the link pointed at stays untouched.
    bool replaceLink = false;
    // When set, asked at the last moment, once the new bytes are on the disk and right before they
    // take the target's place, with the file to be replaced as it is then, by its folder (held open)
    // and name: the caller stamps it (FileStamp::AtAgainst; it may be missing). False stops the
    // write, nothing is replaced and the result is `cancelled`. For a program that must not replace
    // a file another program wrote meanwhile.
    std::function<bool(int folderFd, const std::string& name)> mayReplace;
    // When set, the new file's permission bits (0600: the user's alone), exactly, whatever the umask,
    // and not carried over from the file it replaces. Unset, the new file gets the rights of the file
    // the program knows at the name (`known`), or else of the file it replaces when that is the
    // user's own (its mode, group and access list), or else those of a new file in the target's
    // folder: 0666 less the umask, or as the folder's default access list gives them (no wider than
    // another user's file it replaces); see FileRights.h. Either way the new file is the user's alone
    // (0600) from the moment it is made until it is filled, and gets these rights only right before
    // it takes the target's place: whoever opens it as it appears holds nothing of what she saves.
    std::optional<unsigned> permissions;
    // The file the program knows at the target's name, the one it opened or last saved there, as it
    // stamped it (with its rights, FileStamp::rights). The new file gets that file's rights as they
    // are at the moment of the rename where it still stands at the name; where another file stands
    // there (exchanged in by a member, put there with another folder), no wider rights than either.
    std::optional<FileStamp> known;
    // When set, a write that succeeds stamps the new file as it stands once it has taken the
    // target's place (WriteResult::written): through the write's own descriptor of the file it
    // filled, never by the target's name. Where others may write the folder, another user can give
    // that name to a file of his choice (one only the user may read) right after the rename; a
    // program that later acts on "the file it wrote" (sends it, names it to another program) needs
    // to know which file that was.
    bool stampWritten = false;
};

struct WriteResult : FileResult {
    // Set when mayReplace stopped the write (reason empty): the target is as it was.
    bool cancelled = false;
    // Empty when the backup was made or none was asked for or there was nothing to copy.
    std::string backupReason;
    // Where the backup goes (empty when none was asked for, or the write stopped before it).
    std::string backupPath;
    // Set when the new file, looked at once its rights were given, shows narrower rights than it was
    // given: a share that answers a change of mode with success and keeps none, or refuses it. Then
    // rightsGiven and rightsShown hold the two modes (RightsNotKeptNote says it).
    bool rightsNotKept = false;
    unsigned rightsGiven = 0;
    unsigned rightsShown = 0;
    // With stampWritten, after a write that succeeded: the new file once in place (its device and
    // inode, size, times and the digest of its bytes, FileStamp::OfOpened), or a stamp of nothing
    // where it could not be looked at. Stamped without its bytes when it grew since it was filled.
    FileStamp written;
};

// What to tell the user once after a save of `path` that succeeded with `result`: "" where its
// rights held, else that the file system there kept narrower rights than it was given, and the step.
std::string RightsNotKeptNote(const std::string& path, const WriteResult& result);

// Writes `bytes` as the new content of `path`. On failure the target is untouched, no
// temporary file stays behind, and `reason` says why.
WriteResult WriteFileReplacing(const std::string& path, std::string_view bytes, const WriteOptions& options = {});

// The same for content that its maker writes to a path itself: `fill` gets the path of the
// temporary file (existing and empty) and writes the whole content there, plainly (for example
// with WriteWholeFile); the file is then flushed, backed up and renamed as above. That path
// reaches the file through the folder the write holds ("/proc/self/fd/...": the target's folder it
// walked, or the private folder made in it), not through the target's path again, so that a folder
// swapped meanwhile cannot steer the maker elsewhere, and no name another user may take over stands
// on it: it is for writing, not for showing. Where the target's folder keeps no folder private (a
// file system that shows every folder with a mode of its own, in a folder others may write) the
// temporary file stands beside the target, and the path reaches the file itself through its
// descriptor ("/proc/self/fd/N", see IsPathOfTheFileItself), through no folder at all; a maker
// writes into it there, and can neither rename a file over it nor make anything beside it by that
// path. A failure of `fill` is returned as it stands. A maker that instead puts a file of its own in that place
// (renames it over tempPath) must hold an exclusive flock on it from before that rename until
// this call returns: the lock marks a write still running, and an unlocked temporary file of the
// same target is taken for one a killed run left behind.
WriteResult WriteFileReplacingWith(const std::string& path,
                                   const std::function<FileResult(const std::string& tempPath)>& fill,
                                   const WriteOptions& options = {});

// Writes `bytes` as the new content of the file `name` (a plain name, without '/') directly inside
// a folder already held (HoldFolderPath, or a folder the program made and holds), the same way
// but without walking any path again. The file is the program's own: a link of that name is
// replaced by the new file, never followed.
// With `permissions`, the new file takes exactly those bits (WriteOptions::permissions).
FileResult WriteFileReplacingIn(const HeldFolder& folder, const std::string& name, std::string_view bytes,
                                std::optional<unsigned> permissions = std::nullopt);

// The same as WriteFileReplacing for the file `name` (a plain name, without '/') inside a folder
// already held (HoldFolderPath): the path that led to the folder is not walked again, and a link at
// the file's own name is followed by the rule above (or replaced with `replaceLink`).
WriteResult WriteFileReplacingAt(const HeldFolder& folder, const std::string& name, std::string_view bytes,
                                 const WriteOptions& options = {});

// Writes all `size` bytes of `data` to the descriptor `fd`, going on after short writes and
// interruptions; 0 or an errno value.
int WriteAll(int fd, const char* data, std::size_t size);

// Writes `bytes` straight into `path` (created or truncated), with no temporary file: only for
// a path that is itself the temporary file of one of the writes above.
FileResult WriteWholeFile(const std::string& path, std::string_view bytes);

// The same for content handed over piece by piece, so that it never has to be held whole: the
// file is opened at once, each Append writes its piece, Close ends the file and gives the result
// of the whole (the first failure, or success).
class WholeFileWriter {
public:
    explicit WholeFileWriter(const std::string& path);
    ~WholeFileWriter();
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;

    // False once the file could not be opened or a write failed; nothing more is written then.
    bool Append(std::string_view bytes);
    FileResult Close();

private:
    int m_fd = -1;
    int m_error = 0;
};

// Copies the file `source` to `target` the same way. Fails (nothing changed) when the source
// cannot be read or is the target itself.
FileResult CopyFileReplacing(const std::string& source, const std::string& target);

// Whether `fileName` (a name without folder) is one of the temporary files the writer makes
// for a target called `targetName`.
bool IsTemporaryFileNameOf(std::string_view targetName, std::string_view fileName);

// Whether `tempPath`, a path WriteFileReplacingWith gave its maker, reaches the temporary file
// through its descriptor alone, through no folder (see there).
bool IsPathOfTheFileItself(std::string_view tempPath);

// A fresh name of the shape of the temporary files the writer makes for a target called
// `targetName` (IsTemporaryFileNameOf): for a maker that names a thing of its own after one.
std::string NewTemporaryFileNameOf(std::string_view targetName);

// Whether `name` is that of a private folder the writer makes beside a target called `targetName`
// in a folder others may write, to fill its temporary file in: for a maker that puts a thing of its
// own beside the temporary file, and finds it there once a write was killed.
bool IsPrivateFolderNameOf(std::string_view targetName, std::string_view name);

// Removes, in the folder `folder`, the temporary files that killed writes left behind for every
// target whose name `isTarget` accepts, by the rules of the clean-up above: only plain files of the
// effective user that no running write holds. For a program that writes files of ever new names
// into a folder of its own, where no later write of the same name would take them away. The
// folder's path is walked as a write walks it (nothing is removed where it is refused); errors are
// ignored.
void RemoveUnheldLeftovers(const std::string& folder, const std::function<bool(std::string_view targetName)>& isTarget);

}  // namespace platform::file
