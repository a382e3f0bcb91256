/*
 * Fills the program's string table and gives the rest of the program short ways to read a text by
 * number or show it as an error. The texts must be loaded before the first lookup.
 */
#include "workbench/config/ConfigStrings.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "workbench/config/DeviceStrings.h"

void LoadConfigStrings()
{
    platform::ui::AppStrings().Add({
        {kStrSavingFileError, "Saving file is Error"},
        {kStrAskSaveProgram, "Do you want to save the current program?"},
        {kStrConfirmation, "Confirmation"},
        {kStrError, "error"},
        {kStrFileNotFound, "\nFile not found."},
        {kStrOpen, "Open"},
        {kStrSettingsWriteError, "configure file write error!"},
        {kStrLogicModuleFileMissing, "Logic Module File  Not Exist!"},
        {kStrSymbolLibraryMissing, "Symbol Library  Not Exist!"},
        {kStrDeviceLibraryMissing, "Device Library  Not Exist!"},
        {kStrCaptionPrefix, "Quendral Builder - "},
    });
    // One call therefore loads both sets, and the device texts need no step of their own at
    // start-up.
    LoadDeviceStrings();
}

const std::string& AppText(int number)
{
    return platform::ui::AppStrings().Get(number);
}

void ShowErrorText(const std::string& text)
{
    platform::ui::ShowMessageBox(text, AppText(kStrError), platform::ui::MbOk | platform::ui::MbIconError);
}
