// The main frame's project-level flows: save-all and resave-all, closing the project and the
// program, and the transfer command. The removal of a new project folder that was never saved is
// in CMainFrameNewFolder.cpp.

#include "pages/designer/CMainFrame.h"
#include "pages/designer/CPaldrinApp.h"
#include "pages/designer/CPaldrinDoc.h"
#include "pages/designer/CPaldrinView.h"
#include "pages/designer/DesignerStrings.h"
#include "pages/designer/WidgetOperations.h"
#include "pages/model/GUIbtnlock.h"
#include "pages/model/IdPool.h"
#include "pages/model/PictureExport.h"
#include "pages/model/ProjectFile.h"
#include "pages/model/ProjectPaths.h"
#include "pages/model/ProjectState.h"
#include "pages/packer/PackerContract.h"
#include "platform/file/AtomicWriter.h"
#include "platform/file/FileDescriptor.h"
#include "platform/file/FileReader.h"
#include "platform/file/FolderLock.h"
#include "platform/file/FolderWalk.h"
#include "platform/file/OtherUsers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/xml/XmlFileIo.h"
#include "platform/xml/XmlReader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

namespace pages::designer {

namespace fs = std::filesystem;

namespace {

int Ask(int stringId, unsigned icon)
{
    return platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(stringId), BoxCaption(),
                                        platform::ui::MbYesNoCancel | icon);
}

// Lower-case ASCII, for comparing file names as a case-blind file system would.
std::string Folded(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Where the folder held by `folder` is now, as the system names it; empty when it cannot tell.
std::string WhereNow(const platform::file::HeldFolder& folder)
{
    return platform::file::LinkTextAt(AT_FDCWD, folder.ProcPathOf(""));
}

// The entry `name` directly inside the held folder, its own status (a link not followed).
bool EntryStatus(const platform::file::HeldFolder& folder, const std::string& name, struct stat& status)
{
    return ::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether the file is one of the named files under another name: on a file system blind to
// case, "a.png" and "A.png" are one file.
bool IsANamedFile(const platform::file::HeldFolder& folder, const struct stat& file,
                  const std::multimap<std::string, std::string>& named, const std::string& name)
{
    const auto [first, last] = named.equal_range(Folded(name));
    for (auto it = first; it != last; ++it) {
        struct stat other {};
        if (::fstatat(folder.Fd(), it->second.c_str(), &other, 0) == 0 && other.st_dev == file.st_dev &&
            other.st_ino == file.st_ino) {
            return true;
        }
    }
    return false;
}

// Whether the name is that of a picture a save exports.
bool IsExportedPictureName(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// Whether `stem` is "<something>_<digits>".
bool EndsWithAnId(std::string_view stem)
{
    const std::size_t underscore = stem.rfind('_');
    return underscore != std::string_view::npos && underscore > 0 && underscore + 1 < stem.size() &&
           std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(underscore) + 1, stem.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the name is shaped as the name of a picture a save exports:
// "..._<ID>[_normal|_press|_foreground|_bkground].png".
bool ShapedAsAnExportedPicture(const std::string& name)
{
    if (!IsExportedPictureName(name)) {
        return false;
    }
    const std::string_view stem = std::string_view(name).substr(0, name.size() - 4);
    if (EndsWithAnId(stem)) {
        return true;
    }
    for (const std::string_view suffix : {"_normal", "_press", "_foreground", "_bkground"}) {
        if (stem.size() > suffix.size() && stem.ends_with(suffix) &&
            EndsWithAnId(stem.substr(0, stem.size() - suffix.size()))) {
            return true;
        }
    }
    return false;
}

// Which files a save removes from the picture folder once the project file is written (none that
// the new file names): every other file (Resave All where no one else may write); the pictures the
// file on disk named before as the program names its exports (a plain save where no one else may
// write); or only the pictures a save of this window put there that are still the very files it
// put (where others may write the project folder or the picture folder).
enum class PictureRemoval { EveryFile, NamedBefore, OwnExports };

// Whether the file `status` at `name` in the picture folder is the very picture a save of this
// window put there under that name.
bool IsOwnExport(const std::string& name, const struct stat& status)
{
    const auto& exported = model::Project().exportedPictureFiles;
    const auto it = exported.find(name);
    return it != exported.end() && it->second.device == static_cast<unsigned long long>(status.st_dev) &&
           it->second.inode == static_cast<unsigned long long>(status.st_ino);
}

// Removes regular files directly inside the held picture folder that the project file just written
// does not name (`named`), as `removal` says (sub-folders stay, a link is never followed, what
// cannot be removed is skipped). `before` holds the pictures the file on disk named before. Where
// others may write, another member may have put a folder of the user's at the picture folder's
// name, moved a file of hers into it under a picture's name, or named a file of hers in the team's
// project file: only what this window exported there goes, never a file because a project file
// names it.
void RemoveUnnamedPictures(const platform::file::HeldFolder& folder, const std::set<std::string>& named,
                           const std::set<std::string>& before, PictureRemoval removal)
{
    std::multimap<std::string, std::string> namedFolded;
    for (const std::string& name : named) {
        namedFolded.emplace(Folded(name), name);
    }
    std::vector<std::string> names;
    (void)folder.ListNames(names);
    for (const std::string& name : names) {
        struct stat status {};
        if (!EntryStatus(folder, name, status) || !S_ISREG(status.st_mode) || named.count(name) != 0) {
            continue;
        }
        bool remove = false;
        switch (removal) {
            case PictureRemoval::EveryFile:
                remove = true;
                break;
            case PictureRemoval::NamedBefore:
                remove = before.count(name) != 0 && ShapedAsAnExportedPicture(name);
                break;
            case PictureRemoval::OwnExports:
                remove = IsExportedPictureName(name) && IsOwnExport(name, status);
                break;
        }
        if (remove && !IsANamedFile(folder, status, namedFolded, name) &&
            ::unlinkat(folder.Fd(), name.c_str(), 0) == 0) {
            model::Project().exportedPictureFiles.erase(name);
        }
    }
}

// The exported pictures "Project.xml" in the held project folder names now; none when it is missing
// or unreadable.
std::set<std::string> PicturesNamedOnDisk(const platform::file::HeldFolder& projectFolder)
{
    std::string text;
    if (!platform::file::ReadFileBytesIn(projectFolder, model::ProjectFileName, platform::xml::kMaxXmlDocumentBytes,
                                         text)) {
        return {};
    }
    return model::ExportedPicturesNamed(text);
}

// The exported pictures a plain save may remove where no one else may write: those the project file
// on disk names that the file last read or written here named too.
std::set<std::string> PicturesPutThereByThisProgram(const platform::file::HeldFolder& projectFolder)
{
    const std::set<std::string> known = model::ExportedPicturesNamed(model::RememberedProjectFileBytes());
    std::set<std::string> named;
    for (const std::string& name : PicturesNamedOnDisk(projectFolder)) {
        if (known.count(name) != 0) {
            named.insert(name);
        }
    }
    return named;
}

// The pictures the file on disk names that the picture folder lacks (a save cut short after it
// wrote "Project.xml" leaves them in its staging folder): a save then exports every page.
bool NamedPictureMissing(const platform::file::HeldFolder& projectFolder,
                         const platform::file::HeldFolder& widgetFolder)
{
    for (const std::string& name : PicturesNamedOnDisk(projectFolder)) {
        struct stat status {};
        if (!EntryStatus(widgetFolder, name, status)) {
            return true;
        }
    }
    return false;
}

// A save's pictures are exported into a folder of their own inside the picture folder and put
// in place only once "Project.xml" is written, so that a save that fails leaves the pictures
// on disk matching the file on disk. The folder goes with the object; while it lives the save
// holds it open and locked, so that no other save takes it for one left behind, and it carries
// the mark that tells it from a folder of the user's of a similar name.
class PictureStaging {
public:
    explicit PictureStaging(const platform::file::HeldFolder& widgetFolder)
        : m_widgetFolder(widgetFolder), m_held(widgetFolder, packer::kPictureStagingPrefix)
    {
        model::Designer().m_exportedPictures.clear();
    }
    PictureStaging(const PictureStaging&) = delete;
    PictureStaging& operator=(const PictureStaging&) = delete;

    // Whether the folder was made; when not, the pictures go straight into place.
    bool Staged() const { return m_held.Folder().Fd() >= 0; }
    // The folder the pictures are exported into.
    const platform::file::HeldFolder& ExportFolder() const { return Staged() ? m_held.Folder() : m_widgetFolder; }
    // Whether its name in the picture folder no longer names it (a link or another folder was put
    // in its place): what it holds was still taken from the folder made, never from there.
    bool Replaced() const { return Staged() && !m_held.StillAtItsName(); }
    const std::string& Path() const { return m_held.Path(); }
    // The pictures the export has written into the folder since the last call: they go with the
    // folder unless they were put in place. Only what the save wrote goes; anything else found in
    // the folder stays.
    void TakeExported()
    {
        std::vector<std::string>& exported = model::Designer().m_exportedPictures;
        if (Staged()) {
            for (const std::string& name : exported) {
                m_held.Made(name);
            }
        }
        exported.clear();
    }

    // Each exported picture takes its place in the picture folder (a link of that name is
    // replaced, never followed), moved from the folder held into the folder held. The pictures
    // that could not, with the reason; a folder that could not be read is named with its own.
    std::vector<std::string> PutInPlace()
    {
        std::vector<std::string> failures;
        if (!Staged()) {
            return failures;
        }
        std::vector<std::string> names;
        if (const int error = m_held.Folder().ListNames(names)) {
            failures.push_back(m_held.Path() + ": " + std::strerror(error));
            return failures;
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            struct stat status {};
            // Only the pictures this save exported, the user's own: where the file system keeps no
            // folder private, another member may have put a file of his, or one of hers, into it.
            if (!IsExportedPictureName(name) || !m_held.IsMade(name) || !EntryStatus(m_held.Folder(), name, status) ||
                !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
                continue;
            }
            // What the picture holds is known with it, from the very file that is moved: by its bytes
            // it is found again where the project's folder comes back under other identities.
            const platform::file::FileDescriptor picture(::openat(
                m_held.Folder().Fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
            model::ProjectState::KnownFile known = model::KnownFileOf(picture.Get());
            if (known.device != static_cast<unsigned long long>(status.st_dev) ||
                known.inode != static_cast<unsigned long long>(status.st_ino)) {
                known = {static_cast<unsigned long long>(status.st_dev),
                         static_cast<unsigned long long>(status.st_ino)};
            }
            if (::renameat(m_held.Folder().Fd(), name.c_str(), m_widgetFolder.Fd(), name.c_str()) != 0) {
                failures.push_back(m_widgetFolder.PathOf(name) + ": " + std::strerror(errno));
            } else {
                m_held.MovedOut(name);
                // The picture is this window's own under that name: the file it was in the folder
                // it exported into, the same one after the move.
                model::Project().exportedPictureFiles[name] = known;
            }
        }
        return failures;
    }

    // A failure text of the export names the picture where it was to go.
    std::string InPlace(const std::string& text) const
    {
        const std::string staged = m_held.Path() + "/";
        if (!Staged() || text.compare(0, staged.size(), staged) != 0) {
            return text;
        }
        return m_widgetFolder.PathOf(text.substr(staged.size()));
    }

private:
    const platform::file::HeldFolder& m_widgetFolder;
    platform::file::HeldTempFolder m_held;
};

// While it lives, exported pictures are written inside the held folder, on their way to the picture
// folder `pictureFolder`, whose road tells whether others may reach them there.
class ExportFolderRedirect {
public:
    ExportFolderRedirect(const platform::file::HeldFolder& folder, const platform::file::HeldFolder& pictureFolder)
    {
        model::Designer().m_exportFolder = &folder;
        model::Designer().m_othersMayReachExport = platform::file::OthersMayReachOpened(pictureFolder.Fd());
    }
    ~ExportFolderRedirect()
    {
        model::Designer().m_exportFolder = nullptr;
        model::Designer().m_othersMayReachExport = true;
    }
    ExportFolderRedirect(const ExportFolderRedirect&) = delete;
    ExportFolderRedirect& operator=(const ExportFolderRedirect&) = delete;
};

// Empty: without any entry, or unreadable.
bool FolderIsEmpty(const platform::file::HeldFolder& folder)
{
    std::vector<std::string> names;
    return folder.ListNames(names) != 0 || names.empty();
}

// Where the project's folder known so far (the one it was made in or opened from) stands now, when
// it was renamed within the folder that holds `folder`, the project folder just made anew at its
// path; empty when it is not found there.
std::string FolderRenamedAwayBeside(const platform::file::HeldFolder& folder)
{
    const model::ProjectState& project = model::Project();
    if (project.knownFolderPath.empty() || project.knownFolderPath != project.projectPath) {
        return {};
    }
    const platform::file::FileDescriptor parent(::openat(folder.Fd(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::string> names;
    if (parent.Get() < 0 || platform::file::ListNamesIn(parent.Get(), names) != 0) {
        return {};
    }
    for (const std::string& name : names) {
        struct stat status {};
        if (::fstatat(parent.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
            static_cast<unsigned long long>(status.st_dev) == project.knownFolderDevice &&
            static_cast<unsigned long long>(status.st_ino) == project.knownFolderInode) {
            const std::string above = platform::file::SplitFolderPath(project.projectPath).first;
            return above.empty() ? name : above == "/" ? "/" + name : above + "/" + name;
        }
    }
    return {};
}

// The head of the list of pictures a save could not read in a project folder made anew (the
// project's folder was renamed away while the project was open): the pictures chosen for its
// widgets stayed in the "Resouce_img" of the folder renamed away (`renamedAway`; empty when not
// found), and none of them is in the new folder.
std::string PicturesLeftInTheFolderRenamedAwayText(const std::string& renamedAway)
{
    const std::string folder = platform::file::FolderEntryPath(model::GetProjectPath());
    return "These pictures could not be read: the project folder \"" + folder +
           "\" was made anew, and the pictures of the project's \"Resouce_img\" stayed in the project folder "
           "renamed away" +
           (renamedAway.empty() ? std::string() : " (\"" + renamedAway + "\")") + ". Copy its \"Resouce_img\" into \"" +
           folder + "\" before a transfer: a transfer of the new folder sends the pages without their pictures:";
}

// The box of a project folder whose name leads to another folder than the one the project was made
// in or opened from (another member of a team may have renamed a folder of the user's to it, or she
// restored an older copy of the project's folder where others may write): nothing is saved. Where
// the project's own folder is gone, the step that works is to rename the folder at its name away:
// the next save makes the project's folder anew.
void RefuseAnotherProjectFolder()
{
    const std::string folder = platform::file::FolderEntryPath(model::GetProjectPath());
    platform::ui::ShowMessageBox(
        "The project was not saved: \"" + folder +
            "\" is no longer the folder the project was made in or opened from; another folder was put in its "
            "place.\r\nNothing was written or deleted there, and the changes are still open here.\r\nPut the "
            "project's folder back in its place, or rename the folder that now has its name, and save again: a "
            "save makes the project's folder anew where none is.",
        BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
}

// The box of a picture folder whose name leads to another folder than the project's picture folder
// (another member may have renamed a folder of the user's to it): nothing is saved.
void RefuseAnotherPictureFolder(const fs::path& widgetFolder)
{
    platform::ui::ShowMessageBox(
        "The project was not saved: its picture folder \"" + widgetFolder.string() +
            "\" is no longer the folder the project was made in or opened from; another folder was put in its "
            "place.\r\nNothing was written or deleted there, and the changes are still open here.\r\nPut the "
            "project's picture folder back in its place, or rename the folder that now has its name, and save "
            "again: a save makes the picture folder anew where none is.",
        BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
}

// The box of a project file found in the folder of a project never saved here that the user may not
// replace (another member's): nothing is saved.
void RefuseFoundProjectFileNotTheUsers(const std::string& reason)
{
    const std::string path = model::GetProjectPath() + model::ProjectFileName;
    platform::ui::ShowMessageBox(
        "The project was not saved: this new project was never saved, but its folder already holds a project file "
        "that cannot be replaced (" +
            reason + "):\r\n" + path +
            "\r\nNothing was written, and the changes are still open here.\r\nMove that file out of the "
            "project's folder (or ask its owner to) and save again.",
        BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
}

// Asks whether the "Project.xml" found in the folder of a project never saved here (New Project's)
// is overwritten; No is the default answer (Enter and Escape): the file on disk is kept.
bool AskToOverwriteFoundProjectFile()
{
    const std::string path = model::GetProjectPath() + model::ProjectFileName;
    const std::string text =
        UseChinese() ? "这个新项目还没有保存过，但它的文件夹里已经有一个项目文件：\r\n" + path +
                           "\r\n是： 用本项目覆盖它（那个文件将丢失）\r\n否： 不保存"
                     : "This new project was never saved, but its folder already holds a project file:\r\n" + path +
                           "\r\nYes: overwrite it with this project (that file is lost)\r\nNo: do not save";
    return platform::ui::ShowMessageBox(text, BoxCaption(),
                                        platform::ui::MbYesNo | platform::ui::MbDefButton2 |
                                            platform::ui::MbIconExclamation) == platform::ui::IdYes;
}

// The box of a picture folder that is a link: nothing is saved.
void RefuseLinkedPictureFolder(const fs::path& widgetFolder, const std::string& link)
{
    const std::string path = model::GetProjectPath() + model::ProjectFileName;
    platform::ui::ShowMessageBox(
        "The project was not saved: its " + model::LinkedPictureFolderText(widgetFolder.string(), link) +
            ". A save writes and deletes pictures in the picture folder, never in a folder a link "
            "points at.\r\nNothing was written or deleted: \"" +
            path +
            "\" is as it was, and the changes are still open here.\r\nReplace the link with a real folder "
            "(copy into it the pictures the project needs) and save again.",
        BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
}

// What is told when the name of a folder the save opened (`what`: "picture folder" or "project
// folder", at `path`) leads elsewhere once the project file is written: `link` is the link now in
// its place (empty: another entry), `now` where the folder opened is now, `saved` what went into it.
std::string ReplacedFolderText(const std::string& what, const std::string& path, const std::string& link,
                               const std::string& now, const std::string& saved, const std::string& putBack)
{
    return "The " + what + " \"" + path + "\" was replaced while the project was saved" +
           (link.empty() ? std::string() : ": it is now a link to another folder (\"" + link + "\")") + ".\r\n" +
           saved + " saved into the " + what + " the save had opened" +
           (now.empty() ? std::string() : ", which is now \"" + now + "\"") +
           "; nothing was written, moved or deleted in the folder that now has its name, and no picture was "
           "deleted.\r\nPut the " +
           what + " back in its place" + putBack + " and save again.";
}

std::string ReplacedPictureFolderText(const fs::path& widgetFolder, const model::HeldPictureFolder& pictures)
{
    return ReplacedFolderText("picture folder", widgetFolder.string(), pictures.LinkNow(), WhereNow(pictures.folder),
                              "The pictures were", "");
}

// Whether the project's folder path still leads to the project folder the save opened: someone who
// may write the folder above may have exchanged it for a link to another folder meanwhile.
bool ProjectFolderStillInPlace(const platform::file::HeldFolder& projectFolder)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(projectFolder.Fd(), &held) == 0 && ::stat(model::GetProjectPath().c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string ReplacedProjectFolderText(const platform::file::HeldFolder& projectFolder)
{
    const std::string folder = platform::file::FolderEntryPath(model::GetProjectPath());
    return ReplacedFolderText("project folder", folder, platform::file::LinkTextAt(AT_FDCWD, folder),
                              WhereNow(projectFolder), "The project and its pictures were",
                              " (or open the project where it is now)");
}

// What is told when the save's staging folder was exchanged for something else while it ran.
std::string ReplacedStagingFolderText(const std::string& stagingPath)
{
    return "The folder \"" + stagingPath +
           "\" in which this save put its pictures was replaced by another entry while the project was saved. "
           "The pictures were taken from the folder the save had made; nothing was moved or deleted in the "
           "folder that now has its name, and that entry was left as it is.";
}

// Opens the picture folder for a save (made first when missing) and holds it, once
// `takeProjectFolder` took the project folder reached (else it told why). A link in its place is
// refused with the box above; a folder that cannot be opened with the system's reason. False when
// the save cannot go on (the box was shown).
bool HoldPictureFolderForSave(
    const fs::path& widgetFolder, model::HeldPictureFolder& held,
    const std::function<bool(const platform::file::HeldFolder& projectFolder)>& takeProjectFolder)
{
    const model::PictureFolderHold hold = model::HoldPictureFolder(widgetFolder.string(), held, takeProjectFolder);
    if (hold.refused) {
        return false;
    }
    if (hold.another) {
        RefuseAnotherPictureFolder(widgetFolder);
        return false;
    }
    if (!hold.link.empty()) {
        RefuseLinkedPictureFolder(widgetFolder, hold.link);
        return false;
    }
    if (!hold.held) {
        const std::string path = model::GetProjectPath() + model::ProjectFileName;
        platform::ui::ShowMessageBox("The project was not saved: its picture folder \"" + widgetFolder.string() +
                                         "\" cannot be opened: " + hold.reason + ".\r\nNothing was written: \"" + path +
                                         "\" is as it was, and the changes are still open here.",
                                     BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
        return false;
    }
    return true;
}

}  // namespace

bool CMainFrame::SaveAll()
{
    return SaveProject(false);
}

void CMainFrame::OpenProgressWindow()
{
    if (m_progressWindow != nullptr) {
        delete m_progressWindow;
    }
    m_progressWindow = new Myprocess(&m_nSavePageTotal, &m_nSavePagesDone, this);
    // Placed over the middle of the frame.
    m_progressWindow->move(frameGeometry().center() - m_progressWindow->rect().center());
    m_progressWindow->show();
    // A display maps a new window and lets it paint a moment later: the export waits for that
    // first paint (at most a second, for a display that never shows it), taking no user input
    // meanwhile, so that the window is up before the first page.
    Myprocess* window = m_progressWindow;
    if (!window->Painted()) {
        QEventLoop wait;
        connect(window, &Myprocess::FirstPainted, &wait, &QEventLoop::quit);
        connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
        QTimer::singleShot(1000, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void CMainFrame::ShowSaveProgress()
{
    if (m_progressWindow != nullptr) {
        m_progressWindow->ShowProgress();
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CMainFrame::SaveProject(bool exportEveryPage)
{
    model::ProjectState& project = model::Project();
    model::DesignerState& state = model::Designer();
    if (project.startPageName.empty()) {
        platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(IdsNoHomePage), BoxCaption(),
                                     platform::ui::MbOk | platform::ui::MbIconExclamation);
        return false;
    }
    fs::path widgetFolder = project.widgetImagePath.empty()
                                ? fs::path(model::GetProjectPath()) / packer::kWidgetPictureFolder
                                : fs::path(project.widgetImagePath);
    if (!widgetFolder.has_filename()) {
        widgetFolder = widgetFolder.parent_path();
    }
    // The save writes and removes pictures in the picture folder: a link there (a project folder
    // received as an archive may hold one) would have it write and delete in the folder the link
    // points at, a folder of the user's. Nothing is written then, not "Project.xml" either, so
    // that the file never names pictures that are not there. From here on the save works inside
    // the folders it opened and checked (the picture folder, and the project folder that holds it
    // and "Project.xml"), never by their paths again.
    // A project folder removed since it was opened is made again, by the rule for links: no folder
    // is made where another member's link on the way points.
    struct stat before {};
    const bool projectFolderMissing =
        ::lstat(widgetFolder.parent_path().c_str(), &before) != 0 && (errno == ENOENT || errno == ENOTDIR);
    {
        platform::file::HeldFolder made;
        (void)platform::file::MakeFolderPath(widgetFolder.parent_path().string(), made);
    }
    // The save writes only into the folder the project was made in or opened from, while its name
    // still leads there: in a folder others may write, a member may have renamed another folder to
    // that name (one of the user's, holding another project of hers). That folder is left as it
    // is, and nothing is saved. The project's folder put back as a copy of itself is taken
    // (TakeProjectFolder). A project folder that was gone and has just been made again (the
    // user's, empty) becomes the project's folder.
    // The pictures chosen for its widgets then stayed in the folder renamed away, which is looked
    // for beside it while the project's folder is still the one known.
    const auto takeProjectFolder = [this, projectFolderMissing](const platform::file::HeldFolder& folder) {
        const bool madeAnew = projectFolderMissing &&
                              model::MatchProjectFolder(folder) == model::ProjectFolderMatch::Another &&
                              platform::file::IsEmptyFolderOfTheUser(folder.Fd());
        const ProjectFolderMadeAnew anew{madeAnew ? model::FolderIdentity(folder.Fd()) : std::string(),
                                         madeAnew ? FolderRenamedAwayBeside(folder) : std::string()};
        if (model::TakeProjectFolder(folder)) {
            if (madeAnew) {
                m_projectFolderMadeAnew = anew;
            }
            return true;
        }
        if (madeAnew) {
            m_projectFolderMadeAnew = anew;
            model::RememberProjectFolder(folder);
            return true;
        }
        RefuseAnotherProjectFolder();
        return false;
    };
    // The picture folder is the project's when it stood in the project folder when the project was
    // opened, or a save made it (TakePictureFolder).
    model::HeldPictureFolder pictures;
    if (!HoldPictureFolderForSave(widgetFolder, pictures, takeProjectFolder)) {
        return false;
    }
    const platform::file::HeldFolder& projectFolder = pictures.parent;
    // The file is not replaced without the user's word when another program (or another designer)
    // wrote it since it was read or saved here: asked now, and again at the last moment before the
    // write, however late such a change comes. A new project never saved here knows of no file in
    // its folder: one found there is asked about too.
    platform::file::FileStamp expected = model::RememberedProjectFileStamp();
    const bool newProject =
        !expected.exists && model::MatchProjectFolder(projectFolder) == model::ProjectFolderMatch::Same;
    const auto unexpected = [&](const platform::file::FileStamp& now) {
        return expected.exists ? platform::file::ChangedSince(now, expected) : newProject && now.exists;
    };
    bool overwriting = false;
    const auto mayOverwrite = [&](const platform::file::FileStamp& now) {
        if (!unexpected(now)) {
            return true;
        }
        // A file found in a new project's folder that the user may not replace (another member's,
        // in a folder the team may write) is not offered to be overwritten: the write would fail.
        if (!expected.exists && ::faccessat(projectFolder.Fd(), model::ProjectFileName, W_OK, AT_EACCESS) != 0 &&
            errno != ENOENT) {
            RefuseFoundProjectFileNotTheUsers(std::strerror(errno));
            return false;
        }
        if (!(expected.exists ? AskToOverwriteChangedProjectFile() : AskToOverwriteFoundProjectFile())) {
            return false;
        }
        // The user's word is for the file as it is now; a change after it is asked about again.
        expected = now;
        overwriting = true;
        return true;
    };
    if (!m_documents.empty() &&
        !mayOverwrite(platform::file::FileStamp::AtAgainst(projectFolder.Fd(), model::ProjectFileName, expected))) {
        return false;
    }
    const int total = static_cast<int>(m_documents.size());
    // A staging folder that no running save holds is what a save cut short (killed, power lost)
    // left: it may have written "Project.xml" and moved only some of its pictures into place, so
    // that a picture there is missing or older than the widget the file describes (a changed
    // text under the same picture name). Every page is exported then, as when a picture the file
    // on disk names is missing. The leftovers go once this save is written, so that a save that
    // fails leaves them for the next one to tell.
    const bool cutShort = platform::file::HoldsUnheldFolder(pictures.folder, packer::IsPictureStagingName);
    const bool exportAll = exportEveryPage || overwriting || cutShort || FolderIsEmpty(pictures.folder) ||
                           NamedPictureMissing(projectFolder, pictures.folder);

    state.m_exportFailures.clear();
    state.m_unreadablePictures.clear();
    PictureStaging staging(pictures.folder);
    // Widgets whose picture file names would be too long are not exported; the rest of the
    // project is saved and they are named afterwards.
    std::vector<std::string> tooLong;
    std::vector<bool> exported(m_documents.size(), false);
    // The pages are exported one by one, those `wanted` gives that are not exported yet. The progress
    // window follows the two counters and is painted after each page, between event rounds that
    // take no user input. It closes itself once the done count reaches the total, and closing the
    // frame is refused while it is up.
    const auto exportPages = [&](const std::function<bool(CPaldrinView&)>& wanted) {
        m_nSavePageTotal = total;
        m_nSavePagesDone = 0;
        OpenProgressWindow();
        const ExportFolderRedirect redirect(staging.ExportFolder(), pictures.folder);
        for (int i = 0; i < total; ++i) {
            CPaldrinView* view = m_documents[i]->GetView();
            if (view != nullptr && !exported[i] && wanted(*view)) {
                for (const auto& control : view->Controls()) {
                    if (!model::PictureNamesFit(*control, control->GetName(), control->GetID())) {
                        tooLong.push_back(control->GetName() + " (" + m_documents[i]->GetTitle() + ")");
                    }
                }
                view->ExportPageImages();
                exported[i] = true;
            }
            m_nSavePagesDone = i + 1;
            ShowSaveProgress();
        }
        staging.TakeExported();
    };
    // "Project.xml" is not written without its pictures, so that it names none that is missing.
    const auto exportFailed = [&] {
        if (state.m_exportFailures.empty()) {
            return false;
        }
        std::vector<std::string> failures;
        for (const std::string& failure : state.m_exportFailures) {
            failures.push_back(staging.InPlace(failure));
        }
        const std::string tail =
            "The project file was not saved either, so it still matches the pictures on disk:\r\n" +
            model::GetProjectPath() + model::ProjectFileName +
            "\r\nThe changes are still open here; save again once the pictures can be written.";
        state.m_exportFailures.clear();
        ShowMessageList("Some pictures could not be saved:", failures, tail);
        return true;
    };
    exportPages([exportAll](CPaldrinView& view) { return exportAll || view.IsPageModified(); });
    if (exportFailed()) {
        return false;
    }

    std::vector<model::IPageDocument*> documents;
    for (const auto& document : m_documents) {
        documents.push_back(document.get());
    }
    // Resave All empties the picture folder of what the new file does not name only where no one
    // else may write the project folder or the picture folder: there another member may have put a
    // folder of the user's at the picture folder's name (renamed her "docs" to "Widget_img"), moved
    // files of hers into it, or named them in the team's project file. Only the pictures this
    // window's saves put there go there, at any save.
    // Another user's folder is one its owner may write too.
    const bool othersMayWrite = !platform::file::OnlyTheUserMayWriteOpened(projectFolder.Fd()) ||
                                !platform::file::OnlyTheUserMayWriteOpened(pictures.folder.Fd());
    const PictureRemoval removal = othersMayWrite    ? PictureRemoval::OwnExports
                                   : exportEveryPage ? PictureRemoval::EveryFile
                                                     : PictureRemoval::NamedBefore;
    const std::set<std::string> namedBefore =
        removal == PictureRemoval::NamedBefore ? PicturesPutThereByThisProgram(projectFolder) : std::set<std::string>();
    const std::string failureNote = !staging.Staged() ? std::string()
                                                      : std::string(
                                                            "\r\nThe pictures in \"Widget_img\" were kept as "
                                                            "they were too, so they still match the file.");
    std::string written;
    std::string rightsNote;
    for (;;) {
        platform::file::FileStamp found;
        const model::ProjectFileWrite write = model::WriteProjectXmlIn(
            projectFolder, documents, &written, failureNote,
            [&](int folderFd, const std::string& name) {
                found = platform::file::FileStamp::AtAgainst(folderFd, name, expected);
                return !unexpected(found);
            },
            &rightsNote);
        if (write == model::ProjectFileWrite::Failed) {
            return false;
        }
        if (write == model::ProjectFileWrite::Written) {
            break;
        }
        // Another save landed while the pictures were exported: asked as above. The file written
        // then is this window's whole project, so every page's pictures go with it.
        if (!mayOverwrite(found)) {
            return false;
        }
        exportPages([](CPaldrinView&) { return true; });
        if (exportFailed()) {
            return false;
        }
    }
    // A share that kept narrower rights than the project file was given: said once for each project
    // file, in the status bar, since the save itself succeeded.
    if (const std::string path = model::GetProjectPath() + model::ProjectFileName;
        !rightsNote.empty() && m_rightsNotKeptTold != path) {
        m_rightsNotKeptTold = path;
        statusBar()->showMessage(QString::fromStdString(rightsNote));
    }
    const std::vector<std::string> unreadable = std::move(state.m_unreadablePictures);
    state.m_unreadablePictures.clear();
    std::vector<std::string> notInPlace;
    std::string replaced;
    if (!written.empty()) {
        notInPlace = staging.PutInPlace();
        // Files are removed only in the picture folder that the project still names: where its
        // name (or the project folder's) now leads elsewhere, the pictures stay in the folder the
        // save opened and nothing is removed.
        if (!ProjectFolderStillInPlace(projectFolder)) {
            replaced = ReplacedProjectFolderText(projectFolder);
        } else if (pictures.StillInPlace()) {
            RemoveUnnamedPictures(pictures.folder, model::ExportedPicturesNamed(written), namedBefore, removal);
            platform::file::RemoveUnheldFolders(pictures.folder, packer::IsPictureStagingName,
                                                packer::IsStagedPictureName);
        } else {
            replaced = ReplacedPictureFolderText(widgetFolder, pictures);
        }
        if (staging.Replaced()) {
            replaced += (replaced.empty() ? "" : "\r\n") + ReplacedStagingFolderText(staging.Path());
        }
    }
    for (const auto& document : m_documents) {
        if (CPaldrinView* view = document->GetView()) {
            view->ClearHistory();
        }
        document->ClearModified();
    }
    if (total > 0) {
        // A project saved is never removed at its close: what New Project made is let go, so that
        // no folder of the project is held open any longer (a share or stick it stands on can be
        // unmounted and mounted again).
        m_createdProjectSaved = true;
        m_madeProjectFolder.reset();
    }
    if (!notInPlace.empty()) {
        ShowMessageList("Some pictures could not be saved:", notInPlace);
    }
    if (!replaced.empty()) {
        platform::ui::ShowMessageBox(replaced, BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
    }
    if (!unreadable.empty()) {
        // In a project folder a save made anew that still holds no "Resouce_img", no picture was
        // saved for these widgets before: their pictures are in the folder renamed away.
        struct stat chosen {};
        const bool madeAnew = !m_projectFolderMadeAnew.identity.empty() &&
                              m_projectFolderMadeAnew.identity == model::FolderIdentity(projectFolder.Fd()) &&
                              !EntryStatus(projectFolder, model::kPictureFolderNames[0], chosen);
        ShowMessageList(madeAnew ? PicturesLeftInTheFolderRenamedAwayText(m_projectFolderMadeAnew.renamedAway)
                                 : std::string("These pictures could not be read; the pictures saved for their "
                                               "widgets before are kept:"),
                        unreadable);
    }
    if (!tooLong.empty()) {
        ShowMessageList(
            "The project was saved, but the pictures of these widgets could not be: their names are "
            "too long for a file name. Please give them shorter names and save again:",
            tooLong);
    }
    return true;
}

bool CMainFrame::AskToOverwriteChangedProjectFile()
{
    const std::string path = model::GetProjectPath() + model::ProjectFileName;
    const std::string text =
        UseChinese() ? "项目文件在打开或保存之后已被其他程序修改：\r\n" + path +
                           "\r\n是： 用本项目覆盖它（其他修改将丢失）\r\n否： 不保存"
                     : "The project file was changed on disk since it was opened or saved here:\r\n" + path +
                           "\r\nYes: overwrite it with this project (the other change is lost)\r\nNo: do not save";
    // No is the default answer (Enter and Escape): the file on disk is kept.
    return platform::ui::ShowMessageBox(text, BoxCaption(),
                                        platform::ui::MbYesNo | platform::ui::MbDefButton2 |
                                            platform::ui::MbIconExclamation) == platform::ui::IdYes;
}

bool CMainFrame::ResaveAll()
{
    // Every page is exported again, whatever the folder holds; once "Project.xml" is written,
    // every other file directly inside the picture folder goes (sub-folders stay), where no one
    // else may write the project folder or the picture folder; where others may, only the
    // pictures this window's saves put there that the new file no longer names. Nothing is
    // deleted before the save's questions are answered and the file is written.
    return SaveProject(true);
}

bool CMainFrame::CloseProject()
{
    if (closeTransferWindow) {
        closeTransferWindow();
    }
    if (AnyPageModified()) {
        const int answer = Ask(IdsCloseProjectQuestion, platform::ui::MbIconQuestion);
        if (answer == platform::ui::IdYes) {
            if (!SaveAll()) {
                return false;
            }
        } else if (answer != platform::ui::IdNo) {
            return false;
        }
    }
    while (!m_documents.empty()) {
        ClosePageDocument(m_documents.back().get());
    }
    if (onProjectClosed) {
        onProjectClosed();
    }
    m_app.ResetDesignerState();
    ResetEditState();
    RemoveUnsavedProjectFolder();
    model::ResetProjectOnClose();
    model::findbigelement::get_instance().clear();
    model::BtnLock().RemoveAll();
    m_nCurrentTool = 100;
    UpdateCommandUI();
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (model::Designer().m_progressWindowUp) {
        event->ignore();
        return;
    }
    // A window-manager close ends like Exit: what is typed and not confirmed counts.
    StoreOpenEdits();
    if (!m_documents.empty()) {
        // With nothing modified nothing is written.
        if (AnyPageModified()) {
            const int answer = Ask(IdsQuitQuestion, platform::ui::MbIconQuestion);
            if (answer == platform::ui::IdYes) {
                if (!SaveAll()) {
                    event->ignore();
                    return;
                }
            } else if (answer != platform::ui::IdNo) {
                event->ignore();
                return;
            }
        }
        RemoveUnsavedProjectFolder();
    }
    SaveLayout();
    event->accept();
}

void CMainFrame::OnTransfer()
{
    if (transferWindowOpen && transferWindowOpen()) {
        // A window that refused its transfer (another folder at the project's name, a tool folder
        // others may change) would only show that refusal again: it closes, and a new one judges the
        // project and the tool folder as they are now.
        const bool refused = transferWindowRefused && transferWindowRefused() && closeTransferWindow;
        if (refused) {
            closeTransferWindow();
        }
        if (!refused || transferWindowOpen()) {
            if (raiseTransferWindow) {
                raiseTransferWindow();
            }
            return;
        }
    }
    if (model::Project().projectOpen && AnyPageModified()) {
        const int answer = platform::ui::ShowMessageBox(TransferSaveQuestion, BoxCaption(),
                                                        platform::ui::MbYesNoCancel | platform::ui::MbIconQuestion);
        if (answer == platform::ui::IdYes) {
            if (!SaveAll()) {
                return;
            }
        } else if (answer != platform::ui::IdNo) {
            return;
        }
    }
    const auto it = m_handlers.find(ID_TRANSFER);
    if (it != m_handlers.end()) {
        it->second();
    }
}

}  // namespace pages::designer
