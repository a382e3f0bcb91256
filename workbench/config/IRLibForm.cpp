#include "workbench/config/IRLibForm.h"

#include "platform/text/NumberConversion.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CTreeMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/IRLibFiles.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/config/ProjectFileStrings.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace {

constexpr int kDeleteKey = 46;

std::string IRLibPath()
{
    return DataFolder() + "IRLib.txt";
}

std::string DevLibPath()
{
    return DataFolder() + "DevLib.txt";
}

// The infrared record numbers that devices of the device library name: the imported devices'
// records and any other record of the infrared device kind.
std::set<int> NamedModules(platform::xml::XmlDocument& devLib)
{
    std::set<int> named;
    devLib.ResetPos();
    if (!devLib.FindElem("tree")) {
        return named;
    }
    devLib.ResetChildPos();
    while (devLib.FindChildElem("Record")) {
        if (platform::text::LenientToInt(devLib.GetChildAttrib("ParentID")) == kIRDeviceCategory ||
            platform::text::LenientToInt(devLib.GetChildAttrib("TypeID")) == kIRDeviceTypeID) {
            named.insert(platform::text::LenientToInt(devLib.GetChildAttrib("ModueID")));
        }
    }
    devLib.ResetPos();
    return named;
}

// The name a module file gives its device, else its identifier.
std::string ModuleCaption(const std::string& irid)
{
    const std::string path = IRModulePath(irid);
    platform::xml::XmlDocument module;
    if (!path.empty() && module.Load(path, platform::xml::kMaxDefinitionFileBytes) && module.FindElem("Module") &&
        !module.GetAttrib("Caption").empty()) {
        return module.GetAttrib("Caption");
    }
    return irid;
}

}  // namespace

TIRLibForm::TIRLibForm()
{
    m_pIRLibDoc = std::make_unique<platform::xml::XmlDocument>();
    if (!m_pIRLibDoc->Load(IRLibPath())) {
        ShowErrorText(ProjectFileText(kStrIRFileMissing));
        return;
    }
    m_pDevLibDoc = std::make_unique<platform::xml::XmlDocument>();
    if (!m_pDevLibDoc->Load(DevLibPath())) {
        ShowErrorText(AppText(kStrDeviceLibraryMissing));
    }
}

TIRLibForm::~TIRLibForm()
{
    m_pIRLibDoc.reset();
    m_pDevLibDoc.reset();
}

void TIRLibForm::FormCreate()
{
    IRListView.clear();
    if (m_pDevLibDoc == nullptr) {
        return;
    }
    m_pDevLibDoc->ResetPos();
    if (!m_pDevLibDoc->FindElem("tree")) {
        return;
    }
    m_pDevLibDoc->IntoElem();
    while (m_pDevLibDoc->FindElem("Record")) {
        if (platform::text::LenientToInt(m_pDevLibDoc->GetAttrib("ParentID")) == kIRDeviceCategory) {
            IRListView.push_back(
                {m_pDevLibDoc->GetAttrib("Name"), platform::text::LenientToInt(m_pDevLibDoc->GetAttrib("ID")), false});
        }
    }
    m_pDevLibDoc->OutOfElem();
    std::stable_sort(IRListView.begin(), IRListView.end(),
                     [](const TItem& a, const TItem& b) { return a.Data < b.Data; });

    // Infrared records that no device names (an import or a save of this window that was cut
    // off between the two files leaves them): listed after the devices, so that they can be
    // removed too.
    const std::set<int> named = NamedModules(*m_pDevLibDoc);
    m_pIRLibDoc->ResetPos();
    if (!m_pIRLibDoc->FindElem("IR")) {
        return;
    }
    m_pIRLibDoc->IntoElem();
    while (m_pIRLibDoc->FindElem("Record")) {
        const int module = platform::text::LenientToInt(m_pIRLibDoc->GetAttrib("ID"));
        if (module != 0 && named.count(module) == 0) {
            TItem item;
            item.Caption = ModuleCaption(m_pIRLibDoc->GetAttrib("IRID")) + " (no device entry)";
            item.OrphanModule = module;
            IRListView.push_back(item);
        }
    }
    m_pIRLibDoc->OutOfElem();
}

bool TIRLibForm::RemoveOrphan(int module)
{
    bool removed = false;
    m_pIRLibDoc->ResetChildPos();
    while (m_pIRLibDoc->FindChildElem("Record")) {
        if (platform::text::LenientToInt(m_pIRLibDoc->GetChildAttrib("ID")) == module) {
            const std::string irid = m_pIRLibDoc->GetChildAttrib("IRID");
            const std::string path = IRModulePath(irid);
            if (!path.empty() &&
                std::find(m_PendingFiles.begin(), m_PendingFiles.end(), path) == m_PendingFiles.end()) {
                m_PendingFiles.push_back(path);
            }
            m_RemovedModules.push_back({module, irid, true});
            m_pIRLibDoc->RemoveChildElem();
            m_bModified = true;
            removed = true;
        }
    }
    return removed;
}

bool TIRLibForm::RemoveItem(const TItem& item)
{
    return item.OrphanModule != 0 ? RemoveOrphan(item.OrphanModule) : RemoveDevice(item.Data);
}

bool TIRLibForm::RemoveDevice(int id)
{
    // Both documents stand inside their roots here; each search starts from the first child.
    int module = 0;
    m_pDevLibDoc->ResetChildPos();
    while (m_pDevLibDoc->FindChildElem("Record")) {
        if (platform::text::LenientToInt(m_pDevLibDoc->GetChildAttrib("ID")) == id) {
            module = platform::text::LenientToInt(m_pDevLibDoc->GetChildAttrib("ModueID"));
            m_RemovedDevices.push_back(
                {id, m_pDevLibDoc->GetChildAttrib("ModueID"), m_pDevLibDoc->GetChildAttrib("Name")});
            m_pDevLibDoc->RemoveChildElem();
            m_bModified = true;
        }
    }
    if (module == 0) {
        return false;
    }
    m_pIRLibDoc->ResetChildPos();
    while (m_pIRLibDoc->FindChildElem("Record")) {
        if (platform::text::LenientToInt(m_pIRLibDoc->GetChildAttrib("ID")) == module) {
            // The module file goes only when the user keeps this removal (SaveChanges).
            const std::string path = IRModulePath(m_pIRLibDoc->GetChildAttrib("IRID"));
            if (!path.empty() &&
                std::find(m_PendingFiles.begin(), m_PendingFiles.end(), path) == m_PendingFiles.end()) {
                m_PendingFiles.push_back(path);
            }
            m_RemovedModules.push_back({module, m_pIRLibDoc->GetChildAttrib("IRID"), false});
            m_pIRLibDoc->RemoveChildElem();
        }
    }
    return true;
}

void TIRLibForm::Delete1Click()
{
    if (m_pDevLibDoc == nullptr ||
        std::none_of(IRListView.begin(), IRListView.end(), [](const TItem& item) { return item.Selected; })) {
        return;
    }
    m_pIRLibDoc->ResetPos();
    m_pDevLibDoc->ResetPos();
    if (!m_pIRLibDoc->FindElem("IR") || !m_pDevLibDoc->FindElem("tree")) {
        return;
    }
    for (std::size_t i = 0; i < IRListView.size();) {
        if (IRListView[i].Selected && RemoveItem(IRListView[i])) {
            IRListView.erase(IRListView.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void TIRLibForm::ClearAll1Click()
{
    if (m_pDevLibDoc == nullptr) {
        return;
    }
    m_pIRLibDoc->ResetPos();
    m_pDevLibDoc->ResetPos();
    if (!m_pIRLibDoc->FindElem("IR") || !m_pDevLibDoc->FindElem("tree")) {
        return;
    }
    for (const TItem& item : IRListView) {
        RemoveItem(item);
    }
}

void TIRLibForm::IRListViewKeyDown(int key)
{
    if (key == kDeleteKey) {
        Delete1Click();
    }
}

namespace {

// The file as it is now, with every "Record" inside `root` removed that `removed` names; false
// for a file that does not load or has no such root.
template <typename TRemoved>
bool ReadWithout(platform::xml::XmlDocument& document, const std::string& path, const char* root,
                 const TRemoved& removed)
{
    if (!document.Load(path) || !document.FindElem(root)) {
        return false;
    }
    document.ResetChildPos();
    while (document.FindChildElem("Record")) {
        if (removed(document)) {
            document.RemoveChildElem();
        }
    }
    return true;
}

}  // namespace

bool TIRLibForm::SaveChanges()
{
    // A library that did not load is never written over.
    if (m_pIRLibDoc == nullptr || m_pDevLibDoc == nullptr || m_pIRLibDoc->IsEmpty() || m_pDevLibDoc->IsEmpty()) {
        return false;
    }
    bool saved = false;
    std::vector<std::string> deleted;
    bool devLibWritten = false;
    {
        // Another Quendral started from the same folder may have imported or removed devices since
        // this window read the libraries: the removals made here are made again on the files as
        // they are now, under the library lock, so that nothing else changes.
        const TIRLibraryLock lock(OnLockBusy);
        if (!lock.Held()) {
            platform::ui::ShowMessageBox("Gave up waiting for " + lock.Holder() +
                                             ", which is changing the IR library.\nThe IR library was not saved; "
                                             "its files were not changed.",
                                         ProjectFileText(kStrConfigure),
                                         platform::ui::MbOk | platform::ui::MbIconInformation);
            return false;
        }
        platform::xml::XmlDocument devLib;
        platform::xml::XmlDocument irLib;
        bool read = ReadWithout(devLib, DevLibPath(), "tree", [this](const platform::xml::XmlDocument& library) {
            const int id = platform::text::LenientToInt(library.GetChildAttrib("ID"));
            const std::string module = library.GetChildAttrib("ModueID");
            const std::string name = library.GetChildAttrib("Name");
            return std::any_of(m_RemovedDevices.begin(), m_RemovedDevices.end(), [&](const TRemovedDevice& removed) {
                return removed.Id == id && removed.Module == module && removed.Name == name;
            });
        });
        const std::set<int> named = read ? NamedModules(devLib) : std::set<int>();
        read =
            read &&
            ReadWithout(irLib, IRLibPath(), "IR", [this, &deleted, &named](const platform::xml::XmlDocument& library) {
                const int id = platform::text::LenientToInt(library.GetChildAttrib("ID"));
                const std::string irid = library.GetChildAttrib("IRID");
                // A record listed here without a device keeps its place when a device names it by
                // now (another Quendral imported that device again meanwhile).
                const bool removed =
                    std::any_of(m_RemovedModules.begin(), m_RemovedModules.end(), [&](const TRemovedModule& module) {
                        return module.Number == id && module.IRID == irid && !(module.Orphan && named.count(id) != 0);
                    });
                if (removed) {
                    const std::string path = IRModulePath(irid);
                    if (!path.empty() &&
                        std::find(m_PendingFiles.begin(), m_PendingFiles.end(), path) != m_PendingFiles.end()) {
                        deleted.push_back(path);
                    }
                }
                return removed;
            });
        // The device library first: should the infrared library then fail, its records merely
        // outlive their devices, and importing such a device again gives it back its item.
        if (read && devLib.Save(DevLibPath())) {
            devLibWritten = true;
            saved = irLib.Save(IRLibPath());
        }
        if (saved) {
            // Only the module files of the records removed from the file as it is now go: a
            // number that names another module by now keeps its file.
            for (const std::string& path : deleted) {
                std::error_code error;
                std::filesystem::remove(path, error);
            }
            m_PendingFiles.clear();
        }
    }
    if (!saved) {
        ShowErrorText(AppText(kStrSavingFileError));
    } else if (g_pProMgr != nullptr) {
        g_pProMgr->ReloadIRLibrary(IRLibPath());
    }
    if (devLibWritten && g_pDevLibTreeMgr != nullptr && MainForm != nullptr) {
        g_pDevLibTreeMgr->Clear();
        g_pDevLibTreeMgr->LoadFromFile(DevLibPath(), MainForm->DevLibPageControl);
    }
    return saved;
}

bool TIRLibForm::AskAndSaveChanges()
{
    if (!m_bModified) {
        return false;
    }
    const int answer = platform::ui::ShowMessageBox(ProjectFileText(kStrIRLibraryChanged), AppText(kStrConfirmation),
                                                    platform::ui::MbYesNo | platform::ui::MbIconInformation);
    return answer == platform::ui::IdYes && SaveChanges();
}
