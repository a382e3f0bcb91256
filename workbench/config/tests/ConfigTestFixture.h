#pragma once

// A workbench without windows for the project manager's tests: the program "lives" in a temporary
// folder (its settings file, data folder and symbol definitions are there), the main window is its
// model, message boxes are scripted, and the file manager, file dialogs and header dialog are fakes.

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/TreeNodes.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"
#include "workbench/config/CFileMgr.h"
#include "workbench/config/CHostBase.h"
#include "workbench/config/COptionMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/LocalClock.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace configtest {

// The project file as this fake reads and writes it: "PROJECT " and the header's SysName. A file
// starting "HALF" is read in part: a new project is made current and the read then fails. Any
// other file is refused before the current project is touched.
class FakeFileMgr : public CFileMgr_T {
public:
    TReadResult OpenProjectFile(const std::string& path) override
    {
        opened.push_back(path);
        std::ifstream in(path, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.rfind("HALF", 0) == 0) {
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
        // The path the file names for itself (written when it was saved elsewhere).
        g_pProject->SetFileName("/somewhere/else/Copied.QVZ");
        g_pProject->SetModified(true);
        return TReadResult{};
    }

    bool SaveProjectFile(const std::string& path) override
    {
        saved.push_back(path);
        // The path reaches the writer's temporary file through the folder the write holds: the
        // folder's real path tells where that is.
        std::error_code error;
        savedIn.push_back(std::filesystem::canonical(std::filesystem::path(path).parent_path(), error).string());
        if (failWrites) {
            return false;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "PROJECT " << (g_pProject != nullptr ? g_pProject->Header.SysName : std::string());
        out.close();
        return static_cast<bool>(out);
    }

    std::vector<std::string> opened;
    std::vector<std::string> saved;
    std::vector<std::string> savedIn;  // the real folder of each saved path, when it was written
    bool failWrites = false;
};

// Answers each open or save dialog with the next queued answer (nothing: cancelled).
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

// Edits the header values as told and answers with the given modal result.
class FakeHeaderDialog : public THeaderDialog {
public:
    int ShowModal(THeaderFormValues& values) override
    {
        shown.push_back(values);
        if (edit) {
            values = *edit;
        }
        return result;
    }

    std::vector<THeaderFormValues> shown;
    std::optional<THeaderFormValues> edit;
    int result = 2;
};

// A host that only makes its "Logic" node and row, as a loaded host does.
class TestHost : public CRHost_T {
public:
    explicit TestHost(CProject_T& project) { MakeLogicNodeAndRow(project); }
};

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramPath(folder.PathOf("Quendral"));
        LoadQuendralStrings();
        LoadConfigStrings();
        m_mainForm = std::make_unique<TMainFormModel>();
        MainForm = m_mainForm.get();
        m_mainForm->OpenDialog = openDialog;
        m_mainForm->SaveDialog = saveDialog;
        m_mainForm->HeaderDialog = headerDialog;
        g_pProMgr = new CProjectMgr_T;
    }

    void TearDown() override
    {
        g_pProMgr->Shutdown();
        delete g_pProMgr;
        g_pProMgr = nullptr;
        MainForm = nullptr;
        m_mainForm.reset();
        SetProgramPath(std::string());
        SetLocalClock({});
    }

    // The three library files, present and readable.
    void WriteLibraries()
    {
        folder.WriteFile("QuarvDB/DevLib.txt", "<?xml version=\"1.0\"?>\r\n<tree/>\r\n");
        folder.WriteFile("QuarvDB/SymLibTree.txt", "<?xml version=\"1.0\"?>\r\n<tree/>\r\n");
        folder.WriteFile("QuarvDB/IRLib.txt", "<?xml version=\"1.0\"?>\r\n<IR/>\r\n");
    }

    // Init with every library present, then the fake file manager in place of the real one.
    void StartWorkbench()
    {
        WriteLibraries();
        ASSERT_TRUE(g_pProMgr->Init());
        delete g_pFileMgr;
        files = new FakeFileMgr;
        g_pFileMgr = files;
    }

    // A project file the fake file manager reads.
    std::string WriteProjectFile(const std::string& relative, const std::string& sysName)
    {
        return folder.WriteFile(relative, "PROJECT " + sysName);
    }

    // Opens a project file through the project manager and expects it to open.
    void OpenProjectAt(const std::string& path)
    {
        ASSERT_TRUE(g_pProMgr->OpenProject(path));
        ASSERT_NE(g_pProject, nullptr);
    }

    TMainFormModel& Form() { return *m_mainForm; }

    static const std::string& Text(int number) { return platform::ui::AppStrings().Get(number); }

    testsupport::TempDataFolder folder;
    testsupport::MessageBoxScript boxes;
    std::shared_ptr<FakeChooser> openDialog = std::make_shared<FakeChooser>();
    std::shared_ptr<FakeChooser> saveDialog = std::make_shared<FakeChooser>();
    std::shared_ptr<FakeHeaderDialog> headerDialog = std::make_shared<FakeHeaderDialog>();
    FakeFileMgr* files = nullptr;  // owned through g_pFileMgr

private:
    std::unique_ptr<TMainFormModel> m_mainForm;
};

}  // namespace configtest
