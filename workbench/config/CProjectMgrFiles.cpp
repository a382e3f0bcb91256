// The project manager's file commands: open, new, the save question and save.

#include "workbench/config/CProjectMgr.h"

#include "platform/file/AtomicWriter.h"
#include "platform/file/FileStamp.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlReader.h"
#include "workbench/config/CFileMgr.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceLoadReport.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/config/ProjectFileStrings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

constexpr const char* kFileChangedOnDisk = "The project file\n";
constexpr const char* kFileChangedChoices =
    "\nwas changed on disk since it was opened or saved here (by another program, or by Quendral in another "
    "window).\n\nYes: overwrite it with this project (the other change is lost)\nNo: save this project under "
    "another name\nCancel: do not save";

// The messages of a project file read: first one per part left out, in the order the read met
// them (a device's own message; for a program symbol string 119 for one that could not be made,
// 134 for one whose placed state could not be read); then string 114 for a file that is no
// project file or could not be read (then with the file and the reason it was not read), string
// 125 for one whose content failed.
void ShowProjectReadError(const TReadResult& read)
{
    for (const TReadResult& part : read.LeftOut) {
        if (part.MessageId != 0) {
            ShowErrorText(DeviceProblemText(part.MessageId, part.File));
        } else {
            ShowErrorText(part.Kind == TReadResult::TKind::Broken ? ProjectFileText(kStrLogicFileLoadError)
                                                                  : AppText(kStrLogicModuleFileMissing));
        }
    }
    switch (read.Kind) {
        case TReadResult::TKind::Read:
            break;
        case TReadResult::TKind::Missing:
        case TReadResult::TKind::WrongType:
            ShowErrorText(read.Reason.empty()
                              ? ProjectFileText(kStrFileTypeError)
                              : ProjectFileText(kStrFileTypeError) + "\n\n" + read.File + ": " + read.Reason);
            break;
        case TReadResult::TKind::Broken:
            ShowErrorText(ProjectFileText(kStrFileOpenError));
            break;
    }
}

// Why the backup folder chosen in the preferences cannot take the backup: "" when it can (an
// existing folder this user may write into), else the system's reason.
std::string BackupFolderUnusable(const std::string& backupFolder)
{
    struct stat info {};
    if (::stat(backupFolder.c_str(), &info) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        return std::strerror(ENOTDIR);
    }
    if (::faccessat(AT_FDCWD, backupFolder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return std::strerror(errno);
    }
    return std::string();
}

// Where the previous version of a project goes: the backup folder (when it names a folder that can
// take it) or else the folder of the project file, then that file's name without its extension,
// then ".BAK". `projectPath` is the file really replaced (a link to it already followed).
// `unusable` gets the reason the chosen backup folder was passed over.
std::string BackupPathFor(const std::string& projectPath, const std::string& backupFolder, std::string& unusable)
{
    std::string folder = FolderOf(projectPath);
    unusable.clear();
    if (!backupFolder.empty()) {
        unusable = BackupFolderUnusable(backupFolder);
        if (unusable.empty()) {
            folder = backupFolder;
            if (folder.back() != '/') {
                folder += '/';
            }
        }
    }
    return folder + BaseNameOf(projectPath) + ".BAK";
}

// What became of the file on disk after a save that failed: `existed` when there was one,
// `replaced` when another user's entry took its name as the new file was renamed there, `keptIn`
// the backup that keeps the previous file then (empty: none).
std::string FileOnDiskAfterFailure(bool existed, bool replaced, const std::string& keptIn)
{
    if (!existed) {
        return "No file was written.";
    }
    if (!replaced) {
        return "The file on disk was not changed.";
    }
    return "The file on disk was replaced." +
           (keptIn.empty() ? std::string() : " Its previous version is kept in " + keptIn + ".");
}

// String 102, then the system's reason and what became of the file on disk.
std::string SaveFailureText(const std::string& path, const std::string& reason, const std::string& fileOnDisk)
{
    return AppText(kStrSavingFileError) + "\n\n" + path + ": " + reason + "\n" + fileOnDisk;
}

// Says it in the window's status bar (nothing without a window).
void ShowStatusNote(const std::string& text)
{
    if (MainForm != nullptr) {
        MainForm->ShowStatusNote(text);
    }
}

}  // namespace

bool CProjectMgr_T::OpenProject(const std::string& fileName)
{
    if (g_pProject != nullptr && !fileName.empty() && g_pProject->GetFileName() == fileName) {
        return true;
    }
    if (QuerySave()) {
        return false;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(fileName, error)) {
        platform::ui::ShowMessageBox(fileName + AppText(kStrFileNotFound), AppText(kStrOpen),
                                     platform::ui::MbOk | platform::ui::MbIconError);
        return false;
    }
    const unsigned long long previous = g_pProject != nullptr ? g_pProject->GetSerial() : 0;
    // The file as it was before it was read: a change made while it was read counts as a change
    // made since.
    const platform::file::FileStamp stamp =
        platform::file::FileStamp::BeforeReading(fileName, platform::xml::kMaxXmlDocumentBytes);
    bool opened = false;
    if (g_pFileMgr != nullptr) {
        const TReadResult read = g_pFileMgr->OpenProjectFile(fileName);
        ShowProjectReadError(read);
        opened = read.Ok();
    }
    if (!opened || g_pProject == nullptr) {
        // A file refused before anything was read leaves the previous project open; a project read
        // only in part goes.
        if (g_pProject != nullptr && g_pProject->GetSerial() != previous) {
            delete g_pProject;
            g_pProject = nullptr;
        }
        // The previous project may be gone with its host: the system panel shows what is left.
        if (MainForm != nullptr) {
            MainForm->PaintBoxPaint();
        }
        return false;
    }
    // The project is saved where the user opened it, whatever path the file itself names.
    g_pProject->SetFileName(fileName);
    g_pProject->SetModified(false);
    m_DiskFile = {g_pProject->GetSerial(), fileName, stamp};
    if (MainForm != nullptr) {
        MainForm->PaintBoxPaint();
    }
    ShowKeptFields();
    return true;
}

bool CProjectMgr_T::NewProject()
{
    if (QuerySave()) {
        return false;
    }
    delete g_pProject;
    g_pProject = nullptr;
    g_pProject = new CProject_T;
    ShowFormByName("HeaderForm");
    return true;
}

bool CProjectMgr_T::QuerySave()
{
    if (g_pProject == nullptr || !g_pProject->IsModified()) {
        return false;
    }
    const int answer = platform::ui::ShowMessageBox(AppText(kStrAskSaveProgram), AppText(kStrConfirmation),
                                                    platform::ui::MbYesNoCancel | platform::ui::MbIconInformation);
    if (answer == platform::ui::IdCancel) {
        return true;
    }
    if (answer == platform::ui::IdYes) {
        // Going on is only safe when the project really got written.
        const bool saved = MainForm != nullptr ? MainForm->mSaveExecute() : Save();
        return !saved;
    }
    return false;
}

bool CProjectMgr_T::WriteProjectFile(const std::string& path, platform::file::FileStamp& written)
{
    platform::file::WriteOptions options;
    options.stampWritten = true;
    // The file this project read or wrote there gives the new file its rights: not whatever file a
    // member exchanged in at its name meanwhile.
    if (g_pProject != nullptr && m_DiskFile.Project == g_pProject->GetSerial() && m_DiskFile.Path == path) {
        options.known = m_DiskFile.Stamp;
    }
    std::string backupFolderUnusable;
    const std::string backupFolder = g_pOptionMgr != nullptr ? g_pOptionMgr->GetBackupFolder() : std::string();
    if (g_pOptionMgr != nullptr && g_pOptionMgr->GetBackup() != 0) {
        // A backup that cannot be made does not stop the save: the old file stays in place until
        // the new one replaces it in one step. It is named after the file that is really replaced:
        // through a link, that is the file the link leads to, and the backup goes beside it, not
        // beside the link in a folder others may read.
        options.backupPathFor = [&](const std::string& replacedFile) {
            return BackupPathFor(replacedFile, backupFolder, backupFolderUnusable);
        };
    }
    const platform::file::WriteResult result = platform::file::WriteFileReplacingWith(
        path,
        [](const std::string& tempPath) {
            if (g_pFileMgr != nullptr && g_pFileMgr->SaveProjectFile(tempPath)) {
                return platform::file::FileResult::Success();
            }
            const std::string why = g_pFileMgr != nullptr ? g_pFileMgr->SaveFailure() : std::string();
            return platform::file::FileResult::Failure(why.empty() ? "the project's text could not be written" : why);
        },
        options);
    m_LastSaveFailure = result.ok ? std::string() : result.reason;
    m_LastSaveReplacedFile = !result.ok && result.targetReplaced;
    // The old file became the backup before the rename: it holds the previous version still.
    m_LastSaveKeptIn = m_LastSaveReplacedFile && result.backupReason.empty() ? result.backupPath : std::string();
    if (!result) {
        std::fprintf(stderr, "Cannot save \"%s\": %s\n", path.c_str(), result.reason.c_str());
        return false;
    }
    written = result.written;
    // The backup went elsewhere than the user chose, or was not made: said once in the status bar
    // (for each backup folder), since the save itself succeeded.
    if (!backupFolderUnusable.empty() && m_BackupFolderTold != backupFolder) {
        m_BackupFolderTold = backupFolder;
        ShowStatusNote("The backup folder " + backupFolder + " cannot be used (" + backupFolderUnusable +
                       "): the backup (.BAK) is kept beside the project.");
    }
    if (const std::string note = platform::file::RightsNotKeptNote(path, result);
        !note.empty() && m_RightsNotKeptTold != path) {
        m_RightsNotKeptTold = path;
        ShowStatusNote(note);
    }
    if (!result.backupReason.empty()) {
        std::fprintf(stderr, "Cannot back up \"%s\" to \"%s\": %s\n", path.c_str(), result.backupPath.c_str(),
                     result.backupReason.c_str());
        if (m_BackupFailureTold != result.backupPath) {
            m_BackupFailureTold = result.backupPath;
            ShowStatusNote("No backup was made in " + result.backupPath + ": " + result.backupReason + ".");
        }
    }
    return true;
}

bool CProjectMgr_T::ProjectFileChangedOnDisk() const
{
    // Only a file this project read or wrote is known; a path newly chosen in the save dialog was
    // confirmed there.
    if (g_pProject == nullptr || m_DiskFile.Project != g_pProject->GetSerial() ||
        m_DiskFile.Path != g_pProject->GetFileName()) {
        return false;
    }
    return platform::file::ChangedSince(m_DiskFile.Path, m_DiskFile.Stamp);
}

bool CProjectMgr_T::WriteCurrentProject()
{
    const std::string path = g_pProject->GetFileName();
    std::error_code error;
    const bool existed = std::filesystem::exists(path, error);
    platform::file::FileStamp written;
    if (!WriteProjectFile(path, written)) {
        // An auto-save that keeps failing (a full disk) shows its box once; the status bar says it
        // from then on, until a save succeeds.
        if (!m_AutoSaving || !m_AutoSaveFailureTold) {
            ShowErrorText(SaveFailureText(path, m_LastSaveFailure,
                                          FileOnDiskAfterFailure(existed, m_LastSaveReplacedFile, m_LastSaveKeptIn)));
        }
        if (m_AutoSaving) {
            m_AutoSaveFailureTold = true;
        }
        return false;
    }
    m_AutoSaveFailureTold = false;
    // The very file written, as the writer stamped it through its own descriptor, never by its
    // name: another member who may write the folder can put a file of his at that name right after
    // the rename, and the next save asks about that file as about any change on disk. Only the
    // bytes written are read to stamp it: no file put at the name is read, of whatever size.
    m_DiskFile = {g_pProject->GetSerial(), path, written};
    g_pProject->SetModified(false);
    return true;
}

bool CProjectMgr_T::Save()
{
    if (g_pProject == nullptr || g_pProject->GetFileName().empty()) {
        return false;
    }
    if (ProjectFileChangedOnDisk()) {
        // Enter and Escape both keep the file on disk as the other program left it.
        const int answer = platform::ui::ShowMessageBox(
            kFileChangedOnDisk + g_pProject->GetFileName() + kFileChangedChoices, AppText(kStrConfirmation),
            platform::ui::MbYesNoCancel | platform::ui::MbDefButton3 | platform::ui::MbIconWarning);
        if (answer == platform::ui::IdNo) {
            const std::optional<std::string> chosen =
                MainForm != nullptr ? MainForm->AskProjectSavePath() : std::nullopt;
            if (!chosen.has_value() || chosen->empty() || g_pProject == nullptr) {
                return false;
            }
            const std::string previous = g_pProject->GetFileName();
            g_pProject->SetFileName(*chosen);
            if (!WriteCurrentProject()) {
                // Not written there: the project stays the file it was.
                g_pProject->SetFileName(previous);
                return false;
            }
            return true;
        }
        if (answer != platform::ui::IdYes) {
            return false;
        }
    }
    return WriteCurrentProject();
}

CProjectMgr_T::TAutoSave CProjectMgr_T::AutoSave()
{
    if (ProjectFileChangedOnDisk()) {
        return TAutoSave::ChangedOnDisk;
    }
    m_AutoSaving = true;
    const bool saved = Save();
    m_AutoSaving = false;
    return saved ? TAutoSave::Saved : TAutoSave::Failed;
}
