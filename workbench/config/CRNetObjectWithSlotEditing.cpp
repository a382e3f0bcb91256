// The network object's device-inspector rows, NetID edits and deletion.

#include "workbench/config/CRNetObjectWithSlot.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/PopupMenuModel.h"

#include <algorithm>

namespace {

// ShowProperties uses this to hide the NetID rows and ApplyProperties to ignore the edit. Both
// must use the same test, or a hidden row could still change the NetID.
bool IsFixedNetID(int netId)
{
    return netId == 253 || netId == 254;
}

// The value of a trimmed hexadecimal text of one or two digits; -1 otherwise.
int HexByte(const std::string& text)
{
    // An empty text or one of blanks only has no first character to find and counts as invalid,
    // not as zero.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return -1;
    }
    const auto last = text.find_last_not_of(" \t");
    const std::string digits = text.substr(first, last - first + 1);
    // The length limit keeps the result within 0 to 255, so the loop cannot overflow. It counts
    // leading zeros as well: "0F" gives 15, while "00F" is refused.
    if (digits.size() > 2) {
        return -1;
    }
    int value = 0;
    for (char c : digits) {
        // Lower case is folded first so that one range test serves both cases. For "fe", F gives
        // 15, then 15 * 16 + 14 gives 254.
        const char upper = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
        if (upper >= '0' && upper <= '9') {
            value = value * 16 + (upper - '0');
        } else if (upper >= 'A' && upper <= 'F') {
            value = value * 16 + (upper - 'A' + 10);
        } else {
            return -1;
        }
    }
    return value;
}

}  // namespace

std::vector<std::string> CRNetObjectWithSlot_T::NetIDPickItems() const
{
    std::vector<std::string> items;
    for (int value : NetIDPickValues()) {
        items.push_back(HexCaptionNumber(value));
    }
    const CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (host != nullptr) {
        for (const auto& other : host->NetObjects()) {
            // The test compares NetIDs, not objects. It skips this object in the host's list, so
            // its present NetID stays on offer and the row can show it.
            if (other->GetNetID() != m_NetID) {
                // Both sides of the comparison are made by HexCaptionNumber, so equal NetIDs have
                // equal texts. A NetID that is not in the pick list removes nothing.
                items.erase(std::remove(items.begin(), items.end(), HexCaptionNumber(other->GetNetID())), items.end());
            }
        }
    }
    return items;
}

void CRNetObjectWithSlot_T::ShowProperties()
{
    // The changes are collected here and reach the inspector in the one ShowDeviceRows call at the
    // end.
    TDeviceRowChanges rows;
    rows.Show(TDeviceRow::Name, m_Caption);
    for (TDeviceRow row : {TDeviceRow::SerialTitle, TDeviceRow::Data, TDeviceRow::Parit, TDeviceRow::Comm,
                           TDeviceRow::Stop, TDeviceRow::Baud, TDeviceRow::PortSet, TDeviceRow::Port,
                           TDeviceRow::HandTitle, TDeviceRow::HW, TDeviceRow::SW, TDeviceRow::RF}) {
        rows.Hide(row);
    }
    const bool showNetID = !IsFixedNetID(m_NetID);
    for (TDeviceRow row : {TDeviceRow::NetObjectTitle, TDeviceRow::NetID}) {
        if (showNetID) {
            rows.Show(row);
        } else {
            rows.Hide(row);
        }
    }
    // The list and the value are set even when the NetID row is hidden. ApplyProperties therefore
    // checks the fixed NetIDs itself and does not rely on the row being out of sight.
    rows.SetPickItems(TDeviceRow::NetID, NetIDPickItems()).SetValue(TDeviceRow::NetID, HexCaptionNumber(m_NetID));
    ShowDeviceRows(rows);
}

void CRNetObjectWithSlot_T::ApplyProperties(const TDeviceRowValues& values)
{
    m_Caption = values.Get(TDeviceRow::Name);
    // The fixed NetIDs are not edited; a text that is no hexadecimal byte changes nothing.
    const int netId = HexByte(values.Get(TDeviceRow::NetID));
    if (!IsFixedNetID(m_NetID) && netId >= 0) {
        SetNetID(netId);
    }
    CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (host != nullptr) {
        // A new NetID can change the object's place among the others, so arranging comes before
        // drawing. This runs after each apply, also when only the caption changed.
        host->ArrangeNetObjects();
        host->DrawNetObjects();
    }
}

void CRNetObjectWithSlot_T::MenuCommand(const TMenuItem& sender)
{
    if (sender.Tag == 0) {
        ShowProperties();
        return;
    }
    // Any other tag leaves before the question is asked, so only tag 1 can reach the deletion.
    if (sender.Tag != 1) {
        return;
    }
    const int answer =
        platform::ui::ShowMessageBox(AppText(kStrDelete) + m_DeviceName, AppText(kStrConfigurationManager),
                                     platform::ui::MbYesNo | platform::ui::MbIconQuestion);
    // The project and host are held in locals because the steps after the deletion still need them
    // when no member of this object may be touched.
    CProject_T* project = g_pProject;
    CRHost_T* host = project != nullptr ? project->GetHost() : nullptr;
    if (answer != platform::ui::IdYes || host == nullptr) {
        return;
    }
    // The host gives up its ownership, and self keeps the object alive until the selection has
    // been cleared. A null result means the host handed nothing over, so nothing is deleted or
    // marked modified.
    std::unique_ptr<CNetObject_T> self = host->RemoveNetObject(this);
    if (self == nullptr) {
        return;
    }
    // The selection goes before the object does (a pending edit still reaches it).
    project->SetSelectedObject(nullptr);
    self.reset();  // this object is gone from here on
    host->ArrangeNetObjects();
    host->DrawNetObjects();
    project->SetModified(true);
}
