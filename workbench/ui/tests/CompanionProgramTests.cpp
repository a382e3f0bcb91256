// Transfer Program, Seldrun and Gorvath: the argument list by host type, the program in Quendral's
// own folder, only the open project's own program, compiled since its last change, and a word
// when there is nothing to transfer or no program to start.

#include "UiTestFixture.h"

#include "platform/file/AtomicWriter.h"
#include "tests/support/FuseMount.h"
#include "workbench/symbols/QuendralMessages.h"
#include "workbench/ui/CompanionPrograms.h"

#include <QElapsedTimer>
#include <QThread>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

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

// The compiled file's identity comes third, after the flag, which keeps the rate ("0") where the
// host type gives none.
TEST(TransferArgumentsTest, TheIdentityFollowsTheFlag)
{
    const struct {
        std::optional<int> hostId;
        std::vector<std::string> arguments;
    } cases[] = {
        {std::nullopt, {"/p/Hall.pgu", "0", "2049:1234"}},
        {1, {"/p/Hall.pgu", "0", "2049:1234"}},
        {4, {"/p/Hall.pgu", "1", "2049:1234"}},
        {300, {"/p/Hall.pgu", "0", "2049:1234"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferArguments("/p/Hall.pgu", c.hostId, "2049:1234"), c.arguments) << c.hostId.value_or(-99);
    }
    platform::file::FileStamp stamp;
    EXPECT_EQ(ProgramIdentityText(stamp), "");
    stamp.exists = true;
    stamp.device = 18446744073709551615ull;
    stamp.inode = 7;
    EXPECT_EQ(ProgramIdentityText(stamp), "18446744073709551615:7");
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

    // The identity Seldrun is given of a file: "DEVICE:INODE".
    static std::string IdentityOf(const std::string& path)
    {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
    }

    // A compile of the open project wrote this program file (relative to the test's folder).
    std::string Compiled(const std::string& relative)
    {
        const std::string path = folder.WriteFile(relative, "program");
        form->SetCompiledFile(path);
        return path;
    }

    // Writes a program as the compile writes it: through the writer, which stamps the file it put
    // in place through its own descriptor.
    static platform::file::FileStamp WriteProgram(const std::string& path, const std::string& bytes)
    {
        platform::file::WriteOptions options;
        options.stampWritten = true;
        const platform::file::WriteResult written = platform::file::WriteFileReplacing(path, bytes, options);
        EXPECT_TRUE(written) << written.reason;
        return written.written;
    }

    // Compile runs this dialog: it writes `compiledName` (or nothing when empty) and ends with OK.
    void FakeCompileDialog()
    {
        form->SetCompileDialog([this] {
            ++compiles;
            if (!compiledName.empty()) {
                form->SetCompiledFile(folder.WriteFile(compiledName, "program " + std::to_string(compiles)));
            }
            return 1;
        });
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& call : boxes.Calls()) {
            texts.push_back(call.text);
        }
        return texts;
    }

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
    int compiles = 0;
    std::string compiledName;
};

const std::string kNothingToTransfer =
    "There is no compiled program of this project to transfer: compile the project first.";
const std::string kCompileAgain =
    "The project has changed since it was compiled. Compile it now and transfer the new program?";

TEST_F(CompanionProgramTest, TransferStartsSeldrunWithTheCompiledFileAndTheHostFlag)
{
    InstallProgram("Seldrun");
    OpenProjectWithHost();
    const std::string hall = Compiled("p/Hall.pgu");
    const std::string identity = IdentityOf(hall);
    const struct {
        int hostId;
        std::vector<std::string> arguments;
    } cases[] = {
        {1, {hall, "0", identity}},
        {4, {hall, "1", identity}},
        {5, {hall, "0", identity}},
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

TEST_F(CompanionProgramTest, TransferWithoutAHostKeepsTheRate)
{
    InstallProgram("Seldrun");
    hostId = 1;
    OpenProject(WriteProjectFile("a.QVZ", "A"));
    const std::string hall = Compiled("p/Hall.pgu");
    form->mTransferExecute();  // a project without a host
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments, (std::vector<std::string>{hall, "0", IdentityOf(hall)}));
}

TEST_F(CompanionProgramTest, TransferWithNothingCompiledSaysToCompileFirst)
{
    InstallProgram("Seldrun");
    hostId = 1;
    // No project, a project never compiled, a compiled file that is gone since.
    boxes.Answer({platform::ui::IdOk, platform::ui::IdOk, platform::ui::IdOk});
    form->mTransferExecute();
    OpenProjectWithHost();
    form->mTransferExecute();
    std::filesystem::remove(Compiled("p/Hall.pgu"));
    form->Action("mTransfer")->trigger();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(3, kNothingToTransfer));
    EXPECT_EQ(boxes.Calls().at(0).caption, kWarningCaption);
    EXPECT_TRUE(form->m_CompiledFile.empty());
}

TEST_F(CompanionProgramTest, TransferStartsNothingWithoutSeldrun)
{
    OpenProjectWithHost();
    hostId = 1;
    // A missing program is told, naming it and where it was looked for.
    Compiled("p/Hall.pgu");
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

TEST_F(CompanionProgramTest, StartingSeldrunOrGorvathLeavesWhatTransferSends)
{
    InstallProgram("Seldrun");
    InstallProgram("Gorvath");
    OpenProjectWithHost();
    const std::string hall = Compiled("p/Hall.pgu");
    form->Action("mSeldrun")->trigger();
    form->Action("mSeldrun")->trigger();
    form->Action("mGorvath")->trigger();
    form->Action("mTransfer")->trigger();
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(started[0].program, folder.PathOf("Seldrun"));
    EXPECT_TRUE(started[0].arguments.empty());
    EXPECT_EQ(started[2].program, folder.PathOf("Gorvath"));
    EXPECT_TRUE(started[2].arguments.empty());
    EXPECT_EQ(started[3].arguments, (std::vector<std::string>{hall, "0", IdentityOf(hall)}));
}

// The compiled file is the open project's only: opening, creating or closing a project forgets it.
TEST_F(CompanionProgramTest, TransferNeverSendsTheProgramOfAnotherProject)
{
    InstallProgram("Seldrun");
    hostId = 1;
    const struct {
        const char* how;
        std::function<void()> replace;
    } cases[] = {
        {"open", [this] { OpenProject(WriteProjectFile("b.QVZ", "B")); }},
        {"new", [this] { ASSERT_TRUE(form->mNewExecute()); }},
        {"close",
         [this] {
             delete g_pProject;
             g_pProject = nullptr;
             form->SyncWithModel();
         }},
    };
    for (const auto& c : cases) {
        OpenProjectWithHost();
        Compiled("p/A.pgu");
        g_pProject->SetModified(false);
        if (std::string(c.how) == "new") {
            boxes.Answer(platform::ui::IdNo);  // no hardware now
        }
        c.replace();
        boxes.Answer(platform::ui::IdOk);
        form->Action("mTransfer")->trigger();
        EXPECT_TRUE(started.empty()) << c.how;
        EXPECT_TRUE(form->m_CompiledFile.empty()) << c.how;
        ASSERT_FALSE(BoxTexts().empty()) << c.how;
        EXPECT_EQ(BoxTexts().back(), kNothingToTransfer) << c.how;
        boxes.ExpectAllAnswersUsed();
    }
}

TEST_F(CompanionProgramTest, ACompileThatWritesNoProgramLeavesNothingToSend)
{
    InstallProgram("Seldrun");
    hostId = 1;
    OpenProjectWithHost();
    FakeCompileDialog();
    compiledName = "p/A.pgu";
    form->Action("mCompileForm")->trigger();
    form->Action("mTransfer")->trigger();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments,
              (std::vector<std::string>{folder.PathOf("p/A.pgu"), "0", IdentityOf(folder.PathOf("p/A.pgu"))}));

    // The next compile ends with errors: the older program stays on disk but is not sent.
    compiledName.clear();
    form->Action("mCompileForm")->trigger();
    EXPECT_EQ(compiles, 2);
    EXPECT_TRUE(folder.Exists("p/A.pgu"));
    boxes.Answer(platform::ui::IdOk);
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kNothingToTransfer});
}

TEST_F(CompanionProgramTest, AProjectChangedSinceItsCompileIsCompiledAgainBeforeItIsSent)
{
    InstallProgram("Seldrun");
    hostId = 4;
    OpenProjectWithHost();
    FakeCompileDialog();
    compiledName = "p/A.pgu";
    form->Action("mCompileForm")->trigger();
    // Saving is no change of what was compiled.
    ASSERT_TRUE(form->mSaveExecute());
    form->Action("mTransfer")->trigger();
    ASSERT_EQ(started.size(), 1u);

    g_pProject->Header.Programmer = "Ann";
    g_pProject->SetModified(true);
    boxes.Answer(platform::ui::IdNo);
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(started.size(), 1u) << "No: nothing sent";
    EXPECT_EQ(compiles, 1);

    boxes.Answer(platform::ui::IdYes);
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(compiles, 2);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].arguments,
              (std::vector<std::string>{folder.PathOf("p/A.pgu"), "1", IdentityOf(folder.PathOf("p/A.pgu"))}));
    EXPECT_EQ(folder.ReadFile("p/A.pgu"), "program 2");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>(2, kCompileAgain));

    // Compiled again with errors: nothing is sent.
    g_pProject->SetModified(true);
    compiledName.clear();
    boxes.Answer(platform::ui::IdYes);
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(compiles, 3);
    EXPECT_EQ(started.size(), 2u);
}

// Her share or stick mounted again shows the compiled program under another device number, and a
// FAT stick numbers its files anew: the same size, times and bytes are the program still, sent at
// once without blaming another program, and Seldrun is named the file as it stands now. Any other
// difference from the file the compile wrote is a change on disk, asked about; at No nothing is
// sent.
TEST_F(CompanionProgramTest, AProgramSeenUnderAnotherDeviceNumberAloneIsSentWithoutAQuestion)
{
    InstallProgram("Seldrun");
    hostId = 1;
    OpenProjectWithHost();
    const std::string hall = folder.WriteFile("p/Hall.pgu", "program");
    const platform::file::FileStamp asItIs = platform::file::FileStamp::Of(hall);
    ASSERT_TRUE(asItIs.digested);
    const std::string changed = "The compiled program\n" + hall +
                                "\nwas changed on disk since this window compiled it (by another program, or by "
                                "Quendral in another window). Compile the project now and transfer the new program?";
    // How the file the compile wrote differs from the file at its name now.
    enum Differs : unsigned { Nothing = 0, Device = 1, Inode = 2, Bytes = 4, Size = 8, Modified = 16, Changed = 32 };
    const struct {
        const char* name;
        unsigned differs;
        bool sent;
    } cases[] = {
        {"the very file", Nothing, true},
        {"another device number alone", Device, true},
        {"another device number and other bytes", Device | Bytes, false},
        {"another device number and another size", Device | Size, false},
        {"another inode alone", Inode, true},
        {"another device number and inode alone", Device | Inode, true},
        {"another inode and other bytes", Inode | Bytes, false},
        {"another inode and another modification time", Inode | Modified, false},
        {"another inode and another change time", Inode | Changed, false},
        {"another modification time", Modified, false},
        {"another change time", Changed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        started.clear();
        testsupport::MessageBoxScript caseBoxes;
        platform::file::FileStamp compiled = asItIs;
        compiled.device += (c.differs & Device) != 0 ? 1 : 0;
        compiled.inode += (c.differs & Inode) != 0 ? 1 : 0;
        compiled.digest ^= (c.differs & Bytes) != 0 ? 1 : 0;
        compiled.size += (c.differs & Size) != 0 ? 1 : 0;
        compiled.modifiedNs -= (c.differs & Modified) != 0 ? 1 : 0;
        compiled.changedNs -= (c.differs & Changed) != 0 ? 1 : 0;
        form->SetCompiledFile(hall, compiled);
        if (!c.sent) {
            caseBoxes.Answer(platform::ui::IdNo);
        }
        form->Action("mTransfer")->trigger();
        caseBoxes.ExpectAllAnswersUsed();
        if (c.sent) {
            EXPECT_TRUE(caseBoxes.Calls().empty());
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].arguments, (std::vector<std::string>{hall, "0", IdentityOf(hall)}));
        } else {
            EXPECT_TRUE(started.empty());
            ASSERT_EQ(caseBoxes.Calls().size(), 1u);
            EXPECT_EQ(caseBoxes.Calls()[0].text, changed);
        }
    }
}

// The project compiled onto her FAT stick, which she pulls and puts back before Transfer Program: the
// stick mounted again numbers its files anew, and the program, with the size, times and bytes the
// compile left it with, is sent at once, without a word of another program. Seldrun is named it
// as it stands now.
TEST_F(CompanionProgramTest, AProgramOnAFatStickPutBackIsSentWithoutAQuestion)
{
    testsupport::FuseMount stick(testsupport::FuseMount::Fat);
    if (!stick.Mounted()) {
        GTEST_SKIP() << stick.Reason();
    }
    InstallProgram("Seldrun");
    hostId = 1;
    OpenProjectWithHost();
    ASSERT_TRUE(std::filesystem::create_directory(stick.PathOf("p")));
    const std::string hall = stick.PathOf("p/Hall.pgu");
    platform::file::FileStamp compiled;
    form->SetCompileDialog([&] {
        compiled = WriteProgram(hall, "program");
        form->SetCompiledFile(hall, compiled);
        return 1;
    });
    form->Action("mCompileForm")->trigger();
    ASSERT_TRUE(compiled.exists);
    ASSERT_TRUE(stick.Remount()) << stick.Reason();
    // The stick's files are looked up in another order than before: their numbers differ.
    std::filesystem::create_directory(stick.PathOf("p/Old"));
    struct stat now {};
    ASSERT_EQ(::stat(hall.c_str(), &now), 0);
    ASSERT_NE(static_cast<unsigned long long>(now.st_ino), compiled.inode);

    form->Action("mTransfer")->trigger();
    EXPECT_TRUE(boxes.Calls().empty()) << ::testing::PrintToString(BoxTexts());
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].arguments, (std::vector<std::string>{hall, "0", IdentityOf(hall)}));
}

// Transfer's own "compile now?" answered Yes: when another member renames a file of his to the
// program's name right after that compile wrote it, nothing is sent and a box says so and why. A
// compile that fails sends nothing and adds no box (its result list says why); one left alone sends
// its program.
TEST_F(CompanionProgramTest, AProgramReplacedRightAfterTransfersOwnCompileIsNotSentAndThatIsSaid)
{
    InstallProgram("Seldrun");
    hostId = 1;
    OpenProjectWithHost();
    const std::string hall = folder.PathOf("p/Hall.pgu");
    const std::string his = folder.PathOf("p/his.pgu");
    const struct {
        const char* name;
        bool writes;         // the compile writes the program
        bool memberRenames;  // right after, the member renames his file to its name
        bool sent;
    } cases[] = {
        {"replaced right after the compile", true, true, false},
        {"the compile fails", false, false, false},
        {"left alone", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.WriteFile("p/his.pgu", "his program");
        // A compile of the project as it is, then a change: Transfer asks to compile again.
        form->SetCompileDialog([&] {
            form->SetCompiledFile(hall, WriteProgram(hall, "program"));
            return 1;
        });
        form->Action("mCompileForm")->trigger();
        g_pProject->Header.Programmer += "A";
        g_pProject->SetModified(true);
        std::string renamed = "no one renamed";
        form->SetCompileDialog([&] {
            if (c.writes) {
                const platform::file::FileStamp written = WriteProgram(hall, "program, compiled again");
                renamed = c.memberRenames && ::rename(his.c_str(), hall.c_str()) != 0 ? std::strerror(errno) : "";
                form->SetCompiledFile(hall, written);
            }
            return 1;
        });
        started.clear();
        testsupport::MessageBoxScript caseBoxes;
        caseBoxes.Answer(platform::ui::IdYes);
        if (c.memberRenames) {
            caseBoxes.Answer(platform::ui::IdOk);
        }
        form->Action("mTransfer")->trigger();
        caseBoxes.ExpectAllAnswersUsed();
        if (c.writes) {
            ASSERT_EQ(renamed, "");
        }
        EXPECT_EQ(started.size(), c.sent ? 1u : 0u);
        std::vector<std::string> texts;
        for (const auto& call : caseBoxes.Calls()) {
            texts.push_back(call.text);
        }
        std::vector<std::string> expected{kCompileAgain};
        if (c.memberRenames) {
            expected.push_back("The compiled program\n" + hall +
                               "\nwas replaced or removed right after the compile wrote it (by another program, or by "
                               "another user who may write its folder). Nothing was sent.");
            EXPECT_EQ(caseBoxes.Calls().back().caption, kWarningCaption);
            EXPECT_EQ(folder.ReadFile("p/Hall.pgu"), "his program");
        }
        EXPECT_EQ(texts, expected);
        g_pProject->SetModified(false);
    }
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
    const std::string hall = Compiled("p/My Hall \"1\"; rm -rf x.pgu");
    form->Action("mTransfer")->trigger();

    QElapsedTimer waited;
    waited.start();
    while (!folder.Exists("arguments.txt") && waited.elapsed() < 10000) {
        QThread::msleep(20);
    }
    ASSERT_TRUE(folder.Exists("arguments.txt"));
    EXPECT_EQ(folder.ReadFile("arguments.txt"), hall + "\n1\n" + IdentityOf(hall) + "\n");
}

}  // namespace
}  // namespace uitest
