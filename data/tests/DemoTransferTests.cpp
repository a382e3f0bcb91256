// Transfer Program on the shipped demo, compiled for real: only the program compiled from the
// project now open goes to Seldrun.

#include "data/tests/DemoMainWindowFixture.h"

#include "platform/file/AtomicWriter.h"
#include "tests/support/AsNobody.h"
#include "tests/support/RenameWatch.h"
#include "tests/support/SpinUntil.h"
#include "tests/support/StandingIn.h"
#include "workbench/compiler/CompileThread.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/config/CHostBase.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/CompileDlg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace datatest {
namespace {

const std::string kNothingToTransfer =
    "There is no compiled program of this project to transfer: compile the project first.";

class DemoTransferTest : public DemoMainWindowTest {
protected:
    void SetUp() override
    {
        DemoMainWindowTest::SetUp();
        folder.WriteFile("Seldrun", "#!/bin/sh\n");
        form->SetProgramStarter([this](const std::string& program, const std::vector<std::string>& arguments) {
            started.push_back(arguments);
            EXPECT_EQ(program, folder.PathOf("Seldrun"));
            return true;
        });
        // The compile dialog wired as the program wires it; OK once the worker is done.
        InstallCompileDialog(*form, [](TCompileForm& dialog) {
            dialog.show();
            EXPECT_TRUE(testsupport::SpinUntil([&dialog] { return dialog.IsFinished(); }, 60000));
            dialog.hide();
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

    // The project's folder made the team's (2775), and the project compiled there as it is: the
    // program's path in `program`.
    void CompileInTheTeamsFolder(std::string& program)
    {
        ASSERT_EQ(::chmod(folder.Root().c_str(), 0755), 0);
        ASSERT_TRUE(testsupport::MakeTeamFolder(folder.PathOf("Projects"), 02775));
        form->Action("mCompileForm")->trigger();
        ASSERT_FALSE(form->m_CompiledFile.empty()) << ::testing::PrintToString(BoxTexts());
        program = form->m_CompiledFile;
    }

    std::vector<std::vector<std::string>> started;
};

TEST_F(DemoTransferTest, AfterOpeningAnotherProjectTransferOffersNothingOfTheFirst)
{
    const std::string demo = g_pProject->GetFileName();
    // D1: a site of its own (the demo's content under another name).
    const std::string d1 = folder.PathOf("Projects/D1.QVZ");
    std::filesystem::copy_file(demo, d1);
    ASSERT_TRUE(form->OpenFile(d1));
    form->Action("mCompileForm")->trigger();
    ASSERT_FALSE(form->m_CompiledFile.empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(std::filesystem::path(form->m_CompiledFile).stem(), "D1");
    ASSERT_TRUE(folder.Exists(std::filesystem::path(form->m_CompiledFile).filename().string().insert(0, "Projects/")));
    form->Action("mTransfer")->trigger();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].at(0), form->m_CompiledFile);

    // Demo is opened and not compiled: Transfer sends nothing of D1 and says to compile.
    if (g_pProject->IsModified()) {
        boxes.Answer(platform::ui::IdNo);
    }
    ASSERT_TRUE(form->OpenFile(demo));
    boxes.Answer(platform::ui::IdOk);
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(started.size(), 1u);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), kNothingToTransfer);

    // Demo compiled: its own program goes.
    form->Action("mCompileForm")->trigger();
    form->Action("mTransfer")->trigger();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(std::filesystem::path(started[1].at(0)).stem(), "Demo");

    // A compile that fails (the system lost its host) leaves nothing to send.
    g_pProject->SetHost(nullptr);
    form->Action("mCompileForm")->trigger();
    EXPECT_TRUE(form->m_CompiledFile.empty());
    boxes.Answer(platform::ui::IdOk);
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(started.size(), 2u);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), kNothingToTransfer);
    g_pProject->SetModified(false);
}

TEST_F(DemoTransferTest, AProgramAnotherWindowCompiledSinceIsNotSentWithoutAWord)
{
    form->Action("mCompileForm")->trigger();
    ASSERT_FALSE(form->m_CompiledFile.empty()) << ::testing::PrintToString(BoxTexts());
    const std::string compiled = form->m_CompiledFile;
    const std::string mine = folder.ReadFile("Projects/" + std::filesystem::path(compiled).filename().string());
    // Another window compiles its own version of the same project: the same file, written anew.
    ASSERT_TRUE(platform::file::WriteFileReplacing(compiled, mine + "of the other window"));
    const std::string question = "The compiled program\n" + compiled +
                                 "\nwas changed on disk since this window compiled it (by another program, or by "
                                 "Quendral in another window). Compile the project now and transfer the new program?";

    // No: nothing goes.
    boxes.Answer(platform::ui::IdNo);
    form->Action("mTransfer")->trigger();
    EXPECT_TRUE(started.empty());
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{question});

    // Yes: compiled again here, and this window's program goes.
    boxes.Answer(platform::ui::IdYes);
    form->Action("mTransfer")->trigger();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].at(0), compiled);
    EXPECT_EQ(folder.ReadFile("Projects/" + std::filesystem::path(compiled).filename().string()), mine);
    EXPECT_EQ(BoxTexts().size(), 2u);

    // Unchanged since: sent at once, without a question.
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(BoxTexts().size(), 2u);
    g_pProject->SetModified(false);
}

// The program is the project as the compile began: a change made while the dialog was still up
// (after the worker had read the project) is not in it, so Transfer asks to compile again.
TEST_F(DemoTransferTest, AChangeMadeWhileTheCompileDialogIsUpIsNotTakenAsCompiled)
{
    InstallCompileDialog(*form, [](TCompileForm& dialog) {
        dialog.show();
        EXPECT_TRUE(testsupport::SpinUntil([&dialog] { return dialog.IsFinished(); }, 60000));
        g_pProject->SetModified(true);
        dialog.hide();
        return 1;
    });
    form->Action("mCompileForm")->trigger();
    ASSERT_FALSE(form->m_CompiledFile.empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_FALSE(form->CompiledFileIsCurrent());

    boxes.Answer(platform::ui::IdNo);
    form->Action("mTransfer")->trigger();
    EXPECT_TRUE(started.empty()) << "nothing is sent without a word";
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{
                  "The project has changed since it was compiled. Compile it now and transfer the new program?"});
    g_pProject->SetModified(false);
}

// A compile with warnings whose dialog the user closes through its window once the run is over
// (the frame's close button and Alt+F4 both ask the window to close) lists its result as the
// dialog's OK button does, and Transfer then goes as it goes after OK.
TEST_F(DemoTransferTest, ACompileDialogClosedThroughItsWindowListsTheWarningsAsOkDoes)
{
    // Delay 1 without its signals: the compile warns that it leaves it out.
    CLogicModule_T* delay = Symbol("Delay 1");
    ASSERT_NE(delay, nullptr);
    for (const IO_vector* list : {&delay->Inputs, &delay->Outputs}) {
        for (CIO_T* io : *list) {
            if (io != nullptr && io->Signal != nullptr) {
                io->DisconnectSignal();
            }
        }
    }
    struct TWay {
        const char* name;
        std::function<void(TCompileForm&)> close;
    };
    const std::vector<TWay> ways{
        {"OK button", [](TCompileForm& dialog) { QTest::mouseClick(dialog.Button1, Qt::LeftButton); }},
        {"close()", [](TCompileForm& dialog) { dialog.close(); }},
        {"the window's close event",
         [](TCompileForm& dialog) {
             // What the platform delivers to the window for the frame's close button or Alt+F4.
             QCloseEvent event;
             QApplication::sendEvent(dialog.windowHandle(), &event);
         }},
    };
    struct TOutcome {
        std::vector<std::string> lines;
        platform::ui::WinColor colour = 0;
        bool listShown = false;
        std::size_t sent = 0;
        std::vector<std::string> boxes;
    };
    std::vector<TOutcome> outcomes;
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.name);
        // The dialog runs modally as the program runs it, and is closed from inside its own loop
        // once the worker is done.
        InstallCompileDialog(*form, [&way](TCompileForm& dialog) {
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
                if (dialog.IsFinished() && dialog.isVisible()) {
                    poll.stop();
                    way.close(dialog);
                }
            });
            poll.start(5);
            return dialog.exec();
        });
        form->CompileResult->hide();
        form->Action("mCompileResult")->setChecked(false);
        const std::size_t sentBefore = started.size();
        const std::size_t boxesBefore = boxes.Calls().size();
        form->Action("mCompileForm")->trigger();
        ASSERT_FALSE(form->m_CompiledFile.empty()) << ::testing::PrintToString(BoxTexts());
        TOutcome outcome;
        for (int i = 0; i < form->CompileResult->count(); ++i) {
            outcome.lines.push_back(form->CompileResult->item(i)->text().toStdString());
        }
        outcome.colour = form->CompileResultColorValue();
        outcome.listShown = !form->CompileResult->isHidden() && form->Action("mCompileResult")->isChecked();

        form->Action("mTransfer")->trigger();
        outcome.sent = started.size() - sentBefore;
        const std::vector<std::string> texts = BoxTexts();
        outcome.boxes.assign(texts.begin() + static_cast<std::ptrdiff_t>(boxesBefore), texts.end());
        outcomes.push_back(outcome);
    }
    ASSERT_EQ(outcomes.size(), ways.size());
    const TOutcome& ok = outcomes[0];
    EXPECT_TRUE(ok.listShown);
    EXPECT_EQ(ok.colour, platform::ui::WinColor{0x008080}) << "the worst line is a warning";
    EXPECT_TRUE(std::any_of(ok.lines.begin(), ok.lines.end(), [](const std::string& line) {
        return line.starts_with("[Warning]");
    })) << ::testing::PrintToString(ok.lines);
    EXPECT_EQ(ok.sent, 1u) << "the program compiled is sent";
    EXPECT_TRUE(ok.boxes.empty()) << ::testing::PrintToString(ok.boxes);
    for (std::size_t i = 1; i < ways.size(); ++i) {
        SCOPED_TRACE(ways[i].name);
        EXPECT_TRUE(outcomes[i].listShown) << "the result list is shown";
        EXPECT_EQ(outcomes[i].lines, ok.lines);
        EXPECT_EQ(outcomes[i].colour, ok.colour);
        EXPECT_EQ(outcomes[i].sent, ok.sent);
        EXPECT_EQ(outcomes[i].boxes, ok.boxes);
    }
    g_pProject->SetModified(false);
}

// Another member of the team, while a compile runs in the team's project folder: the moment the
// run has written the program (it shows its last status), it waits on its thread until he has
// acted on the test's thread.
class MemberRightAfterTheWrite : public TCompileProgress {
public:
    void ShowLabel(TCompileLabel label, const std::string& text) override
    {
        if (label != TCompileLabel::StatusShow || text != platform::ui::AppStrings().Get(kStrDone)) {
            return;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        m_written = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_actedOn; });
    }
    void EnableButton() override {}
    void CompileFinished() override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }

    // Test thread: waits until the run has written its program (true) or ended without (false).
    bool WaitForTheWrite()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_written || m_finished; });
        return m_written;
    }
    // Test thread: he has acted; the run goes on.
    void LetTheRunGoOn()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_actedOn = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_written = false;
    bool m_finished = false;
    bool m_actedOn = false;
};

// In the team's project folder another member renames her private notes (a file only she may
// read) to the program's name the moment a compile has written the program. Transfer Program hands
// Seldrun nothing: the program is changed on disk, asked about as any change is, and at No nothing
// goes. After the compile that Transfer's own question starts, nothing goes either, and a box says
// that nothing was sent and why.
TEST_F(DemoTransferTest, HerNotesRenamedOverTheProgramRightAfterTheCompileWroteItAreNotHandedToSeldrun)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's folder with another member in it needs the superuser's rights";
    }
    std::string program;
    ASSERT_NO_FATAL_FAILURE(CompileInTheTeamsFolder(program));
    const std::string notes = folder.PathOf("Projects/notes.txt");

    // The compile, as the compile command runs it, with the member at work right after the write.
    std::string renamed;
    form->SetCompileDialog([&] {
        EXPECT_EQ(::chmod(folder.WriteFile("Projects/notes.txt", "her private notes: the salaries").c_str(), 0600), 0);
        MemberRightAfterTheWrite member;
        CompileThread thread(false, &member);
        renamed = member.WaitForTheWrite() ? testsupport::RenameAsNobody(notes, program) : "no program was written";
        member.LetTheRunGoOn();
        thread.WaitFor();
        g_pProMgr->AddErrors(thread.TakeErrors());
        if (!thread.CompiledFile().empty()) {
            form->SetCompiledFile(thread.CompiledFile(), thread.CompiledStamp(), thread.ProjectChanges());
        }
        return 1;
    });
    const std::string changedOnDisk = "The compiled program\n" + program +
                                      "\nwas changed on disk since this window compiled it (by another program, or "
                                      "by Quendral in another window). Compile the project now and transfer the new "
                                      "program?";
    const std::string compileAgain =
        "The project has changed since it was compiled. Compile it now and transfer the new program?";
    const std::string nothingSent = "The compiled program\n" + program +
                                    "\nwas replaced or removed right after the compile wrote it (by another program, "
                                    "or by another user who may write its folder). Nothing was sent.";
    const struct {
        const char* name;
        bool byTransfer;
    } cases[] = {
        {"compiled by the Compile command", false},
        {"compiled at Transfer's question", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        renamed = "no compile ran";
        const std::size_t boxesBefore = boxes.Calls().size();
        if (c.byTransfer) {
            g_pProject->SetModified(true);
            boxes.Answer({platform::ui::IdYes, platform::ui::IdOk});
        } else {
            form->Action("mCompileForm")->trigger();
            boxes.Answer(platform::ui::IdNo);
        }
        form->Action("mTransfer")->trigger();
        ASSERT_EQ(renamed, "");
        EXPECT_EQ(folder.ReadFile("Projects/" + std::filesystem::path(program).filename().string()),
                  "her private notes: the salaries");
        EXPECT_TRUE(started.empty()) << ::testing::PrintToString(started);
        const std::vector<std::string> texts = BoxTexts();
        const std::vector<std::string> expected = c.byTransfer ? std::vector<std::string>{compileAgain, nothingSent}
                                                               : std::vector<std::string>{changedOnDisk};
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(boxesBefore), texts.end()),
                  expected);
        boxes.ExpectAllAnswersUsed();
    }
    g_pProject->SetModified(false);
}

// In the team's project folder another member renames her private notes to the program's name at
// the very moment the compile's writer has renamed the program into place, before the compile has
// gone any further. What the compile knows as its program is the file it wrote: Transfer Program
// finds the program changed on disk and asks, and at No hands Seldrun nothing.
TEST_F(DemoTransferTest, HerNotesRenamedOverTheProgramAsTheWriterPutsItInPlaceAreNotHandedToSeldrun)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a team's folder with another member in it needs the superuser's rights";
    }
    std::string program;
    ASSERT_NO_FATAL_FAILURE(CompileInTheTeamsFolder(program));
    const std::string name = std::filesystem::path(program).filename().string();
    const std::string notes = folder.WriteFile("Projects/notes.txt", "her private notes: the salaries");
    ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);

    std::string renamed = "the program was not put in place";
    {
        // On the compile's thread, right after the rename that put the program in place.
        const testsupport::RenameWatch member(nullptr, [&](int, const char*, int, const char* newName) {
            if (name == newName && renamed == "the program was not put in place") {
                renamed = testsupport::RenameAsNobody(notes, program);
            }
        });
        form->Action("mCompileForm")->trigger();
    }
    ASSERT_EQ(renamed, "");
    ASSERT_EQ(form->m_CompiledFile, program) << ::testing::PrintToString(BoxTexts());
    const std::size_t boxesBefore = boxes.Calls().size();
    boxes.Answer(platform::ui::IdNo);
    form->Action("mTransfer")->trigger();
    EXPECT_EQ(folder.ReadFile("Projects/" + name), "her private notes: the salaries");
    EXPECT_TRUE(started.empty()) << ::testing::PrintToString(started);
    const std::vector<std::string> texts = BoxTexts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(boxesBefore), texts.end()),
              std::vector<std::string>{"The compiled program\n" + program +
                                       "\nwas changed on disk since this window compiled it (by another program, or "
                                       "by Quendral in another window). Compile the project now and transfer the new "
                                       "program?"});
    boxes.ExpectAllAnswersUsed();
    g_pProject->SetModified(false);
}

}  // namespace
}  // namespace datatest
