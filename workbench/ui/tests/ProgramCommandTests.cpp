// The program view's commands on the selected node, their dialogs, and Cut, Copy and Paste of
// symbols, signal names and values between the program view and the detail windows.

#include "ProgramViewTestFixture.h"

#include "tests/support/MessageBoxScript.h"
#include "workbench/config/CProject.h"
#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/symbols/QuendralStrings.h"
#include "workbench/ui/ChildForm.h"
#include "workbench/ui/EditNameForm.h"
#include "workbench/ui/FindInProgramForm.h"
#include "workbench/ui/ProgramEditCommands.h"
#include "workbench/ui/ProgramPopMenu.h"

#include <QAction>

#include <algorithm>

#include <string>
#include <vector>

namespace uitest {
namespace {

// Four inputs and four outputs, each a section of its own.
constexpr const char* kWideDefinition =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"15\" Caption=\"WIDE\">\r\n<IOS>\r\n<Inputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"A\" SignalType=\"0\"/>\r\n<IO StartPos=\"1\" BaseStr=\"B\" SignalType=\"0\"/>\r\n"
    "<IO StartPos=\"2\" BaseStr=\"C\" SignalType=\"0\"/>\r\n<IO StartPos=\"3\" BaseStr=\"D\" SignalType=\"0\"/>\r\n"
    "</Inputs>\r\n<Outputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"W\" SignalType=\"0\"/>\r\n<IO StartPos=\"1\" BaseStr=\"X\" SignalType=\"0\"/>\r\n"
    "<IO StartPos=\"2\" BaseStr=\"Y\" SignalType=\"0\"/>\r\n<IO StartPos=\"3\" BaseStr=\"Z\" SignalType=\"0\"/>\r\n"
    "</Outputs>\r\n</IOS>\r\n</Module>\r\n";

// Each test selects a node, triggers an item of the pop-up menu by name and then looks at the
// symbols, the project's modified flag and the recorders below. The routing view and the modal
// dialogs are replaced by callbacks that only note that they were asked for, so a command that
// should do nothing can be proved to have opened nothing.
class ProgramCommandTest : public ProgramViewTest {
protected:
    void SetUp() override
    {
        ProgramViewTest::SetUp();
        LoadQuendralStrings();
        // Written in SetUp so that a test can create this symbol with Add("15"), whose four inputs
        // and outputs leave room for gaps and overruns.
        folder.WriteFile("LogicModules/Logic315.CMX", kWideDefinition);
        form->SetRoutingViewOpener([this](CSignal_T* signal, CIO_T*) { routings.push_back(signal); });
        form->SetModalRunner([this](QDialog& dialog) {
            dialogs.push_back(dialog.objectName().toStdString());
            // Differs from QDialog::Accepted, which is 1, so the dialogs are recorded without
            // being confirmed.
            return 2;
        });
    }

    void Select(platform::ui::TreeNode* node) { form->SelectProgramTreeNode(node); }
    void Run(const char* item) { form->ProgramPopMenu->Item(item)->trigger(); }

    // An unbound field gives an empty string, so tests can compare bound and unbound fields alike
    // without touching a null signal.
    static std::string Name(const CIO_T* io) { return io->Signal != nullptr ? io->Signal->Name : std::string(); }

    std::vector<CSignal_T*> routings;
    std::vector<std::string> dialogs;
    testsupport::MessageBoxScript boxes;
};

TEST_F(ProgramCommandTest, CommandsOnFieldsWithoutSignalDoNothing)
{
    CLogicModule_T* gate = Add();
    Select(gate->Inputs[0]->TreeNode);
    // Adding the symbol may already have marked the project, so the flag is cleared to leave only
    // what the three commands do.
    g_pProject->SetModified(false);
    Run("RenameSignalGlobally1");
    Run("ShowRoutings1");
    Run("DeleteSymbol1");
    EXPECT_TRUE(routings.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_FALSE(g_pProject->IsModified());

    // Bound: the routing view and the rename dialog open; Delete unbinds and marks the project.
    ASSERT_EQ(gate->ConnectSignal(gate->Inputs[0], "Sig058"), 0);
    g_pProject->SetModified(false);
    Run("ShowRoutings1");
    Run("RenameSignalGlobally1");
    ASSERT_EQ(routings.size(), 1u);
    EXPECT_EQ(routings[0]->Name, "Sig058");
    // Just the rename goes through the modal runner; the routing view has its own opener and so
    // does not appear here.
    EXPECT_EQ(dialogs, std::vector<std::string>{"frmEditName"});
    Run("DeleteSymbol1");
    EXPECT_EQ(gate->Inputs[0]->Signal, nullptr);
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(ProgramCommandTest, CommentOutTwiceRestoresAndFindNextWaitsForTheFindWindow)
{
    CLogicModule_T* gate = Add();
    Select(gate->TreeNode);
    Run("CommentOutSymbol1");
    EXPECT_TRUE(gate->IsComment);
    Run("CommentOutSymbol1");
    EXPECT_FALSE(gate->IsComment);

    ASSERT_EQ(FindInProgramForm, nullptr);
    form->Action("mFindNextSymbol")->trigger();
    // Find next must not create the window by itself; only the find command on the next line does
    // that.
    EXPECT_EQ(FindInProgramForm, nullptr);
    form->Action("aFindInProgramForm")->trigger();
    ASSERT_NE(FindInProgramForm, nullptr);
    EXPECT_TRUE(FindInProgramForm->isVisible());
    EXPECT_TRUE(dialogs.empty());  // not modal
}

// Positions in captions count from 1. With the first of five symbols gone, the former second one
// reads "1 : " and the last one "4 : ", so the whole rest of the list has to be renumbered.
TEST_F(ProgramCommandTest, DeleteRenumbersFromThePositionBefore)
{
    std::vector<CLogicModule_T*> symbols;
    for (int i = 0; i < 5; ++i) {
        symbols.push_back(Add());
    }
    Select(symbols[0]->TreeNode);
    // Copied before the delete, since the symbol and its row may not be used afterwards.
    const std::string caption = symbols[0]->InspectorRow->Caption();
    boxes.Answer(platform::ui::IdYes);
    Run("DeleteSymbol1");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Are you sure want to delete this Logic?\n\n" + caption);
    // The flags hold the buttons and the icon in one number, so each part is masked out before it
    // is compared.
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbTypeMask, platform::ui::MbYesCancel);
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbIconMask, platform::ui::MbIconWarning);
    EXPECT_NE(symbols[1]->TreeNode->Caption().find("1 : "), std::string::npos) << symbols[1]->TreeNode->Caption();
    EXPECT_NE(symbols[4]->TreeNode->Caption().find("4 : "), std::string::npos);
}

TEST_F(ProgramCommandTest, ParameterNodeDeleteResetsAndFieldCommandsDoNothing)
{
    CLogicModule_T* counter = Add("14");
    CData_T* limit = counter->Parameters[0];
    // Moves the value away from its default of 5, so that the reset by Delete can be seen.
    ASSERT_EQ(counter->SetParameterText(limit, "7"), 0);
    const std::size_t inputs = counter->Inputs.size();
    Select(limit->TreeNode);
    Run("InsertSignalParameterField1");
    Run("RemoveSignalParameterField1");
    EXPECT_EQ(counter->Inputs.size(), inputs);
    EXPECT_EQ(limit->Value, "7");
    g_pProject->SetModified(false);
    Run("DeleteSymbol1");
    // Deleting a parameter node does not remove the parameter; it goes back to 5, and that counts
    // as a change to the project.
    EXPECT_EQ(limit->Value, "5");
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(ProgramCommandTest, EditParameterOpensTheInspectorsEditorOnTheRow)
{
    CLogicModule_T* counter = Add("14");
    form->show();
    // Lets the window finish showing before the editor is requested; the second call below lets
    // the editor appear.
    QApplication::processEvents();
    Select(counter->Parameters[0]->TreeNode);
    Run("EditParameter1");
    QApplication::processEvents();
    // Qt item views create their cell editors as children of the viewport, so a visible child
    // widget there means that editing has started.
    const auto editors = View().viewport()->findChildren<QWidget*>();
    EXPECT_TRUE(std::any_of(editors.begin(), editors.end(), [](const QWidget* w) { return w->isVisible(); }));
    EXPECT_EQ(View().currentIndex(), View().IndexOf(counter->Parameters[0]->InspectorRow, 1));
}

TEST_F(ProgramCommandTest, FindDetailSelectsTheFieldInItsWindow)
{
    CLogicModule_T* gate = Add();
    Select(gate->Outputs[0]->TreeNode);
    Run("FindDetail1");
    auto* window = dynamic_cast<TChildForm*>(gate->DetailForm.get());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShowing());
    // The field and the parameter exclude each other as the current item: selecting an output
    // leaves no current parameter.
    EXPECT_EQ(gate->CurrentIO, gate->Outputs[0]);
    EXPECT_EQ(gate->CurrentParameter, nullptr);
}

TEST_F(ProgramCommandTest, CopiedNamesKeepTheirGapsAndPasteWalksForward)
{
    CLogicModule_T* source = Add("15");
    CLogicModule_T* target = Add("15");
    ASSERT_EQ(source->ConnectSignal(source->Outputs[0], "sa"), 0);
    ASSERT_EQ(source->ConnectSignal(source->Outputs[2], "sc"), 0);
    ASSERT_EQ(target->ConnectSignal(target->Outputs[1], "keep"), 0);
    source->ClearSelection();
    source->SelectIO(source->Outputs[2]);
    // The outputs are selected in the order 2, 0, 1, but the copy follows their position in the
    // symbol, giving "sa", "", "sc". The unbound middle one keeps its place as an empty name.
    source->SelectIO(source->Outputs[0]);
    source->SelectIO(source->Outputs[1]);
    ASSERT_TRUE(CopyDetailFields(*source, false));
    EXPECT_EQ(g_pClipboard->Kind, CClipboard_T::KindSignalNames);
    EXPECT_EQ(g_pClipboard->SignalNames, (std::vector<std::string>{"sa", "", "sc"}));

    target->ClearSelection();
    target->SelectIO(target->Outputs[0]);
    ASSERT_TRUE(PasteIntoDetail(*target));
    EXPECT_EQ(Name(target->Outputs[0]), "sa");
    // An empty name still moves the paste on by one field but leaves the field as it was, so "sc"
    // lands on the third output and "keep" survives.
    EXPECT_EQ(Name(target->Outputs[1]), "keep");
    EXPECT_EQ(Name(target->Outputs[2]), "sc");
    EXPECT_EQ(Name(target->Outputs[3]), "");

    // Five names from the second of four inputs: inputs 2 to 4 are bound, the rest dropped.
    g_pClipboard->Clear();
    for (const char* name : {"n1", "n2", "n3", "n4", "n5"}) {
        g_pClipboard->AddSignalName(name);
    }
    target->ClearSelection();
    target->SelectIO(target->Inputs[1]);
    ASSERT_TRUE(PasteIntoDetail(*target));
    EXPECT_EQ(Name(target->Inputs[0]), "");
    EXPECT_EQ(Name(target->Inputs[1]), "n1");
    // Starting at index 1, only three fields remain, so n1 to n3 fit and n4 and n5 find no place.
    EXPECT_EQ(Name(target->Inputs[3]), "n3");
}

TEST_F(ProgramCommandTest, CutInADetailWindowUnbindsButKeepsValuesAndPasteChecksValues)
{
    CLogicModule_T* source = Add("15");
    ASSERT_EQ(source->ConnectSignal(source->Inputs[0], "cut1"), 0);
    source->ClearSelection();
    source->SelectIO(source->Inputs[0]);
    g_pProject->SetModified(false);
    // The second argument asks for a cut: the name is copied and the field is then unbound, which
    // marks the project as modified.
    ASSERT_TRUE(CopyDetailFields(*source, true));
    EXPECT_EQ(source->Inputs[0]->Signal, nullptr);
    EXPECT_TRUE(g_pProject->IsModified());

    CLogicModule_T* counter = Add("14");
    CData_T* limit = counter->Parameters[0];
    counter->ClearSelection();
    // Clears the current field so that the parameter is what the next copy and paste act on.
    counter->CurrentIO = nullptr;
    counter->SelectParameter(limit);
    ASSERT_TRUE(CopyDetailFields(*counter, true));
    // Cutting a parameter only copies its text; unlike a signal, a value is not taken away.
    EXPECT_EQ(limit->Value, "5");
    EXPECT_EQ(g_pClipboard->Kind, CClipboard_T::KindText);

    // A pasted value goes through the value check: out of range is refused with its warning.
    g_pClipboard->SetText("99");
    boxes.Answer(platform::ui::IdOk);
    // The paste returns true although the value is refused, so the result does not tell whether
    // the value changed.
    ASSERT_TRUE(PasteIntoDetail(*counter));
    EXPECT_EQ(limit->Value, "5");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    g_pClipboard->SetText("8");
    g_pProject->SetModified(false);
    ASSERT_TRUE(PasteIntoDetail(*counter));
    EXPECT_EQ(limit->Value, "8");
    EXPECT_TRUE(g_pProject->IsModified());
}

TEST_F(ProgramCommandTest, AutoIncrementLastFillsTheActiveWindowsField)
{
    CLogicModule_T* wide = Add("15");
    ASSERT_EQ(wide->ConnectSignal(wide->Inputs[0], "Lamp1"), 0);
    wide->ShowDetailForm();
    auto* window = dynamic_cast<TChildForm*>(wide->DetailForm.get());
    // The command works on the active detail window, so this has to be set before the action is
    // triggered.
    form->SetActiveDetailForm(window);
    wide->ClearSelection();
    wide->SelectIO(wide->Inputs[1]);
    form->Action("mAutoIncrementLast")->trigger();
    // The new name is the last one with its number raised by one: "Lamp1" becomes "Lamp2".
    EXPECT_EQ(Name(wide->Inputs[1]), "Lamp2");
}

}  // namespace
}  // namespace uitest
