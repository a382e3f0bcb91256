/*
 * Fills the program's string table with the device texts and defines which NetIDs can be chosen.
 * One range check feeds the list of values, and that list feeds the pick text, so a change to the
 * check reaches all three.
 */
#include "workbench/config/DeviceStrings.h"

#include "platform/ui/StringTable.h"

#include <cstdio>

namespace {

// The pick list's text: one two-digit hexadecimal value a line.
std::string NetIDPickText()
{
    std::string text;
    for (int value : NetIDPickValues()) {
        char digits[8] = {};
        std::snprintf(digits, sizeof digits, "%02X", value);
        // The break goes between values only, so the text starts "04", "05" and ends with "FC",
        // without an empty last line.
        if (!text.empty()) {
            text += "\r\n";
        }
        text += digits;
    }
    return text;
}

}  // namespace

void LoadDeviceStrings()
{
    platform::ui::AppStrings().Add({
        {kStrResourceMissing, "Resource not exist!"},
        {kStrReplace, "Replace  "},
        {kStrConfigurationManager, "Configuration manager"},
        {kStrDelete, "Delete "},
        {kStrNetModuleFileMissing, "Net Module File  Not Exist! Or File is Error!"},
        {kStrHostFileMissing, "Host File  Not Exist! Or File is Error!"},
        {kStrHostInitError, "Host Init Error"},
        {kStrInterObjectFileMissing, "Inter Object File Not Exsit"},
        {kStrNetIDPickList, NetIDPickText()},
        {kStrIRFileMissing, "IR File Not Exist "},
        {kStrNetworkModules, "NetWork Modules"},
    });
}

bool IsSelectableNetID(int netId)
{
    constexpr int kFirst = 0x04;
    constexpr int kLast = 0xFC;
    // Both ends count: 249 values from 0x04 to 0xFC, less the two exceptions, leave 247.
    return netId >= kFirst && netId <= kLast && netId != 0x80 && netId != 0x90;
}

std::vector<int> NetIDPickValues()
{
    std::vector<int> values;
    for (int value = 0; value <= 0xFF; ++value) {
        if (IsSelectableNetID(value)) {
            values.push_back(value);
        }
    }
    return values;
}
