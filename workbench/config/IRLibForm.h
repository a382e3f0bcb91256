#pragma once

#include "workbench/config/IRLibFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::xml {
class XmlDocument;
}  // namespace platform::xml

// The infrared library window's model: lists the imported infrared devices of the device library
// and removes them (device-library record, infrared-library record, module file). It edits copies
// of "DevLib.txt" and "IRLib.txt" in memory; SaveChanges writes them when the user agrees, and
// only then are the module files of the removed devices deleted.
class TIRLibForm {
public:
    // One list item: a device-library record, or an infrared record that no device names.
    struct TItem {
        std::string Caption;  // its "Name"
        int Data = 0;         // its "ID"
        bool Selected = false;
        // For an infrared record without a device: its "ID" (Data is 0 then); else 0.
        int OrphanModule = 0;
    };

    // Loads "IRLib.txt" (string 130 when it does not load: then no device library is made and the
    // list stays empty) and "DevLib.txt" (string 122 when it does not load).
    TIRLibForm();
    TIRLibForm(const TIRLibForm&) = delete;
    TIRLibForm& operator=(const TIRLibForm&) = delete;
    ~TIRLibForm();

    // Lists the device-library records of the imported infrared devices (the category the import
    // writes), in the order of their "ID", then the infrared records that none of them names, in
    // file order, captioned with their module's name (else their IRID) and " (no device entry)".
    void FormCreate();
    // Removes the selected devices: every device-library record of the item's "ID", then the
    // infrared record its "ModueID" names; an item whose record named a module leaves the list.
    // An infrared record without a device loses that record (and, once saved, its module file).
    void Delete1Click();
    // The same for every listed item; the items stay listed.
    void ClearAll1Click();
    // The Delete key (46) removes the selected devices.
    void IRListViewKeyDown(int key);

    // After the window, on the user's Yes: under the library lock (TIRLibraryLock), reads
    // "DevLib.txt" and "IRLib.txt" as they are now (another Quendral may have changed them since
    // the window read them), removes from them the records removed in the window (the same "ID"
    // with the same "ModueID" and "Name", the same "ID" with the same "IRID") and saves "DevLib.txt", then
    // "IRLib.txt" (each through a temporary file); only when both were written are the module
    // files of the infrared records removed from the files deleted and the project manager's
    // infrared library reloaded. An infrared record removed here for having no device stays when a
    // device names it by now. The device library is rebuilt once its file was written. A file
    // that no longer reads or a failed save shows string 102, deletes no module file and gives
    // false; so does a window that loaded nothing. While another Quendral holds the lock,
    // OnLockBusy waits (without it, the save waits until the lock is free); when the user gives
    // up, nothing is written, that is told, and the result is false.
    bool SaveChanges();
    // What the main window's command does when the window has closed: when a device was removed,
    // asks string 142 (caption 104, Yes and No) and on Yes saves (SaveChanges). True when the
    // libraries were written.
    bool AskAndSaveChanges();

    bool IsModified() const { return m_bModified; }
    // The module files that SaveChanges will delete.
    const std::vector<std::string>& PendingModuleFiles() const { return m_PendingFiles; }

    std::vector<TItem> IRListView;
    // Waits while another Quendral holds the library lock (see TIRLibraryLockWaiter).
    TIRLibraryLockWaiter OnLockBusy;

private:
    // Removes the item's records; true when a module number was found.
    bool RemoveDevice(int id);
    // Removes the infrared record without a device; true when it was there.
    bool RemoveOrphan(int module);
    bool RemoveItem(const TItem& item);

    std::unique_ptr<platform::xml::XmlDocument> m_pDevLibDoc;
    std::unique_ptr<platform::xml::XmlDocument> m_pIRLibDoc;
    bool m_bModified = false;
    std::vector<std::string> m_PendingFiles;
    // What was removed here, as the window read it: SaveChanges removes the same records from the
    // files as they are then.
    struct TRemovedDevice {
        int Id = 0;
        std::string Module;  // its "ModueID" as written
        std::string Name;
    };
    struct TRemovedModule {
        int Number = 0;
        std::string IRID;
        bool Orphan = false;  // listed for having no device
    };
    std::vector<TRemovedDevice> m_RemovedDevices;
    std::vector<TRemovedModule> m_RemovedModules;
};
