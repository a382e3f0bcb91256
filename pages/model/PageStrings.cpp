/*
 * Fills a string table with the page model's numbered English texts in a single Add call: labels
 * for the property rows, choices, and the messages about lock groups.
 */
#include "pages/model/PageStrings.h"

namespace pages::model {

void AddPageModelStrings(platform::ui::StringTable& table)
{
    // The numbers are the lookup keys: a text can be reworded freely, but a number must change
    // together with the code that asks for it. The picture copy and export boxes ask for their
    // caption by IdsAppName. Text 62018 carries its own line breaks.
    table.Add({
        {IdsAppName, "Paldrin"},
        // Property groups and rows.
        {40001, "Style"},
        {40007, "Other"},
        {40008, "Default"},
        {40028, "Appearance"},
        {40030, "Border"},
        {40033, "BackColor"},
        {40034, "BackgroundImage"},
        {40038, "Object"},
        {40039, "Name"},
        {40040, "Type"},
        {40041, "Location"},
        {40042, "Size"},
        {40043, "Width"},
        {40044, "Height"},
        {40045, "Visible"},
        {40046, "Enable"},
        {40047, "BorderColor"},
        // Choices of the picture and lock-group rows.
        {62004, "Empty"},
        {62005, "Browse File..."},
        {62006, "Group Management"},
        {62007, "Other..."},
        // Lock groups.
        {62013, "Please input a new name"},
        {62014, "Can not repeat the former group name"},
        {62015, "The input can not be empty"},
        {62016, "Can not find the specified group name"},
        {62017, "Please choose a item to delete"},
        {62018, "Delete All Group??\r\nYes:Delete\r\nCancel:Cancel"},
        {62019, "Please select a set of group name"},
        {62020, "The group name can not be emty"},
        {62021, "Please do not input the same group name"},
        {62022, "Please choose a item to modify"},
    });
}

}  // namespace pages::model
