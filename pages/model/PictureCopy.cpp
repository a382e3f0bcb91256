#include "pages/model/PictureCopy.h"

#include "pages/model/PageStrings.h"
#include "pages/model/PictureFile.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FileReader.h"
#include "platform/file/FileStamp.h"
#include "platform/file/HeldFolder.h"
#include "platform/file/OtherUsers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

namespace pages::model {

namespace {

namespace fs = std::filesystem;

// Whether the file `name` in the held folder (a link of that name is not followed) holds exactly
// `bytes`; a file of another size is not read.
bool HoldsBytes(const platform::file::HeldFolder& folder, const std::string& name, const std::string& bytes)
{
    const platform::file::FileDescriptor fd(
        ::openat(folder.Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) != bytes.size()) {
        return false;
    }
    std::string held(bytes.size(), '\0');
    std::size_t got = 0;
    while (got < held.size()) {
        const ssize_t read = ::read(fd.Get(), held.data() + got, held.size() - got);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(read);
    }
    return held == bytes;
}

void ReportFailure(const std::string& source, const std::string& reason)
{
    platform::ui::ShowMessageBox(
        "The picture could not be copied into the project's picture folder:\r\n" + source + "\r\n" + reason,
        platform::ui::AppStrings().Get(IdsAppName), platform::ui::MbOk | platform::ui::MbIconExclamation);
}

// The chosen picture `name` in the held picture folder is one this window put there (or found there
// with the bytes chosen): known by those bytes, so that the folder is told again where the project's
// folder comes back under other identities (TakeProjectFolder, which checks the bytes of what it
// finds). The file at the name is only looked at, never read: another member who may write the
// folder may have put a file of any size there meanwhile.
void RememberChosenPicture(const platform::file::HeldFolder& folder, const std::string& name, const std::string& bytes)
{
    struct stat status {};
    if (::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) != bytes.size()) {
        return;
    }
    Project().chosenPictureFiles[name] = {
        static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
        static_cast<long long>(bytes.size()), platform::file::DigestOfBytes(bytes.data(), bytes.size())};
}

// The file name after the last "\" or "/".
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::string> CopyIntoPictureFolder(const std::string& chosenPath)
{
    if (Project().imagePath.empty()) {
        SetProjectPath(GetProjectPath());
    }
    const std::string folder = Project().imagePath;
    // The copy is written into the picture folder, held open once checked: a link there (a
    // project folder received as an archive may hold one, or someone else who may write the
    // project folder may put one there meanwhile) would have it write into the folder the link
    // points at, a folder of the user's. Nothing is copied then, and the widget keeps its picture.
    // Only into the folder the project was made in or opened from: in a folder others may write, a
    // member may have renamed another folder of the user's to the project folder's name, or to the
    // picture folder's (HoldPictureFolder asks TakeProjectFolder and TakePictureFolder).
    HeldPictureFolder pictures;
    const PictureFolderHold hold = HoldPictureFolder(folder, pictures);
    if (hold.another) {
        ReportFailure(chosenPath, "the project's picture folder \"" + platform::file::FolderEntryPath(folder) +
                                      "\" is no longer the folder the project was made in or opened from; another "
                                      "folder was put in its place.\r\nNothing was copied, and the widget keeps its "
                                      "picture.");
        return std::nullopt;
    }
    if (hold.refused) {
        ReportFailure(chosenPath, "the project's folder \"" + platform::file::FolderEntryPath(GetProjectPath()) +
                                      "\" is no longer the folder the project was made in or opened from; another "
                                      "folder was put in its place.\r\nNothing was copied, and the widget keeps its "
                                      "picture.");
        return std::nullopt;
    }
    if (!hold.link.empty()) {
        ReportFailure(chosenPath, "the project's " + LinkedPictureFolderText(folder, hold.link) +
                                      ". A picture is copied into the picture folder, never into a folder a link "
                                      "points at.\r\nNothing was copied, and the widget keeps its picture.\r\n"
                                      "Replace the link with a real folder (copy into it the pictures the project "
                                      "needs) and choose the picture again.");
        return std::nullopt;
    }
    if (!hold.held) {
        ReportFailure(chosenPath, hold.reason);
        return std::nullopt;
    }
    const fs::path chosen(chosenPath);
    struct stat chosenFolder {};
    struct stat held {};
    if (::stat(chosen.parent_path().c_str(), &chosenFolder) == 0 && ::fstat(pictures.folder.Fd(), &held) == 0 &&
        chosenFolder.st_dev == held.st_dev && chosenFolder.st_ino == held.st_ino) {
        return chosenPath;
    }
    // The chosen file is read by the file layer's reader: a link another member made in a folder
    // the team may write is not followed (the file of the user's it leads to would be copied
    // where the team reads it), a named pipe or a device is not opened (a pipe would wait for a
    // writer for good, a device never end), and a file larger than any picture is not read.
    int chosenFd = -1;
    if (const platform::file::FileResult opened = platform::file::OpenFileToRead(chosenPath, chosenFd); !opened) {
        ReportFailure(chosenPath, opened.reason);
        return std::nullopt;
    }
    // A picture only she may read is copied for her alone (0600), so that the project's folder,
    // which the team may read, does not show it: judged on the file opened, where it really stands,
    // whatever links or folders the path went through (another member may have renamed her private
    // photo to the name she picks). As for the exported pictures, a picture that only its road keeps
    // from others counts only where others may reach the picture folder.
    const bool onlyTheUsers = platform::file::OnlyTheUserMayReadWhereItGoes(
        chosenFd, platform::file::OthersMayReachOpened(pictures.folder.Fd()));
    std::string bytes;
    if (const platform::file::FileResult read = platform::file::ReadOpenedFile(chosenFd, MaxPictureFileBytes, bytes);
        !read) {
        ReportFailure(chosenPath, read.reason);
        return std::nullopt;
    }
    const std::string name = FileNameOf(chosenPath);
    if (name.empty() || name == "." || name == "..") {
        ReportFailure(chosenPath, "the path names no file");
        return std::nullopt;
    }
    const fs::path namePath(name);
    const std::string stem = namePath.stem().string();
    const std::string extension = namePath.extension().string();
    // A bounded search: past this many differing files of the same name something is wrong.
    for (int n = 0; n < 10000; ++n) {
        const std::string candidate = n == 0 ? name : stem + "_" + std::to_string(n) + extension;
        // A name taken is skipped, unless it holds these very bytes; a link that leads somewhere
        // counts as taken (it is not read through), one that leads nowhere as free.
        struct stat existing {};
        if (::fstatat(pictures.folder.Fd(), candidate.c_str(), &existing, 0) == 0) {
            if (HoldsBytes(pictures.folder, candidate, bytes)) {
                RememberChosenPicture(pictures.folder, candidate, bytes);
                return folder + candidate;
            }
            continue;
        }
        // The copy is the program's own file: a link of its name that points nowhere is replaced,
        // never written through.
        const platform::file::FileResult written = platform::file::WriteFileReplacingIn(
            pictures.folder, candidate, bytes, onlyTheUsers ? std::optional<unsigned>(0600) : std::nullopt);
        if (!written) {
            ReportFailure(chosenPath, written.reason);
            return std::nullopt;
        }
        RememberChosenPicture(pictures.folder, candidate, bytes);
        return folder + candidate;
    }
    ReportFailure(chosenPath, "no free file name is left");
    return std::nullopt;
}

}  // namespace pages::model
