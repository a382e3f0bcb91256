// The detail window's context menu: its items, the enabling rules, the commands through their keys
// (scoped to the window, also while its editor is open), Delete Symbol from the window itself.

#include "ProgramViewTestFixture.h"

#include "tests/support/MessageBoxScript.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/ProgramPopMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace uitest {
namespace {

// Collects the warnings Qt prints while it lives.
class QtWarnings {
public:
    // qInstallMessageHandler returns the handler it replaces, which the destructor puts back. An
    // object of this class therefore has to live in a scope, declared before the windows and key
    // presses whose messages matter.
    QtWarnings() { m_Previous = qInstallMessageHandler(&QtWarnings::Handle); }
    ~QtWarnings() { qInstallMessageHandler(m_Previous); }
    static std::vector<std::string>& Lines()
    {
        // The handler is a plain function without an object to write to, so the lines sit in a
        // function-local static. They outlast the object: lines gathered by an earlier test in the
        // same process are still there for the next one.
        static std::vector<std::string> lines;
        return lines;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        // The message type is ignored, so debug output is collected as well as warnings. Nothing
        // is handed on to the previous handler; these messages do not show up in the test's
        // output.
        Lines().push_back(text.toStdString());
    }
    QtMessageHandler m_Previous = nullptr;
};

class DetailMenuTest : public ProgramViewTest {
protected:
    void SetUp() override
    {
        ProgramViewTest::SetUp();
        LoadQuendralStrings();
        // Instead of a real routing view, each request is recorded as a signal and field pair, so
        // a test can count the requests and compare their arguments. The lambda captures the
        // fixture itself.
        form->SetRoutingViewOpener([this](CSignal_T* signal, CIO_T* io) { routings.push_back({signal, io}); });
    }

    // Shows the symbol's detail window and returns it with its pending events handled. A window of
    // another type gives a failed expectation and a null result: the ASSERT macros need a function
    // returning void, so EXPECT is used and the caller goes on.
    TChildForm* Open(CLogicModule_T* symbol)
    {
        symbol->ShowDetailForm();
        auto* window = dynamic_cast<TChildForm*>(symbol->DetailForm.get());
        EXPECT_NE(window, nullptr);
        QApplication::processEvents();
        return window;
    }

    // The window becomes the active one and its sheet takes the focus.
    void Focus(TChildForm& window)
    {
        // Qt matches a shortcut against the active window and the focused widget. Hence the order
        // from the outside in: main window, subwindow, sheet. With a step left out, a key press
        // could miss the window's actions.
        form->activateWindow();
        window.FrameWindow()->mdiArea()->setActiveSubWindow(window.FrameWindow());
        window.Sheet()->setFocus();
        QApplication::processEvents();
    }

    std::map<std::string, bool> Enabled(TChildForm& window)
    {
        // The enabled states are worked out from the current selection at this call, so a test
        // must arrange the selection before it asks. The result is keyed by object name;
        // separators are left out.
        window.UpdatePopupMenu();
        std::map<std::string, bool> states;
        for (QAction* action : window.ProDetailPopupMenu->actions()) {
            if (!action->isSeparator()) {
                states[action->objectName().toStdString()] = action->isEnabled();
            }
        }
        return states;
    }

    std::vector<std::pair<CSignal_T*, CIO_T*>> routings;
    // An answer has to be queued before the command that asks, since the question is put while the
    // key press or trigger is still running. Calls() then shows how often and with what text it
    // was asked.
    testsupport::MessageBoxScript boxes;
};

TEST_F(DetailMenuTest, ItemsCaptionsAndKeys)
{
    TChildForm* window = Open(Add());
    ASSERT_NE(window->ProDetailPopupMenu, nullptr);
    std::vector<std::string> items;
    for (QAction* action : window->ProDetailPopupMenu->actions()) {
        // Each action is flattened to name|caption|shortcut, so one comparison covers the items,
        // their order and their keys. PortableText keeps the key names the same on every platform.
        items.push_back(action->objectName().toStdString() + "|" + action->text().toStdString() + "|" +
                        action->shortcut().toString(QKeySequence::PortableText).toStdString());
    }
    // Clear Signal has "Del" written into its caption and an empty shortcut field; that key is
    // tested separately on the sheet. Entries such as "MenuItem8||" have neither caption nor key.
    const std::vector<std::string> expected{
        "pmEditSymbolName|View/Edit Symbol Name|Ctrl+R",
        "pmFindTreeNode|Find TtreeNode|F5",
        "pmSearchAndReplace|Search And Replace|F9",
        "pmCommentOutSymbol|Comment Out Symbol|Alt+F1",
        "pmCommentOutSignal1|Comment Out Signal|Alt+F2",
        "pmDeleteSymbol|Delete Symbol|Ctrl+Del",
        "pmClearSignal|Clear Signal / Parameter                 Del|",
        "pmCloseDetail1|Close Detail|Ctrl+F4",
        "MenuItem8||",
        "pmInsertOne|Insert Signal/Parameter Field|Alt+Ins",
        "pmInsertMultiple|Insert Multiple Signal/Parameter Fields|Alt+Shift+Ins",
        "pmRemoveOne|Remove Signal/Parameter Field|Alt+Del",
        "pmRenameSignal|Rename Signal Globally|Alt+R",
        "pmDisplay||",
        "pmShowRouting|Show Routing|F2",
        "pmSelectAllSignals|Select All Signals|Ctrl+A",
        "pmSelectAllIOParameters|Select  All Signal Parameters|Ctrl+P",
        "pmSelectAllLogicParameters|Select All Logic Parameters|Ctrl+L",
        "MenuItem17||",
        "pmHelp|Help|F1",
    };
    EXPECT_EQ(items, expected);
    EXPECT_FALSE(window->MenuItem("pmDisplay")->isVisible());
}

TEST_F(DetailMenuTest, EnablingFollowsTheCurrentField)
{
    CLogicModule_T* gate = Add();
    // ConnectSignal returns 0 on success. Only the input is bound, so the gate's output serves as
    // the unbound field in the cases below.
    ASSERT_EQ(gate->ConnectSignal(gate->Inputs[0], "Sig058"), 0);
    CLogicModule_T* counter = Add("14");
    TChildForm* gateWindow = Open(gate);
    TChildForm* counterWindow = Open(counter);
    ASSERT_FALSE(counter->Parameters.empty());
    CData_T* limit = counter->Parameters[0];

    // One row of the table: arrange puts the symbols into a state and returns the window whose
    // menu is to be asked, since the cases use two windows. Only the listed items are compared;
    // the others may have either state.
    struct Case {
        const char* what;
        std::function<TChildForm*()> arrange;
        std::vector<std::pair<const char*, bool>> expected;
    };
    // Only the address of this variable is used, to give the gate a non-null OwnerDevice. It is no
    // device object.
    int deviceMarker = 0;
    // The cases run in this order and share the same two symbols, so they must not be shuffled
    // freely. The empty-value case keeps the parameter selected by the case before it, and the
    // device case comes last because it changes the gate's owner.
    const std::vector<Case> cases{
        {"bound input",
         [&] {
             gate->ClearSelection();
             gate->CurrentParameter = nullptr;
             gate->SelectIO(gate->Inputs[0]);
             return gateWindow;
         },
         {{"pmDeleteSymbol", true},
          {"pmFindTreeNode", true},
          {"pmRenameSignal", true},
          {"pmShowRouting", true},
          {"pmCommentOutSignal1", true},
          {"pmClearSignal", true},
          {"pmInsertOne", false},
          {"pmSelectAllLogicParameters", false},
          {"pmEditSymbolName", true},
          {"pmHelp", true}}},
        {"unbound output",
         [&] {
             gate->ClearSelection();
             gate->SelectIO(gate->Outputs[0]);
             return gateWindow;
         },
         {{"pmFindTreeNode", true}, {"pmRenameSignal", false}, {"pmShowRouting", false}, {"pmClearSignal", false}}},
        {"logic parameter with a value",
         [&] {
             counter->ClearSelection();
             counter->CurrentIO = nullptr;
             counter->SelectParameter(limit);
             return counterWindow;
         },
         {{"pmFindTreeNode", true},
          {"pmClearSignal", true},
          {"pmSelectAllLogicParameters", true},
          {"pmRenameSignal", false}}},
        {"logic parameter with an empty value",
         [&] {
             // The parameter is still selected from the previous case; only its value goes away.
             // Clear Signal turns off, while Find TtreeNode needs just a selected field and stays
             // on.
             limit->Value.clear();
             return counterWindow;
         },
         {{"pmClearSignal", false}, {"pmFindTreeNode", true}}},
        {"device symbol",
         [&] {
             gate->OwnerDevice = reinterpret_cast<CBase_T*>(&deviceMarker);
             return gateWindow;
         },
         {{"pmDeleteSymbol", false}, {"pmEditSymbolName", true}}},
    };
    for (const Case& c : cases) {
        TChildForm* window = c.arrange();
        const std::map<std::string, bool> states = Enabled(*window);
        for (const auto& [name, on] : c.expected) {
            // at() throws for a name the menu does not have, so a renamed item fails the test
            // instead of being read as disabled.
            EXPECT_EQ(states.at(name), on) << c.what << ": " << name;
        }
    }
    // The marker must be gone before the fixture takes the symbols down, so that nothing follows
    // it as a CBase_T.
    gate->OwnerDevice = nullptr;
}

TEST_F(DetailMenuTest, KeysWorkInTheWindowAndNoKeyIsAmbiguous)
{
    // Declared before the window is opened. When two actions in reach claim the same key, Qt runs
    // neither and prints a message about an ambiguous shortcut, which the check at the end looks
    // for.
    QtWarnings warnings;
    CLogicModule_T* gate = Add();
    // The output gets a signal and the input stays without one; the two F2 presses below depend on
    // this difference.
    ASSERT_EQ(gate->ConnectSignal(gate->Outputs[0], "Sig076"), 0);
    TChildForm* window = Open(gate);
    Focus(*window);

    // Alt+F1 twice leaves the symbol as it was.
    const bool comment = gate->IsComment;
    QTest::keyClick(window->Sheet(), Qt::Key_F1, Qt::AltModifier);
    EXPECT_NE(gate->IsComment, comment);
    QTest::keyClick(window->Sheet(), Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(gate->IsComment, comment);

    // F2 on an unbound input opens nothing; on a bound output the routing view of its signal.
    gate->ClearSelection();
    gate->SelectIO(gate->Inputs[0]);
    // Qt ignores the shortcut of a disabled action, so the states must be brought up to date with
    // the new selection before the key is sent.
    window->UpdatePopupMenu();
    QTest::keyClick(window->Sheet(), Qt::Key_F2);
    // Reached while disabled, the command still checks for itself.
    window->MenuItem("pmShowRouting")->trigger();
    EXPECT_TRUE(routings.empty());
    gate->ClearSelection();
    gate->SelectIO(gate->Outputs[0]);
    window->UpdatePopupMenu();
    QTest::keyClick(window->Sheet(), Qt::Key_F2);
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_EQ(routings[0].first, gate->Outputs[0]->Signal);

    // Ctrl+A in the open editor selects the text being typed: the edit stays open on its field and
    // the selection of the sheet is left alone. On the sheet itself it selects all signals.
    gate->ClearSelection();
    gate->SelectIO(gate->Inputs[0]);
    ASSERT_TRUE(window->OpenEditor());
    window->Editor()->setFocus();
    window->Editor()->setText(QStringLiteral("Half"));
    QApplication::processEvents();
    QTest::keyClick(window->Editor(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window->IsEditorOpen());
    EXPECT_EQ(window->Editor()->selectedText(), QStringLiteral("Half"));
    EXPECT_EQ(gate->SelectedIOs, (IO_vector{gate->Inputs[0]}));
    EXPECT_EQ(gate->CurrentIO, gate->Inputs[0]);
    window->CancelEditor();
    // The editor is closed and the sheet takes the focus again; otherwise Ctrl+A would go to the
    // text once more.
    Focus(*window);
    QTest::keyClick(window->Sheet(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(gate->SelectedIOs, (IO_vector{gate->Inputs[0], gate->Outputs[0]}));

    // Ctrl+Del in the open editor asks to delete the symbol (answered Cancel); a typed text is stored
    // before the command runs.
    gate->ClearSelection();
    gate->SelectIO(gate->Inputs[0]);
    ASSERT_TRUE(window->OpenEditor());
    window->Editor()->setFocus();
    window->Editor()->setText(QStringLiteral("Typed1"));
    QApplication::processEvents();
    boxes.Answer(platform::ui::IdCancel);
    QTest::keyClick(window->Editor(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    ASSERT_NE(gate->Inputs[0]->Signal, nullptr);
    // The text was stored although the deletion was cancelled, and the symbol is still in the
    // project.
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "Typed1");
    EXPECT_EQ(g_pProject->LogicModules.size(), 1u);

    // Ctrl+F4 closes (hides) the window.
    Focus(*window);
    QTest::keyClick(window->Sheet(), Qt::Key_F4, Qt::ControlModifier);
    // Closing only hides the frame, which is why it can still be asked here.
    EXPECT_TRUE(window->FrameWindow()->isHidden());

    // The program inspector's F2 is its own: the window's key does not reach it.
    EXPECT_TRUE(std::none_of(QtWarnings::Lines().begin(), QtWarnings::Lines().end(), [](const std::string& line) {
        return line.find("Ambiguous shortcut overload") != std::string::npos;
    })) << (QtWarnings::Lines().empty() ? "" : QtWarnings::Lines().front());
}

TEST_F(DetailMenuTest, DelClearsSelectedFieldsInTheWindowAndDeletesInTheProgramView)
{
    QtWarnings warnings;
    CLogicModule_T* gate = Add();
    ASSERT_EQ(gate->ConnectSignal(gate->Inputs[0], "Sig058"), 0);
    TChildForm* window = Open(gate);
    Focus(*window);
    form->m_EditFocus = 2;
    gate->ClearSelection();
    gate->SelectIO(gate->Inputs[0]);
    // On the sheet, Del takes the signal off the selected input and leaves the symbol. No question
    // is asked, as the empty call list shows.
    QTest::keyClick(window->Sheet(), Qt::Key_Delete);
    EXPECT_EQ(gate->Inputs[0]->Signal, nullptr);
    EXPECT_TRUE(boxes.Calls().empty());

    // In the program view the same key deletes the selected symbol, after string 1004.
    Press(gate->InspectorRow);
    // The focus decides which of the two meanings Del and F5 have, so it is moved to the program
    // view explicitly.
    View().setFocus();
    QApplication::processEvents();
    // The program view's F5 finds the selected field in its window; the windows' F5 is not asked.
    gate->ClearSelection();
    Press(gate->Inputs[0]->InspectorRow);
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_F5);
    EXPECT_EQ(gate->CurrentIO, gate->Inputs[0]);
    // The F5 step left a field's row selected. The symbol's own row is pressed again so that
    // Delete acts on the symbol.
    Press(gate->InspectorRow);
    View().setFocus();
    QApplication::processEvents();
    // Copied now, because the row disappears together with the symbol and the expected question is
    // put together after the deletion.
    const std::string caption = gate->InspectorRow->Caption();
    boxes.Answer(platform::ui::IdYes);
    QTest::keyClick(&View(), Qt::Key_Delete);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Are you sure want to delete this Logic?\n\n" + caption);
    EXPECT_TRUE(g_pProject->LogicModules.empty());
    for (const std::string& line : QtWarnings::Lines()) {
        EXPECT_EQ(line.find("Ambiguous shortcut overload"), std::string::npos) << line;
    }
}

TEST_F(DetailMenuTest, FindTreeNodeSelectsAndShowsTheFieldsRow)
{
    std::vector<CLogicModule_T*> symbols;
    // Thirty symbols make the tree longer than the view. With the view scrolled to the top, the
    // last symbol's rows are out of sight and F5 has to scroll to them.
    for (int i = 0; i < 30; ++i) {
        symbols.push_back(Add());
    }
    CLogicModule_T* last = symbols.back();
    TChildForm* window = Open(last);
    Focus(*window);
    View().scrollToTop();
    last->ClearSelection();
    last->SelectIO(last->Outputs[0]);
    window->UpdatePopupMenu();
    QTest::keyClick(window->Sheet(), Qt::Key_F5);
    EXPECT_EQ(form->SelectedProgramNode(), last->Outputs[0]->TreeNode);
    const QModelIndex row = View().IndexOf(last->Outputs[0]->InspectorRow);
    // The current cell may be in another column of the row, so both sides are compared in column
    // 0.
    EXPECT_EQ(View().currentIndex().siblingAtColumn(0), row);
    EXPECT_TRUE(View().viewport()->rect().intersects(View().visualRect(row)));
    EXPECT_EQ(form->m_EditFocus, 1);
}

TEST_F(DetailMenuTest, DeleteSymbolFromItsWindowRenumbersAndTheWindowGoesLater)
{
    CLogicModule_T* first = Add();
    CLogicModule_T* second = Add();
    CLogicModule_T* third = Add();
    TChildForm* window = Open(second);
    // A QPointer turns null when its object is destroyed, which lets the test see the end of the
    // frame without touching a dead pointer.
    QPointer<QMdiSubWindow> frame = window->FrameWindow();

    // The question names the symbol and offers Yes and Cancel.
    boxes.Answer(platform::ui::IdCancel);
    window->MenuItem("pmDeleteSymbol")->trigger();
    EXPECT_EQ(g_pProject->LogicModules.size(), 3u);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Are you sure want to delete this Logic?\n\n" + second->InspectorRow->Caption());
    // The flags may carry more than the choice of buttons; the mask keeps only that part for the
    // comparison.
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbTypeMask, platform::ui::MbYesCancel);

    boxes.Answer(platform::ui::IdYes);
    window->MenuItem("pmDeleteSymbol")->trigger();
    EXPECT_EQ(g_pProject->LogicModules, (LogicModule_vector{first, third}));
    // The numbers follow the position in the project: with the second of three symbols gone, the
    // third moves up and its caption changes to "2 : AND".
    EXPECT_NE(third->TreeNode->Caption().find("2 : AND"), std::string::npos) << third->TreeNode->Caption();
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_EQ(form->m_pActiveDetailForm, nullptr);
    // The command runs from the window's own menu, so the window cannot be destroyed until it has
    // returned. processEvents() alone does not carry out deferred deletions here, so they are sent
    // explicitly; only then is the frame gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(frame.isNull());
}

}  // namespace
}  // namespace uitest
