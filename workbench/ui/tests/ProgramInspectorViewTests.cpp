// The program inspector: pressing a row selects its node, an edit typed into a cell is applied to
// its own row before the selection moves, committed edits bind signals and set values, and a double
// click opens a symbol's detail window and brings it into view.

#include "ProgramViewTestFixture.h"

#include "platform/ui/MessageBox.h"
#include "tests/support/PressWhenEnabled.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/CSignal.h"
#include "workbench/ui/DetailWindow.h"
#include "workbench/ui/ProgramPopMenu.h"
#include "workbench/ui/TFrame5.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTest>

#include <string>

namespace uitest {
namespace {

class ProgramInspectorTest : public ProgramViewTest {
protected:
    QMdiSubWindow* FrameOf(const CLogicModule_T* symbol) const
    {
        const auto* window = dynamic_cast<const TDetailWindowWidget*>(symbol->DetailForm.get());
        return window != nullptr ? window->FrameWindow() : nullptr;
    }

    void DoubleClick(const platform::ui::InspectorRow* row)
    {
        Press(row);
        form->dxInspectorProViewDblClick();
    }
};

TEST_F(ProgramInspectorTest, PressingARowSelectsItsNodeEvenAmongLookAlikes)
{
    auto [first, firstRow] = AddGroup("A", logicNode, logicRow);
    auto [second, secondRow] = AddGroup("B", logicNode, logicRow);
    CLogicModule_T* one = Add("12", first, firstRow);
    CLogicModule_T* two = Add("12", second, secondRow);
    // Both symbols look the same, and the name holds the separator of input captions.
    for (CLogicModule_T* symbol : {one, two}) {
        symbol->SetName("x::y");
        symbol->TreeNode->SetCaption("same");
        symbol->InspectorRow->SetCaption("same");
    }

    form->m_EditFocus = 0;
    Press(two->Inputs[0]->InspectorRow);
    EXPECT_EQ(form->SelectedProgramNode(), two->Inputs[0]->TreeNode);
    EXPECT_EQ(form->m_EditFocus, 1);
    EXPECT_EQ(form->m_ProViewClickPos, PointOf(two->Inputs[0]->InspectorRow));
    Press(two->InspectorRow);
    EXPECT_EQ(form->SelectedProgramNode(), two->TreeNode);
    Press(one->InspectorRow);
    EXPECT_EQ(form->SelectedProgramNode(), one->TreeNode);
    EXPECT_TRUE(form->ProgramPopMenu->Item("ShowDetail1")->isEnabled());

    // The "Ostrabel Modules" heading and the empty area below the rows select nothing new.
    Press(form->dxInspectorProViewRow1);
    EXPECT_EQ(form->SelectedProgramNode(), one->TreeNode);
    form->dxInspectorProViewMouseDown(QPoint(5, View().viewport()->height() - 1));
    EXPECT_EQ(form->SelectedProgramNode(), one->TreeNode);
    EXPECT_EQ(form->m_EditFocus, 1);
}

// The row the inspector shows as current (its node's row; null for a row of no node).
platform::ui::TreeNode* CurrentNode(TMainForm& form)
{
    return form.FindNodeForRow(form.dxInspectorProViewView->RowAt(form.dxInspectorProViewView->currentIndex()));
}

TEST_F(ProgramInspectorTest, CutAndDeleteWorkOnTheRowTheKeysMovedTo)
{
    CLogicModule_T* level = Add("13");
    CLogicModule_T* gate = Add();
    ASSERT_EQ(level->ConnectSignal(level->Inputs[0], "Fader"), 0);
    ASSERT_EQ(level->ConnectSignal(level->Outputs[0], "Volume"), 0);
    form->SyncWithModel();

    // A click on the input, then Down twice ("Outputs", then the output): Ctrl+X cuts the output.
    QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(level->Inputs[0]->InspectorRow));
    EXPECT_EQ(form->SelectedProgramNode(), level->Inputs[0]->TreeNode);
    QTest::keyClick(&View(), Qt::Key_Down);
    QTest::keyClick(&View(), Qt::Key_Down);
    ASSERT_EQ(CurrentNode(*form), level->Outputs[0]->TreeNode);
    EXPECT_EQ(form->SelectedProgramNode(), level->Outputs[0]->TreeNode);
    // The edit commands follow the current row when the program idles: Cut is pressed once it is on.
    ASSERT_NO_FATAL_FAILURE(
        testsupport::PressWhenEnabled(*form->Action("mCut"), &View(), Qt::Key_X, Qt::ControlModifier));
    EXPECT_EQ(level->Outputs[0]->Signal, nullptr);
    ASSERT_NE(level->Inputs[0]->Signal, nullptr) << "the clicked row keeps its signal";
    EXPECT_EQ(level->Inputs[0]->Signal->Name, "Fader");

    // A click on the gate, the keys down to the level symbol's row: Delete asks about that symbol
    // by its caption and deletes it.
    QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(gate->InspectorRow));
    for (int i = 0; i < 20 && CurrentNode(*form) != level->TreeNode; ++i) {
        QTest::keyClick(&View(), Qt::Key_Up);
    }
    ASSERT_EQ(CurrentNode(*form), level->TreeNode);
    const std::string caption = level->TreeNode->Caption();
    boxes.Answer(platform::ui::IdYes);
    QTest::keyClick(&View(), Qt::Key_Delete);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, "Are you sure want to delete this Logic?\n\n" + caption);
    EXPECT_EQ(boxes.Calls()[0].flags & platform::ui::MbTypeMask, platform::ui::MbYesCancel);
    ASSERT_EQ(g_pProject->LogicModules.size(), 1u);
    EXPECT_EQ(g_pProject->LogicModules.front(), gate);
}

TEST_F(ProgramInspectorTest, ARowSelectedByCodeOrByHomeIsTheCurrentRow)
{
    CLogicModule_T* gate = Add();
    CLogicModule_T* other = Add();
    form->SyncWithModel();
    Press(gate->InspectorRow);

    // Selected by code (Find, the routing view): the inspector shows that row as current.
    form->SelectProgramTreeNode(other->Outputs[0]->TreeNode);
    EXPECT_EQ(CurrentNode(*form), other->Outputs[0]->TreeNode);

    // Home goes to the "Ostrabel Modules" heading: no node is selected, Delete asks nothing.
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_Home);
    EXPECT_EQ(View().RowAt(View().currentIndex()), form->dxInspectorProViewRow1);
    EXPECT_EQ(form->SelectedProgramNode(), nullptr);
    QTest::keyClick(&View(), Qt::Key_Delete);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_EQ(g_pProject->LogicModules.size(), 2u);

    // End goes to the last row: its node is the selected one.
    QTest::keyClick(&View(), Qt::Key_End);
    ASSERT_NE(CurrentNode(*form), nullptr);
    EXPECT_NE(CurrentNode(*form), other->Outputs[0]->TreeNode);
    EXPECT_EQ(form->SelectedProgramNode(), CurrentNode(*form));
}

TEST_F(ProgramInspectorTest, APendingEditGoesToItsOwnRowBeforeTheSelectionMoves)
{
    CLogicModule_T* gate = Add();
    CLogicModule_T* other = Add();
    Press(gate->Inputs[0]->InspectorRow);
    ASSERT_TRUE(form->dxInspectorProView.SetPendingEdit(gate->Inputs[0]->InspectorRow, "bell"));

    Press(other->InspectorRow);
    ASSERT_NE(gate->Inputs[0]->Signal, nullptr);
    EXPECT_EQ(gate->Inputs[0]->Signal->Name, "bell");
    EXPECT_EQ(other->Inputs[0]->Signal, nullptr);
    EXPECT_FALSE(form->dxInspectorProView.HasPendingEdit());
    EXPECT_EQ(form->SelectedProgramNode(), other->TreeNode);
}

TEST_F(ProgramInspectorTest, PressingTheRowOfASignalThatTheCommitRemovesSelectsNothing)
{
    CLogicModule_T* gate = Add();
    ASSERT_EQ(gate->ConnectSignal(gate->Inputs[0], "gone"), 0);
    platform::ui::InspectorRow* signalRow = g_pProject->FindSignal("gone")->InspectorRow;
    form->SelectProgramTreeNode(gate->TreeNode);
    const QPoint point = PointOf(signalRow);
    // Unbinding the only field removes the signal, and its row, before the press is looked at.
    ASSERT_TRUE(form->dxInspectorProView.SetPendingEdit(gate->Inputs[0]->InspectorRow, ""));
    form->dxInspectorProViewMouseDown(point);
    EXPECT_EQ(g_pProject->FindSignal("gone"), nullptr);
    EXPECT_EQ(form->SelectedProgramNode(), gate->Inputs[0]->TreeNode) << "the commit selected its own node";
}

TEST_F(ProgramInspectorTest, EditingASignalNameInTheInspector)
{
    CLogicModule_T* gate = Add();
    CIO_T* input = gate->Inputs[0];
    platform::ui::InspectorRow* row = input->InspectorRow;

    Type(row, "lamp");
    ASSERT_NE(input->Signal, nullptr);
    EXPECT_EQ(input->Signal->Name, "lamp");
    EXPECT_EQ(form->SelectedProgramNode(), input->TreeNode);
    EXPECT_EQ(input->TreeNode->Caption(), "In::lamp");
    EXPECT_EQ(row->Caption(), "In");
    EXPECT_EQ(row->Value(), "lamp");
    EXPECT_EQ(gate->InspectorRow->Caption(), "1 : AND");
    EXPECT_TRUE(form->Action("mSave")->isEnabled());

    Type(row, "door");
    EXPECT_EQ(input->Signal->Name, "door");
    EXPECT_EQ(g_pProject->FindSignal("lamp"), nullptr);

    boxes.Answer(platform::ui::IdOk);
    Type(row, "_ok");
    Type(row, "2bad");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, Text(1008));
    EXPECT_EQ(input->Signal->Name, "_ok");
    EXPECT_EQ(row->Value(), "_ok");

    Type(row, "");
    EXPECT_EQ(input->Signal, nullptr);
    EXPECT_EQ(row->Value(), "");
    EXPECT_EQ(gate->InspectorRow->Caption(), "*!* 1 : AND");
}

TEST_F(ProgramInspectorTest, EditingAParameterInTheInspector)
{
    CLogicModule_T* counter = Add("14");
    platform::ui::InspectorRow* row = counter->Parameters[0]->InspectorRow;
    Type(row, "9");
    EXPECT_EQ(counter->Parameters[0]->Value, "9");
    EXPECT_EQ(form->SelectedProgramNode(), counter->Parameters[0]->TreeNode);
    Type(row, "");
    EXPECT_EQ(counter->Parameters[0]->Value, "5");
    EXPECT_EQ(row->Value(), "5");
}

TEST_F(ProgramInspectorTest, DoubleClickOpensTheDetailWindowOfASymbolRow)
{
    CLogicModule_T* gate = Add();
    DoubleClick(gate->Inputs[0]->InspectorRow);
    EXPECT_EQ(gate->DetailForm, nullptr) << "an input row only edits its value";
    DoubleClick(gate->InspectorRow);
    ASSERT_NE(gate->DetailForm, nullptr);
    QMdiSubWindow* frame = FrameOf(gate);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(form->m_DetailForms.size(), 1u);
    EXPECT_EQ(frame->windowTitle().toStdString(), gate->TreeNode->Caption());

    // Open again from far down the panel, minimised: restored and scrolled to.
    form->Frame51->SetHorzScrollPos(0);
    form->Frame51->SetVertScrollPos(0);
    gate->DetailForm->MoveTo(600, 700);
    frame->showMinimized();
    DoubleClick(gate->InspectorRow);
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(form->m_DetailForms.size(), 1u);
    EXPECT_EQ(form->Frame51->HorzScrollPos(), 600);
    EXPECT_EQ(form->Frame51->VertScrollPos(), 700);

    // A window pushed off the panel comes to the visible top-left corner.
    gate->DetailForm->MoveTo(-40, 50);
    DoubleClick(gate->InspectorRow);
    EXPECT_EQ(frame->pos(), QPoint(form->Frame51->HorzScrollPos(), form->Frame51->VertScrollPos()));
}

TEST_F(ProgramInspectorTest, DoubleClickOnADeviceSymbolOrAHeading)
{
    CLogicModule_T* gate = Add();
    // A device symbol hangs outside the program, below the first row.
    std::unique_ptr<CLogicModule_T> device(g_pProject->CreateLogicModule("12"));
    device->AttachToTree(g_pProgramTreeMgr->AddNode(form->ProViewTree.First(), std::string()),
                         g_pProgramInspectorMgr->AddCategoryRow(form->dxInspectorProViewRow1, std::string()));
    DoubleClick(device->InspectorRow);
    EXPECT_EQ(form->SelectedProgramNode(), device->TreeNode);
    ASSERT_NE(device->DetailForm, nullptr);
    EXPECT_TRUE(FrameOf(device.get())->isVisible());

    // The heading opens nothing, not even the window of what was selected before.
    Press(gate->InspectorRow);
    DoubleClick(form->dxInspectorProViewRow1);
    EXPECT_EQ(gate->DetailForm, nullptr);
    EXPECT_EQ(form->SelectedProgramNode(), gate->TreeNode);
    device.reset();
    EXPECT_EQ(form->m_DetailForms.size(), 0u);
}

}  // namespace
}  // namespace uitest
