#include "pages/model/ProjectPaths.h"

#include "pages/model/ProjectState.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FolderWalk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>

#include <cerrno>
#include <cstring>

#include <filesystem>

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

// Makes the picture folders inside the held project folder; one that exists stays.
void MakePictureFoldersIn(const platform::file::HeldFolder& projectFolder)
{
    for (const char* name : kPictureFolderNames) {
        (void)::mkdirat(projectFolder.Fd(), name, 0777);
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

void RememberProjectFolder(const platform::file::HeldFolder& folder)
{
    ProjectState& project = Project();
    struct stat status {};
    if (folder.Fd() < 0 || ::fstat(folder.Fd(), &status) != 0) {
        project.knownFolderPath.clear();
        return;
    }
    project.knownFolderPath = GetProjectPath();
    project.knownFolderDevice = static_cast<unsigned long long>(status.st_dev);
    project.knownFolderInode = static_cast<unsigned long long>(status.st_ino);
}

ProjectFolderMatch MatchProjectFolder(const platform::file::HeldFolder& folder)
{
    const ProjectState& project = Project();
    if (project.knownFolderPath.empty() || project.knownFolderPath != project.projectPath) {
        return ProjectFolderMatch::Unknown;
    }
    struct stat status {};
    const bool same = folder.Fd() >= 0 && ::fstat(folder.Fd(), &status) == 0 &&
                      static_cast<unsigned long long>(status.st_dev) == project.knownFolderDevice &&
                      static_cast<unsigned long long>(status.st_ino) == project.knownFolderInode;
    return same ? ProjectFolderMatch::Same : ProjectFolderMatch::Another;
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
    if (takeProjectFolder && !takeProjectFolder(held.parent)) {
        return PictureFolderHold{false, {}, {}, true};
    }
    const int made = ::mkdirat(held.parent.Fd(), held.name.c_str(), 0777) == 0 ? 0 : errno;
    if (platform::file::HoldFolderIn(held.parent, held.name, held.folder)) {
        held.folder.path = path.string();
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
