/*
 * Registers the message text for kStrTreeFileError in the shared string table.
 */
#include "workbench/config/LibraryTreeStrings.h"

#include "platform/ui/StringTable.h"

void LoadLibraryTreeStrings()
{
    platform::ui::AppStrings().Add(kStrTreeFileError, "Tree File is Error");
}
