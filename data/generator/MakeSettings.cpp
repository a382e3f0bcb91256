// Writes Quendral's settings file beside the program on the first build, through Quendral's own
// preferences code: the start dialog opens at a first start (startRun), the open and save
// dialogs start in the shipped "Projects" folder (stored relative to the program folder), and the demo project is the first recent file.
// An existing settings file is the user's and is left alone.

#include "workbench/config/COptionMgr.h"
#include "workbench/config/MainFormDialogs.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

// Answers the preferences dialog with the shipped projects folder.
class ProjectsFolderAnswer : public TPrefereDialog {
public:
    explicit ProjectsFolderAnswer(std::string folder) : m_Folder(std::move(folder)) {}
    int ShowModal(TPrefereFormValues& values) override
    {
        values.LblDefPro = m_Folder;
        return 1;
    }

private:
    std::string m_Folder;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program path>\n", argv[0]);
        return 2;
    }
    SetProgramPath(argv[1]);
    std::error_code error;
    if (std::filesystem::exists(SettingsFilePath(), error)) {
        return 0;
    }
    auto form = std::make_unique<TMainFormModel>();
    MainForm = form.get();
    // Relative to the program folder: the settings stay right when the folder is moved or installed.
    form->PrefereDialog = std::make_shared<ProjectsFolderAnswer>("Projects");
    {
        COptionMgr_T options;  // writes every preference when it goes
        options.ShowPreferences();
        form->AddRecentFile(ProgramFolder() + "Projects/Demo.QVZ");
    }
    MainForm = nullptr;
    return std::filesystem::exists(SettingsFilePath(), error) ? 0 : 1;
}
