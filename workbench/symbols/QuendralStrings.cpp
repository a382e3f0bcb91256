/*
 * Registers the program's texts under their numbers in the shared string table, from which the
 * tree tests and the warnings look them up later.
 */
#include "workbench/symbols/QuendralStrings.h"

#include "platform/ui/StringTable.h"

void LoadQuendralStrings()
{
    // The kStrLogic and kStrInputs texts also identify nodes: IsLogicRootNode and IsSymbolNode
    // compare captions with them, so a node captioned with other wording is not recognised.
    platform::ui::AppStrings().Add({
        {kStrSignalList, "Signal List"},
        {kStrOstrabelModules, "Ostrabel Modules"},
        {kStrOutputs, "Outputs"},
        {kStrInputs, "Inputs"},
        {kStrParameters, "Parameters"},
        {kStrOnlyInputParameter, "The only input parameter can not be removing!"},
        {kStrDeleteLogic, "Are you sure want to delete this Logic?"},
        {kStrParameterNotNull, "The Parameter's value can not be null!"},
        {kStrValueOutOfRange, "The value is out of AvailableIn!"},
        {kStrValueInvalid, "The value is invalid!"},
        {kStrSignalFirstLetter, "The first letter of signal's name must be '_' or 'a'~'z' !"},
        {kStrSignalTypeMismatch, "The signal's type matching error!"},
        {kStrDeleteGroup,
         "Warning:This operation will delete all Logics and sub groups include in the group you want to delete!! Are "
         "you sure want to delete this Group?"},
        {kStrLogic, "Logic"},
        {kStrDateFormat, "Date Format:YY/MM/DD"},
        {kStrTimeFormat, "Time Format:HH:MM"},
    });
}
