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
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <filesystem>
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

// Deletes what the folder holds and then the folder; links are removed, never followed;
// what cannot be deleted is skipped.
void RemoveTree(const fs::path& folder)
{
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    for (const fs::path& entry : entries) {
        std::error_code statusError;
        const fs::file_status status = fs::symlink_status(entry, statusError);
        if (!statusError && fs::is_directory(status)) {
            RemoveTree(entry);
        } else {
            std::error_code removeError;
            fs::remove(entry, removeError);
        }
    }
    std::error_code removeError;
    fs::remove(folder, removeError);
}

// Removes the regular files directly inside the picture folder that the project file just
// written does not name: with `everyFile` all of them (Resave All), else only pictures (".png").
// Sub-folders stay and a link is never followed; what cannot be removed is skipped.
void RemoveUnnamedPictures(const fs::path& folder, const std::set<std::string>& named, bool everyFile)
{
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), statusError)) || statusError) {
            continue;
        }
        const std::string name = it->path().filename().string();
        const bool picture = name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
        if (named.count(name) == 0 && (everyFile || picture)) {
            files.push_back(it->path());
        }
    }
    for (const fs::path& file : files) {
        std::error_code removeError;
        fs::remove(file, removeError);
    }
}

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
    const fs::path widgetFolder = project.widgetImagePath.empty() ? fs::path(model::GetProjectPath()) / "Widget_img"
                                                                  : fs::path(project.widgetImagePath);
    std::error_code error;
    fs::create_directories(widgetFolder, error);
    const bool exportAll = exportEveryPage || overwriting || FolderIsEmpty(widgetFolder);

    // The progress window follows the two counters; the pages are exported one by one and the
    // window is painted after each, between event rounds that take no user input. It closes
    // itself once the done count reaches the total, and closing the frame is refused while it
    // is up.
    OpenProgressWindow();
    state.m_exportFailures.clear();
    state.m_unreadablePictures.clear();
    // Widgets whose picture file names would be too long are not exported; the rest of the
    // project is saved and they are named afterwards.
    std::vector<std::string> tooLong;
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
    const std::vector<std::string> unreadable = std::move(state.m_unreadablePictures);
    state.m_unreadablePictures.clear();
    bool saved = true;
    if (!state.m_exportFailures.empty()) {
        std::string text = "Some pictures could not be saved:";
        for (const std::string& failure : state.m_exportFailures) {
            text += "\r\n" + failure;
        }
        state.m_exportFailures.clear();
        ShowMessage(text);
        saved = false;
    }
    if (saved) {
        std::vector<model::IPageDocument*> documents;
        for (const auto& document : m_documents) {
            documents.push_back(document.get());
        }
        std::string written;
        saved = model::WriteProjectXml(documents, &written);
        if (saved && !written.empty()) {
            RemoveUnnamedPictures(widgetFolder, model::ExportedPicturesNamed(written), exportEveryPage);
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
        RemoveTree(folder);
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
