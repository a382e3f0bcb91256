// The compile thread: when it starts, what it hands over, and that it always ends the run.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "tests/support/BytesRead.h"
#include "workbench/compiler/CompileThread.h"
#include "workbench/config/CHostBase.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

using namespace compilertest;

namespace {

class TypedHost : public CRHost_T {
public:
    explicit TypedHost(int type) { m_ID = type; }
};

class CompileThreadTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        project->SetFileName(folder.PathOf("Hall.QVZ"));
        project->SetHost(std::make_unique<TypedHost>(1));
    }
};

TEST_F(CompileThreadTest, ThreadStartsWhenToldAndEndsWithCompileFinished)
{
    AddSignal("Unused");
    CompileThread thread(true, &progress);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(progress.Events().empty());
    thread.Start();
    thread.WaitFor();
    EXPECT_EQ(progress.Events().back(), "finished");
    std::vector<TErrors*> records = thread.TakeErrors();
    EXPECT_EQ(Codes(records), (std::vector<int>{5000, 6000}));
    for (TErrors* record : records) {
        delete record;
    }
    EXPECT_TRUE(thread.TakeErrors().empty());
    EXPECT_EQ(thread.CompiledFile(), folder.PathOf("Hall.pgu"));
}

TEST_F(CompileThreadTest, ThreadFinishesTheDialogAfterAFailedRunToo)
{
    CLogicModule_T* timer = AddLogic(81, "timer", Positions(1, 1, 1));
    timer->Parameters[0]->Value = "";  // no number where the body needs one: an internal error
    Bind(timer->Inputs[0], "1");
    CompileThread thread(false, &progress);
    thread.WaitFor();
    const std::vector<std::string> events = progress.Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "enable");
    EXPECT_EQ(events.back(), "finished");
    EXPECT_EQ(thread.CompiledFile(), "");
    std::vector<TErrors*> records = thread.TakeErrors();
    EXPECT_EQ(Codes(records), std::vector<int>{7002});
    for (TErrors* record : records) {
        delete record;
    }
}

// A progress that, when the run shows its last status (the program is written by then), lets a
// member put a file of his choice at the program's name, as he may in a team folder. The program as
// it stood there until then is stamped first.
class MemberAtTheProgramsName : public RecordingProgress {
public:
    MemberAtTheProgramsName(std::string programPath, std::function<bool(const std::string& program)> put)
        : m_ProgramPath(std::move(programPath)), m_PutFile(std::move(put))
    {}

    void ShowLabel(TCompileLabel label, const std::string& text) override
    {
        RecordingProgress::ShowLabel(label, text);
        if (label == TCompileLabel::StatusShow && text == platform::ui::AppStrings().Get(kStrDone) && !m_Put) {
            m_Written = platform::file::FileStamp::Of(m_ProgramPath);
            m_Put = m_PutFile(m_ProgramPath);
        }
    }
    bool Put() const { return m_Put; }
    // The program the run wrote, as it stood at its name before the member's file took it.
    const platform::file::FileStamp& Written() const { return m_Written; }

private:
    std::string m_ProgramPath;
    std::function<bool(const std::string&)> m_PutFile;
    platform::file::FileStamp m_Written;
    bool m_Put = false;
};

// What the run hands over is the program it wrote, not the file a member put at its name right
// after the write: neither a huge file (whose bytes are not read either) nor her private notes.
TEST_F(CompileThreadTest, TheFileHandedOverIsTheProgramWrittenNotAFileAMemberPutsAtItsNameRightAfter)
{
    AddSignal("Unused");
    const struct {
        const char* name;
        std::function<bool(const std::string& program)> put;
    } cases[] = {
        {"a huge sparse file",
         [](const std::string& program) {
             const std::string huge = program + ".huge";
             return testsupport::MakeSparseFile(huge, testsupport::kLargeSparseFile) &&
                    std::rename(huge.c_str(), program.c_str()) == 0;
         }},
        {"her private notes",
         [this](const std::string& program) {
             const std::string notes = folder.WriteFile("notes.txt", "her private notes: the salaries");
             return ::chmod(notes.c_str(), 0600) == 0 && std::rename(notes.c_str(), program.c_str()) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemberAtTheProgramsName member(folder.PathOf("Hall.pgu"), c.put);
        const unsigned long long readBefore = testsupport::BytesReadSoFar();
        CompileThread thread(false, &member);
        thread.WaitFor();
        const unsigned long long read = testsupport::BytesReadSoFar() - readBefore;
        for (TErrors* record : thread.TakeErrors()) {
            delete record;
        }
        ASSERT_TRUE(member.Put());
        EXPECT_EQ(thread.CompiledFile(), folder.PathOf("Hall.pgu"));
        EXPECT_LT(read, testsupport::kLookingReadsLess);
        // The stamp is the program's, with the digest of its bytes: the file that has its name now
        // is another.
        ASSERT_TRUE(member.Written().digested);
        EXPECT_EQ(thread.CompiledStamp(), member.Written());
        struct stat atName {};
        ASSERT_EQ(::stat(folder.PathOf("Hall.pgu").c_str(), &atName), 0);
        EXPECT_NE(thread.CompiledStamp().inode, static_cast<unsigned long long>(atName.st_ino));
    }
}

}  // namespace
