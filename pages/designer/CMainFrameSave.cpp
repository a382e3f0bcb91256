// The main frame's project-level flows: save-all and resave-all, closing the project and the
// program, the transfer command, and the removal of a new project folder that was never saved.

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
#include "platform/file/FolderLock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/xml/XmlFileIo.h"
#include "platform/xml/XmlReader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

namespace pages::designer {

namespace fs = std::filesystem;

namespace {

int Ask(int stringId, unsigned icon)
{
    return platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(stringId), BoxCaption(),
                                        platform::ui::MbYesNoCancel | icon);
}

// True when the folder holds, directly inside, a file whose name ends in ".xml" in any case.
bool HoldsXmlFile(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.size() < 4) {
            continue;
        }
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (name.compare(name.size() - 4, 4, ".xml") == 0) {
            std::error_code typeError;
            if (!fs::is_directory(fs::symlink_status(it->path(), typeError))) {
                return true;
            }
        }
    }
    return false;
}

// Lower-case ASCII, for comparing file names as a case-blind file system would.
std::string Folded(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Whether the file is one of the named files under another name: on a file system blind to
// case, "a.png" and "A.png" are one file.
bool IsANamedFile(const fs::path& folder, const std::string& name, const std::multimap<std::string, std::string>& named)
{
    const auto [first, last] = named.equal_range(Folded(name));
    for (auto it = first; it != last; ++it) {
        std::error_code error;
        if (fs::equivalent(folder / it->second, folder / name, error) && !error) {
            return true;
        }
    }
    return false;
}

// Removes regular files directly inside the picture folder (sub-folders stay, a link is never
// followed, what cannot be removed is skipped). Resave All (`everyFile`): every file that the
// project file just written does not name. A plain save: only the pictures the file on disk
// named before (`before`, pictures the program exported for its widgets and pages) and the
// new one does not, so a file the user put there stays.
void RemoveUnnamedPictures(const fs::path& folder, const std::set<std::string>& named,
                           const std::set<std::string>& before, bool everyFile)
{
    std::multimap<std::string, std::string> namedFolded;
    for (const std::string& name : named) {
        namedFolded.emplace(Folded(name), name);
    }
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), statusError)) || statusError) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (named.count(name) != 0) {
            continue;
        }
        const bool exported =
            before.count(name) != 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        if ((everyFile || exported) && !IsANamedFile(folder, name, namedFolded)) {
            files.push_back(it->path());
        }
    }
    for (const fs::path& file : files) {
        std::error_code removeError;
        fs::remove(file, removeError);
    }
}

// The exported pictures "Project.xml" on disk names now; none when it is missing or unreadable.
std::set<std::string> PicturesNamedOnDisk()
{
    std::string text;
    if (!platform::xml::ReadWholeFile(model::GetProjectPath() + model::ProjectFileName,
                                      platform::xml::kMaxXmlDocumentBytes, text)) {
        return {};
    }
    return model::ExportedPicturesNamed(text);
}

// Whether the name is that of a save's picture staging folder.
bool IsStagingName(const std::string& name)
{
    return packer::IsPictureStagingName(name);
}

// Removes the staging folders a save that was cut short (killed, power lost) left in the picture
// folder: the user's own. A folder whose lock a running save holds, in this window or another
// program, stays.
void RemoveLeftoverStaging(const fs::path& widgetFolder)
{
    platform::file::RemoveUnheldFolders(widgetFolder.string(), IsStagingName);
}

// The pictures the file on disk names that the picture folder lacks (a save cut short after it
// wrote "Project.xml" leaves them in its staging folder): a save then exports every page.
bool NamedPictureMissing(const fs::path& widgetFolder)
{
    for (const std::string& name : PicturesNamedOnDisk()) {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(widgetFolder / name, error))) {
            return true;
        }
    }
    return false;
}

// A save's pictures are exported into a folder of their own inside the picture folder and put
// in place only once "Project.xml" is written, so that a save that fails leaves the pictures
// on disk matching the file on disk. The folder goes with the object; while it lives the save
// holds its lock, so that no other save takes it for one left behind.
class PictureStaging {
public:
    explicit PictureStaging(const fs::path& widgetFolder)
        : m_widgetFolder(widgetFolder),
          m_held((widgetFolder / (std::string(packer::kPictureStagingPrefix) + "XXXXXX")).string()),
          m_folder(m_held.Path())
    {}
    PictureStaging(const PictureStaging&) = delete;
    PictureStaging& operator=(const PictureStaging&) = delete;

    // Empty when the folder could not be made: the pictures then go straight into place.
    const fs::path& Folder() const { return m_folder; }

    // Each exported picture takes its place in the picture folder (a link of that name is
    // replaced, never followed). The pictures that could not, with the reason.
    std::vector<std::string> PutInPlace() const
    {
        std::vector<std::string> failures;
        if (m_folder.empty()) {
            return failures;
        }
        std::error_code error;
        std::vector<fs::path> pictures;
        for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code statusError;
            if (fs::is_regular_file(fs::symlink_status(it->path(), statusError)) && !statusError) {
                pictures.push_back(it->path());
            }
        }
        std::sort(pictures.begin(), pictures.end());
        for (const fs::path& picture : pictures) {
            const fs::path target = m_widgetFolder / picture.filename();
            if (::rename(picture.c_str(), target.c_str()) != 0) {
                failures.push_back(target.string() + ": " + std::strerror(errno));
            }
        }
        return failures;
    }

    // A failure text of the export names the picture where it was to go.
    std::string InPlace(const std::string& text) const
    {
        const std::string staged = m_folder.string() + "/";
        if (m_folder.empty() || text.compare(0, staged.size(), staged) != 0) {
            return text;
        }
        return (m_widgetFolder / text.substr(staged.size())).string();
    }

private:
    fs::path m_widgetFolder;
    const platform::file::HeldTempFolder m_held;
    fs::path m_folder;
};

// While it lives, exported pictures are written into another folder.
class WidgetFolderRedirect {
public:
    explicit WidgetFolderRedirect(const fs::path& folder) : m_saved(model::Project().widgetImagePath)
    {
        if (!folder.empty()) {
            model::Project().widgetImagePath = folder.string() + "/";
        }
    }
    ~WidgetFolderRedirect() { model::Project().widgetImagePath = m_saved; }
    WidgetFolderRedirect(const WidgetFolderRedirect&) = delete;
    WidgetFolderRedirect& operator=(const WidgetFolderRedirect&) = delete;

private:
    std::string m_saved;
};

// Empty: missing, or without any entry.
bool FolderIsEmpty(const fs::path& folder)
{
    std::error_code error;
    fs::directory_iterator it(folder, error);
    return error || it == fs::directory_iterator();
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
    // that the file never names pictures that are not there.
    if (const std::string link = model::PictureFolderLink(widgetFolder.string()); !link.empty()) {
        const std::string path = model::GetProjectPath() + model::ProjectFileName;
        platform::ui::ShowMessageBox(
            "The project was not saved: its " + model::LinkedPictureFolderText(widgetFolder.string(), link) +
                ". A save writes and deletes pictures in the picture folder, never in a folder a link "
                "points at.\r\nNothing was written or deleted: \"" +
                path +
                "\" is as it was, and the changes are still open here.\r\nReplace the link with a real folder "
                "(copy into it the pictures the project needs) and save again.",
            BoxCaption(), platform::ui::MbOk | platform::ui::MbIconExclamation);
        return false;
    }
    bool overwriting = false;
    if (!m_documents.empty() && model::ProjectFileChangedOnDisk()) {
        // Another program (or another designer) wrote the file since it was read or saved here:
        // it is not overwritten without the user's word.
        const std::string path = model::GetProjectPath() + model::ProjectFileName;
        const std::string text =
            UseChinese() ? "项目文件在打开或保存之后已被其他程序修改：\r\n" + path +
                               "\r\n是： 用本项目覆盖它（其他修改将丢失）\r\n否： 不保存"
                         : "The project file was changed on disk since it was opened or saved here:\r\n" + path +
                               "\r\nYes: overwrite it with this project (the other change is lost)\r\nNo: do not save";
        // No is the default answer (Enter and Escape): the file on disk is kept.
        if (platform::ui::ShowMessageBox(text, BoxCaption(),
                                         platform::ui::MbYesNo | platform::ui::MbDefButton2 |
                                             platform::ui::MbIconExclamation) != platform::ui::IdYes) {
            return false;
        }
        // The file written is this window's whole project: every page's pictures go with it,
        // so that none of the other program's pictures stays beside it.
        overwriting = true;
    }
    const int total = static_cast<int>(m_documents.size());
    m_nSavePageTotal = total;
    m_nSavePagesDone = 0;
    std::error_code error;
    fs::create_directories(widgetFolder, error);
    // A staging folder that no running save holds is what a save cut short (killed, power lost)
    // left: it may have written "Project.xml" and moved only some of its pictures into place, so
    // that a picture there is missing or older than the widget the file describes (a changed
    // text under the same picture name). Every page is exported then, as when a picture the file
    // on disk names is missing. The leftovers go once this save is written, so that a save that
    // fails leaves them for the next one to tell.
    const bool cutShort = platform::file::HoldsUnheldFolder(widgetFolder.string(), IsStagingName);
    const bool exportAll =
        exportEveryPage || overwriting || cutShort || FolderIsEmpty(widgetFolder) || NamedPictureMissing(widgetFolder);

    // The progress window follows the two counters; the pages are exported one by one and the
    // window is painted after each, between event rounds that take no user input. It closes
    // itself once the done count reaches the total, and closing the frame is refused while it
    // is up.
    OpenProgressWindow();
    state.m_exportFailures.clear();
    state.m_unreadablePictures.clear();
    const PictureStaging staging(widgetFolder);
    // Widgets whose picture file names would be too long are not exported; the rest of the
    // project is saved and they are named afterwards.
    std::vector<std::string> tooLong;
    {
        const WidgetFolderRedirect redirect(staging.Folder());
        for (int i = 0; i < total; ++i) {
            CPaldrinView* view = m_documents[i]->GetView();
            if (view != nullptr && (exportAll || view->IsPageModified())) {
                for (const auto& control : view->Controls()) {
                    if (!model::PictureNamesFit(*control, control->GetName(), control->GetID())) {
                        tooLong.push_back(control->GetName() + " (" + m_documents[i]->GetTitle() + ")");
                    }
                }
                view->ExportPageImages();
            }
            m_nSavePagesDone = i + 1;
            ShowSaveProgress();
        }
    }
    const std::vector<std::string> unreadable = std::move(state.m_unreadablePictures);
    state.m_unreadablePictures.clear();
    bool saved = true;
    if (!state.m_exportFailures.empty()) {
        std::string text = "Some pictures could not be saved:";
        for (const std::string& failure : state.m_exportFailures) {
            text += "\r\n" + staging.InPlace(failure);
        }
        // "Project.xml" is not written without its pictures, so that it names none that is missing.
        text += "\r\nThe project file was not saved either, so it still matches the pictures on disk:\r\n" +
                model::GetProjectPath() + model::ProjectFileName +
                "\r\nThe changes are still open here; save again once the pictures can be written.";
        state.m_exportFailures.clear();
        ShowMessage(text);
        saved = false;
    }
    std::vector<std::string> notInPlace;
    if (saved) {
        std::vector<model::IPageDocument*> documents;
        for (const auto& document : m_documents) {
            documents.push_back(document.get());
        }
        const std::set<std::string> namedBefore = exportEveryPage ? std::set<std::string>() : PicturesNamedOnDisk();
        std::string written;
        saved = model::WriteProjectXml(documents, &written,
                                       staging.Folder().empty()
                                           ? std::string()
                                           : std::string("\r\nThe pictures in \"Widget_img\" were kept as they "
                                                         "were too, so they still match the file."));
        if (saved && !written.empty()) {
            notInPlace = staging.PutInPlace();
            RemoveUnnamedPictures(widgetFolder, model::ExportedPicturesNamed(written), namedBefore, exportEveryPage);
            RemoveLeftoverStaging(widgetFolder);
        }
    }
    if (!saved) {
        return false;
    }
    for (const auto& document : m_documents) {
        if (CPaldrinView* view = document->GetView()) {
            view->ClearHistory();
        }
        document->ClearModified();
    }
    if (total > 0) {
        m_createdProjectSaved = true;
    }
    if (!notInPlace.empty()) {
        std::string text = "Some pictures could not be saved:";
        for (const std::string& failure : notInPlace) {
            text += "\r\n" + failure;
        }
        ShowMessage(text);
    }
    if (!unreadable.empty()) {
        std::string text = "These pictures could not be read; the pictures saved for their widgets before are kept:";
        for (const std::string& picture : unreadable) {
            text += "\r\n" + picture;
        }
        ShowMessage(text);
    }
    if (!tooLong.empty()) {
        std::string text =
            "The project was saved, but the pictures of these widgets could not be: their names are "
            "too long for a file name. Please give them shorter names and save again:";
        for (const std::string& widget : tooLong) {
            text += "\r\n" + widget;
        }
        ShowMessage(text);
    }
    return true;
}

bool CMainFrame::ResaveAll()
{
    // Every page is exported again, whatever the folder holds; once "Project.xml" is written,
    // every other file directly inside the picture folder goes (sub-folders stay). Nothing is
    // deleted before the save's questions are answered and the file is written.
    return SaveProject(true);
}

void CMainFrame::NoteProjectCreated(const std::string& folder)
{
    m_createdProjectFolder = folder;
    m_createdProjectSaved = false;
}

void CMainFrame::RemoveUnsavedProjectFolder()
{
    // Only a folder New Project made in this run and that was never saved; an opened folder
    // is never removed, whatever it holds.
    if (m_createdProjectFolder.empty() || m_createdProjectSaved) {
        return;
    }
    const fs::path folder(m_createdProjectFolder);
    m_createdProjectFolder.clear();
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error)) || error) {
        return;
    }
    if (!HoldsXmlFile(folder)) {
        platform::file::RemoveFolderTree(folder.string());
    }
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
    m_createdProjectFolder.clear();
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
        if (raiseTransferWindow) {
            raiseTransferWindow();
        }
        return;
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
