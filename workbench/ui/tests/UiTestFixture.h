#pragma once

// The main window under test: the program "lives" in a temporary folder (settings file and
// libraries there), the project manager and the window are made as start-up makes them, the project
// files are read and written by a fake file manager, the file and header dialogs are fakes, modal
// forms are recorded instead of shown and message boxes are scripted.

#include "platform/ui/StringTable.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"
#include "workbench/config/CFileMgr.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/ui/MainForm.h"
#include "workbench/ui/UiStrings.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace uitest {

// A symbol type with one input and one output.
inline constexpr const char* kTestSymbolDefinition =
    "<?xml version=\"1.0\"?>\r\n"
    "<Module ID=\"12\" Caption=\"AND\" ImageID=\"7\">\r\n"
    "<IOS>\r\n"
    "<Inputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\" IsActiveIO=\"0\" MaxCount=\"1\"/>\r\n"
    "</Inputs>\r\n"
    "<Outputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\" IsActiveIO=\"0\" MaxCount=\"1\"/>\r\n"
    "</Outputs>\r\n"
    "</IOS>\r\n"
    "</Module>\r\n";

inline const std::string& Text(int number)
{
    return platform::ui::AppStrings().Get(number);
}

// Reads files that start "PROJECT " (the rest is the system name) and writes them the same way. A
// file starting "HALF" is read in part (a new project is current, then the reading fails); any
// other file is refused before the current project is touched. Writes fail while failWrites is set.
class FakeFileMgr : public CFileMgr_T {
public:
    TReadResult OpenProjectFile(const std::string& path) override
    {
        std::ifstream in(path, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.rfind("HALF", 0) == 0) {
            // Read in part: a new project is current when the reading fails.
            delete g_pProject;
            g_pProject = new CProject_T;
            return TReadResult::Failure(TReadResult::TKind::Broken, path, "half read");
        }
        if (content.rfind("PROJECT ", 0) != 0) {
            return TReadResult::Failure(TReadResult::TKind::WrongType, path, "no project");
        }
        delete g_pProject;
        g_pProject = new CProject_T;
        g_pProject->Header.SysName = content.substr(8);
        return TReadResult{};
    }

    bool SaveProjectFile(const std::string& path) override
    {
        saved.push_back(path);
        if (failWrites) {
            return false;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "PROJECT " << (g_pProject != nullptr ? g_pProject->Header.SysName : std::string());
        return static_cast<bool>(out);
    }

    std::vector<std::string> saved;
    bool failWrites = false;
};

// Answers each file dialog with the next queued answer (none left or nullopt: cancelled).
class FakeChooser : public TFileChooser {
public:
    std::optional<std::string> Execute(const TFileDialogRequest& request) override
    {
        requests.push_back(request);
        if (answers.empty()) {
            return std::nullopt;
        }
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::string>> answers;
    std::vector<TFileDialogRequest> requests;
};

class FakeHeaderDialog : public THeaderDialog {
public:
    int ShowModal(THeaderFormValues& /*values*/) override
    {
        ++shown;
        return result;
    }

    int shown = 0;
    int result = 2;
};

// A host that only makes its "Logic" node and row.
class TestHost : public CRHost_T {
public:
    explicit TestHost(CProject_T& project) { MakeLogicNodeAndRow(project); }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureGuiApplication();
        QApplication::setQuitOnLastWindowClosed(false);
        SetProgramPath(folder.PathOf("Quendral"));
        folder.WriteFile("Quendral.INI", "[AutoSave]\r\nstartRun=0\r\n");
        folder.WriteFile("QuarvDB/DevLib.txt", "<?xml version=\"1.0\"?>\r\n<tree/>\r\n");
        folder.WriteFile("QuarvDB/SymLibTree.txt", "<?xml version=\"1.0\"?>\r\n<tree/>\r\n");
        folder.WriteFile("QuarvDB/IRLib.txt", "<?xml version=\"1.0\"?>\r\n<IR/>\r\n");
        LoadQuendralStrings();
        LoadConfigStrings();
        LoadUiStrings();
    }

    void TearDown() override
    {
        form.reset();
        if (g_pProMgr != nullptr) {
            g_pProMgr->Shutdown();
            delete g_pProMgr;
            g_pProMgr = nullptr;
        }
        SetProgramPath(std::string());
    }

    // The project manager and the main window, made as start-up makes them, with the fakes in.
    void MakeWindow()
    {
        g_pProMgr = new CProjectMgr_T;
        form = std::make_unique<TMainForm>();
        InstallFakes();
    }

    void InstallFakes()
    {
        delete g_pFileMgr;
        files = new FakeFileMgr;
        g_pFileMgr = files;
        form->OpenDialog = openDialog;
        form->SaveDialog = saveDialog;
        form->HeaderDialog = headerDialog;
        form->SetModalRunner([this](QDialog& dialog) {
            shownForms.push_back(dialog.objectName().toStdString());
            return modalResult;
        });
    }

    std::string WriteProjectFile(const std::string& relative, const std::string& sysName)
    {
        return folder.WriteFile(relative, "PROJECT " + sysName);
    }

    void OpenProject(const std::string& path)
    {
        ASSERT_TRUE(form->OpenFile(path));
        ASSERT_NE(g_pProject, nullptr);
    }

    bool Enabled(const char* action) const { return form->Action(action)->isEnabled(); }
    std::string Title() const { return form->windowTitle().toStdString(); }

    testsupport::TempDataFolder folder;
    testsupport::MessageBoxScript boxes;
    std::shared_ptr<FakeChooser> openDialog = std::make_shared<FakeChooser>();
    std::shared_ptr<FakeChooser> saveDialog = std::make_shared<FakeChooser>();
    std::shared_ptr<FakeHeaderDialog> headerDialog = std::make_shared<FakeHeaderDialog>();
    FakeFileMgr* files = nullptr;  // owned through g_pFileMgr
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> shownForms;
    int modalResult = 1;
};

}  // namespace uitest
