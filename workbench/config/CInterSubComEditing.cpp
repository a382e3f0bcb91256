// The port's messages, drops, deletion and device-inspector rows.

#include "workbench/config/CInterSubObject.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CInterObject.h"
#include "workbench/config/CNetObject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/CRNetObjectWithSlot.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/DeviceRows.h"
#include "workbench/config/DeviceStrings.h"
#include "workbench/config/ModuleForm.h"
#include "workbench/config/PopupMenuModel.h"
#include "workbench/symbols/CLogicModule.h"

#include <algorithm>

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The hexadecimal value of the text; -1 when it is not a hexadecimal number.
int HexValue(const std::string& text)
{
    // Four digits at most keep the value within 0xFFFF, so the sum below cannot overflow an int
    // and -1 stays free to mean failure.
    if (text.empty() || text.size() > 4) {
        return -1;
    }
    int value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit < 0) {
            return -1;
        }
        // "1A" goes from 0 to 1, then to 1 * 16 + 10 = 26.
        value = value * 16 + digit;
    }
    return value;
}

// Any answer other than Yes counts as a refusal, and the callers then leave the port as it was.
bool Confirmed(const std::string& text)
{
    return platform::ui::ShowMessageBox(text, AppText(kStrConfigurationManager),
                                        platform::ui::MbYesNo | platform::ui::MbIconQuestion) == platform::ui::IdYes;
}

// The sub-objects of the port's owner (the network object's, else the card's); null without one.
const std::vector<std::unique_ptr<CInterSubObject_T>>* OwnerSubObjects(const CInterSubObject_T& port)
{
    // The network object is tried first, as in RedrawOnOwner and AttachPortNode. The casts also
    // yield null for a missing owner or one of another class.
    if (auto* netObject = dynamic_cast<CRNetObjectWithSlot_T*>(port.GetOwnerNetObject())) {
        return &netObject->GetSubObjects();
    }
    if (auto* card = dynamic_cast<CRIOPort_T*>(port.GetOwnerCard())) {
        return &card->GetSubObjects();
    }
    return nullptr;
}

}  // namespace

// A press only reports whether it hit the relay; a double click on it also opens the properties.
// Drag messages fall to the default and are refused.
bool CSubObjectRelay_T::HandleMessage(ObjectMessage_T& message)
{
    switch (message.Msg) {
        case OM_MOUSEDOWN:
            return HitTest(message.X, message.Y);
        case OM_DBLCLICK:
            if (!HitTest(message.X, message.Y)) {
                return false;
            }
            ShowProperties();
            return true;
        default:
            return false;
    }
}

void CSubObjectRelay_T::MenuCommand(const TMenuItem&)
{
    ShowProperties();
}

// True means that the point lies on the port and the message was taken. For a drag, acceptance is
// told through message.Data instead, so a drag that the port does not accept still returns true.
bool CInterSubCom_T::HandleMessage(ObjectMessage_T& message)
{
    if (message.Msg == OM_MOUSEDOWN) {
        return HitTest(message.X, message.Y);
    }
    if (message.Msg != OM_DRAGDROP && message.Msg != OM_DRAGOVER && message.Msg != OM_DBLCLICK) {
        return false;
    }
    if (!HitTest(message.X, message.Y)) {
        return false;
    }
    switch (message.Msg) {
        case OM_DRAGDROP:
            DropSymbol(message.Param);
            break;
        case OM_DRAGOVER:
            if (m_Type == 0 || m_Type == 2) {
                CheckAccept(message);
            } else if (m_Type == 1 && GetAcceptKind() == message.Data) {
                message.Data = OM_ACCEPT;
            }
            break;
        default:
            ShowProperties();
            break;
    }
    return true;
}

// Puts a symbol for the library item on the port. Null means that the user declined or the symbol
// could not be made; symbols, kept devices and tree are then unchanged. Types 0 and 2 hold one
// symbol, so a drop replaces it, while type 1 collects several.
CLogicModule_T* CInterSubCom_T::DropSymbol(int item)
{
    CLogicModule_T* symbol = nullptr;
    if (m_Type == 0 || m_Type == 2) {
        const bool hadSymbol = !m_Symbols.empty();
        const bool replacing = hadSymbol || !m_MissingDevices.empty();
        if (replacing && !Confirmed(AppText(kStrReplace) + m_DeviceName)) {
            return nullptr;
        }
        // The new symbol is made first: a missing definition keeps the old one.
        symbol = CreateSymbol(std::to_string(item));
        // CreateSymbol appended the new symbol, so the old one is still at index 0. Removing it
        // clears the port's node and row pointers, which AttachPortNode sets again below.
        if (symbol != nullptr && replacing) {
            if (hadSymbol) {
                RemoveSymbol(0);
            }
            DropMissingDevices();
        }
    } else if (m_Type == 1) {
        // An infrared port adds one more device; a device kept without its module is replaced, as
        // a serial port replaces its device, so that it can leave the port.
        const bool replacing = !m_MissingDevices.empty();
        if (replacing && !Confirmed(AppText(kStrReplace) + m_DeviceName)) {
            return nullptr;
        }
        // Without a project manager the identifier is empty; CreateSymbol refuses it and returns
        // null, so the port stays as it is.
        const std::string id = g_pProMgr != nullptr ? g_pProMgr->LookupIRID(std::to_string(item)) : std::string();
        symbol = CreateSymbol(id);
        if (symbol != nullptr && replacing) {
            DropMissingDevices();
        }
    }
    if (symbol == nullptr) {
        return nullptr;
    }
    // This sets m_pProgramTreeNode and m_pInspectorRow, which the next line hands to the symbol,
    // so the two calls cannot be swapped.
    AttachPortNode();
    symbol->AttachToTree(m_pProgramTreeNode, m_pInspectorRow);
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
    RedrawOnOwner();
    return symbol;
}

void CInterSubCom_T::MenuCommand(const TMenuItem& sender)
{
    if (sender.Tag == 0) {
        ShowProperties();
        return;
    }
    if (sender.Tag != 1) {
        return;
    }
    // This case comes before the question below because DeleteMissingDevices asks its own; the
    // user is asked once.
    if (m_Symbols.empty() && !m_MissingDevices.empty()) {
        // The kept devices whose module is missing are what the port holds: they go.
        DeleteMissingDevices();
        return;
    }
    if (!Confirmed(AppText(kStrDelete) + m_DeviceName) || !MayDeleteDevices()) {
        return;
    }
    if (m_Type == 0 || m_Type == 1) {
        int index = 0;
        // A card's list box that shows this port's symbols names the one to delete.
        TModuleForm* form =
            m_pOwnerNetObject == nullptr && m_pOwnerCard != nullptr ? m_pOwnerCard->GetModuleForm() : nullptr;
        // The selected row is used as the index into m_Symbols, so the list box must keep the
        // order of that vector. With no row selected the command ends before the list or the port
        // changes.
        if (form != nullptr && form->ListBox.Visible) {
            index = form->ListBox.ItemIndex;
            if (index < 0) {
                return;
            }
            form->ListBox.DeleteItem(index);
            // Deleting one of two rows leaves a single symbol: the list is hidden, and the next
            // Delete falls back to index 0.
            if (form->ListBox.Items.size() < 2) {
                form->ListBox.Visible = false;
            }
        }
        RemoveSymbol(index);
    } else if (m_Type == 2) {
        RemoveSymbol(0);
    }
    RedrawOnOwner();
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
}

// Type 1 ports keep their devices on a delete command while the host's ID is 1; without a project
// or host nothing is restricted. RemoveSymbol does not test this, so a delete command has to.
bool CInterSubCom_T::MayDeleteDevices() const
{
    if (m_Type != 1) {
        return true;
    }
    const CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    return host == nullptr || host->GetID() != 1;
}

void CInterSubCom_T::DeleteMissingDevices()
{
    // The empty list is tested first, so that no question appears when there is nothing to delete.
    if (m_MissingDevices.empty() || !Confirmed(AppText(kStrDelete) + m_DeviceName) || !MayDeleteDevices()) {
        return;
    }
    DropMissingDevices();
    RedrawOnOwner();
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
}

// Offers 0x10 to 0xF0 in steps of 0x10, fifteen values, less those of sibling ports that hold a
// symbol. This port's own value is not struck out on its own account, so the current setting can
// still be picked.
std::vector<std::string> CInterSubCom_T::RFPickItems() const
{
    std::vector<std::string> items;
    for (int value = 0x10; value <= 0xF0; value += 0x10) {
        items.push_back(HexCaptionNumber(value));
    }
    if (const auto* siblings = OwnerSubObjects(*this)) {
        for (const auto& sibling : *siblings) {
            const auto* port = dynamic_cast<const CInterSubCom_T*>(sibling.get());
            if (port == nullptr || port == this || port->GetSymbols().empty()) {
                continue;
            }
            // The match is by text: a sibling's value is struck out only if it is written just as
            // HexCaptionNumber writes it.
            items.erase(std::remove(items.begin(), items.end(), port->GetRF()), items.end());
        }
    }
    return items;
}

void CInterSubCom_T::ShowProperties()
{
    if (m_Symbols.empty()) {
        if (g_pProject != nullptr) {
            g_pProject->HidePropertyRows();
        }
        return;
    }
    ShowDeviceRows(PropertyRows());
}

// Builds the row changes without applying them; ShowDeviceRows gets the result. The port must hold
// a symbol, because the serial branch reads m_Symbols.front().
TDeviceRowChanges CInterSubCom_T::PropertyRows() const
{
    TDeviceRowChanges rows;
    rows.Show(TDeviceRow::Name, m_DeviceName).Hide(TDeviceRow::NetObjectTitle).Hide(TDeviceRow::NetID);
    const bool serial = m_Type == 0 || m_Type == 3;
    if (serial) {
        rows.Show(TDeviceRow::SerialTitle)
            .Show(TDeviceRow::Baud, m_Band)
            .Show(TDeviceRow::Data, m_Data)
            .Show(TDeviceRow::Stop, m_Stop)
            .Show(TDeviceRow::Parit, m_Parity);
        // For type 3 the Comm value is filled in, but the row's visibility is left alone.
        if (m_Type == 0) {
            rows.Show(TDeviceRow::Comm, m_CommStd);
        } else {
            rows.SetValue(TDeviceRow::Comm, m_CommStd);
        }
        rows.Show(TDeviceRow::HandTitle).Show(TDeviceRow::HW, m_HW).Show(TDeviceRow::SW, m_SW).Hide(TDeviceRow::RF);
        // The serial settings are editable only for a symbol of type code 1.
        const bool readOnly = m_Symbols.front()->ID != 1;
        for (TDeviceRow row : {TDeviceRow::Data, TDeviceRow::Parit, TDeviceRow::Comm, TDeviceRow::Stop,
                               TDeviceRow::Baud, TDeviceRow::HW, TDeviceRow::SW}) {
            rows.SetReadOnly(row, readOnly);
        }
        return rows;
    }
    for (TDeviceRow row :
         {TDeviceRow::SerialTitle, TDeviceRow::Baud, TDeviceRow::Data, TDeviceRow::Stop, TDeviceRow::Parit,
          TDeviceRow::Comm, TDeviceRow::HandTitle, TDeviceRow::HW, TDeviceRow::SW}) {
        rows.Hide(row);
    }
    if (m_Type == 1) {
        rows.Hide(TDeviceRow::PortSet).Hide(TDeviceRow::RF).Hide(TDeviceRow::Port).SetValue(TDeviceRow::Port, m_Slot);
    } else if (m_Type == 2) {
        // The free RF values are worked out anew on each call, since siblings may have gained or
        // lost symbols in the meantime.
        rows.Show(TDeviceRow::PortSet)
            .Hide(TDeviceRow::Port)
            .SetPickItems(TDeviceRow::RF, RFPickItems())
            .Show(TDeviceRow::RF, m_RF);
    }
    return rows;
}

// Takes the edited values back for types 0 and 2; the fields of other types stay unchanged. A port
// without symbols ignores the call, matching ShowProperties, which shows no rows for it.
void CInterSubCom_T::ApplyProperties(const TDeviceRowValues& values)
{
    if (m_Symbols.empty()) {
        return;
    }
    if (m_Type == 0) {
        m_DeviceName = values.Get(TDeviceRow::Name);
        m_Band = values.Get(TDeviceRow::Baud);
        m_Data = values.Get(TDeviceRow::Data);
        m_Stop = values.Get(TDeviceRow::Stop);
        m_Parity = values.Get(TDeviceRow::Parit);
        m_CommStd = values.Get(TDeviceRow::Comm);
        m_HW = values.Get(TDeviceRow::HW);
        m_SW = values.Get(TDeviceRow::SW);
    } else if (m_Type == 2) {
        m_DeviceName = values.Get(TDeviceRow::Name);
        // m_RF is not assigned: another RF value means another port of the same owner, so the
        // symbol moves there. Text that is not hexadecimal gives -1, which MoveToRF refuses.
        MoveToRF(HexValue(Trimmed(values.Get(TDeviceRow::RF))));
    }
    CRHost_T* host = g_pProject != nullptr ? g_pProject->GetHost() : nullptr;
    if (host != nullptr) {
        host->Paint();
    }
}

// Hands the first symbol, with its tree node and inspector row, to the sibling port that stands
// for the RF value. The tests all come before the first change, so false means that nothing moved.
bool CInterSubCom_T::MoveToRF(int rf)
{
    const auto* siblings = OwnerSubObjects(*this);
    if (siblings == nullptr || rf < 0 || m_Symbols.empty()) {
        return false;
    }
    // The sub-objects must stand in RF order: 0x30 gives 48 / 16 - 1 = 2, the third one. A value
    // below 0x10 gives -1 and is refused.
    const int position = rf / 16 - 1;
    if (position < 0 || position >= static_cast<int>(siblings->size())) {
        return false;
    }
    // Only an RF port can take the symbol: one moved onto a relay would not be saved.
    auto* target = dynamic_cast<CInterSubCom_T*>((*siblings)[static_cast<std::size_t>(position)].get());
    if (target == nullptr || target == this || target->GetType() != 2) {
        return false;
    }
    CLogicModule_T* symbol = m_Symbols.front();
    m_Symbols.erase(m_Symbols.begin());
    target->AdoptSymbol(symbol);

    platform::ui::TreeNode* node = m_pProgramTreeNode;
    // With slot "02" and rf 0x30, "Port-02 : X" becomes "Port-03 : X". The siblings are sorted
    // afterwards because the new number can change the node's place.
    if (node != nullptr) {
        std::string caption = node->Caption();
        const std::string oldText = "Port-" + m_Slot;
        const std::size_t at = caption.find(oldText);
        if (at != std::string::npos) {
            const int number = rf / 16;
            caption.replace(at, oldText.size(), "Port-" + std::string(number < 10 ? "0" : "") + std::to_string(number));
            node->SetCaption(caption);
        }
        node->OwnerTree().SortChildren(node->Parent());
    }
    // The target needs both pointers, because its RemoveSymbol compares the symbol's node with its
    // own. This port forgets them, or it would still refer to a node that now goes with the
    // target's symbol.
    target->SetProgramTreeNode(node);
    target->m_pInspectorRow = m_pInspectorRow;
    m_pProgramTreeNode = nullptr;
    m_pInspectorRow = nullptr;
    if (g_pProject != nullptr) {
        g_pProject->SetModified(true);
    }
    return true;
}
