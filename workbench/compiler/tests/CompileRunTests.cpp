// The compile driver: what a run shows, when it saves, and how it fails.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "tests/support/AsNobody.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

using namespace compilertest;

namespace {

// Runs the whole compiler on a project in the test's folder and checks what a caller can observe:
// the error list, the labels and statuses of progress, the stream, and the file beside the
// project. A run without recorded errors saves its file and names it in SavedFile. Recorded errors
// hold back the save, but the stream is still built and the last status is Done:. An exception
// breaks the run off and is reported as 7002.
class CompileRunTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        // The program file takes its folder and base name from this path, so the runs are expected
        // to write Hall.pgu or Hall.pcs.
        project->SetFileName(folder.PathOf("Hall.QVZ"));
    }

    // Hands the compiler back after Compile, so that a test can still read its stream, modules and
    // saved file. A nullopt stands for a system without host.
    std::unique_ptr<Compile_T> Run(std::optional<TCompileHostView> host)
    {
        auto compiler = MakeCompiler(std::move(host));
        compiler->Compile();
        return compiler;
    }

    // A program symbol whose record has no body: type 3, its input tied to "1".
    CLogicModule_T* AddCompilable(const std::string& name)
    {
        CLogicModule_T* symbol = AddLogic(3, name);
        Bind(symbol->Inputs[0], "1");
        return symbol;
    }

    std::vector<std::string> FilesInFolder() const
    {
        std::vector<std::string> names;
        // Folders are skipped, which lets a test put one where the program file belongs. The names
        // are sorted afterwards because directory_iterator gives no fixed order.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root())) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CompileRunTest, WithoutHostNothingIsCompiledAndTheRunSaysSo)
{
    AddCompilable("gate");
    auto compiler = Run(std::nullopt);
    EXPECT_EQ(Codes(errors), std::vector<int>{7006});
    EXPECT_EQ(Lines(errors)[0], "[Error]   The system has no host,nothing is compiled");
    EXPECT_FALSE(progress.WasShown(TCompileLabel::ProjectName));
    // The run stops at 7006 before its first status, so not even Done: is shown.
    EXPECT_TRUE(progress.Statuses().empty());
    EXPECT_EQ(compiler->Stream().Size(), 0u);
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{});
}

TEST_F(CompileRunTest, ShowsEachStepAndSavesByHostType)
{
    const std::map<int, std::string> saved{
        {0, "Hall.pgu"}, {1, "Hall.pgu"}, {2, "Hall.pcs"}, {3, "Hall.pcs"}, {4, "Hall.pcs"}};
    CLogicModule_T* gate = AddCompilable("gate");
    for (const auto& [type, file] : saved) {
        // Both possible files are removed in each round, so the one found afterwards was written
        // by this run and with this host's extension.
        std::filesystem::remove(folder.PathOf("Hall.pgu"));
        std::filesystem::remove(folder.PathOf("Hall.pcs"));
        progress.Reset();
        ClearErrors();
        auto compiler = Run(Host(type));
        EXPECT_TRUE(errors.empty()) << "host type " << type;
        EXPECT_EQ(FilesInFolder(), std::vector<std::string>{file}) << "host type " << type;
        EXPECT_EQ(compiler->SavedFile(), folder.PathOf(file));
        EXPECT_EQ(compiler->Modules(), LogicModule_vector{gate});
    }
    // From here on the labels and statuses are those of host type 4: progress is reset in each
    // round, and the map runs in key order.
    EXPECT_EQ(progress.Label(TCompileLabel::ProjectName), folder.PathOf("Hall.QVZ"));
    EXPECT_EQ(progress.Label(TCompileLabel::Hints), "0");
    EXPECT_EQ(progress.Label(TCompileLabel::Warnings), "0");
    EXPECT_EQ(progress.Label(TCompileLabel::Errors), "0");
    // The write status names Hall.dat, although the file saved for this host is Hall.pcs.
    EXPECT_EQ(progress.Statuses(), (std::vector<std::string>{
                                       "Check Signal:  ",
                                       "Check Signal:  1",
                                       "Select logic modules:  gate",
                                       "Compile modules:  gate",
                                       "Write Compiled File:   " + folder.PathOf("Hall.dat"),
                                       "Done:",
                                   }));
}

TEST_F(CompileRunTest, LargeRunShowsEachStepsFirstItemsAndThenAtMostOneStatusPerInterval)
{
    constexpr int kSymbols = 3000;
    for (int i = 0; i < kSymbols; ++i) {
        AddCompilable("gate" + std::to_string(i));
    }
    const auto started = std::chrono::steady_clock::now();
    auto compiler = Run(Host(0));
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(compiler->Modules().size(), static_cast<std::size_t>(kSymbols));

    const std::vector<std::string> statuses = progress.Statuses();
    // The steps in their order, each with its first item.
    const std::vector<std::string> firsts{"Check Signal:  ", "Check Signal:  1", "Select logic modules:  gate0",
                                          "Compile modules:  gate0"};
    std::size_t at = 0;
    for (const std::string& first : firsts) {
        // Each search starts at the previous match, so the four statuses must come in this order,
        // with others allowed between them.
        const auto found = std::find(statuses.begin() + static_cast<std::ptrdiff_t>(at), statuses.end(), first);
        ASSERT_NE(found, statuses.end()) << first;
        at = static_cast<std::size_t>(found - statuses.begin());
    }
    EXPECT_EQ(statuses.back(), "Done:");
    // Per step at most its first two statuses, then one for each interval the run took.
    const auto intervals = static_cast<std::size_t>(elapsed / std::chrono::milliseconds(50));
    for (const std::string step : {"Select logic modules:  ", "Compile modules:  "}) {
        const auto shown = static_cast<std::size_t>(std::count_if(
            statuses.begin(), statuses.end(), [&step](const std::string& status) { return status.starts_with(step); }));
        EXPECT_LE(shown, 2 + intervals + 1) << step;
    }
}

TEST_F(CompileRunTest, HostTypeWithoutProgramFileSavesNothingAndReportsIt)
{
    // Values on both sides of the types 0 to 4, which have a program file. The stream is filled
    // before 7007 is recorded; just the save is left out.
    for (const int type : {5, 7, -1}) {
        progress.Reset();
        ClearErrors();
        auto compiler = Run(Host(type));
        EXPECT_EQ(Codes(errors), std::vector<int>{7007}) << "host type " << type;
        EXPECT_GT(compiler->Stream().Size(), 0u);
        EXPECT_EQ(compiler->SavedFile(), "");
        EXPECT_EQ(progress.Statuses().back(), "Done:");
        EXPECT_EQ(progress.Label(TCompileLabel::Errors), "1");
    }
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{});
}

TEST_F(CompileRunTest, HintsAndWarningsDoNotPreventTheSave)
{
    AddCompilable("gate");
    // The unused signal brings the hint 5000 and the warning 6000, and the unbound idle adds the
    // warning 6001, so the labels read 1 and 2.
    AddSignal("Unused");
    AddLogic(3, "idle");
    auto compiler = Run(Host(0));
    EXPECT_EQ(Codes(errors), (std::vector<int>{5000, 6000, 6001}));
    EXPECT_EQ(progress.Label(TCompileLabel::Hints), "1");
    EXPECT_EQ(progress.Label(TCompileLabel::Warnings), "2");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Hall.pgu"});
}

TEST_F(CompileRunTest, AnErrorLeavesTheOlderFileAsItWas)
{
    folder.WriteFile("Hall.pcs", "older program");
    CLogicModule_T* rf = AddDevice(22, "rf");
    Bind(rf->Outputs[0], "S");
    Bind(AddLogic(3, "reader")->Inputs[0], "S");
    TCompileHostView host = Host(2);
    host.NetObjects.push_back(
        TCompileNetObjectView{4, 1, 0x30, nullptr, {TCompilePortView{kPortTypeRF, "01", {rf}, {}}}});

    auto compiler = Run(host);
    // 7005 is recorded without ending the run: emitting goes on to the last byte FB, and the save
    // alone is held back. In the next test an exception stops the run instead.
    EXPECT_EQ(Codes(errors), std::vector<int>{7005});
    EXPECT_GT(compiler->Stream().Size(), 0u);  // the whole file was built
    EXPECT_EQ(compiler->Stream().Bytes().back(), '\xFB');
    EXPECT_EQ(compiler->SavedFile(), "");
    EXPECT_EQ(folder.ReadFile("Hall.pcs"), "older program");
    EXPECT_EQ(progress.Statuses().back(), "Done:");
}

TEST_F(CompileRunTest, AFailingRecordBodyEndsTheRunLoudlyWithoutFile)
{
    folder.WriteFile("Hall.pgu", "older program");
    AddSignal("Unused");  // a hint first, so the count shows it goes on
    CLogicModule_T* timer = AddLogic(81, "timer", Positions(1, 1, 1));
    timer->Parameters[0]->Value = "";  // its body needs a number here
    Bind(timer->Inputs[0], "1");
    auto compiler = Run(Host(0));

    EXPECT_EQ(Codes(errors), (std::vector<int>{5000, 6000, 7002}));
    EXPECT_EQ(Lines(errors).back(), "[Error]   Compiler inter error !");
    // An exception caught for the whole run is tied to no symbol, so its record has neither module
    // nor position.
    EXPECT_EQ(errors.back()->Module, nullptr);
    EXPECT_EQ(errors.back()->Position, -1);
    // The hint and the warning are in the list but are not counted as errors.
    EXPECT_EQ(compiler->ErrorCount(), 1);
    EXPECT_EQ(progress.Label(TCompileLabel::Errors), "1");
    EXPECT_EQ(progress.Statuses().back(), "Compiler inter Error!  '' is not a valid floating point value");
    // The record and its count are shown before the button is enabled.
    const std::vector<std::string> events = progress.Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "enable");
    EXPECT_EQ(compiler->SavedFile(), "");
    EXPECT_EQ(folder.ReadFile("Hall.pgu"), "older program");
}

TEST_F(CompileRunTest, AnRfTextThatIsNoNumberEndsTheRun)
{
    CLogicModule_T* rf = AddDevice(22, "rf");
    Bind(rf->Outputs[0], "S");
    Bind(AddLogic(3, "reader")->Inputs[0], "S");
    TCompileHostView host = Host(0);
    host.NetObjects.push_back(
        TCompileNetObjectView{0, 1, 0x30, nullptr, {TCompilePortView{kPortTypeRF, "", {rf}, {}}}});
    auto compiler = Run(host);
    EXPECT_EQ(Codes(errors), std::vector<int>{7002});
    // The status quotes the text as it was converted, with 0x in front, so a port's text is read
    // as a hexadecimal number.
    EXPECT_EQ(progress.Statuses().back(), "Compiler inter Error!  '0x' is not a valid integer value");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{});
}

TEST_F(CompileRunTest, AFailedSaveIsAnInternalErrorAndLeavesNoTemporaryFile)
{
    AddCompilable("gate");
    std::filesystem::create_directory(folder.PathOf("Hall.pgu"));  // nothing can replace a folder
    auto compiler = Run(Host(0));
    EXPECT_EQ(Codes(errors), std::vector<int>{7002});
    EXPECT_EQ(compiler->SavedFile(), "");
    EXPECT_NE(progress.Statuses().back().find("Compiler inter Error!  "), std::string::npos);
    // A temporary file left behind would show up here; the folder Hall.pgu does not, being no
    // regular file.
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(folder.PathOf("Hall.pgu")));
}

TEST_F(CompileRunTest, AProgramFileThatIsTheProjectItselfIsNotWritten)
{
    // project: the file the project was saved as; link: a name made a symbolic link to the project.
    struct Case {
        const char* what;
        const char* project;
        int hostType;
        const char* link;
    };
    const Case cases[] = {
        {"saved under the program file's name", "Hall.pgu", 0, nullptr},
        {"saved under the other host's program name", "Hall.pcs", 3, nullptr},
        {"program name is a link to the project", "Site.QVZ", 0, "Site.pgu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.PathOf("Site.pgu"));
        folder.WriteFile("Hall.pgu", "project bytes");
        folder.WriteFile("Hall.pcs", "project bytes");
        folder.WriteFile("Site.QVZ", "project bytes");
        if (c.link != nullptr) {
            // The two names differ here, so comparing paths as text would not tell that Site.pgu
            // leads to the project.
            std::filesystem::create_symlink(folder.PathOf(c.project), folder.PathOf(c.link));
        }
        ResetProject();
        progress.Reset();
        project->SetFileName(folder.PathOf(c.project));
        AddCompilable("gate");
        auto compiler = Run(Host(c.hostType));
        EXPECT_EQ(Codes(errors), std::vector<int>{kDiagProgramIsProject});
        EXPECT_EQ(Lines(errors)[0], "[Error]   The program file would replace the project file,nothing is saved");
        EXPECT_EQ(progress.Label(TCompileLabel::Errors), "1");
        EXPECT_EQ(progress.Statuses().back(), "Done:");
        EXPECT_EQ(compiler->SavedFile(), "");
        for (const char* name : {"Hall.pgu", "Hall.pcs", "Site.QVZ"}) {
            EXPECT_EQ(folder.ReadFile(name), "project bytes") << name;
        }
        if (c.link != nullptr) {
            // A save that put a plain file in place of the link would leave Site.QVZ as it was,
            // and is found here.
            EXPECT_TRUE(std::filesystem::is_symlink(folder.PathOf(c.link)));
        }
    }
    // The same project compiled for a host whose program file has the other extension is saved.
    ResetProject();
    // Host type 2 writes Hall.pcs, so a project named Hall.pgu is not in its way. The Hall.pcs
    // left by the loop is replaced.
    project->SetFileName(folder.PathOf("Hall.pgu"));
    AddCompilable("gate");
    auto compiler = Run(Host(2));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(compiler->SavedFile(), folder.PathOf("Hall.pcs"));
    EXPECT_EQ(folder.ReadFile("Hall.pgu"), "project bytes");
}

TEST_F(CompileRunTest, ASaveRefusedByTheSystemNamesFileAndReasonAndKeepsTheOldProgram)
{
    AddCompilable("gate");
    // The old program is written while the folder still allows it; without write permission on the
    // folder no new file can be created there.
    const std::string path = folder.WriteFile("Hall.pgu", "older program");
    ::chmod(folder.Root().c_str(), 0555);
    // Root may write in spite of the permission bits, so the run is made without root rights. The
    // lambda returns the first difference as text, empty when everything matched, and the check is
    // made outside it.
    const std::string failure = testsupport::RunWithoutRootRights([&]() -> std::string {
        auto compiler = Run(Host(0));
        const std::string status = progress.Statuses().empty() ? std::string() : progress.Statuses().back();
        const std::string why = "Cannot create file \"" + path + "\". " + std::strerror(EACCES);
        if (status != "Compiler inter Error!  " + why) {
            return "status: " + status;
        }
        // The list's line says it too.
        const std::string line = errors.empty() ? std::string() : Lines(errors).back();
        if (line != "[Error]   Compiler inter error !  " + why) {
            return "line: " + line;
        }
        return compiler->SavedFile().empty() ? "" : "saved file named";
    });
    ::chmod(folder.Root().c_str(), 0700);
    // The folder has its write permission back by now, since without it its files could not be
    // removed.
    EXPECT_EQ(failure, "");
    EXPECT_EQ(folder.ReadFile("Hall.pgu"), "older program");
    EXPECT_EQ(FilesInFolder(), std::vector<std::string>{"Hall.pgu"});
}

TEST_F(CompileRunTest, CardSymbolsOfType4ComeAfterEveryOtherRecord)
{
    CLogicModule_T* late = AddDevice(4, "late");
    Bind(late->Outputs[0], "S");
    CLogicModule_T* ordinary = AddLogic(300, "ordinary");
    Bind(ordinary->Inputs[0], "S");
    CLogicModule_T* special = AddCompilable("special");
    TCompileHostView host = Host(0);
    host.SlotObjects.push_back(TCompileCardView{0, 2, late, {}, nullptr});
    auto compiler = Run(host);
    // late was added first but comes last. Module numbers start at 1 and follow this order, not
    // the order of adding, so late is number 3.
    EXPECT_EQ(compiler->Modules(), (LogicModule_vector{special, ordinary, late}));
    EXPECT_EQ(compiler->ModuleNumber(late), 3u);
}

TEST_F(CompileRunTest, TheManagersListReceivesTheRecordsByDefault)
{
    CProjectMgr_T manager;
    g_pProMgr = &manager;
    AddSignal("Unused");
    // Built here directly and given no error list, the compiler adds its records to m_ErrorList of
    // the manager that g_pProMgr points to.
    Compile_T compiler(&progress);
    compiler.SetHostReader([](const CProject_T&) { return std::optional<TCompileHostView>(Host(0)); });
    compiler.Compile();
    // manager is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    g_pProMgr = nullptr;
    EXPECT_EQ(Codes(manager.m_ErrorList), (std::vector<int>{5000, 6000}));
}

}  // namespace
