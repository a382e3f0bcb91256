/*
 * Keeps the screen scale, the project folder and a replaceable program folder in function-local
 * statics, which hold no lock, and builds picture paths from the two folders. The folder setters
 * store their text unchanged, and the path builders append directly to it, so a folder must
 * already end in "/". Later calls see whatever was set last, so the project folder has to be set
 * before picture attributes are resolved.
 */
#include "pages/player/PlayerState.h"

#include "pages/model/XmlValueForms.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace pages::player {

namespace {

double& ScreenScale()
{
    static double scale = 1.0;
    return scale;
}

std::string& ProjectFolder()
{
    static std::string folder;
    return folder;
}

std::string& OverriddenProgramFolder()
{
    static std::string folder;
    return folder;
}

// Asks Qt only when an application object exists; otherwise, or when Qt gives nothing, the
// kernel's link to the running program is read. Empty when that fails too.
std::string ExecutablePath()
{
    if (QCoreApplication::instance() != nullptr) {
        const QByteArray path = QFile::encodeName(QCoreApplication::applicationFilePath());
        if (!path.isEmpty()) {
            return std::string(path.constData(), static_cast<std::size_t>(path.size()));
        }
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

}  // namespace

double GetScreenScale()
{
    return ScreenScale();
}

void SetScreenScale(double scale)
{
    ScreenScale() = scale;
}

const std::string& GetProjectFolder()
{
    return ProjectFolder();
}

void SetProjectFolder(const std::string& folder)
{
    ProjectFolder() = folder;
}

std::string GetProgramFolder()
{
    const std::string& overridden = OverriddenProgramFolder();
    if (!overridden.empty()) {
        return overridden;
    }
    const std::string path = ExecutablePath();
    const std::size_t slash = path.find_last_of('/');
    // Keeps the slash: "/opt/p/player" gives "/opt/p/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SetProgramFolder(const std::string& folder)
{
    OverriddenProgramFolder() = folder;
}

std::string FolderOfPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string PlainFileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A zero byte would end the path early once it is passed on as a C string.
    if (name == "." || name == ".." || name.find('\0') != std::string::npos) {
        return {};
    }
    return name;
}

std::string ProjectPicturePath(const std::string& value)
{
    return model::ResolvePictureReference(value, GetProjectFolder() + "Resouce_img/");
}

std::string ProgramPicturePath(const std::string& value)
{
    const std::string name = PlainFileName(value);
    return name.empty() ? std::string() : GetProgramFolder() + "image/" + name;
}

}  // namespace pages::player
