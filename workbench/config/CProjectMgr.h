#pragma once

#include "platform/file/FileStamp.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::xml {
class XmlDocument;
}

class TErrors;
class TImageList;

// The one project manager (g_pProMgr): it makes and frees the workbench's global objects, opens,
// creates, saves and closes projects, runs the compile command, opens the main dialogs by name,
// keeps the compile messages and holds the infrared library.
class CProjectMgr_T {
public:
    using FormOpener = std::function<void()>;

    CProjectMgr_T();
    CProjectMgr_T(const CProjectMgr_T&) = delete;
    CProjectMgr_T& operator=(const CProjectMgr_T&) = delete;
    // Deletes the compile messages.
    virtual ~CProjectMgr_T();

    // Start-up: loads the string tables, has the window layer make and show the main window
    // (whose creation runs Init) and the overview window, then opens the project named first on
    // the command line (a relative path taken from the working folder and made absolute; one from
    // another user's folder that he may have moved since it was entered is not opened, string 114
    // with the reason says why), or, without one and when the preference asks for it, the start
    // dialog.
    void Start(const std::string& firstParameter);
    // The window layer's maker of the main window and the overview window.
    void SetMainWindowMaker(std::function<void()> maker);

    // Makes the global objects in this order: preferences, file manager, the four device
    // factories, the library checks ("DevLib.txt", "SymLibTree.txt": strings 122 and 121 when
    // missing), the program tree's top caption, the infrared library, the system-tree,
    // program-tree and inspector helpers, and keeps the host image list; then the auto-save
    // timer follows the preferences. False when a library file is missing.
    bool Init();
    // Frees the current project first (no save question), then the device factories, the file
    // manager, the preferences (which writes the settings file), the tree and inspector helpers
    // and the infrared library.
    void Shutdown();

    // Opens a project file, asking first whether to save the current project. True when the file
    // is the one already open, or when it was opened. False when the save question was cancelled
    // (nothing changed), when the file does not exist (message; the current project stays) or
    // when it could not be read (no project is open afterwards).
    bool OpenProject(const std::string& fileName);
    // After an open: names, in one warning box (caption string 110), every symbol of the project
    // that keeps inputs or outputs of its file at positions its module no longer has (device,
    // positions with their first values, signals); nothing when there is none.
    void ShowKeptFields() const;
    // Asks whether to save, then replaces the current project by an empty one and opens its header
    // dialog. False when the save question was cancelled.
    bool NewProject();
    // For a modified project: asks string 103 with Yes, No and Cancel. True ("cancelled") for
    // Cancel, and for Yes when the project did not get saved (the file dialog was cancelled or the
    // write failed). False otherwise, and at once without a modified project.
    bool QuerySave();
    // Writes the current project to its file: first to a temporary file beside it, then the
    // ".BAK" copy of the old file when the preferences ask for one, then the temporary file is
    // renamed over the old one. On failure the old file is left as it was, string 102 is shown and
    // the project stays modified. True when the file was written; false also without a project or
    // a file path.
    //
    // When the file on disk is no longer the one this project was read from or last written to
    // (another program or another Quendral wrote it since), nothing is written before the user
    // chooses: Yes overwrites it, No saves the project under another name (the save dialog;
    // cancelled, nothing is written), Cancel writes nothing. False when nothing was written.
    bool Save();

    // What an auto-save did.
    enum class TAutoSave { Saved, Failed, ChangedOnDisk };
    // The auto-save's write: as Save, but a file changed on disk since it was read or written is
    // left alone (ChangedOnDisk) and nobody is asked.
    TAutoSave AutoSave();
    // The project's file was changed on disk since this project read or wrote it (see Save).
    bool ProjectFileChangedOnDisk() const;
    // The system's reason why the last save failed; empty after a save that succeeded.
    const std::string& LastSaveFailure() const { return m_LastSaveFailure; }
    // Whether the last save failed after the project file on disk was replaced (another user's
    // entry took the new file's place as it was renamed there): the file is no longer as it was.
    bool LastSaveReplacedFile() const { return m_LastSaveReplacedFile; }

    // The compile command: clears the messages, asks to save a project without a file path (and
    // stops when it still has none), then runs the compile (SetCompileRunner).
    void Compile();
    // The compiler's run of the compile command (dialog, worker thread, result list).
    void SetCompileRunner(std::function<void()> runner);
    // True while the compile command runs.
    bool IsCompiling() const { return m_Compiling; }
    // The compile messages, owned, in the order they were raised.
    std::vector<TErrors*> m_ErrorList;
    // Deletes every message and empties the list.
    void ClearErrors();
    // The records join the list (which takes them over) and the listeners are told.
    void AddErrors(const std::vector<TErrors*>& records);

    // Opens the dialog or runs the command of that name (exact comparison): "StartForm",
    // "HeaderForm" (the project's header dialog), "mCompileForm" (Compile), "ImportIRForm",
    // "PrefereForm" (the preferences dialog), "FindInProgramForm", "FindInLibForm",
    // "CommentOutForm", "SignListForm", "AddSuffixForm" and "AddPrefixForm" (both the suffix
    // dialog), "AboutForm", "mWorldViewForm" (the overview window). Any other name does nothing.
    void ShowFormByName(const std::string& name);
    // The window layer registers how each dialog is opened; a name without an opener does nothing.
    void SetFormOpener(const std::string& formName, FormOpener opener);

    // The system tree was double-clicked while there is no host: nothing happens.
    void SystemTreeDblClick() {}

    // ---- infrared library ----

    // Each of these reads "IRLib.txt" as it is now first (another Quendral started from the same
    // folder may have changed it); a file that is there but does not read counts as no library.

    // The "IRID" of the first "Record" whose "ID" equals the number; "" when the id is empty or
    // not a number, without a library, or without a match.
    std::string LookupIRID(const std::string& id);
    // Appends a "Record" with the next "ID" and the identifier, and saves "IRLib.txt", all under
    // the library lock (TIRLibraryLock). Returns the new ID; 65000 when a record has the
    // identifier already (nothing changes); 0 without a library, for an empty identifier, or when
    // the file could not be written (the record is then dropped).
    int AddIRRecord(const std::string& irid);
    // The "ID" of the record whose "IRID" is `irid`; 0 when there is none or no library.
    int FindIRRecord(const std::string& irid);
    // Loads the library again from the file (nothing without a library). A file that does not
    // load, or has no "IR" root, leaves no library.
    void ReloadIRLibrary(const std::string& path);
    // The loaded infrared library, positioned inside "IR"; null when there is none.
    platform::xml::XmlDocument* IRLibrary() const { return m_pIRLibDoc.get(); }

    // The main window's host image list (Host32bmpImageList), kept by Init; null before.
    const TImageList* HostImageList() const { return m_pHostImageList; }

private:
    void LoadIRLibrary(const std::string& path);
    // The library as "IRLib.txt" holds it now (the one in memory when the file is gone); null
    // without a library or for a file that does not read.
    platform::xml::XmlDocument* CurrentIRLibrary();
    // Writes the current project to `path`; `written` gets the file written once in place, stamped
    // through the writer's own descriptor.
    bool WriteProjectFile(const std::string& path, platform::file::FileStamp& written);
    // Writes the current project under its file path (string 102 on failure) and remembers the
    // file as written.
    bool WriteCurrentProject();

    std::unique_ptr<platform::xml::XmlDocument> m_pIRLibDoc;
    const TImageList* m_pHostImageList = nullptr;
    std::map<std::string, FormOpener> m_FormOpeners;
    std::function<void()> m_MainWindowMaker;
    std::function<void()> m_CompileRunner;
    bool m_Compiling = false;
    // Saving: the last failure's reason, whether it replaced the file on disk and where the
    // previous file was then kept (its backup, when one was made); an auto-save is running; its
    // failure was shown in a box (not shown again until a save succeeds); the backup folder and
    // the backup path whose trouble the status bar has told.
    std::string m_LastSaveFailure;
    bool m_LastSaveReplacedFile = false;
    std::string m_LastSaveKeptIn;
    bool m_AutoSaving = false;
    bool m_AutoSaveFailureTold = false;
    std::string m_BackupFolderTold;
    std::string m_BackupFailureTold;
    // The project file whose rights the file system did not keep, once the status bar has told it.
    std::string m_RightsNotKeptTold;
    // The project file as the current project last read or wrote it: the project (its serial),
    // the path and the file then.
    struct TProjectDiskFile {
        unsigned long long Project = 0;
        std::string Path;
        platform::file::FileStamp Stamp;
    } m_DiskFile;
};

// The one project manager.
extern CProjectMgr_T* g_pProMgr;

// The library trees, made by Init and deleted by Shutdown. The system-tree helper
// (g_pHostTreeMgr, CHostTreeMgr.h) and the four device factories (DeviceFactories.h) are made
// and deleted with them.
class CTreeMgr_T;
extern CTreeMgr_T* g_pDevLibTreeMgr;
extern CTreeMgr_T* g_pSymLibTreeMgr;
