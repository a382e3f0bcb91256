// The idle pass of the window over a real program: node kinds of the program tree, the program
// view's and a detail window's Cut/Copy/Paste, and a detail window that goes away.

#include "UiTestFixture.h"

#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/ui/ProgramNodeKinds.h"

namespace uitest {
namespace {

class ProgramViewIdleTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        MakeWindow();
        OpenProject(WriteProjectFile("a.QVZ", "A"));
        g_pProject->SetHost(std::make_unique<TestHost>(*g_pProject));
        folder.WriteFile("LogicModules/Logic312.CMX", kTestSymbolDefinition);
        symbol = g_pProject->CreateLogicModule("12");
        ASSERT_NE(symbol, nullptr);
        g_pProject->AddLogicModule(symbol, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(symbol->TreeNode, nullptr);
        input = symbol->Inputs.at(0);
        ASSERT_NE(input, nullptr);
    }

    bool CutCopy()
    {
        form->ApplicationIdle();
        EXPECT_EQ(Enabled("mCut"), Enabled("mCopy"));
        return Enabled("mCopy");
    }

    bool Paste()
    {
        form->ApplicationIdle();
        return Enabled("mPaste");
    }

    CLogicModule_T* symbol = nullptr;  // owned by the project
    CIO_T* input = nullptr;
};

TEST_F(ProgramViewIdleTest, NodeKinds)
{
    EXPECT_EQ(ClassifyProgramNode(nullptr), TProgramNodeKind::None);
    EXPECT_EQ(ClassifyProgramNode(symbol->TreeNode), TProgramNodeKind::Symbol);
    EXPECT_EQ(ClassifyProgramNode(input->TreeNode), TProgramNodeKind::UnboundIO);
    EXPECT_EQ(ClassifyProgramNode(symbol->InputsNode), TProgramNodeKind::Other);
    EXPECT_EQ(ClassifyProgramNode(g_pProject->GetLogicNode()), TProgramNodeKind::Other);
    EXPECT_TRUE(IsModuleNode(symbol->TreeNode));
    EXPECT_TRUE(IsIONode(input->TreeNode));
    EXPECT_FALSE(IsParameterNode(input->TreeNode));
    EXPECT_FALSE(IsIONode(symbol->InputsNode));

    ASSERT_EQ(symbol->ConnectSignal(input, "s1"), 0);
    EXPECT_EQ(ClassifyProgramNode(input->TreeNode), TProgramNodeKind::BoundIO);
}

TEST_F(ProgramViewIdleTest, ProgramViewEnablesByTheSelectedNode)
{
    form->m_EditFocus = 1;
    form->SelectProgramNode(symbol->TreeNode);
    EXPECT_TRUE(CutCopy());
    form->SelectProgramNode(input->TreeNode);
    EXPECT_FALSE(CutCopy()) << "a field without a signal";
    ASSERT_EQ(symbol->ConnectSignal(input, "s1"), 0);
    EXPECT_TRUE(CutCopy());

    g_pClipboard->AddSignalName("s2");
    EXPECT_TRUE(Paste());
    form->m_EditFocus = 0;
    EXPECT_FALSE(Paste());
    g_pClipboard->Clear();
}

TEST_F(ProgramViewIdleTest, DetailWindowEnablesByItsCurrentField)
{
    symbol->ShowDetailForm();
    ASSERT_NE(symbol->DetailForm, nullptr);
    form->SetActiveDetailForm(symbol->DetailForm.get());
    EXPECT_EQ(form->m_EditFocus, 2);
    EXPECT_TRUE(CutCopy());

    // A new window makes the first input current; start from none.
    symbol->ClearSelection();
    symbol->CurrentIO = nullptr;
    g_pClipboard->AddSignalName("s2");
    EXPECT_FALSE(Paste()) << "no current field";
    symbol->SelectIO(input);
    EXPECT_TRUE(Paste());

    // The window goes with its symbol: nothing points at it any more.
    ASSERT_TRUE(g_pProject->DeleteLogicModule(symbol));
    symbol = nullptr;
    EXPECT_EQ(form->m_pActiveDetailForm, nullptr);
    EXPECT_TRUE(form->m_DetailForms.empty());
    EXPECT_FALSE(CutCopy());
    EXPECT_FALSE(Paste());
    g_pClipboard->Clear();
}

}  // namespace
}  // namespace uitest
