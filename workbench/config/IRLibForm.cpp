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
            m_RemovedModules.push_back({module, m_pIRLibDoc->GetChildAttrib("IRID")});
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
        if (IRListView[i].Selected && RemoveDevice(IRListView[i].Data)) {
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
        RemoveDevice(item.Data);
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
        const TIRLibraryLock lock;
        platform::xml::XmlDocument devLib;
        platform::xml::XmlDocument irLib;
        const bool read =
            ReadWithout(devLib, DevLibPath(), "tree",
                        [this](const platform::xml::XmlDocument& library) {
                            const int id = platform::text::LenientToInt(library.GetChildAttrib("ID"));
                            const std::string module = library.GetChildAttrib("ModueID");
                            const std::string name = library.GetChildAttrib("Name");
                            return std::any_of(
                                m_RemovedDevices.begin(), m_RemovedDevices.end(), [&](const TRemovedDevice& removed) {
                                    return removed.Id == id && removed.Module == module && removed.Name == name;
                                });
                        }) &&
            ReadWithout(irLib, IRLibPath(), "IR", [this, &deleted](const platform::xml::XmlDocument& library) {
                const int id = platform::text::LenientToInt(library.GetChildAttrib("ID"));
                const std::string irid = library.GetChildAttrib("IRID");
                const bool removed = std::any_of(
                    m_RemovedModules.begin(), m_RemovedModules.end(),
                    [&](const TRemovedModule& module) { return module.Number == id && module.IRID == irid; });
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
