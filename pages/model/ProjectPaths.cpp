#include "pages/model/ProjectPaths.h"

#include "pages/model/ProjectFile.h"
#include "pages/model/ProjectState.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FileStamp.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/OtherUsers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace pages::model {

namespace {

std::string ProgramFolder()
{
    std::string folder;
    if (QCoreApplication::instance() != nullptr) {
        folder = QCoreApplication::applicationDirPath().toStdString();
    } else {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            folder = program.parent_path().string();
        }
    }
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

}  // namespace

std::string GetAppPath()
{
    ProjectState& project = Project();
    if (project.appPath.empty()) {
        project.appPath = ProgramFolder();
    }
    return project.appPath;
}

std::string GetProjectPath()
{
    ProjectState& project = Project();
    if (project.projectPath.empty()) {
        project.projectPath = GetAppPath();
    }
    return project.projectPath;
}

namespace {

// The project folder becomes `path`, the picture folders its two; false for an empty path, which
// would put the picture folders at the root of the file system.
bool SetProjectPaths(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    ProjectState& project = Project();
    project.projectPath = path;
    if (project.projectPath.back() != '/') {
        project.projectPath += '/';
    }
    project.imagePath = project.projectPath + kPictureFolderNames[0] + "/";
    project.widgetImagePath = project.projectPath + kPictureFolderNames[1] + "/";
    return true;
}

// When the file or folder open as `fd` was made, in nanoseconds since the epoch; 0 where the file
// system does not tell.
long long BirthOf(int fd)
{
    struct statx status {};
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &status) != 0 ||
        (status.stx_mask & STATX_BTIME) == 0) {
        return 0;
    }
    return static_cast<long long>(status.stx_btime.tv_sec) * 1000000000LL + status.stx_btime.tv_nsec;
}

// Whether the folder `status`, open as `fd`, is the one known as `device`, `inode` and `born`: the
// same device and inode, made at the same time where both times are known. A folder removed frees
// its inode number, and a folder made afterwards (a copy put in its place) may get it.
bool IsKnownFolder(const struct stat& status, int fd, unsigned long long device, unsigned long long inode,
                   long long born)
{
    if (static_cast<unsigned long long>(status.st_dev) != device ||
        static_cast<unsigned long long>(status.st_ino) != inode) {
        return false;
    }
    const long long now = BirthOf(fd);
    return born == 0 || now == 0 || now == born;
}

// Remembers the folder open as `fd` as the project's picture folder of index `index`; one that
// cannot be looked at is not known.
void RememberPictureFolder(std::size_t index, int fd)
{
    ProjectState::KnownFolder& known = Project().knownPictureFolders[index];
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode)) {
        known = {};
        return;
    }
    known = {true, static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
             BirthOf(fd)};
}

// Opens the picture folder of index `index` in the held project folder without following a link;
// -1 when there is none.
int OpenPictureFolderIn(const platform::file::HeldFolder& projectFolder, std::size_t index)
{
    return ::openat(projectFolder.Fd(), kPictureFolderNames[index], O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The largest picture known by its bytes as a project opens: a larger file in a picture folder is
// not read and not known (the folder is still told by the other pictures it holds). Far above what
// a save exports or a page shows (a full-HD page stored without compression, 32 bits a pixel, is
// 8 MB), so that the open of a large project reads its pictures and no more, and a film or a disk
// image left in a picture folder does not hold it up.
constexpr long long kMaxPictureBytesKnownAtOpen = 16LL * 1024 * 1024;

// Whether a file looked at as `status` (its entry, a link not followed) can tell the picture folder
// that holds it by its bytes: a regular file of the user's that holds something (an empty file tells
// nothing), not larger than kMaxPictureBytesKnownAtOpen.
bool TellsItsFolder(const struct stat& status)
{
    return S_ISREG(status.st_mode) && status.st_uid == ::geteuid() && status.st_size > 0 &&
           static_cast<long long>(status.st_size) <= kMaxPictureBytesKnownAtOpen;
}

// The pictures of the user's that the picture folder open as `fd` holds now (TellsItsFolder), each
// known by its bytes (KnownFileOf): every file is looked at by its entry, and one that can tell the
// folder is opened once without following a link and read once to its end. None for a folder that
// cannot be read.
std::map<std::string, ProjectState::KnownFile> PicturesHeldIn(int fd)
{
    std::map<std::string, ProjectState::KnownFile> pictures;
    std::vector<std::string> names;
    if (fd < 0) {
        return pictures;
    }
    (void)platform::file::ListNamesIn(fd, names);
    for (const std::string& name : names) {
        struct stat entry {};
        if (::fstatat(fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !TellsItsFolder(entry)) {
            continue;
        }
        const platform::file::FileDescriptor file(
            ::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0 || !TellsItsFolder(status)) {
            continue;
        }
        const ProjectState::KnownFile known = KnownFileOf(file.Get());
        if (known.size > 0) {
            pictures.emplace(name, known);
        }
    }
    return pictures;
}

// Remembers the picture folders that stand in the held project folder now (a link is no folder: one
// of that name is not known): those of a project made, opened or put back are the project's,
// whatever they hold. A folder put at either name afterwards is not (TakePictureFolder). The
// pictures of the user's each holds are known with it (ProjectState::picturesHeldAtOpen).
void RememberPictureFoldersIn(const platform::file::HeldFolder& projectFolder)
{
    for (std::size_t i = 0; i < std::size(kPictureFolderNames); ++i) {
        const platform::file::FileDescriptor folder(OpenPictureFolderIn(projectFolder, i));
        RememberPictureFolder(i, folder.Get());
        Project().picturesHeldAtOpen[i] = Project().knownPictureFolders[i].known
                                              ? PicturesHeldIn(folder.Get())
                                              : std::map<std::string, ProjectState::KnownFile>{};
    }
}

// Makes the picture folders inside the held project folder; one that exists stays. One made here
// (an empty folder of the user's) is remembered as the project's; one that stood there already is
// remembered as it stands, when none is known yet.
void MakePictureFoldersIn(const platform::file::HeldFolder& projectFolder)
{
    ProjectState& project = Project();
    for (std::size_t i = 0; i < std::size(kPictureFolderNames); ++i) {
        const bool made = ::mkdirat(projectFolder.Fd(), kPictureFolderNames[i], 0777) == 0;
        const platform::file::FileDescriptor folder(OpenPictureFolderIn(projectFolder, i));
        if (made && platform::file::IsEmptyFolderOfTheUser(folder.Get())) {
            RememberPictureFolder(i, folder.Get());
        } else if (!project.knownPictureFolders[i].known) {
            RememberPictureFolder(i, folder.Get());
        }
    }
}

}  // namespace

void SetProjectPath(const std::string& path)
{
    if (!SetProjectPaths(path)) {
        return;
    }
    platform::file::HeldFolder projectFolder;
    if (platform::file::HoldFolderPath(Project().projectPath, projectFolder) &&
        MatchProjectFolder(projectFolder) != ProjectFolderMatch::Another) {
        MakePictureFoldersIn(projectFolder);
    }
}

void SetProjectPath(const std::string& path, const platform::file::HeldFolder& projectFolder)
{
    if (SetProjectPaths(path)) {
        RememberProjectFolder(projectFolder);
        MakePictureFoldersIn(projectFolder);
    }
}

namespace {

// The held folder becomes the one known as the project's; its picture folders are not known yet.
bool RememberProjectFolderOnly(const platform::file::HeldFolder& folder)
{
    ProjectState& project = Project();
    for (ProjectState::KnownFolder& known : project.knownPictureFolders) {
        known = {};
    }
    struct stat status {};
    if (folder.Fd() < 0 || ::fstat(folder.Fd(), &status) != 0) {
        project.knownFolderPath.clear();
        return false;
    }
    project.knownFolderPath = GetProjectPath();
    project.knownFolderDevice = static_cast<unsigned long long>(status.st_dev);
    project.knownFolderInode = static_cast<unsigned long long>(status.st_ino);
    project.knownFolderOwner = static_cast<unsigned>(status.st_uid);
    project.knownFolderBorn = BirthOf(folder.Fd());
    return true;
}

// The files this window put into the picture folder of index `index` (kPictureFolderNames): the
// chosen pictures it copied into "Resouce_img", the pictures its saves exported into "Widget_img".
std::map<std::string, ProjectState::KnownFile>& PictureFilesPutIn(std::size_t index)
{
    return index == 0 ? Project().chosenPictureFiles : Project().exportedPictureFiles;
}

// Finds the files this window put into a picture folder (`files`) in the folder open as `fd`: a
// name there that holds a regular file of the user's (a link is not followed) with the very bytes
// known is known as that file from now on; the other names are forgotten, since no file there is
// one this window put there. How many were found.
std::size_t FindKnownFilesIn(int fd, std::map<std::string, ProjectState::KnownFile>& files)
{
    std::size_t found = 0;
    for (auto it = files.begin(); it != files.end();) {
        const platform::file::FileDescriptor file(
            fd < 0 ? -1 : ::openat(fd, it->first.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        const bool candidate = file.Get() >= 0 && it->second.size >= 0 && ::fstat(file.Get(), &status) == 0 &&
                               S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
                               static_cast<long long>(status.st_size) == it->second.size;
        const ProjectState::KnownFile now = candidate ? KnownFileOf(file.Get()) : ProjectState::KnownFile{};
        if (candidate && now.size == it->second.size && now.digest == it->second.digest) {
            it->second = now;
            ++found;
            ++it;
        } else {
            it = files.erase(it);
        }
    }
    return found;
}

// Whether the folder open as `fd` holds any of the pictures `held` under its name: a regular file of
// the user's (a link is not followed) with the very bytes known. The pictures are looked for one
// after the other until one is found, so that the folder is read no more than it takes.
bool HoldsAnyOf(int fd, const std::map<std::string, ProjectState::KnownFile>& held)
{
    for (const auto& [name, known] : held) {
        const platform::file::FileDescriptor file(
            ::openat(fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat status {};
        if (file.Get() < 0 || known.size < 0 || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid() || static_cast<long long>(status.st_size) != known.size) {
            continue;
        }
        const ProjectState::KnownFile now = KnownFileOf(file.Get());
        if (now.size == known.size && now.digest == known.digest) {
            return true;
        }
    }
    return false;
}

// Whether the picture folder open as `fd`, found in a project folder taken anew where others may
// write, shows by what it holds that it is the project's: a folder of the user's that holds a file
// this window put there (`files`, FindKnownFilesIn) or one of the pictures it held when this window
// opened the project (`heldAtOpen`, HoldsAnyOf), or that holds nothing at all, so that nothing in it
// can be replaced or removed by a save. Then `files` are the ones found there (none, where only a
// picture held at the open shows it); else they stay as they were. A folder of hers that a member
// renamed to the picture folder's name holds no file with the bytes this window wrote or found
// there.
bool ShowsItselfTheProjects(int fd, std::map<std::string, ProjectState::KnownFile>& files,
                            const std::map<std::string, ProjectState::KnownFile>& heldAtOpen)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
        return false;
    }
    if (platform::file::IsEmptyFolderOfTheUser(fd)) {
        files.clear();
        return true;
    }
    std::map<std::string, ProjectState::KnownFile> found = files;
    if (FindKnownFilesIn(fd, found) == 0 && !HoldsAnyOf(fd, heldAtOpen)) {
        return false;
    }
    files = std::move(found);
    return true;
}

}  // namespace

void RememberProjectFolder(const platform::file::HeldFolder& folder)
{
    if (RememberProjectFolderOnly(folder)) {
        RememberPictureFoldersIn(folder);
    } else {
        for (auto& held : Project().picturesHeldAtOpen) {
            held.clear();
        }
    }
}

ProjectFolderMatch MatchProjectFolder(const platform::file::HeldFolder& folder)
{
    const ProjectState& project = Project();
    if (project.knownFolderPath.empty() || project.knownFolderPath != project.projectPath) {
        return ProjectFolderMatch::Unknown;
    }
    struct stat status {};
    const bool same = folder.Fd() >= 0 && ::fstat(folder.Fd(), &status) == 0 &&
                      IsKnownFolder(status, folder.Fd(), project.knownFolderDevice, project.knownFolderInode,
                                    project.knownFolderBorn);
    return same ? ProjectFolderMatch::Same : ProjectFolderMatch::Another;
}

bool TakeProjectFolder(const platform::file::HeldFolder& folder)
{
    struct stat status {};
    switch (MatchProjectFolder(folder)) {
        case ProjectFolderMatch::Unknown:
            return true;
        case ProjectFolderMatch::Same:
            // Its owner as the save finds it: the one a copy of it put back would show.
            if (::fstat(folder.Fd(), &status) == 0) {
                Project().knownFolderOwner = static_cast<unsigned>(status.st_uid);
            }
            return true;
        case ProjectFolderMatch::Another:
            break;
    }
    // The project's folder under another inode: a folder of the user's, or of the owner the
    // project's folder had (a colleague's project in the team's share, the share mounted again or
    // the folder restored from a copy). The very project file is looked for before the folder
    // becomes the one remembered: that file then is the one remembered too. No one but its owner
    // and the user can have made a file of theirs in it; a folder of another owner is not taken,
    // whatever it holds.
    if (::fstat(folder.Fd(), &status) != 0) {
        return false;
    }
    const bool hers = status.st_uid == ::geteuid();
    if (!hers && status.st_uid != Project().knownFolderOwner) {
        return false;
    }
    if (!(TakeRememberedProjectFileIn(folder) ||
          (hers && platform::file::OnlyTheUserOrRootCouldPutItThere(platform::file::FolderEntryPath(GetProjectPath()),
                                                                    folder.Fd())))) {
        return false;
    }
    // Its picture folders are the project's as they stand in it now where no one else could have put
    // a folder at their names: in a folder of hers that no one else may write. Where others may
    // write it, a member may have renamed a private folder of hers to "Widget_img" inside it before
    // it was put back: there a picture folder is the project's only when what it holds shows it
    // (ShowsItselfTheProjects); else none is known, and it is judged as a folder put there
    // afterwards (TakePictureFolder).
    if (!RememberProjectFolderOnly(folder)) {
        return false;
    }
    const bool onlyTheUsers = platform::file::OnlyTheUserMayWriteOpened(folder.Fd());
    for (std::size_t i = 0; i < std::size(kPictureFolderNames); ++i) {
        const platform::file::FileDescriptor picture(OpenPictureFolderIn(folder, i));
        if (onlyTheUsers) {
            RememberPictureFolder(i, picture.Get());
            (void)FindKnownFilesIn(picture.Get(), PictureFilesPutIn(i));
        } else if (ShowsItselfTheProjects(picture.Get(), PictureFilesPutIn(i), Project().picturesHeldAtOpen[i])) {
            RememberPictureFolder(i, picture.Get());
        }
    }
    return true;
}

bool TakePictureFolder(const platform::file::HeldFolder& projectFolder, const std::string& name,
                       const platform::file::HeldFolder& folder, bool madeNow)
{
    const auto* found = std::find_if(std::begin(kPictureFolderNames), std::end(kPictureFolderNames),
                                     [&name](const char* picture) { return name == picture; });
    if (found == std::end(kPictureFolderNames) || MatchProjectFolder(projectFolder) == ProjectFolderMatch::Unknown) {
        return true;
    }
    const auto index = static_cast<std::size_t>(found - std::begin(kPictureFolderNames));
    ProjectState::KnownFolder& known = Project().knownPictureFolders[index];
    struct stat status {};
    if (folder.Fd() < 0 || ::fstat(folder.Fd(), &status) != 0) {
        return false;
    }
    if (known.known && IsKnownFolder(status, folder.Fd(), known.device, known.inode, known.born)) {
        return true;
    }
    // Another folder than the one known, or none known yet (none stood there when the project was
    // opened or put back). A folder of the user's is taken only where no member can have put it:
    // made just now, or in a project folder only she may write. Another user's folder holds nothing
    // of hers. A folder of hers that others may write is not taken either: a member may have put
    // another project's picture folder of hers there, whose pictures the save would replace.
    // One that shows by what it holds that it is the project's (a file this window put there, or a
    // picture it held there at the open) is the project's own picture folder put back: a copy of the
    // project put in place may give the project's folder the very number the folder it replaced had
    // freed, where the file system tells no time of making, and its picture folders new ones.
    const bool take =
        (madeNow && platform::file::IsEmptyFolderOfTheUser(folder.Fd())) ||
        platform::file::OnlyTheUserMayWriteOpened(projectFolder.Fd()) || status.st_uid != ::geteuid() ||
        ShowsItselfTheProjects(folder.Fd(), PictureFilesPutIn(index), Project().picturesHeldAtOpen[index]);
    if (take) {
        RememberPictureFolder(index, folder.Fd());
    }
    return take;
}

platform::file::FileResult HoldProjectFolder(platform::file::HeldFolder& held, bool& another)
{
    another = false;
    const platform::file::FileResult walked = platform::file::HoldFolderPath(GetProjectPath(), held);
    if (!walked) {
        return walked;
    }
    if (!TakeProjectFolder(held)) {
        another = true;
        held.Hold(-1);
        return platform::file::FileResult::Failure(
            "\"" + platform::file::FolderEntryPath(GetProjectPath()) +
            "\" is no longer the folder the project was made in or opened from; another folder was put in its place");
    }
    return walked;
}

ProjectState::KnownFile KnownFileOf(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return {};
    }
    ProjectState::KnownFile known;
    known.device = static_cast<unsigned long long>(status.st_dev);
    known.inode = static_cast<unsigned long long>(status.st_ino);
    if (S_ISREG(status.st_mode)) {
        if (const std::optional<unsigned long long> digest = platform::file::DigestOfOpened(fd)) {
            known.size = static_cast<long long>(status.st_size);
            known.digest = *digest;
        }
    }
    return known;
}

std::string FolderIdentity(int fd)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        return {};
    }
    return std::to_string(static_cast<unsigned long long>(status.st_dev)) + ":" +
           std::to_string(static_cast<unsigned long long>(status.st_ino));
}

bool HeldPictureFolder::StillInPlace() const
{
    return platform::file::IsEntryOf(parent.Fd(), name, folder.Fd());
}

std::string HeldPictureFolder::LinkNow() const
{
    return platform::file::LinkTextAt(parent.Fd(), name);
}

PictureFolderHold HoldPictureFolder(
    const std::string& folder, HeldPictureFolder& held,
    const std::function<bool(const platform::file::HeldFolder& projectFolder)>& takeProjectFolder)
{
    const std::filesystem::path path(platform::file::FolderEntryPath(folder));
    held.name = path.filename().string();
    if (held.name.empty() || held.name == "." || held.name == "..") {
        return PictureFolderHold{false, {}, std::strerror(EINVAL), false};
    }
    const platform::file::FileResult parent =
        platform::file::HoldFolderPath(path.has_parent_path() ? path.parent_path().string() : ".", held.parent);
    if (!parent) {
        return PictureFolderHold{false, {}, parent.reason, false};
    }
    if (!(takeProjectFolder ? takeProjectFolder(held.parent) : TakeProjectFolder(held.parent))) {
        return PictureFolderHold{false, {}, {}, true};
    }
    const int made = ::mkdirat(held.parent.Fd(), held.name.c_str(), 0777) == 0 ? 0 : errno;
    if (platform::file::HoldFolderIn(held.parent, held.name, held.folder)) {
        held.folder.path = path.string();
        if (!TakePictureFolder(held.parent, held.name, held.folder, made == 0)) {
            held.folder.Hold(-1);
            PictureFolderHold another;
            another.another = true;
            return another;
        }
        return PictureFolderHold{true, {}, {}, false};
    }
    const int error = errno;
    struct stat entry {};
    if (::fstatat(held.parent.Fd(), held.name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode)) {
        const std::string link = held.LinkNow();
        return PictureFolderHold{false, link.empty() ? std::string("?") : link, {}, false};
    }
    // A folder that could not be made is told with the reason it could not.
    return PictureFolderHold{
        false, {}, std::strerror(error == ENOENT && made != 0 && made != EEXIST ? made : error), false};
}

std::string LinkedPictureFolderText(const std::string& folder, const std::string& link)
{
    return "picture folder \"" + platform::file::FolderEntryPath(folder) + "\" is a link to another folder (\"" + link +
           "\")";
}

void ResetProjectGlobals()
{
    ProjectState& project = Project();
    project.projectName.clear();
    project.projectPath.clear();
    project.startPageName.clear();
    project.knownFolderPath.clear();
    project.knownFolderOwner = 0;
    for (ProjectState::KnownFolder& known : project.knownPictureFolders) {
        known = {};
    }
    project.exportedPictureFiles.clear();
    project.chosenPictureFiles.clear();
    for (auto& held : project.picturesHeldAtOpen) {
        held.clear();
    }
    project.imagePath.clear();
    project.widgetImagePath.clear();
    for (const auto& hook : project.resetHooks) {
        if (hook) {
            hook();
        }
    }
    project.projectOpen = false;
    project.readingProject = false;
    project.newSubpage = false;
    project.placeNextPageWindowTopLeft = true;
}

void ResetProjectOnClose()
{
    ResetProjectGlobals();
    ProjectState& project = Project();
    project.screenRect = {0, 0, 100, 100};
    project.DeviceIndex = -1;
    project.controlIdCounter = 0;
    project.idList.clear();
}

}  // namespace pages::model
