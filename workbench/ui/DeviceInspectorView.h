#pragma once

// The device property inspector (dxInspector) on the configuration page: the property grid over
// the main window's sixteen device rows. The window gives the rows their fixed captions' pick
// lists and makes "Name" read-only; the rows then show what the selected device object describes
// (TMainFormModel::DeviceRowsChanged), and their texts go back to it (DeviceRowValues). Every
// applied edit reaches the main window's edited handler; the main window applies a pick in a
// pick-list row at once (PickChanged, then the inspector's CommitPendingEdit), without waiting for the row to be left.

#include "platform/ui/InspectorView.h"

#include <functional>

class TMainFormModel;

class TDeviceInspectorView final : public platform::ui::InspectorView {
    Q_OBJECT

public:
    // The form's inspector must outlive the view. `edited` hears of every applied edit.
    TDeviceInspectorView(TMainFormModel& form, std::function<void(platform::ui::InspectorRow& row)> edited,
                         QWidget* parent = nullptr);
};

// The pick lists and the read-only "Name" row of the device rows, as the main window defines them;
// the device rows start hidden (no device is selected yet).
void SetUpDeviceRows(TMainFormModel& form);
