// The program tree behind the program view: numbering, "Insert Sub Group", deleting a group, the
// popup menu that follows the selection, and committing edits of inputs/outputs and parameters.

#include "ProgramViewTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/ProgramPopMenu.h"

#include <QAction>
#include <QTreeView>

#include <algorithm>

namespace uitest {
namespace {

using Strings = std::vector<std::string>;

// The program items (symbols and groups) below the node, indented by depth.
Strings Items(const platform::ui::TreeNode* parent, const std::string& indent = "")
{
    Strings lines;
    for (int i = 0; i < parent->Count(); ++i) {
        const platform::ui::TreeNode* child = parent->Child(i);
        // Only symbols and groups yield lines and are descended into. A symbol's own children,
        // such as its "Inputs" heading, are neither, so a symbol adds just its one line.
        if (IsSymbolNode(child) || IsGroupNode(child)) {
            lines.push_back(indent + child->Caption());
            // The recursive call gets the longer indent, so its lines come back fully indented and
            // are appended as they are. S2 inside "Lights" gives "  *!* 2.1 : AND".
            for (const std::string& line : Items(child, indent + "  ")) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

class ProgramTreeTest : public ProgramViewTest {};

TEST_F(ProgramTreeTest, NumberingInsertSubGroupAndDeletingTheGroup)
{
    CLogicModule_T* s1 = Add();
    auto [lights, lightsRow] = AddGroup("Lights", logicNode, logicRow);
    CLogicModule_T* s2 = Add("12", lights, lightsRow);
    Add("12", lights, lightsRow);
    CLogicModule_T* s4 = Add();
    // A group takes one number in its parent's sequence and hands it to its members as a prefix.
    // S1 is 1, "Lights" is 2 with members 2.1 and 2.2, and S4 is 3.
    form->RenumberProgramItems(0);
    EXPECT_EQ(GetNodeNumber(s2->TreeNode), "2.1");
    // No signal is bound here, so every symbol carries the "*!*" mark of an incomplete one; a
    // group has no such mark.
    EXPECT_EQ(Items(logicNode),
              (Strings{"*!* 1 : AND", "2:Lights", "  *!* 2.1 : AND", "  *!* 2.2 : AND", "*!* 3 : AND"}));
    // The tree and the inspector hold the program separately, so they are compared after each
    // change of structure.
    EXPECT_EQ(TreeProgram(), InspectorProgram());

    // S2 pressed in the inspector, then "Insert Sub Group" from the popup menu.
    Press(s2->InspectorRow);
    EXPECT_EQ(form->SelectedProgramNode(), s2->TreeNode);
    QAction* insert = form->ProgramPopMenu->Item("InsertGroup1");
    ASSERT_TRUE(insert->isEnabled());
    // Cleared here so that the check for a modified project below can only be met by the
    // insertion.
    g_pProject->SetModified(false);
    insert->trigger();
    // The selected S2 is a symbol, so the new group goes to the end of the group around it, not
    // below S2 or directly after it. "Lights" already holds two members, which makes the number
    // 2.3, and S4 keeps its 3.
    EXPECT_EQ(Items(logicNode), (Strings{"*!* 1 : AND", "2:Lights", "  *!* 2.1 : AND", "  *!* 2.2 : AND",
                                         "  2.3:New Sub Group", "*!* 3 : AND"}));
    EXPECT_EQ(lightsRow->LastChild()->Caption(), "2.3:New Sub Group");
    EXPECT_TRUE(g_pProject->IsModified());
    EXPECT_TRUE(form->Action("mSave")->isEnabled());
    EXPECT_EQ(TreeProgram(), InspectorProgram());

    // The group goes with what it holds; renumbered as the Delete command does it.
    const int position = form->GetTopLevelIndex(lights);
    // The index counts from zero among the top-level items: S1 is 0 and "Lights" is 1. It has to
    // be read before the deletion, while the node still exists.
    EXPECT_EQ(position, 1);
    form->DeleteGroupNode(lights, lightsRow);
    // With position 1 this gives 0. A group that stands first would give -1, which the max turns
    // into 0. S4 moves from number 3 to 2.
    form->RenumberProgramItems(std::max(position - 1, 0));
    EXPECT_EQ(Items(logicNode), (Strings{"*!* 1 : AND", "*!* 2 : AND"}));
    // The two symbols inside the group have left the project's list as well, so s2, lights and
    // lightsRow must not be used from here on.
    EXPECT_EQ(g_pProject->LogicModules, (LogicModule_vector{s1, s4}));
    EXPECT_EQ(form->SelectedProgramNode(), nullptr) << "the selected symbol went with the group";
    EXPECT_EQ(TreeProgram(), InspectorProgram());
}

TEST_F(ProgramTreeTest, InsertSubGroupOnTheLogicRootAppendsAtTheEnd)
{
    Add();
    form->SelectProgramTreeNode(logicNode);
    // With the root itself selected, the group becomes its last child: one symbol is there, so it
    // gets number 2.
    form->InsertGroup1Click();
    EXPECT_EQ(Items(logicNode), (Strings{"*!* 1 : AND", "2:New Sub Group"}));
    EXPECT_EQ(TreeProgram(), InspectorProgram());

    // Nothing for a node that is no program item.
    const int rows = form->dxInspectorProView.Count();
    // The row count stands in for "nothing inserted": a group added anywhere in the inspector
    // would raise it. The signal list's node and no selection at all are both tried.
    form->SelectProgramTreeNode(g_pProject->GetSignalListNode());
    form->InsertGroup1Click();
    form->SelectProgramTreeNode(nullptr);
    form->InsertGroup1Click();
    EXPECT_EQ(form->dxInspectorProView.Count(), rows);
}

TEST_F(ProgramTreeTest, PopupItemsFollowTheKindOfTheSelectedNode)
{
    // This symbol has both inputs and parameters, so one symbol serves four of the cases below.
    CLogicModule_T* counter = Add("14");
    auto [group, groupRow] = AddGroup("G", logicNode, logicRow);
    const Strings symbolItems{"mViewEditDevName",  "ShowDetail1",   "FindDetail1",       "SearchAndReplace1",
                              "CommentOutSymbol1", "PrintSymbols1", "DisplaySignalList1"};
    // A symbol inside the program can also be deleted and take a sub group; a device symbol gets
    // the shorter list.
    Strings programSymbolItems = symbolItems;
    programSymbolItems.insert(programSymbolItems.end(), {"InsertGroup1", "DeleteSymbol1"});
    const Strings fieldItems{"FindDetail1",
                             "CommentOutSymbol1",
                             "DeleteSymbol1",
                             "InsertSignalParameterField1",
                             "InsertMultipleSignalParameterField1",
                             "RemoveSignalParameterField1",
                             "EditParameter1",
                             "RenameSignalGlobally1",
                             "DisplaySignalList1",
                             "ShowRoutings1"};
    // The items of an input, less commenting out, renaming the signal and showing routings.
    const Strings parameterItems{"FindDetail1",
                                 "DeleteSymbol1",
                                 "InsertSignalParameterField1",
                                 "InsertMultipleSignalParameterField1",
                                 "RemoveSignalParameterField1",
                                 "EditParameter1",
                                 "DisplaySignalList1"};
    // A device symbol: same shape, outside the program.
    std::unique_ptr<CLogicModule_T> device(g_pProject->CreateLogicModule("12"));
    // The symbol is of the same kind as a program gate; only its place, below the tree's first
    // node instead of below the Logic node, makes its menu differ.
    device->AttachToTree(g_pProgramTreeMgr->AddNode(form->ProViewTree.First(), std::string()),
                         g_pProgramInspectorMgr->AddCategoryRow(form->dxInspectorProViewRow1, std::string()));

    const struct {
        const char* name;
        platform::ui::TreeNode* node;
        Strings enabled;
    } cases[] = {
        {"program symbol", counter->TreeNode, programSymbolItems},
        {"device symbol", device->TreeNode, symbolItems},
        {"input", counter->Inputs[0]->TreeNode, fieldItems},
        {"parameter", counter->Parameters[0]->TreeNode, parameterItems},
        {"sub-group", group, {"mViewEditDevName", "DisplaySignalList1", "InsertGroup1", "DeleteSymbol1"}},
        {"Logic", logicNode, {"InsertGroup1"}},
        {"Inputs heading", counter->InputsNode, {}},
        {"nothing", nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set to some node first, so that the null check after the selection proves that selecting
        // ends an edit in progress.
        form->m_pEditingNode = logicNode;
        form->SelectProgramTreeNode(c.node);
        EXPECT_EQ(form->m_pEditingNode, nullptr);
        EXPECT_EQ(form->ProViewTreeView->editTriggers(), QAbstractItemView::NoEditTriggers);
        Strings enabled;
        for (const TProgramMenuItemEntry& item : ProgramPopMenuItems()) {
            if (form->ProgramPopMenu->Item(item.Name)->isEnabled()) {
                enabled.push_back(item.Name);
            }
        }
        // This item is asked for separately because the item table does not list it; if it did,
        // the name would be collected twice and the comparison would fail.
        if (form->ProgramPopMenu->DisplaySignalList1->isEnabled()) {
            enabled.push_back("DisplaySignalList1");
        }
        Strings expected = c.enabled;
        expected.push_back("SignalsList1");  // always
        // Only the set of enabled items matters, so both lists are sorted to leave the menu's
        // order out of it.
        std::sort(enabled.begin(), enabled.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(enabled, expected);
    }
    // The selection is dropped before the device is destroyed, so the form is not left with one of
    // its nodes selected.
    form->SelectProgramTreeNode(nullptr);
    device.reset();
}

// ---- committing edits (ProViewTreeEdited) ----

TEST_F(ProgramTreeTest, SignalNameBindsRebindsAndUnbinds)
{
    CLogicModule_T* gate = Add();
    CIO_T* input = gate->Inputs[0];
    CLogicModule_T* level = Add("13");
    // Gives the project a signal of another kind, which the second refusal below needs: "volume"
    // exists but cannot be bound to a digital input.
    ASSERT_EQ(level->ConnectSignal(level->Outputs[0], "volume"), 0);
    g_pProject->SetModified(false);

    std::string text = "lamp";
    // The text goes both ways: the typed name goes in, and the node's full caption comes back,
    // "lamp" becoming "In::lamp". The inspector's row keeps the bare name as its value.
    form->ProViewTreeEdited(input->TreeNode, text);
    ASSERT_NE(input->Signal, nullptr);
    EXPECT_EQ(input->Signal->Name, "lamp");
    EXPECT_EQ(text, "In::lamp");
    EXPECT_EQ(input->TreeNode->Caption(), "In::lamp");
    EXPECT_EQ(input->InspectorRow->Value(), "lamp");
    EXPECT_EQ(gate->TreeNode->Caption(), "1 : AND") << "a complete field drops the mark";
    EXPECT_TRUE(g_pProject->IsModified());

    text = "door";
    form->ProViewTreeEdited(input->TreeNode, text);
    EXPECT_EQ(input->Signal->Name, "door");
    EXPECT_EQ(g_pProject->FindSignal("lamp"), nullptr) << "unused after the rebinding";

    // Refused names keep the binding and say why.
    const struct {
        const char* name;
        const char* typed;
        int warning;
    } refusals[] = {
        {"first letter", "9lives", 1008},
        {"analog signal on a digital input", "volume", 1009},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        // A script for each case, so the count of one message below covers this refusal alone.
        testsupport::MessageBoxScript script;
        script.Answer(platform::ui::IdOk);
        text = r.typed;
        form->ProViewTreeEdited(input->TreeNode, text);
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].text, Text(r.warning));
        EXPECT_EQ(input->Signal->Name, "door");
        // The refused text is replaced by the caption of the binding that stays, so the cell does
        // not go on showing what was typed.
        EXPECT_EQ(text, "In::door");
        EXPECT_EQ(input->InspectorRow->Value(), "door");
    }

    // An empty text unbinds; the signal goes with its last field and the project is modified.
    g_pProject->SetModified(false);
    text.clear();
    form->ProViewTreeEdited(input->TreeNode, text);
    EXPECT_EQ(input->Signal, nullptr);
    EXPECT_EQ(g_pProject->FindSignal("door"), nullptr);
    EXPECT_EQ(text, "In::");
    EXPECT_EQ(gate->TreeNode->Caption(), "*!* 1 : AND");
    EXPECT_EQ(gate->InspectorRow->Caption(), "*!* 1 : AND");
    EXPECT_TRUE(g_pProject->IsModified());

    // Unbinding a field without a signal changes nothing.
    g_pProject->SetModified(false);
    // The previous call left "In::" in the text, so it must be emptied again to count as an
    // unbinding.
    text.clear();
    form->ProViewTreeEdited(input->TreeNode, text);
    EXPECT_FALSE(g_pProject->IsModified());
    EXPECT_EQ(input->Signal, nullptr);
}

TEST_F(ProgramTreeTest, ParameterTextIsCheckedOrResetToItsDefault)
{
    CLogicModule_T* counter = Add("14");
    CData_T* limit = counter->Parameters[0];
    ASSERT_EQ(limit->Value, "5");

    std::string text = "7";
    form->ProViewTreeEdited(limit->TreeNode, text);
    EXPECT_EQ(limit->Value, "7");
    EXPECT_EQ(text, limit->TreeNode->Caption());
    EXPECT_EQ(limit->InspectorRow->Value(), "7");

    {
        testsupport::MessageBoxScript script;
        script.Answer(platform::ui::IdOk);
        text = "20";
        form->ProViewTreeEdited(limit->TreeNode, text);
        ASSERT_EQ(script.Calls().size(), 1u);
        EXPECT_EQ(script.Calls()[0].text, Text(1006));
        // A refused value leaves the last accepted one, 7, and does not fall back to the default
        // 5.
        EXPECT_EQ(limit->Value, "7");
        EXPECT_EQ(limit->InspectorRow->Value(), "7");
    }

    g_pProject->SetModified(false);
    text.clear();
    // For a parameter, empty text means the default: 7 goes back to 5. For an input the same text
    // unbinds the signal.
    form->ProViewTreeEdited(limit->TreeNode, text);
    EXPECT_EQ(limit->Value, "5");
    EXPECT_EQ(limit->InspectorRow->Value(), "5");
    EXPECT_TRUE(g_pProject->IsModified()) << "the value changed";

    // Other nodes keep the text; the editing state ends in every case.
    form->m_pEditingNode = counter->TreeNode;
    text = "untouched";
    // A symbol's own node is neither a field nor a parameter, so its text is left alone, but the
    // call still clears the editing node.
    form->ProViewTreeEdited(counter->TreeNode, text);
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(form->m_pEditingNode, nullptr);
}

}  // namespace
}  // namespace uitest
