#include "pages/model/PictureCopy.h"

#include "pages/model/PageStrings.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "platform/file/AtomicWriter.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace pages::model {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

void ReportFailure(const std::string& source, const std::string& reason)
{
    platform::ui::ShowMessageBox(
        "The picture could not be copied into the project's picture folder:\r\n" + source + "\r\n" + reason,
        platform::ui::AppStrings().Get(IdsAppName), platform::ui::MbOk | platform::ui::MbIconExclamation);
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
    // The copy is written into the picture folder: a link there (a project folder received as
    // an archive may hold one) would have it write into the folder the link points at, a folder
    // of the user's. Nothing is copied then, and the widget keeps its picture.
    if (const std::string link = PictureFolderLink(folder); !link.empty()) {
        ReportFailure(chosenPath, "the project's " + LinkedPictureFolderText(folder, link) +
                                      ". A picture is copied into the picture folder, never into a folder a link "
                                      "points at.\r\nNothing was copied, and the widget keeps its picture.\r\n"
                                      "Replace the link with a real folder (copy into it the pictures the project "
                                      "needs) and choose the picture again.");
        return std::nullopt;
    }
    std::error_code error;
    const fs::path chosen(chosenPath);
    if (fs::equivalent(chosen.parent_path(), fs::path(folder), error)) {
        return chosenPath;
    }
    const std::optional<std::string> bytes = ReadAll(chosen);
    if (!bytes) {
        ReportFailure(chosenPath, "the file cannot be read");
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
        const std::string candidate = folder + (n == 0 ? name : stem + "_" + std::to_string(n) + extension);
        if (fs::exists(fs::path(candidate), error)) {
            if (ReadAll(candidate) == bytes) {
                return candidate;
            }
            continue;
        }
        // The copy is the program's own file: a link of its name that points nowhere is replaced,
        // never written through.
        platform::file::WriteOptions options;
        options.replaceLink = true;
        const platform::file::WriteResult written = platform::file::WriteFileReplacing(candidate, *bytes, options);
        if (!written) {
            ReportFailure(chosenPath, written.reason);
            return std::nullopt;
        }
        return candidate;
    }
    ReportFailure(chosenPath, "no free file name is left");
    return std::nullopt;
}

}  // namespace pages::model
