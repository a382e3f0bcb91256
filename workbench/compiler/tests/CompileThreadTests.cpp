// The compile thread: when it starts, what it hands over, and that it always ends the run.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "tests/support/BytesRead.h"
#include "workbench/compiler/CompileThread.h"
#include "workbench/config/CHostBase.h"

#include <chrono>
#include <cstdio>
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
// member put a huge sparse file at the program's name, as he may in a team folder.
class MemberAtTheProgramsName : public RecordingProgress {
public:
    explicit MemberAtTheProgramsName(std::string programPath) : m_ProgramPath(std::move(programPath)) {}

    void ShowLabel(TCompileLabel label, const std::string& text) override
    {
        RecordingProgress::ShowLabel(label, text);
        if (label == TCompileLabel::StatusShow && text == platform::ui::AppStrings().Get(kStrDone) && !m_Put) {
            const std::string huge = m_ProgramPath + ".huge";
            m_Put = testsupport::MakeSparseFile(huge, testsupport::kLargeSparseFile) &&
                    std::rename(huge.c_str(), m_ProgramPath.c_str()) == 0;
        }
    }
    bool Put() const { return m_Put; }

private:
    std::string m_ProgramPath;
    bool m_Put = false;
};

TEST_F(CompileThreadTest, AHugeFileAMemberPutsAtTheProgramsNameRightAfterTheWriteIsNotRead)
{
    AddSignal("Unused");
    MemberAtTheProgramsName member(folder.PathOf("Hall.pgu"));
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
    // What stands there is not what was written: it is stamped with its own size, without bytes.
    EXPECT_EQ(thread.CompiledStamp().size, static_cast<long long>(testsupport::kLargeSparseFile));
    EXPECT_FALSE(thread.CompiledStamp().digested);
}

}  // namespace
