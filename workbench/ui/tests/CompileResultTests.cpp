// The compile result list: the line of a record, the colour of the list, the compile command from
// the menu, and the double click on a line.

#include "UiTestFixture.h"

#include "platform/ui/Colors.h"
#include "workbench/compiler/CompilerStrings.h"
#include "workbench/compiler/ErrorsU.h"
#include "workbench/config/TErrors.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/CompileDlg.h"
#include "workbench/ui/CompileResultList.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

namespace uitest {
namespace {

// The diagnostic texts as the compiler's string table holds them.
void LoadDiagnosticTexts()
{
    // The expected lines in this file compare against these texts letter for letter, so their odd
    // spellings have to stay. Numbers 5999 and 4000 are left out on purpose: the table of record
    // lines uses both as numbers with no text.
    platform::ui::AppStrings().Add({
        {5000, "%s(Signal) has no driver"},
        {6000, "%s(Signal) has no target,it doesn't be compiled"},
        {6001, "%s(Module) has no singal,it doesn't be compiled"},
        {7000, "%s(Module) the %dth parameter error"},
        {7002, "Compiler inter error !"},
    });
}

// Runs the main window on a project that holds one signal "S" and one symbol "M". Tests put their
// own function in place of the compile dialog, trigger the menu action, and then read the
// manager's records and the list widget. The records point at the project's own objects, so the
// life of the project bounds what a record may be used for.
class CompileResultTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The order matters: the window must exist before a project is opened in it, and the
        // signal and symbol below go into the project that OpenProject leaves in g_pProject.
        MainWindowTest::SetUp();
        LoadDiagnosticTexts();
        MakeWindow();
        OpenProject(WriteProjectFile("p/Hall.QVZ", "Hall"));

        signal = new CSignal_T("S", 0);
        g_pProject->Signals.push_back(signal);
        const std::string definition = folder.WriteFile("LogicModules/Logic312.CMX", kTestSymbolDefinition);
        std::unique_ptr<CLogicModule_T> made = CLogicModule_T::Create(g_pProject, definition);
        // A failed assertion returns from SetUp here, while the unique_ptr still owns the symbol.
        ASSERT_NE(made, nullptr);
        made->Name = "M";
        // Ownership moves to the project's list of raw pointers; the member stays as a borrowed
        // pointer for building and checking records.
        symbol = made.release();
        g_pProject->LogicModules.push_back(symbol);
    }

    // A record as the compiler raises it.
    struct RecordFields {
        // The number also decides the severity prefix. In these tests 5000 and 5999 read as hints,
        // 6000 and 6001 as warnings, 7000 and 7002 as errors, and 4000 gets no prefix.
        int code;
        CLogicModule_T* module;
        CSignal_T* signal;
        // -1 means the record has no position, and a "%d" in the text then comes out empty.
        int position = -1;
    };
    // The caller owns the record. Tests that format it directly let it die with the unique_ptr; a
    // test that raises it through the manager releases it first.
    static std::unique_ptr<TErrors> Record(const RecordFields& fields)
    {
        auto record = std::make_unique<TErrors>();
        record->Set(fields.code, fields.module, fields.signal, fields.position);
        return record;
    }

    // The compile dialog raises these records and closes with the result.
    void CompileRaises(std::vector<std::pair<int, bool>> records, int result = 1)
    {
        // The lambda copies the records and the result because the window keeps the function after
        // this helper returns. It runs when the action below is triggered, and its return value
        // stands for how the dialog was closed.
        form->SetCompileDialog([this, records, result] {
            for (const auto& [code, aboutSignal] : records) {
                auto* record = new TErrors;
                // A record names the signal or the symbol, not both: {5000, true} carries the
                // signal and a null symbol, {7000, false} the reverse. The position is -1, so 7000
                // lists as "the th parameter error".
                record->Set(code, aboutSignal ? nullptr : symbol, aboutSignal ? signal : nullptr, -1);
                g_pProMgr->AddErrors({record});
            }
            return result;
        });
        form->Action("mCompileForm")->trigger();
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < form->CompileResult->count(); ++i) {
            lines.push_back(form->CompileResult->item(i)->text().toStdString());
        }
        return lines;
    }

    // Calls the two handlers in the order a real double click would. The press comes first because
    // it carries the point that selects the line, while the double click handler takes no
    // argument.
    void DoubleClickLine(int line)
    {
        // The window is shown and its events are run so that the list is laid out before the
        // rectangle of a line is asked for.
        form->show();
        QApplication::processEvents();
        form->CompileResultMouseDown(form->CompileResult->visualItemRect(form->CompileResult->item(line)).center());
        form->CompileResultDblClick();
    }

    CSignal_T* signal = nullptr;       // owned by the project
    CLogicModule_T* symbol = nullptr;  // owned by the project
};

TEST_F(CompileResultTest, LineOfARecord)
{
    const struct {
        RecordFields record;
        const char* line;
    } cases[] = {
        {{5000, nullptr, signal}, "[Hint]   S(Signal) has no driver"},
        {{6001, symbol, nullptr}, "[Warning]   M(Module) has no singal,it doesn't be compiled"},
        {{7000, symbol, nullptr, 2}, "[Error]   M(Module) the 2th parameter error"},
        // No position: the text is given the name alone and reads nothing else.
        {{7000, symbol, nullptr, -1}, "[Error]   M(Module) the th parameter error"},
        {{7002, nullptr, nullptr}, "[Error]   Compiler inter error !"},
        // Both a symbol and a signal: the text unformatted.
        {{6000, symbol, signal}, "[Warning]   %s(Signal) has no target,it doesn't be compiled"},
        // No text for the number: the prefix alone; outside the ranges: no prefix.
        {{5999, nullptr, nullptr}, "[Hint]   "},
        {{4000, nullptr, nullptr}, ""},
    };
    // For example, code 7000 with the symbol and position 2 fills "%s" with M and "%d" with 2,
    // giving "[Error]   M(Module) the 2th parameter error".
    for (const auto& c : cases) {
        EXPECT_EQ(FormatText(*Record(c.record)), c.line) << c.record.code;
    }
}

TEST_F(CompileResultTest, ColourFollowsTheWorstSeverity)
{
    // The table below holds bare pointers from get(), so these three owners must live until the
    // loop has finished.
    const auto hint = Record({5000, nullptr, signal});
    const auto warning = Record({6001, symbol, nullptr});
    const auto error = Record({7002, nullptr, nullptr});
    const struct {
        std::vector<TErrors*> records;
        // The low byte is red, so 0x0000FF is plain red for errors and 0x008080 a dark yellow for
        // warnings. An empty list and one with hints alone both stay black.
        platform::ui::WinColor colour;
    } cases[] = {
        {{}, 0x000000},
        {{hint.get()}, 0x000000},
        {{hint.get(), warning.get()}, 0x008080},
        {{hint.get(), error.get()}, 0x0000FF},
        {{error.get(), warning.get(), hint.get()}, 0x0000FF},
    };
    // The last case puts the error first and the hint last and still expects red, so the result
    // depends on the worst record and not on the latest.
    for (const auto& c : cases) {
        EXPECT_EQ(CompileResultColor(c.records), c.colour) << c.records.size();
    }
}

TEST_F(CompileResultTest, CompileFromTheMenuListsTheDiagnostics)
{
    const struct {
        std::vector<std::pair<int, bool>> records;  // code, about the signal (else the symbol)
        std::vector<std::string> lines;
        platform::ui::WinColor colour;
    } cases[] = {
        {{{5000, true}, {6001, false}},
         {"[Hint]   S(Signal) has no driver", "[Warning]   M(Module) has no singal,it doesn't be compiled"},
         0x008080},
        {{{5000, true}, {7000, false}},
         {"[Hint]   S(Signal) has no driver", "[Error]   M(Module) the th parameter error"},
         0x0000FF},
        {{{5000, true}}, {"[Hint]   S(Signal) has no driver"}, 0x000000},
    };
    // All cases run in the same window, so each compile must replace the lines of the one before.
    // The last case has a hint alone and follows a red list, which shows that the colour also goes
    // back to black.
    for (const auto& c : cases) {
        CompileRaises(c.records);
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(form->CompileResultColorValue(), c.colour);
        // The stored value alone would not show that the widget was recoloured, so the palette is
        // checked too.
        EXPECT_EQ(form->CompileResult->palette().color(QPalette::Text), platform::ui::ToQColor(c.colour));
        EXPECT_FALSE(form->CompileResult->isHidden());
        EXPECT_TRUE(form->Action("mCompileResult")->isChecked());
    }
}

TEST_F(CompileResultTest, CompileDialogNotClosedWithOKListsNothing)
{
    CompileRaises({{5000, true}});
    ASSERT_EQ(Lines().size(), 1u);
    // The result 2 is not the OK result of 1, so the new warning is not listed even though it was
    // handed to the manager.
    CompileRaises({{6001, false}}, 2);
    EXPECT_TRUE(Lines().empty()) << "the old lines went with their records";
}

TEST_F(CompileResultTest, HidingAndShowingTheListKeepsItsLines)
{
    CompileRaises({{5000, true}, {6001, false}});
    // The action is a toggle. The compile left the list shown and the action checked, so the first
    // trigger hides the list and the second brings it back.
    form->Action("mCompileResult")->trigger();
    EXPECT_TRUE(form->CompileResult->isHidden());
    form->Action("mCompileResult")->trigger();
    EXPECT_FALSE(form->CompileResult->isHidden());
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(CompileResultTest, DoubleClickLeadsToTheSymbolOrTheSignal)
{
    std::vector<std::pair<CSignal_T*, CIO_T*>> routings;
    form->SetRoutingViewOpener([&routings](CSignal_T* s, CIO_T* io) { routings.emplace_back(s, io); });
    form->SetCompileDialog([this] {
        for (const RecordFields& fields : {RecordFields{5000, nullptr, signal}, RecordFields{6001, symbol, nullptr},
                                           RecordFields{7002, nullptr, nullptr}}) {
            g_pProMgr->AddErrors({Record(fields).release()});
        }
        return 1;
    });
    form->Action("mCompileForm")->trigger();
    ASSERT_EQ(Lines().size(), 3u);

    DoubleClickLine(0);
    ASSERT_EQ(routings.size(), 1u);
    // The signal's line opens the routing view with the signal and no IO, and must not open a
    // detail window.
    EXPECT_EQ(routings[0].first, signal);
    EXPECT_EQ(routings[0].second, nullptr);
    EXPECT_EQ(symbol->DetailForm, nullptr);

    DoubleClickLine(1);
    // The symbol's line creates its detail window and registers it with the main window, while the
    // routing count stays at one.
    ASSERT_NE(symbol->DetailForm, nullptr);
    EXPECT_EQ(form->m_DetailForms, std::vector<TDetailFormHandle*>{symbol->DetailForm.get()});
    EXPECT_EQ(routings.size(), 1u);

    DoubleClickLine(2);
    EXPECT_EQ(routings.size(), 1u);
    EXPECT_EQ(form->m_DetailForms.size(), 1u);

    // Below the last line nothing happens.
    form->CompileResultMouseDown(QPoint(5, form->CompileResult->viewport()->height() - 1));
    form->CompileResultDblClick();
    EXPECT_EQ(routings.size(), 1u);
}

TEST_F(CompileResultTest, DoubleClickNeverFollowsAnObjectThatLeftTheProject)
{
    std::vector<CSignal_T*> routings;
    form->SetRoutingViewOpener([&routings](CSignal_T* s, CIO_T*) { routings.push_back(s); });
    CompileRaises({{5000, true}, {6001, false}});

    // Both records were raised while their objects were still in the project, so they name objects
    // that are now gone. The double clicks must notice this without following the pointers.
    ASSERT_TRUE(g_pProject->RemoveSignal(signal));
    ASSERT_TRUE(g_pProject->DeleteLogicModule(symbol));
    DoubleClickLine(0);
    DoubleClickLine(1);
    EXPECT_TRUE(routings.empty());
    EXPECT_TRUE(form->m_DetailForms.empty());
}

TEST_F(CompileResultTest, TheRealCompileRunsFromTheMenuAndListsItsDiagnostics)
{
    LoadCompilerStrings();
    std::vector<std::string> compiledFiles;
    form->SetCompileDialog([&compiledFiles] {
        TCompileDialogHooks hooks;
        // Close the dialog with OK as soon as the run lets it close.
        hooks.RunModal = [](TCompileForm& dialog) {
            // The timer can live on this stack frame because exec() blocks until the dialog
            // closes. Its ticks arrive in the dialog's own event loop, so the click happens on the
            // GUI thread.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&dialog, &poll] {
                if (dialog.Button1->isEnabled()) {
                    poll.stop();
                    dialog.Button1->click();
                }
            });
            poll.start(2);
            return dialog.exec();
        };
        hooks.CompiledFile = [&compiledFiles](const std::string& path, const platform::file::FileStamp&,
                                              unsigned long long) { compiledFiles.push_back(path); };
        return RunCompileDialog(hooks);
    });
    form->Action("mCompileForm")->trigger();

    // The project has no host: the run says so in the compiler's own words, writes no file, and the
    // list turns red.
    EXPECT_EQ(Lines(), std::vector<std::string>{"[Error]   The system has no host,nothing is compiled"});
    EXPECT_EQ(g_pProMgr->m_ErrorList.size(), 1u);
    EXPECT_EQ(form->CompileResultColorValue(), platform::ui::clRed);
    EXPECT_FALSE(form->CompileResult->isHidden());
    EXPECT_TRUE(compiledFiles.empty());
    EXPECT_EQ(form->m_CompiledFile, "");
}

TEST_F(CompileResultTest, ClosingTheProjectDropsItsDiagnosticsAndTheirLines)
{
    // The second record is an error, so the list is red before the project changes and the check
    // for black below means something.
    CompileRaises({{5000, true}, {7000, false}});
    ASSERT_EQ(Lines().size(), 2u);
    ASSERT_EQ(g_pProMgr->m_ErrorList.size(), 2u);

    // Another project replaces this one: records naming its symbol and signal must not outlive it.
    OpenProject(WriteProjectFile("p/Other.QVZ", "Other"));
    EXPECT_TRUE(g_pProMgr->m_ErrorList.empty());
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(form->CompileResultColorValue(), platform::ui::clBlack);
    // A double click on the emptied list leads nowhere.
    form->CompileResultMouseDown(QPoint(5, 5));
    form->CompileResultDblClick();
    EXPECT_TRUE(form->m_DetailForms.empty());
}

}  // namespace
}  // namespace uitest
