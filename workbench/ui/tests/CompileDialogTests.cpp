// The compile dialog over the compile thread, and the compile command's run.

#include "workbench/compiler/tests/CompilerTestFixture.h"

#include "tests/support/GuiApplication.h"
#include "tests/support/SpinUntil.h"
#include "workbench/compiler/CompileThread.h"
#include "workbench/config/CHostBase.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/CompileDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <thread>
#include <vector>

using namespace compilertest;
using testsupport::SpinUntil;

namespace {

class TypedHost : public CRHost_T {
public:
    explicit TypedHost(int type) { m_ID = type; }
};

class CompileDialogTest : public CompilerTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(testsupport::EnsureGuiApplication(), nullptr);
        CompilerTest::SetUp();
        project->SetFileName(folder.PathOf("Hall.QVZ"));
        project->SetHost(std::make_unique<TypedHost>(1));
    }

    // n program symbols with a record byte and no body, each tied to the constant "1". The first is
    // read from its definition, the others are copies of it (bound to the same signal).
    void AddCompilable(int n)
    {
        CLogicModule_T* first = AddLogic(3, "gate0");
        Bind(first->Inputs[0], "1");
        for (int i = 1; i < n; ++i) {
            auto* copy = new CLogicModule_T(*first);
            copy->Name = "gate" + std::to_string(i);
            project->LogicModules.push_back(copy);
        }
    }
};

TEST_F(CompileDialogTest, StartsRunningWithADisabledCancelButtonAndNoCloseBox)
{
    TCompileForm form;
    EXPECT_EQ(form.windowTitle(), "Compile");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(form.size(), QSize(393, 116));
    EXPECT_EQ(form.Button1->text(), "Cancel");
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_EQ(form.Button1->geometry(), QRect(144, 91, 81, 23));
    EXPECT_EQ(form.Label2->text(), "Project:");
    EXPECT_EQ(form.Label4->text(), "Hints:");
    EXPECT_EQ(form.Label5->text(), "Warnings:");
    EXPECT_EQ(form.Label6->text(), "Errors:");
    for (QLabel* label : {form.ProjectName, form.StatusShow, form.Hints, form.Warnings, form.Errors}) {
        EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    }
    EXPECT_EQ(form.StatusShow->geometry(), QRect(9, 33, 374, 16));
}

TEST_F(CompileDialogTest, CannotBeClosedUntilFinishedThenOkGivesResultOne)
{
    TCompileForm form;
    form.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());

    form.CompileFinished();  // on the GUI thread: applied at once
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_TRUE(form.Button1->isEnabled());
    QApplication::sendEvent(&form, &escape);
    EXPECT_TRUE(form.isVisible());
    form.Button1->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 1);
}

// Once the run is over, closing the dialog through its window (the frame's close button and
// Alt+F4 ask the window to close) ends it as OK does, so the caller lists the diagnostics.
TEST_F(CompileDialogTest, ClosedThroughItsWindowAfterTheRunItGivesResultOneAsOkDoes)
{
    struct TWay {
        const char* name;
        std::function<void(TCompileForm&)> close;
    };
    const std::vector<TWay> ways{
        {"close()", [](TCompileForm& form) { EXPECT_TRUE(form.close()); }},
        {"the window's close event",
         [](TCompileForm& form) {
             QCloseEvent event;
             QApplication::sendEvent(form.windowHandle(), &event);
         }},
    };
    for (const TWay& way : ways) {
        SCOPED_TRACE(way.name);
        TCompileForm form;
        form.show();
        form.CompileFinished();
        way.close(form);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), 1);
    }
}

TEST_F(CompileDialogTest, WorkerCallsReachTheWidgetsOnlyThroughTheGuiThread)
{
    TCompileForm form;
    std::thread worker([&form] {
        for (int i = 0; i <= 1000; ++i) {
            form.ShowLabel(TCompileLabel::StatusShow, "step " + std::to_string(i));
        }
        form.ShowLabel(TCompileLabel::Errors, "3");
        form.EnableButton();
    });
    worker.join();
    // The worker is done, but nothing has reached a widget yet: the GUI thread has not run.
    EXPECT_TRUE(form.StatusShow->text().isEmpty());
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_EQ(form.GuiThreadWidgetWrites(), 0);

    QApplication::processEvents();
    EXPECT_EQ(form.StatusShow->text(), "step 1000");
    EXPECT_EQ(form.Errors->text(), "3");
    EXPECT_TRUE(form.Button1->isEnabled());
    EXPECT_EQ(form.Button1->text(), "Cancel");
    // A thousand updates were folded into the few flushes the GUI thread ran.
    EXPECT_GE(form.GuiThreadWidgetWrites(), 1);
    EXPECT_LE(form.GuiThreadWidgetWrites(), 3);
    EXPECT_EQ(form.OffThreadWidgetWrites(), 0);
}

// Forwards to the dialog and holds the worker at the first module record until released, so the
// test can look at the dialog while the run is in the middle of its work.
class HeldProgress : public TCompileProgress {
public:
    explicit HeldProgress(TCompileForm& form) : m_Form(form) {}

    void ShowLabel(TCompileLabel label, const std::string& text) override
    {
        m_Form.ShowLabel(label, text);
        if (label == TCompileLabel::StatusShow && text.starts_with("Compile modules:") && !m_HeldOnce) {
            m_HeldOnce = true;
            m_WorkerThread = std::this_thread::get_id();
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Held = true;
            m_Changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_Released; });
        }
    }
    void EnableButton() override { m_Form.EnableButton(); }
    void CompileFinished() override { m_Form.CompileFinished(); }

    bool Held()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Held;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Released = true;
        }
        m_Changed.notify_all();
    }
    std::thread::id WorkerThread() const { return m_WorkerThread; }

private:
    TCompileForm& m_Form;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Held = false;
    bool m_Released = false;
    bool m_HeldOnce = false;  // worker thread only
    std::thread::id m_WorkerThread;
};

TEST_F(CompileDialogTest, ShowsProgressOfALargeRunWhileTheGuiThreadKeepsRunning)
{
    constexpr int kSymbols = 3000;
    AddCompilable(kSymbols);
    TCompileForm form;
    form.show();
    HeldProgress held(form);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(1);

    CompileThread thread(false, &held);
    // In the middle of the run the dialog shows where it is, and the GUI thread's timers fire.
    ASSERT_TRUE(SpinUntil([&] { return held.Held() && form.StatusShow->text() == "Compile modules:  gate0"; }));
    EXPECT_EQ(form.ProjectName->text().toStdString(), folder.PathOf("Hall.QVZ"));
    EXPECT_EQ(form.Errors->text(), "0");
    EXPECT_FALSE(form.Button1->isEnabled());
    EXPECT_NE(held.WorkerThread(), std::this_thread::get_id());
    const int ticksWhileHeld = ticks;
    EXPECT_TRUE(SpinUntil([&] { return ticks > ticksWhileHeld + 2; }));

    held.Release();
    ASSERT_TRUE(SpinUntil([&] { return form.IsFinished(); }));
    thread.WaitFor();
    EXPECT_EQ(form.StatusShow->text(), "Done:");
    EXPECT_EQ(form.Button1->text(), "OK");
    EXPECT_EQ(form.OffThreadWidgetWrites(), 0);
    EXPECT_GT(form.GuiThreadWidgetWrites(), 0);
    EXPECT_EQ(thread.CompiledFile(), folder.PathOf("Hall.pgu"));
    const std::string file = folder.ReadFile("Hall.pgu");
    EXPECT_GT(file.size(), static_cast<std::size_t>(kSymbols));
    EXPECT_EQ(file.back(), '\xFB');
}

TEST_F(CompileDialogTest, RunHandsTheDiagnosticsAndTheSavedFileOverAfterTheDialog)
{
    CProjectMgr_T manager;
    g_pProMgr = &manager;
    AddCompilable(3);
    AddSignal("Unused");
    std::vector<std::string> compiledFiles;
    bool enabledWhenClicked = false;
    std::size_t recordsSeenInDialog = 99;

    TCompileDialogHooks hooks;
    hooks.RunModal = [&](TCompileForm& form) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (form.Button1->isEnabled()) {
                poll.stop();
                enabledWhenClicked = form.Button1->text() == "OK";
                recordsSeenInDialog = manager.m_ErrorList.size();
                form.Button1->click();
            }
        });
        poll.start(2);
        return form.exec();
    };
    hooks.CompiledFile = [&](const std::string& path, const platform::file::FileStamp&, unsigned long long) {
        compiledFiles.push_back(path);
    };

    const int result = RunCompileDialog(hooks);
    g_pProMgr = nullptr;
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(enabledWhenClicked);
    // While the dialog is up the manager's list is not written; the records come after it.
    EXPECT_EQ(recordsSeenInDialog, 0u);
    EXPECT_EQ(Codes(manager.m_ErrorList), (std::vector<int>{5000, 6000}));
    EXPECT_EQ(compiledFiles, std::vector<std::string>{folder.PathOf("Hall.pgu")});
}

TEST_F(CompileDialogTest, ARunThatSavedNothingLeavesTheCompiledFileAlone)
{
    project->SetHost(std::make_unique<TypedHost>(7));
    AddCompilable(1);
    std::vector<std::string> compiledFiles;
    TCompileDialogHooks hooks;
    hooks.RunModal = [](TCompileForm& form) {
        SpinUntil([&] { return form.IsFinished(); });
        return 1;
    };
    hooks.CompiledFile = [&](const std::string& path, const platform::file::FileStamp&, unsigned long long) {
        compiledFiles.push_back(path);
    };
    EXPECT_EQ(RunCompileDialog(hooks), 1);
    EXPECT_TRUE(compiledFiles.empty());
}

}  // namespace
