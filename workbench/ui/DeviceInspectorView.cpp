/*
 * Fills the device rows with their pick lists and starting values, then connects the inspector to
 * the caller's edit handler. The rows belong to the form, and a null row pointer is skipped. The
 * view only displays the form's inspector, so the set-up writes to the form and not to the view.
 */
#include "workbench/ui/DeviceInspectorView.h"

#include "workbench/config/DeviceRows.h"
#include "workbench/config/MainFormModel.h"

#include <string>
#include <utility>
#include <vector>

void SetUpDeviceRows(TMainFormModel& form)
{
    // Each entry pairs a row with its choices; an empty list leaves the row without choices for
    // now.
    const struct {
        platform::ui::InspectorRow* row;
        std::vector<std::string> items;
    } lists[] = {
        {form.dxPort, {"A", "B", "C", "D", "E", "F", "G", "H"}},
        {form.dxBaud, {"300", "600", "1200", "2400", "4800", "9600", "14400", "19200", "38400"}},
        {form.dxData, {"7", "8"}},
        {form.dxStop, {"1", "2"}},
        {form.dxParit, {"N", "E", "O", "Z"}},
        {form.dxComm, {"(RS232)", "RS422", "RS485"}},
        {form.dxHW, {"(None)", "CTS", "RTS", "RTS/CTS"}},
        {form.dxSW, {"(None)", "XON", "XONR", "XONT"}},
        // The device objects replace these two lists with what they offer.
        {form.dxNetID, {}},
        {form.dxRF, {"10", "20", "30", "40", "50", "60", "70", "80", "90", "A0", "B0", "C0", "E0", "F0"}},
    };
    for (const auto& list : lists) {
        if (list.row != nullptr) {
            list.row->SetPickItems(list.items);
        }
    }
    // The starting values are spelled exactly as the first entries of their pick lists,
    // parentheses included.
    if (form.dxComm != nullptr) {
        form.dxComm->SetValue("(RS232)");
    }
    for (platform::ui::InspectorRow* row : {form.dxHW, form.dxSW}) {
        if (row != nullptr) {
            row->SetValue("(None)");
        }
    }
    if (form.dxName != nullptr) {
        form.dxName->SetReadOnly(true);
    }
    // Until a device is selected the inspector shows no device rows.
    form.DeviceRowsChanged(TDeviceRowChanges().HideAll());
}

TDeviceInspectorView::TDeviceInspectorView(TMainFormModel& form,
                                           std::function<void(platform::ui::InspectorRow& row)> edited, QWidget* parent)
    : platform::ui::InspectorView(form.dxInspector, parent)
{
    SetUpDeviceRows(form);
    // The handler is installed last, so values written during set-up are not reported to it as
    // edits.
    form.dxInspector.SetEditedHandler(std::move(edited));
}
