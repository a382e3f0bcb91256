// Start-up and shutdown of the project manager: which global objects exist when, the library
// checks, the settings file, the start dialog and the command-line project.

#include "workbench/config/tests/ConfigTestFixture.h"

#include "platform/file/FolderWalk.h"
#include "platform/ini/IniFile.h"
#include "tests/support/AsNobody.h"
#include "tests/support/StandingIn.h"
#include "workbench/config/CHostTreeMgr.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/CProgramTreeMgr.h"
#include "workbench/config/DeviceFactories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

using namespace configtest;
using platform::ui::IdOk;

namespace {

// Records every message box together with which global objects existed at that moment.
class GlobalsProbe : public platform::ui::MessageBoxHandler {
public:
    struct Seen {
        std::string text;
        bool options, files, treeMgr, inspectorMgr, irLibrary, factories, hostTreeMgr;
    };

    int Show(const std::string& text, const std::string&, unsigned) override
    {
        const bool factories = g_pControlFactory != nullptr && g_pNetObjFactory != nullptr &&
                               g_pInterObjectFactory != nullptr && g_pInterSubObjectFactory != nullptr;
        seen.push_back({text, g_pOptionMgr != nullptr, g_pFileMgr != nullptr, g_pProgramTreeMgr != nullptr,
                        g_pProgramInspectorMgr != nullptr, g_pProMgr->IRLibrary() != nullptr, factories,
                        g_pHostTreeMgr != nullptr});
        return IdOk;
    }
    bool RunsOnGuiThread() const override { return false; }

    std::vector<Seen> seen;
};

class StartupTest : public ConfigTest {};

TEST_F(StartupTest, InitMakesTheGlobalsInOrderAndReportsMissingLibraries)
{
    // Only the infrared library is there, so both library messages show; each finds the
    // preferences, the file manager and the four factories made, and the infrared library and
    // helpers not yet.
    folder.WriteFile("QuarvDB/IRLib.txt", "<IR/>");
    auto probe = std::make_shared<GlobalsProbe>();
    {
        auto guard = platform::ui::InstallMessageBoxHandler(probe);
        EXPECT_FALSE(g_pProMgr->Init());
    }
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].text, "Device Library  Not Exist!");
    EXPECT_EQ(probe->seen[1].text, "Symbol Library  Not Exist!");
    for (const auto& seen : probe->seen) {
        EXPECT_TRUE(seen.options && seen.files && seen.factories) << seen.text;
        EXPECT_FALSE(seen.treeMgr || seen.inspectorMgr || seen.irLibrary || seen.hostTreeMgr) << seen.text;
    }
    EXPECT_NE(g_pProMgr->IRLibrary(), nullptr);
    EXPECT_NE(g_pProgramTreeMgr, nullptr);
    EXPECT_NE(g_pProgramInspectorMgr, nullptr);
    EXPECT_EQ(Form().ProViewTree.First()->Caption(), "Ostrabel Modules");
    EXPECT_NE(g_pHostTreeMgr, nullptr);
    EXPECT_EQ(&g_pHostTreeMgr->GetTree(), &Form().SysTree);
    EXPECT_EQ(g_pProMgr->HostImageList(), &Form().Host32bmpImageList);
    EXPECT_EQ(g_pDevLibTreeMgr, nullptr);

    g_pProMgr->Shutdown();
    for (const void* global :
         std::initializer_list<const void*>{g_pControlFactory, g_pNetObjFactory, g_pInterObjectFactory,
                                            g_pInterSubObjectFactory, g_pHostTreeMgr, g_pProMgr->HostImageList()}) {
        EXPECT_EQ(global, nullptr);
    }
}

TEST_F(StartupTest, LibraryChecksGiveTheirMessagesAndTheResult)
{
    const struct {
        bool devLib, symLib, irLib;
        std::vector<std::string> messages;
        bool result;
    } cases[] = {
        {true, true, true, {}, true},
        {false, true, true, {"Device Library  Not Exist!"}, false},
        {true, false, true, {"Symbol Library  Not Exist!"}, false},
        // A missing infrared library is no message, but no library either.
        {true, true, false, {}, false},
    };
    for (const auto& c : cases) {
        testsupport::TempDataFolder programFolder;
        SetProgramPath(programFolder.PathOf("Quendral"));
        if (c.devLib) {
            programFolder.WriteFile("QuarvDB/DevLib.txt", "<tree/>");
        }
        if (c.symLib) {
            programFolder.WriteFile("QuarvDB/SymLibTree.txt", "<tree/>");
        }
        if (c.irLib) {
            programFolder.WriteFile("QuarvDB/IRLib.txt", "<IR/>");
        }
        testsupport::MessageBoxScript script;
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            script.Answer(IdOk);
        }
        EXPECT_EQ(g_pProMgr->Init(), c.result);
        const auto calls = script.Calls();
        ASSERT_EQ(calls.size(), c.messages.size());
        for (std::size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(calls[i].text, c.messages[i]);
            EXPECT_EQ(calls[i].caption, "error");
            EXPECT_EQ(calls[i].flags, platform::ui::MbOk | platform::ui::MbIconError);
        }
        EXPECT_EQ(g_pProMgr->IRLibrary() != nullptr, c.irLib);
        g_pProMgr->Shutdown();
    }
}

TEST_F(StartupTest, MissingSettingsFileIsNoErrorAndGivesTheDefaults)
{
    WriteLibraries();
    ASSERT_FALSE(folder.Exists("Quendral.INI"));
    int startForms = 0;
    g_pProMgr->SetFormOpener("StartForm", [&startForms] { ++startForms; });
    g_pProMgr->SetMainWindowMaker([] { EXPECT_TRUE(g_pProMgr->Init()); });

    g_pProMgr->Start("");  // no message box: the fixture's script has no answer queued

    EXPECT_EQ(startForms, 1);
    EXPECT_TRUE(g_pOptionMgr->GetStartRun());
    EXPECT_EQ(g_pOptionMgr->GetBackup(), 1);
    // Auto save is on, with period 0: the timer is enabled but never fires.
    EXPECT_TRUE(Form().AutoSaveTimer.Enabled);
    EXPECT_EQ(Form().AutoSaveTimer.Interval, 0);
    EXPECT_FALSE(Form().AutoSaveTimer.Fires());
}

TEST_F(StartupTest, AutoSaveTimerFollowsThePreferences)
{
    const struct {
        const char* autoSave;
        const char* period;
        bool enabled;
        int interval;
    } cases[] = {
        {"1", "5", true, 300000},
        {"0", "5", false, 300000},
        {"1", "-3", true, 0},
        {"1", "999999999", true, 2147460000},
    };
    for (const auto& c : cases) {
        platform::ini::IniFile ini(SettingsFilePath());
        ini.WriteString("AutoSave", "Auto", c.autoSave);
        ini.WriteString("AutoSave", "Period", c.period);
        WriteLibraries();
        g_pProMgr->Init();
        EXPECT_EQ(Form().AutoSaveTimer.Enabled, c.enabled) << c.period;
        EXPECT_EQ(Form().AutoSaveTimer.Interval, c.interval) << c.period;
        g_pProMgr->Shutdown();
    }
}

TEST_F(StartupTest, StartRunOffShowsNoStartDialog)
{
    platform::ini::IniFile(SettingsFilePath()).WriteString("AutoSave", "startRun", "0");
    WriteLibraries();
    int startForms = 0;
    g_pProMgr->SetFormOpener("StartForm", [&startForms] { ++startForms; });
    g_pProMgr->SetMainWindowMaker([] { g_pProMgr->Init(); });
    g_pProMgr->Start("");
    EXPECT_EQ(startForms, 0);
}

TEST_F(StartupTest, CommandLineProjectIsOpenedAndShownInTheCaption)
{
    const std::string path = WriteProjectFile("work/plant.QVZ", "Plant");
    int startForms = 0;
    g_pProMgr->SetFormOpener("StartForm", [&startForms] { ++startForms; });
    g_pProMgr->SetMainWindowMaker([this] { StartWorkbench(); });

    g_pProMgr->Start(path);

    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->Header.SysName, "Plant");
    EXPECT_EQ(Form().Caption, "Quendral Builder - " + path);
    EXPECT_TRUE(Form().HeaderForm.Enabled);
    EXPECT_TRUE(Form().mConfigureSystem.Enabled);
    EXPECT_TRUE(Form().mProgramsystem.Enabled);
    EXPECT_TRUE(Form().mCompileForm.Enabled);
    EXPECT_EQ(startForms, 0);
}

TEST_F(StartupTest, ARelativeCommandLinePathIsOpenedAsAnAbsoluteOne)
{
    const std::string path = WriteProjectFile("work/plant.QVZ", "Plant");
    g_pProMgr->SetMainWindowMaker([this] { StartWorkbench(); });
    // Started in the program folder with "work/../work/plant.QVZ".
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Root());
    g_pProMgr->Start("work/../work/plant.QVZ");
    std::filesystem::current_path(before);

    ASSERT_NE(g_pProject, nullptr);
    EXPECT_EQ(g_pProject->GetFileName(), path);
    EXPECT_EQ(Form().Caption, "Quendral Builder - " + path);
}

// The user's shell stands in a folder another member put in the team folder (2775), with his link
// to her private project; he then moves that folder, his own, into his home, where nothing on its
// road is shared. Started there with the link's name, whatever PWD says, Quendral opens nothing and
// the box of a project that cannot be read says why.
TEST_F(StartupTest, ARelativeCommandLinePathFromAFolderAnotherMemberMovedAwayIsNotOpenedAndTheBoxSaysWhy)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    g_pProMgr->SetMainWindowMaker([this] { StartWorkbench(); });
    const std::string project = WriteProjectFile("private/thesis.QVZ", "Thesis");
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string team = folder.MakeFolder("team");
    ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const std::string his = folder.MakeFolder("team/Proj");
    const std::string home = folder.MakeFolder("his-home");
    for (const std::string& own : {his, home}) {
        ASSERT_EQ(::chown(own.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
        ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
    }
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(project, his + "/Demo.QVZ", testsupport::NobodyUid()));
    const std::string moved = home + "/Proj";
    const struct {
        const char* name;
        std::optional<std::string> pwd;
    } cases[] = {
        {"PWD names the team path she entered", his},
        {"no PWD", std::nullopt},
        {"PWD names where he moved the folder", moved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shown = boxes.Calls().size();
        {
            const testsupport::StandingIn standing(his, c.pwd);
            ASSERT_TRUE(standing.Entered());
            ASSERT_EQ(testsupport::RenameAsNobody(his, moved), "");
            boxes.Answer(IdOk);
            g_pProMgr->Start("Demo.QVZ");
        }
        ASSERT_EQ(testsupport::RenameAsNobody(moved, his), "");
        EXPECT_EQ(g_pProject, nullptr);
        ASSERT_NE(files, nullptr);
        EXPECT_TRUE(files->opened.empty());
        const auto calls = boxes.Calls();
        ASSERT_EQ(calls.size(), shown + 1);
        EXPECT_EQ(calls[shown].text,
                  "File type is Error\n\nDemo.QVZ: " + std::string(platform::file::kCurrentFolderMoved));
        EXPECT_EQ(calls[shown].caption, "error");
        EXPECT_EQ(Form().Caption.find("Thesis"), std::string::npos);
        g_pProMgr->Shutdown();
    }
}

// The user's shell stands in a folder of her own, "Mine", inside a team folder that another member
// made (his, 2775 for the team's group, no sticky bit). Her project, her plain file with no link
// anywhere, is in her folder or in the team folder above it. Started there with the project's
// relative name ("Demo.QVZ", "../Demo.QVZ"), whatever PWD says, Quendral opens it as it opens it by
// its full path, and shows no box: who owns the team folder above does not make her own folder his,
// and ".." into it is judged as the full path is.
TEST_F(StartupTest, ARelativeCommandLinePathFromTheUsersOwnFolderInAMembersTeamFolderIsOpened)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder to another user needs the superuser's rights";
    }
    g_pProMgr->SetMainWindowMaker([this] { StartWorkbench(); });
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    WriteProjectFile("team/Mine/Demo.QVZ", "Mine");
    WriteProjectFile("team/Demo.QVZ", "Team");
    const std::string mine = folder.PathOf("team/Mine");
    const std::string team = folder.PathOf("team");
    ASSERT_EQ(::chown(team.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    const struct {
        const char* name;
        const char* argument;
        std::string path;
        const char* project;
        std::optional<std::string> pwd;
    } cases[] = {
        {"in her folder, PWD names it", "Demo.QVZ", mine + "/Demo.QVZ", "Mine", mine},
        {"in her folder, no PWD", "Demo.QVZ", mine + "/Demo.QVZ", "Mine", std::nullopt},
        {"in the team folder above, PWD names her folder", "../Demo.QVZ", team + "/Demo.QVZ", "Team", mine},
        {"in the team folder above, no PWD", "../Demo.QVZ", team + "/Demo.QVZ", "Team", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t shown = boxes.Calls().size();
        {
            const testsupport::StandingIn standing(mine, c.pwd);
            ASSERT_TRUE(standing.Entered());
            g_pProMgr->Start(c.argument);
        }
        for (size_t i = shown; i < boxes.Calls().size(); ++i) {
            ADD_FAILURE() << "a box was shown: " << boxes.Calls()[i].text;
        }
        ASSERT_NE(g_pProject, nullptr);
        EXPECT_EQ(g_pProject->GetFileName(), c.path);
        EXPECT_EQ(g_pProject->Header.SysName, c.project);
        EXPECT_EQ(Form().Caption, "Quendral Builder - " + c.path);
        g_pProMgr->Shutdown();
    }
}

// The user's shell stands in her sub-folder "sub" of her team project folder "proj" (both hers,
// 2775 for the team's group), which holds her project. Started there with "../Demo.QVZ", Quendral
// opens her project. Once the member has moved "sub" into a folder of his own that holds his link
// "Demo.QVZ" to her private project, whatever PWD says, it opens nothing and the box says that the
// path climbs into another user's folder.
TEST_F(StartupTest, ARelativeCommandLinePathThatClimbsFromHerFolderIntoAMembersFolderIsNotOpened)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a folder and a link to another user needs the superuser's rights";
    }
    g_pProMgr->SetMainWindowMaker([this] { StartWorkbench(); });
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
    const std::string thesis = WriteProjectFile("private/thesis.QVZ", "Thesis");
    ASSERT_EQ(::chmod(folder.PathOf("private").c_str(), 0700), 0);
    const std::string path = WriteProjectFile("proj/Demo.QVZ", "Hers");
    const std::string proj = folder.PathOf("proj");
    const std::string sub = folder.MakeFolder("proj/sub");
    for (const std::string& team : {proj, sub}) {
        ASSERT_EQ(::chown(team.c_str(), 0, testsupport::NobodyGid()), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(team, 02775));
    }
    const std::string his = folder.MakeFolder("his");
    ASSERT_EQ(::chown(his.c_str(), testsupport::NobodyUid(), testsupport::NobodyGid()), 0);
    ASSERT_EQ(::chmod(his.c_str(), 0755), 0);
    ASSERT_TRUE(testsupport::MakeLinkOwnedBy(thesis, his + "/Demo.QVZ", testsupport::NobodyUid()));
    const std::string moved = his + "/sub";
    const struct {
        const char* name;
        bool moved;
        std::optional<std::string> pwd;
    } cases[] = {
        {"in her project folder, PWD names it", false, sub},
        {"moved, PWD names the path she entered", true, sub},
        {"moved, no PWD", true, std::nullopt},
        {"moved, PWD names where it is now", true, moved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t shown = boxes.Calls().size();
        {
            const testsupport::StandingIn standing(sub, c.pwd);
            ASSERT_TRUE(standing.Entered());
            if (c.moved) {
                ASSERT_EQ(testsupport::RenameAsNobody(sub, moved), "");
                boxes.Answer(IdOk);
            }
            g_pProMgr->Start("../Demo.QVZ");
        }
        if (c.moved) {
            ASSERT_EQ(testsupport::RenameAsNobody(moved, sub), "");
            EXPECT_EQ(g_pProject, nullptr);
            const auto calls = boxes.Calls();
            ASSERT_EQ(calls.size(), shown + 1);
            EXPECT_EQ(calls[shown].text,
                      "File type is Error\n\n../Demo.QVZ: " + std::string(platform::file::kPathClimbsIntoOthersFolder));
            EXPECT_EQ(Form().Caption.find("Thesis"), std::string::npos);
        } else {
            EXPECT_EQ(boxes.Calls().size(), shown);
            ASSERT_NE(g_pProject, nullptr);
            EXPECT_EQ(g_pProject->GetFileName(), path);
            EXPECT_EQ(g_pProject->Header.SysName, "Hers");
        }
        g_pProMgr->Shutdown();
    }
}

TEST_F(StartupTest, ShutdownClosesTheProjectBeforeTheSettingsAreWritten)
{
    StartWorkbench();
    const std::string path = WriteProjectFile("work/plant.QVZ", "Plant");
    OpenProjectAt(path);

    g_pProMgr->Shutdown();

    // The closed project's path reached the recent files before the settings file was written.
    platform::ini::IniFile ini(SettingsFilePath());
    EXPECT_EQ(ini.ReadString("RecentFiles", "Count", ""), "1");
    EXPECT_EQ(ini.ReadString("RecentFiles", "0", ""), path);
    EXPECT_EQ(g_pProject, nullptr);
    EXPECT_EQ(g_pOptionMgr, nullptr);
    EXPECT_EQ(g_pFileMgr, nullptr);
    EXPECT_EQ(g_pProgramTreeMgr, nullptr);
    EXPECT_EQ(g_pProgramInspectorMgr, nullptr);
    EXPECT_EQ(g_pProMgr->IRLibrary(), nullptr);
    // The project's "Signal List" went with it.
    EXPECT_EQ(Form().ProViewTree.TopLevelCount(), 1);
}

}  // namespace
