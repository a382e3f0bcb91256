#include "workbench/symbols/QuendralStrings.h"

#include "platform/ui/StringTable.h"

void LoadQuendralStrings()
{
    platform::ui::AppStrings().Add({
        {kStrSignalList, "Signal List"},
        {kStrOstrabelModules, "Ostrabel Modules"},
        {kStrOutputs, "Outputs"},
        {kStrInputs, "Inputs"},
        {kStrParameters, "Parameters"},
        {kStrLogic, "Logic"},
    });
}
