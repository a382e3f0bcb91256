#pragma once

// Quendral without windows, running from a temporary program folder that holds the shipped data:
// the committed files of data/ and the pictures drawn for the build. Message boxes are scripted
// with no answers, so any box the shipped data makes the program show fails the test.

#include "data/authoring/DataFiles.h"
#include "platform/ui/StringTable.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDataFolder.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ConfigStrings.h"
#include "workbench/config/LocalClock.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/QuendralStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace datatest {

// The folders of data/ that ship beside the program.
inline const char* const kShippedFolders[] = {"QuarvDB", "LogicModules", "InterModules", "IRModules", "Projects"};

inline std::filesystem::path SourceData()
{
    return std::filesystem::path(DATA_SOURCE_DIR);
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fixed local time for everything the model stamps (new symbols, the compiled file's header).
inline std::tm FixedTime()
{
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 14;
    time.tm_hour = 9;
    time.tm_min = 30;
    time.tm_sec = 0;
    return time;
}

// Copies the shipped folders of data/ and draws the pictures into `folder`.
inline void LayOutProgramFolder(const testsupport::TempDataFolder& folder)
{
    for (const char* name : kShippedFolders) {
        const std::filesystem::path from = SourceData() / name;
        if (std::filesystem::exists(from)) {
            std::filesystem::copy(from, folder.Root() / name, std::filesystem::copy_options::recursive);
        }
    }
    ASSERT_TRUE(qdata::WritePictures(folder.Root().string(), qdata::Pictures()));
}

class ShippedDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        LayOutProgramFolder(folder);
        SetProgramPath(folder.PathOf("Quendral"));
        SetLocalClock(FixedTime);
        LoadQuendralStrings();
        LoadConfigStrings();
        m_mainForm = std::make_unique<TMainFormModel>();
        MainForm = m_mainForm.get();
        g_pProMgr = new CProjectMgr_T;
        ASSERT_TRUE(g_pProMgr->Init());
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

    TMainFormModel& Form() { return *m_mainForm; }

    testsupport::TempDataFolder folder;
    testsupport::MessageBoxScript boxes;  // no answers: every message box fails the test

private:
    std::unique_ptr<TMainFormModel> m_mainForm;
};

}  // namespace datatest
