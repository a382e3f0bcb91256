/*
 * Derives the program's folders and file names from one path: the override when it is set,
 * otherwise the executable's own path. Nothing is cached apart from the override, so a call to
 * SetProgramPath takes effect at the next query. The path helpers work on the text alone and do
 * not look at the disk.
 */
#include "workbench/config/ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace {

std::string& OverriddenProgramPath()
{
    static std::string path;
    return path;
}

std::string ExecutablePath()
{
    // Qt knows the path only once an application object exists; before that the Linux link to the
    // running executable is read. If that fails too, the path is empty and DataFolder becomes
    // relative.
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

// Position of the extension's dot in the file-name part, npos when there is none.
std::size_t ExtensionDot(const std::string& path)
{
    // A dot in a folder name does not count: "/opt/app.d/tool" has no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && dot >= nameStart ? dot : std::string::npos;
}

}  // namespace

std::string ProgramPath()
{
    const std::string& overridden = OverriddenProgramPath();
    return overridden.empty() ? ExecutablePath() : overridden;
}

void SetProgramPath(const std::string& path)
{
    OverriddenProgramPath() = path;
}

std::string ProgramFolder()
{
    return FolderOf(ProgramPath());
}

std::string DataFolder()
{
    return ProgramFolder() + "QuarvDB/";
}

std::string SettingsFilePath()
{
    const std::string path = ProgramPath();
    const std::size_t dot = ExtensionDot(path);
    return (dot == std::string::npos ? path : path.substr(0, dot)) + ".INI";
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = ExtensionDot(path);
    // Only the last extension goes: "/a/b.tar.gz" gives "b.tar", while ".x" gives an empty name.
    return path.substr(nameStart, dot == std::string::npos ? std::string::npos : dot - nameStart);
}

bool IsPlainFileName(const std::string& name)
{
    // The length 3 is needed because the text contains a NUL, at which a plain literal would end.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
