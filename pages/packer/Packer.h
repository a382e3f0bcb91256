#pragma once

// The packer Morvask: packs a page project folder into the zip package "touchpack" and, when
// asked, uploads it to the touch panel's FTP server.

#include <optional>
#include <string>
#include <vector>

namespace pages::packer {

struct PackerResult {
    bool ok = false;
    std::string reason;  // one line, empty on success
    // What a pack left out, as only the user may read it (see PackFolder): entries relative to the
    // project folder, a folder's ending in '/', in the order of their names.
    std::vector<std::string> leftOut;
};

// Packs every regular file of the folder and its sub-folders into a new zip file at zipPath:
// names relative to the folder with "/" (UTF-8, flagged so), contents deflated. Symbolic links
// and special files are skipped, never followed. A file whose name holds a backslash (a folder
// separator to the panel) is refused and nothing is packed. The file is made under a temporary
// name and renamed over zipPath once complete; on failure zipPath is left as it was. What a pack
// killed while it wrote left beside zipPath (its temporary file, the private folder libzip wrote
// in) is removed, as far as it is the user's own and no running pack holds it.
// The project folder may be one the whole team writes, where another member can replace a file by a
// link to a file only the user may read: the folder's path is walked by the writer's rule for links
// (AtomicWriter.h) and held, everything inside is listed through it, and each file is opened as it
// is listed, without following a link. When the package is written each file is opened again the
// same way and must still be the very file listed (its device and inode): a file replaced (by a
// link or another file) between the listing and the write fails the pack, naming the file, and the
// package is not written.
// The package is for the user alone: mode 0600 whatever the umask or an older package's mode.
// Where others may reach the project folder (platform::file::OthersMayReach, judged where the folder
// held stands), a member may have moved a private file or folder of the user's into it, or made
// another folder of hers look like the project: there a file only she may read
// (platform::file::OnlyTheUserMayReadOpened) is left out, and a folder of hers no one else may enter is
// neither entered nor packed; the result names them (`leftOut`). A project folder only she may
// reach is packed whole.
PackerResult PackFolder(const std::string& folder, const std::string& zipPath);

// A folder's identity: its device and inode.
struct FolderId {
    unsigned long long device = 0;
    unsigned long long inode = 0;
};

// "<device>:<inode>" in decimal (as the designer writes it); nothing when the text is not so.
std::optional<FolderId> ParseFolderId(const std::string& text);

// The same as PackFolder, for the very folder `expected` only: the folder reached at `folder` is
// held first and compared, and when it is another one (another user put another folder at that
// name) nothing is packed and the reason says so.
PackerResult PackFolder(const std::string& folder, const std::string& zipPath, const std::optional<FolderId>& expected);

struct FtpLogon {
    std::string host;
    unsigned short port = 21;
    std::string user;
    std::string password;
};

// Uploads the local file in binary mode over a passive data connection, stored under
// remoteName in the logon folder, then ends the session with QUIT. When the server answers
// SIZE for the stored file, a size other than the bytes sent is a failure. Every step waits at
// most ten seconds. The reason of a failure never holds the password.
PackerResult UploadFile(const FtpLogon& logon, const std::string& localFile, const std::string& remoteName);

// The whole run in the tool folder: reads "Init.ini" there, packs the project folder into
// "touchpack" beside it, uploads the package when "bUpload" is "1", and deletes "Init.ini"
// whether all this succeeded or not. When "Init.ini" names the project folder's identity
// ("Projectid"), only that very folder is packed. "Init.ini" is read by the file layer's reader (a regular file
// only, bounded, by the rule for links) and must be the user's own or the superuser's: settings
// another user made (in his folder, or put in a tool folder a team may write) could name a private
// folder of the user's, so they pack nothing and stay where they are. Only the very file read is
// deleted, never another file put at its name meanwhile.
// "Init.ini" is read only in a tool folder that no one but the user and the superuser could change
// (platform::file::OnlyTheUserOrRootCouldChange): elsewhere nothing is read or packed, and the file
// stays.
PackerResult RunPacker(const std::string& toolFolder, const std::string& ftpUser, const std::string& ftpPassword);

}  // namespace pages::packer
