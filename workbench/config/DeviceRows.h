#pragma once

// The device rows of the property inspector as the device objects see them: which row, and what
// an object changes in it when it shows its properties. The objects never touch the inspector:
// they describe the change (TDeviceRowChanges), the model's listeners show it, and an applied
// edit comes back to the selected object as the rows' texts (TDeviceRowValues).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class TDeviceRow {
    Name,
    Port,
    Baud,
    Data,
    Stop,
    Parit,
    Comm,
    HandTitle,
    HW,
    SW,
    NetID,
    SerialTitle,
    RF,
    NetObjectTitle,
    PortSet,
};
// The number of device rows: PortSet is the last.
inline constexpr std::size_t kDeviceRowCount = static_cast<std::size_t>(TDeviceRow::PortSet) + 1;

// What an object sets in one row; what it leaves unset the row keeps. Shown in this order: the
// pick list, the value, read-only, visible.
struct TDeviceRowChange {
    std::optional<std::vector<std::string>> PickItems;
    std::optional<std::string> Value;
    std::optional<bool> ReadOnly;
    std::optional<bool> Visible;
};

class TDeviceRowChanges {
public:
    // A later change of the same row and property replaces an earlier one.
    TDeviceRowChanges& Show(TDeviceRow row);
    TDeviceRowChanges& Show(TDeviceRow row, const std::string& value);
    TDeviceRowChanges& Hide(TDeviceRow row);
    // Every device row hidden (no device object selected).
    TDeviceRowChanges& HideAll();
    TDeviceRowChanges& SetValue(TDeviceRow row, const std::string& value);
    TDeviceRowChanges& SetReadOnly(TDeviceRow row, bool readOnly);
    TDeviceRowChanges& SetPickItems(TDeviceRow row, std::vector<std::string> items);

    const TDeviceRowChange& Row(TDeviceRow row) const { return m_Rows[static_cast<std::size_t>(row)]; }

private:
    TDeviceRowChange& At(TDeviceRow row) { return m_Rows[static_cast<std::size_t>(row)]; }

    std::array<TDeviceRowChange, kDeviceRowCount> m_Rows;
};

// The texts of the device rows when an edit is applied.
class TDeviceRowValues {
public:
    const std::string& Get(TDeviceRow row) const { return m_Values[static_cast<std::size_t>(row)]; }
    void Set(TDeviceRow row, std::string value) { m_Values[static_cast<std::size_t>(row)] = std::move(value); }

private:
    std::array<std::string, kDeviceRowCount> m_Values;
};

// Tells the model's listeners what the device rows show now.
void ShowDeviceRows(const TDeviceRowChanges& changes);
