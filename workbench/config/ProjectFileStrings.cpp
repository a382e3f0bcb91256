/*
 * Keeps a fixed list of texts and copies the ones not yet present into the program's string table
 * before each lookup, so callers need no start-up step of their own.
 */
#include "workbench/config/ProjectFileStrings.h"

#include "platform/ui/StringTable.h"

#include <utility>

namespace {

const std::pair<int, const char*> kTexts[] = {
    {kStrConfigure, "Configure"},
    {kStrFileTypeError, "File type is Error"},
    {kStrFileOpenError, "File Open Error"},
    {kStrImportCompleted, "Import IR Module is completed,%i Number file is Import!"},
    {kStrIRFileMissing, "IR File Not Exist "},
    {kStrNoIRFile, "Can not Find IR File!"},
    {kStrLogicFileLoadError, "Logic File Load Error!"},
    {kStrSelectDir, "Select Dir\xEF\xBC\x9A"},
    {kStrIRLibraryChanged, "IR Library has changed,save or not?"},
    {kStrCloseProjectForIRLibrary, "if you want to edit IR Library,\nyou must close the current project!"},
};

}  // namespace

const std::string& ProjectFileText(int number)
{
    platform::ui::StringTable& table = platform::ui::AppStrings();
    // An entry already in the table under one of these numbers stays as it is, because Add runs
    // only when Has finds none.
    for (const auto& [key, text] : kTexts) {
        if (!table.Has(key)) {
            table.Add(key, text);
        }
    }
    return table.Get(number);
}
