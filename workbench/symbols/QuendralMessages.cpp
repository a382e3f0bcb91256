/*
 * Resolves the number through the string table on each call, so the table must be filled first.
 */
#include "workbench/symbols/QuendralMessages.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

void ShowQuendralWarning(int stringNumber)
{
    platform::ui::ShowMessageBox(platform::ui::AppStrings().Get(stringNumber), kWarningCaption,
                                 platform::ui::MbOk | platform::ui::MbIconWarning);
}
