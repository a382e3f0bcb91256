/*
 * Registers the main window's and dialogs' fixed English texts, keyed by the header's numbers, in
 * one call on the program's shared table.
 */
#include "workbench/ui/UiStrings.h"

#include "platform/ui/StringTable.h"

// Must run before the first lookup of one of these texts. A new text needs both a number in the
// header and a pair here: the constant alone puts nothing in the table. The caption for an unnamed
// project is a plain constant and does not pass through here.
void LoadUiStrings()
{
    platform::ui::AppStrings().Add({
        {kStrAskConfigureHardware, "Do you want to configure the hardware for this program?"},
        {kStrConfigure, "Configure"},
        {kStrAskReplaceText, "Pelease input the sub string that you want to be replace!"},
        {kStrNoSignalFound, "Found 0 Signals!"},
        {kStrAskSignalText, "Pelease input the search signal or words!"},
        {kStrFindTextEmpty, "The Find String is null !"},
        {kStrNoSymbolFound, "No Symbol is found!"},
        {kStrNameExists, "This name is already exists!"},
        {kStrAskNewName, "Pelease input a new name!"},
        {kStrFindInProgram, "Find In Program"},
        {kStrEditSymbolName, "View/Edit Symbol Name"},
        {kStrRenameSignal, "Rename Signal Name Globally!"},
        {kStrRenameSubGroup, "Rename Sub Group Name!"},
        {kStrNothingToRename, "Warning: There is no Object to be Rename!"},
        {kStrSignalCaption, "Signal: "},
        {kStrNoSignal, "Warning: There is no signal!"},
        {kStrSignalListCaption, "Signal List"},
        {kStrSearchAndReplace, "Search and Replace"},
        {kStrCommentedOutSymbols, "The following symbols has been commented out"},
    });
}
