// The folder New Project makes: held open from when it is made, and removed with what New Project
// put in it when the project is closed without ever being saved.
//
// The folder lies where the user chose, often a team's folder that others may write, where any
// member may rename an entry or put another folder in its place. So the folder is known by the
// descriptor held since it was made (its device and inode), never by its path again: whatever
// now bears its name is left alone, and only what New Project made (the folder and its picture
// folders) goes, with the files the program put in those, never a folder someone moved in.

#include "pages/designer/CMainFrame.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/model/ProjectPaths.h"
#include "pages/packer/PackerContract.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FolderLock.h"
#include "platform/file/FolderWalk.h"
#include "platform/ui/MessageBox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace pages::designer {

namespace {

// The picture folders New Project makes in the project folder (see model::SetProjectPath).
constexpr const auto& kPictureFolders = model::kPictureFolderNames;

constexpr int kHoldFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folder `name` in the held folder `parent`, held without following a link; false when it is
// no real folder of the effective user's.
bool HoldOwnFolderIn(const platform::file::HeldFolder& parent, const std::string& name,
                     platform::file::HeldFolder& held)
{
    held.Hold(::openat(parent.Fd(), name.c_str(), kHoldFlags));
    held.path = parent.PathOf(name);
    struct stat status {};
    return held.Fd() >= 0 && ::fstat(held.Fd(), &status) == 0 && status.st_uid == ::geteuid();
}

// Whether the held folder holds nothing but the names given (none: nothing at all).
bool HoldsOnly(const platform::file::HeldFolder& folder, const std::vector<std::string>& allowed)
{
    std::vector<std::string> names;
    if (folder.ListNames(names) != 0) {
        return false;
    }
    return std::all_of(names.begin(), names.end(), [&allowed](const std::string& name) {
        return std::find(allowed.begin(), allowed.end(), name) != allowed.end();
    });
}

// True when the held folder holds, directly inside, a file whose name ends in ".xml" in any case.
bool HoldsXmlFile(const platform::file::HeldFolder& folder)
{
    std::vector<std::string> names;
    (void)folder.ListNames(names);
    for (const std::string& name : names) {
        std::string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        struct stat status {};
        if (folded.ends_with(".xml") &&
            (::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode))) {
            return true;
        }
    }
    return false;
}

// Removes the picture folder `name` of the held project folder, held as `picture`, while that name
// still names it: first what the program put in it (the user's own files and links directly
// inside, never followed; the save's staging folders that no run holds), then the folder, when
// that left it empty. A folder someone put in it stays, and the picture folder with it.
void RemovePictureFolder(const platform::file::HeldFolder& project, const std::string& name,
                         const platform::file::HeldFolder& picture)
{
    if (!platform::file::IsEntryOf(project.Fd(), name, picture.Fd())) {
        return;
    }
    std::vector<std::string> names;
    (void)picture.ListNames(names);
    for (const std::string& entry : names) {
        struct stat status {};
        if (::fstatat(picture.Fd(), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(status.st_mode) &&
            status.st_uid == ::geteuid()) {
            ::unlinkat(picture.Fd(), entry.c_str(), 0);
        }
    }
    platform::file::RemoveUnheldFolders(picture, packer::IsPictureStagingName, packer::IsStagedPictureName);
    if (platform::file::IsEntryOf(project.Fd(), name, picture.Fd())) {
        ::unlinkat(project.Fd(), name.c_str(), AT_REMOVEDIR);
    }
}

// The word for a folder New Project made that is no longer at its name when the project closes:
// nothing was removed, and where it is now.
std::string MadeFolderLeftText(const std::string& path, const std::string& whereNow)
{
    if (UseChinese()) {
        return "新项目未保存就关闭了，但为它创建的文件夹没有被删除：\r\n" + path +
               "\r\n已不是那个文件夹（创建之后被移动或替换过），那里的东西都没有动。" +
               (whereNow.empty() ? std::string() : "\r\n为项目创建的文件夹现在是：\r\n" + whereNow);
    }
    return "The new project was closed without saving, but the folder made for it was not removed:\r\n" + path +
           "\r\nis no longer that folder (it was moved or replaced since it was made), and nothing there was "
           "touched." +
           (whereNow.empty() ? std::string() : "\r\nThe folder made for the project is now:\r\n" + whereNow);
}

}  // namespace

void CMainFrame::NoteProjectCreated(const std::string& folder)
{
    m_madeProjectFolder.reset();
    m_createdProjectSaved = false;
    auto made = std::make_unique<MadeProjectFolder>();
    const auto [parentPath, name] = platform::file::SplitFolderPath(folder);
    made->name = name;
    if (made->name.empty() || made->name == "." || made->name == ".." ||
        !platform::file::HoldFolderPath(parentPath, made->parent) ||
        !HoldOwnFolderIn(made->parent, made->name, made->folder) ||
        model::MatchProjectFolder(made->folder) == model::ProjectFolderMatch::Another) {
        return;
    }
    // Just made, it holds the picture folders and nothing else, and they hold nothing.
    static_assert(std::size(kPictureFolders) == std::extent_v<decltype(MadeProjectFolder::pictures)>);
    for (std::size_t i = 0; i < std::size(kPictureFolders); ++i) {
        if (!HoldOwnFolderIn(made->folder, kPictureFolders[i], made->pictures[i])) {
            made->pictures[i].Hold(-1);
        } else if (!HoldsOnly(made->pictures[i], {})) {
            return;
        }
    }
    if (!HoldsOnly(made->folder, std::vector<std::string>(std::begin(kPictureFolders), std::end(kPictureFolders)))) {
        return;
    }
    m_madeProjectFolder = std::move(made);
}

void CMainFrame::RemoveUnsavedProjectFolder()
{
    // Only a folder New Project made in this run and that was never saved; an opened folder
    // is never removed, whatever it holds.
    const std::unique_ptr<MadeProjectFolder> made = std::move(m_madeProjectFolder);
    if (made == nullptr || m_createdProjectSaved) {
        return;
    }
    if (!platform::file::IsEntryOf(made->parent.Fd(), made->name, made->folder.Fd())) {
        // Removed meanwhile, nothing is left to say; moved or replaced, the user learns where it is.
        struct stat status {};
        if (::fstat(made->folder.Fd(), &status) == 0 && status.st_nlink > 0) {
            const std::string whereNow = platform::file::LinkTextAt(AT_FDCWD, made->folder.ProcPathOf(""));
            platform::ui::ShowMessageBox(MadeFolderLeftText(made->parent.PathOf(made->name), whereNow), BoxCaption(),
                                         platform::ui::MbOk | platform::ui::MbIconExclamation);
        }
        return;
    }
    if (HoldsXmlFile(made->folder)) {
        return;
    }
    for (std::size_t i = 0; i < std::size(kPictureFolders); ++i) {
        if (made->pictures[i].Fd() >= 0) {
            RemovePictureFolder(made->folder, kPictureFolders[i], made->pictures[i]);
        }
    }
    // Anything else in it (put there since) keeps the folder: only an empty one is removed.
    if (platform::file::IsEntryOf(made->parent.Fd(), made->name, made->folder.Fd())) {
        ::unlinkat(made->parent.Fd(), made->name.c_str(), AT_REMOVEDIR);
    }
}

}  // namespace pages::designer
