#include "pages/model/ProjectPaths.h"

#include "pages/model/ProjectState.h"

#include <QCoreApplication>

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

// The folder's own entry: with its final "/" the path would name what a link there points at.
std::string FolderEntry(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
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

void SetProjectPath(const std::string& path)
{
    // An empty path would put the picture folders at the root of the file system.
    if (path.empty()) {
        return;
    }
    ProjectState& project = Project();
    project.projectPath = path;
    if (project.projectPath.empty() || project.projectPath.back() != '/') {
        project.projectPath += '/';
    }
    project.imagePath = project.projectPath + "Resouce_img/";
    project.widgetImagePath = project.projectPath + "Widget_img/";
    std::error_code error;
    std::filesystem::create_directory(project.imagePath, error);
    std::filesystem::create_directory(project.widgetImagePath, error);
}

std::string PictureFolderLink(const std::string& folder)
{
    const std::string path = FolderEntry(folder);
    if (path.empty()) {
        return {};
    }
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) || error) {
        return {};
    }
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    return error ? std::string("?") : target.string();
}

std::string LinkedPictureFolderText(const std::string& folder, const std::string& link)
{
    return "picture folder \"" + FolderEntry(folder) + "\" is a link to another folder (\"" + link + "\")";
}

void ResetProjectGlobals()
{
    ProjectState& project = Project();
    project.projectName.clear();
    project.projectPath.clear();
    project.startPageName.clear();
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
