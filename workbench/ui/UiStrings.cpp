#include "workbench/ui/UiStrings.h"

#include "platform/ui/StringTable.h"

void LoadUiStrings()
{
    platform::ui::AppStrings().Add({
        {kStrAskConfigureHardware, "Do you want to configure the hardware for this program?"},
        {kStrConfigure, "Configure"},
    });
}
