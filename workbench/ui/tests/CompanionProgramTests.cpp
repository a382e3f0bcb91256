// Transfer Program, Seldrun and Gorvath: the argument list by host type, the program in Quendral's
// own folder, and nothing at all when there is nothing to transfer or no program to start.

#include "UiTestFixture.h"

#include "workbench/ui/CompanionPrograms.h"

#include <QElapsedTimer>
#include <QThread>

#include <filesystem>

namespace uitest {
namespace {

TEST(TransferArgumentsTest, FlagFollowsTheHostType)
{
    const struct {
        std::optional<int> hostId;
        std::vector<std::string> arguments;
    } cases[] = {
        {std::nullopt, {"/p/Hall.pgu"}},
        {-1, {"/p/Hall.pgu", "0"}},
        {0, {"/p/Hall.pgu", "0"}},
        {1, {"/p/Hall.pgu", "0"}},
        {2, {"/p/Hall.pgu", "1"}},
        {4, {"/p/Hall.pgu", "1"}},
        {5, {"/p/Hall.pgu"}},
        {300, {"/p/Hall.pgu"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferArguments("/p/Hall.pgu", c.hostId), c.arguments) << c.hostId.value_or(-99);
    }
}

class CompanionProgramTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        form->SetProgramStarter([this](const std::string& program, const std::vector<std::string>& arguments) {
            started.push_back({program, arguments});
            return true;
        });
        form->SetHostIdReader([this](const CRHost_T&) { return hostId; });
    }

    void InstallProgram(const char* name) { folder.WriteFile(name, "#!/bin/sh\n"); }

    void OpenProjectWithHost()
    {
        OpenProject(WriteProjectFile("a.QVZ", "A"));
        g_pProject->SetHost(std::make_unique<TestHost>(*g_pProject));
    }

    struct Start {
        std::string program;
        std::vector<std::string> arguments;
    };
    std::vector<Start> started;
    std::optional<int> hostId;
};

TEST_F(CompanionProgramTest, TransferStartsSeldrunWithTheCompiledFileAndTheHostFlag)
{
    InstallProgram("Seldrun");
    OpenProjectWithHost();
    form->m_CompiledFile = "/p/Hall.pgu";
    const struct {
        int hostId;
        std::vector<std::string> arguments;
    } cases[] = {
        {1, {"/p/Hall.pgu", "0"}},
        {4, {"/p/Hall.pgu", "1"}},
        {5, {"/p/Hall.pgu"}},
    };
    for (const auto& c : cases) {
        started.clear();
        hostId = c.hostId;
        form->Action("mTransfer")->trigger();
        ASSERT_EQ(started.size(), 1u) << c.hostId;
        EXPECT_EQ(started[0].program, folder.PathOf("Seldrun"));
        EXPECT_EQ(started[0].arguments, c.arguments) << c.hostId;
    }
}

TEST_F(CompanionProgramTest, TransferWithoutAHostPassesNoFlag)
{
    InstallProgram("Seldrun");
    form->m_CompiledFile = "/p/Hall.pgu";
    hostId = 1;
    form->mTransferExecute();  // no project
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    form->mTransferExecute();  // a project without a host
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].arguments, std::vector<std::string>{"/p/Hall.pgu"});
    EXPECT_EQ(started[1].arguments, std::vector<std::string>{"/p/Hall.pgu"});
}

TEST_F(CompanionProgramTest, TransferStartsNothingWithoutACompiledFileOrWithoutSeldrun)
{
    OpenProjectWithHost();
    hostId = 1;
    InstallProgram("Seldrun");
    form->mTransferExecute();
    EXPECT_TRUE(started.empty()) << "nothing compiled yet";

    EXPECT_TRUE(boxes.Calls().empty());

    // A missing program is told, naming it and where it was looked for.
    std::filesystem::remove(folder.PathOf("Seldrun"));
    form->m_CompiledFile = "/p/Hall.pgu";
    boxes.Answer(platform::ui::IdOk);
    form->mTransferExecute();
    boxes.Answer(platform::ui::IdOk);
    form->mSeldrunExecute();
    boxes.Answer(platform::ui::IdOk);
    form->mGorvathExecute();
    EXPECT_TRUE(started.empty()) << "no Seldrun beside Quendral";
    ASSERT_EQ(boxes.Calls().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string program = i < 2 ? "Seldrun" : "Gorvath";
        EXPECT_NE(boxes.Calls()[i].text.find(program + " was not found"), std::string::npos) << boxes.Calls()[i].text;
        EXPECT_NE(boxes.Calls()[i].text.find(folder.PathOf(program)), std::string::npos) << boxes.Calls()[i].text;
    }
}

TEST_F(CompanionProgramTest, AStartThatFailsIsTold)
{
    InstallProgram("Gorvath");
    form->SetProgramStarter([](const std::string&, const std::vector<std::string>&) { return false; });
    boxes.Answer(platform::ui::IdOk);
    form->mGorvathExecute();
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Gorvath could not be started from " + folder.PathOf("Gorvath") + ".");
}

TEST_F(CompanionProgramTest, CompiledFileOutlivesOpeningAnotherProjectAndStartingSeldrun)
{
    InstallProgram("Seldrun");
    InstallProgram("Gorvath");
    form->m_CompiledFile = "/p/Hall.pgu";
    OpenProject(WriteProjectFile("b.QVZ", "B"));
    form->Action("mSeldrun")->trigger();
    form->Action("mSeldrun")->trigger();
    form->Action("mGorvath")->trigger();
    form->Action("mTransfer")->trigger();
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(started[0].program, folder.PathOf("Seldrun"));
    EXPECT_TRUE(started[0].arguments.empty());
    EXPECT_EQ(started[2].program, folder.PathOf("Gorvath"));
    EXPECT_TRUE(started[2].arguments.empty());
    EXPECT_EQ(started[3].arguments, std::vector<std::string>{"/p/Hall.pgu"});
}

// The real start: a fake Seldrun records the arguments it got, one per line.
TEST_F(CompanionProgramTest, SeldrunGetsEachArgumentWhole)
{
    const std::string record = folder.PathOf("arguments.txt");
    const std::string seldrun =
        folder.WriteFile("Seldrun", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record +
                                        ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n");
    std::filesystem::permissions(seldrun, std::filesystem::perms::owner_all);
    form->SetProgramStarter(StartDetachedProgram);
    OpenProjectWithHost();
    hostId = 4;
    form->m_CompiledFile = "/p/My Hall \"1\"; rm -rf x.pgu";
    form->Action("mTransfer")->trigger();

    QElapsedTimer waited;
    waited.start();
    while (!folder.Exists("arguments.txt") && waited.elapsed() < 10000) {
        QThread::msleep(20);
    }
    ASSERT_TRUE(folder.Exists("arguments.txt"));
    EXPECT_EQ(folder.ReadFile("arguments.txt"), "/p/My Hall \"1\"; rm -rf x.pgu\n1\n");
}

}  // namespace
}  // namespace uitest
