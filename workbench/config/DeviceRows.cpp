/*
 * Collects what a device object wants changed in its rows through chained calls, each returning
 * the same object, and passes the finished set to the model's listeners.
 */
#include "workbench/config/DeviceRows.h"

#include "workbench/config/ModelListener.h"

#include <utility>

TDeviceRowChanges& TDeviceRowChanges::Show(TDeviceRow row)
{
    // Value stays unset here, so the row keeps the text it already has.
    At(row).Visible = true;
    return *this;
}

TDeviceRowChanges& TDeviceRowChanges::Show(TDeviceRow row, const std::string& value)
{
    At(row).Visible = true;
    At(row).Value = value;
    return *this;
}

TDeviceRowChanges& TDeviceRowChanges::Hide(TDeviceRow row)
{
    At(row).Visible = false;
    return *this;
}

TDeviceRowChanges& TDeviceRowChanges::HideAll()
{
    // Only visibility is touched: a Show chained after this brings its row back, one chained
    // before it is undone.
    for (TDeviceRowChange& change : m_Rows) {
        change.Visible = false;
    }
    return *this;
}

TDeviceRowChanges& TDeviceRowChanges::SetValue(TDeviceRow row, const std::string& value)
{
    At(row).Value = value;
    return *this;
}

TDeviceRowChanges& TDeviceRowChanges::SetReadOnly(TDeviceRow row, bool readOnly)
{
    At(row).ReadOnly = readOnly;
    return *this;
}

TDeviceRowChanges& TDeviceRowChanges::SetPickItems(TDeviceRow row, std::vector<std::string> items)
{
    At(row).PickItems = std::move(items);
    return *this;
}

void ShowDeviceRows(const TDeviceRowChanges& changes)
{
    ModelEvents().DeviceRowsChanged(changes);
}
