#pragma once

#include "platform/file/HeldFolder.h"
#include "workbench/config/IRLibFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The "Import IR" dialog's model: brings the infrared device files (".cir") of a folder into the
// infrared library "IRLib.txt", the module folder "IRModules/" and the device library
// "DevLib.txt". The window shows LblDir and ListBox and calls the handlers.
class TImportIRForm {
public:
    // Asks the user for a folder (title string 141); nothing when cancelled.
    using FolderChooser = std::function<std::optional<std::string>(const std::string& title)>;

    explicit TImportIRForm(FolderChooser chooser = {});

    // The folder picker: a chosen folder goes into LblDir.
    void Button1Click();
    // Empties ListBox, then imports the folder in LblDir.
    void BtnOkClick();

    // Imports every ".cir" file (any letter case) of the folder, sub-folders and names starting
    // with "." passed over, in name order; lists each imported file in ListBox, rebuilds the device
    // library and tells how many files were imported (string 128, caption 108). A missing folder
    // does nothing; a folder without such a file says string 133 and changes nothing.
    void ImportFolder(const std::string& folder);
    // Imports one file. It is read once, through the file layer's reader (FileReader.h: a link
    // another user made in a folder others may write is not followed, only a regular file of at
    // most kMaxDefinitionFileBytes is read), and the bytes read are what is checked and copied.
    // Its "Module" gives "IRUID" and "Caption"; the file is copied into
    // "IRModules/IRModule<IRUID>.irc" (a temporary file renamed into place; the temporary files
    // that imports cut short left there for any module, and that nothing holds, go then), then the
    // infrared library gets its record and a new device its device-library record. A device imported
    // before keeps its records (its device-library record is added when it has none) and its
    // module file is refreshed; when that changes the module file of a device in the infrared
    // library, the user is asked first (the module's name, and that the projects using it will
    // read the new version; Yes and No), and No leaves everything as it was and gives false.
    // The question is asked while the library lock is free; under the lock the module is looked
    // at again, and a module that another Quendral changed since is asked about again.
    // The library files are read as they are on disk and written under the library lock
    // (TIRLibraryLock); while another Quendral holds it, OnLockBusy waits, and when the user
    // gives up, nothing is changed, that is told, and the folder's import ends there. True when
    // the file is in place with both records. A file that cannot be read (the reader's reason),
    // is not well-formed, has no "Module", an IRUID that is not a plain identifier, or a failed
    // copy or library save shows the path followed by " is error!" and, on the next line, the
    // reason, and gives false.
    bool ImportFile(const std::string& path);
    // The same for the file `fileName` inside the held folder `folder` (walked once for all its
    // files); `path` names it in the messages.
    bool ImportFileIn(const platform::file::HeldFolder& folder, const std::string& fileName, const std::string& path);
    // Appends the device record ("ID" one past the last record's, "Name", "ParentID" 42,
    // "TypeID" 5, "ModueID", "ImageID" 14, "SelectedImageID" 14) inside "tree" of the data
    // folder's "DevLib.txt" and saves it. A missing file shows string 122 and is no failure (the
    // user has been told and the device can be imported again); a file that does not load, has
    // no "tree" or cannot be saved gives false and changes nothing.
    bool AddDeviceRecord(const std::string& moduleNumber, const std::string& name);

    std::string LblDir;
    std::vector<std::string> ListBox;
    // Told true before the files of a folder are imported and false once the device library is
    // rebuilt (before the count is shown): the window shows its wait window in between.
    std::function<void(bool busy)> OnImporting;
    // Told true before a message box is shown while the files of a folder are imported and false
    // once it has been answered: the window keeps its wait window out of the box's way.
    std::function<void(bool shown)> OnMessageBox;
    // Waits while another Quendral holds the library lock (see TIRLibraryLockWaiter); the window
    // shows that it waits and lets the user give up. Without it the import waits until the lock
    // is free.
    TIRLibraryLockWaiter OnLockBusy;

private:
    // Whether "DevLib.txt" holds a device record of the infrared module number.
    static bool HasDeviceRecord(int moduleNumber);
    // AddDeviceRecord's change of the file, without a message (the caller holds the library lock).
    enum class TDeviceRecord { Written, NoLibrary, Failed };
    // On failure `reason` tells why.
    static TDeviceRecord WriteDeviceRecord(const std::string& moduleNumber, const std::string& name,
                                           std::string& reason);
    void ReportBadFile(const std::string& path, const std::string& reason);
    // Tells that the user gave up waiting for the library lock, so that `what` was not imported.
    void ReportGaveUp(const std::string& what, const std::string& holder);
    // OnLockBusy, with the wait window out of its way.
    TIRLibraryLockWaiter LockWaiter();
    // Asks whether the file may replace the module of that name in the library; true for Yes.
    bool ConfirmReplace(const std::string& path, const std::string& name);
    // An error box, with OnMessageBox told around it.
    void ShowError(const std::string& text);

    FolderChooser m_Chooser;
    // Set when the user gave up waiting for the library lock.
    bool m_GaveUp = false;
};
