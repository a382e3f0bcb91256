// The project's hardware: making the host from a host definition, adding network objects from
// the network-object library, and the host's popup menu.

#include "workbench/config/CProject.h"

#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDocument.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceFactories.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/CLogicModule.h"

#include <filesystem>
#include <system_error>

namespace {

// The two network objects with fixed NetIDs.
constexpr int kFixedNetObjectFD = 6;
constexpr int kFixedNetObjectFE = 7;
constexpr int kNetIDFD = 0xFD;
constexpr int kNetIDFE = 0xFE;

}  // namespace

// Only kind 3 uses the tree and inspector places; kinds 1 and 2 ignore them, and an unknown kind
// does nothing. No result comes back, so a caller that must know whether a host was made asks
// GetHost() afterwards, as MakeHostFromDefinition does.
void CProject_T::AddObject(int kind, int identifier, platform::ui::TreeNode* parentNode,
                           platform::ui::TreeNode* siblingNode, platform::ui::InspectorRow* parentRow,
                           platform::ui::InspectorRow* siblingRow)
{
    switch (kind) {
        case 1: {
            std::unique_ptr<CRHost_T> host =
                g_pControlFactory != nullptr ? g_pControlFactory->Create(identifier) : nullptr;
            // Returning before SetHost leaves the project's present host in place when there is no
            // factory or it makes nothing.
            if (host == nullptr) {
                return;
            }
            if (MainForm != nullptr) {
                host->SetCanvas(&MainForm->PaintBox.Canvas());
            }
            SetHost(std::move(host));
            break;
        }
        case 2:
            AddNetObject(identifier);
            break;
        case 3:
            // The module number is passed on as text. When no symbol can be made, nothing is shown
            // or added.
            if (CLogicModule_T* symbol = CreateLogicModule(std::to_string(identifier))) {
                symbol->ShowDetailForm();
                AddLogicModule(symbol, parentNode, siblingNode, parentRow, siblingRow);
            }
            break;
        default:
            break;
    }
}

// True only when the host has taken the new object. Each check that fails returns before the host
// or the modified flag is touched.
bool CProject_T::AddNetObject(int identifier)
{
    CRHost_T* host = GetHost();
    if (host == nullptr) {
        return false;
    }
    platform::xml::XmlDocument library;
    // A file that does not load and one without a "NetObject" root give the same message.
    if (!library.Load(DataFolder() + "NetObject.txt", platform::xml::kMaxDefinitionFileBytes) ||
        !library.FindElem("NetObject")) {
        ShowErrorText(AppText(kStrNetModuleFileMissing));
        return false;
    }
    library.IntoElem();
    bool found = false;
    // `found` is tested before FindElem, so the search stops on the matching element and does not
    // step past it; Load below reads from that position. With IDs 3, 9, 12 and identifier 9, the
    // second pass sets `found` and 12 is never visited.
    while (!found && library.FindElem("Object")) {
        found = DeviceAttribInt(library, "ID") == identifier;
    }
    if (!found) {
        return false;
    }
    // Zero stands for "no NetID". Identifier 6 gets 0xFD and 7 gets 0xFE without asking the host;
    // another one, say 8, takes what GetFreeNetID finds.
    int netId = 0;
    if (identifier == kFixedNetObjectFD) {
        netId = kNetIDFD;
    } else if (identifier == kFixedNetObjectFE) {
        netId = kNetIDFE;
    } else {
        netId = host->GetFreeNetID();
    }
    if (netId == 0) {
        // Every NetID a network object may take is in use.
        return false;
    }
    // The factory gets 0 whatever the identifier: which object this becomes is decided by the
    // library element that Load reads.
    std::unique_ptr<CNetObject_T> netObject = g_pNetObjFactory != nullptr ? g_pNetObjFactory->Create(0) : nullptr;
    if (netObject == nullptr) {
        return false;
    }
    netObject->Load(&library);
    // Set after Load, so that the number chosen above stands whatever the library element held.
    netObject->SetNetID(netId);
    // The host owns the object from here on, and `netObject` is empty, so further settings belong
    // above this line.
    host->AddNetObject(std::move(netObject));
    SetModified(true);
    return true;
}

// On success `doc` stands on its "CONTROL" element, ready for MakeHostFromDefinition; on failure
// it is emptied, so no half-read definition is left to the caller. Identifier 12 reads
// "Host12.hst" in the data folder.
bool CProject_T::ReadHostDefinition(int identifier, platform::xml::XmlDocument& doc)
{
    const std::string path = DataFolder() + "Host" + std::to_string(identifier) + ".hst";
    std::error_code error;
    // The error_code overload reports trouble by returning false instead of throwing, so an
    // unreachable path counts as a missing file.
    if (!std::filesystem::is_regular_file(path, error) || !doc.Load(path, platform::xml::kMaxDefinitionFileBytes) ||
        !doc.FindElem("CONTROL")) {
        doc.Clear();
        return false;
    }
    return true;
}

// Expects `doc` as ReadHostDefinition leaves it. The host is made with identifier 0 and then
// filled from the definition. If that load fails, the project is cleared rather than kept with a
// half-filled host.
void CProject_T::MakeHostFromDefinition(platform::xml::XmlDocument& doc)
{
    AddObject(1, 0);
    if (CRHost_T* host = GetHost()) {
        if (!host->Load(&doc)) {
            ShowErrorText(AppText(kStrHostInitError));
            Clear();
        }
    }
    SetModified(true);
}

// The definition is read before the project is touched, so a missing or unreadable file costs the
// user only a message and the present host stays.
void CProject_T::LoadHostDefinition(int identifier)
{
    platform::xml::XmlDocument doc;
    if (!ReadHostDefinition(identifier, doc)) {
        ShowErrorText(AppText(kStrHostFileMissing));
        return;
    }
    MakeHostFromDefinition(doc);
}

void CProject_T::ShowHostPopupMenu(int x, int y, TMenuItem::ClickHandler handler)
{
    if (MainForm == nullptr) {
        return;
    }
    TPopupMenu& menu = MainForm->HostPopupMenu;
    // The size check keeps the index valid for a menu with fewer than two items.
    if (menu.Items.size() > 1) {
        menu.Items[1].Visible = true;
    }
    // All items share one handler, which has to tell them apart by the sender, as HostMenuClick
    // does with Tag.
    for (TMenuItem& item : menu.Items) {
        item.OnClick = handler;
    }
    // The scroll position is taken off to turn a place in the scrolled content into one in the
    // visible panel: x 500 with the panel scrolled by 120 opens the menu at 380.
    menu.Popup(x - MainForm->HostPanel.HorzPosition, y - MainForm->HostPanel.VertPosition);
}

void CProject_T::HostMenuClick(const TMenuItem& sender)
{
    CRHost_T* host = GetHost();
    if (host == nullptr) {
        return;
    }
    switch (sender.Tag) {
        case 0:
            host->ShowProperties();
            break;
        case 1: {
            const int answer = platform::ui::ShowMessageBox(AppText(kStrDelete) + host->GetDeviceName(),
                                                            AppText(kStrConfigurationManager),
                                                            platform::ui::MbYesNo | platform::ui::MbIconQuestion);
            if (answer != platform::ui::IdYes) {
                return;
            }
            // The selection is dropped before Clear, so that it cannot go on pointing at a device
            // removed there.
            SetSelectedObject(nullptr);
            Clear();
            // Set after Clear, so the deletion counts as an unsaved change and QuerySave asks
            // about it.
            SetModified(true);
            if (MainForm != nullptr) {
                MainForm->PaintBoxPaint();
            }
            break;
        }
        default:
            break;
    }
}
