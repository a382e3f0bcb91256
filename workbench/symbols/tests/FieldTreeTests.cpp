// Giving single inputs, outputs and parameters their nodes and rows, as inserting fields does.

#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using platform::ui::InspectorRow;
using platform::ui::TreeNode;
using Strings = std::vector<std::string>;

namespace {

// An expandable input section with one parameter per field.
constexpr const char* kDefinition =
    "<Module ID=\"8\" Caption=\"SEL\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" MaxCount=\"8\"><Parameter DataType=\"1\" BaseStr=\"K\" "
    "DefaultValue=\"0\"/></IO>"
    "</Inputs><Outputs><IO StartPos=\"0\" BaseStr=\"Out\"/></Outputs></IOS></Module>";

// The tests call InsertIntoTree, AttachToTree and SetTreeNode on single fields and values, without
// going through InsertFields, and then compare the tree with the inspector. Fields made by
// NewField are owned by the fixture, because they never enter the symbol's Inputs.
class FieldTreeTest : public SymbolTest {
protected:
    // A symbol with three inputs in the tree.
    CLogicModule_T* PlacedWithThreeInputs()
    {
        CLogicModule_T* symbol = Load(kDefinition);
        // The section loads with one input and grows by two before Place, so that all three get
        // their nodes and rows in the same pass.
        GrowLastSection(symbol, true);
        GrowLastSection(symbol, true);
        Place(symbol);
        return symbol;
    }

    // A field made as inserting makes it: not in the tree yet.
    CIO_T* NewField(CLogicModule_T* symbol, int pos)
    {
        // The position decides the number in the caption: position 1 gives "In2", position 3 gives
        // "In4". The symbol's own fields are not shifted to make room.
        auto* field = new CIO_T(symbol, pos, symbol->InputSections[0]);
        auto* value = new CData_T(field);
        value->Description = symbol->InputSections[0]->ParameterTemplates[0];
        value->Value = "9";
        field->Parameters.push_back(value);
        m_loose.emplace_back(field);
        return field;
    }

    void TearDown() override
    {
        // The loose fields refer to the symbol and its section, and may have nodes and rows in the
        // tree. They have to go before the base class takes its state down.
        m_loose.clear();
        SymbolTest::TearDown();
    }

private:
    std::vector<std::unique_ptr<CIO_T>> m_loose;
};

TEST_F(FieldTreeTest, InsertedFieldGetsNodeAndRowRightAfterTheGivenOnes)
{
    CLogicModule_T* symbol = PlacedWithThreeInputs();
    CIO_T* first = symbol->Inputs[0];
    CIO_T* field = NewField(symbol, 1);
    // Taken before the insertion, so that the check at the end can show that no parameter node was
    // added.
    const int parameterNodes = symbol->ParametersNode->Count();

    // The node and row passed in are the neighbours to follow, not the parents. The new entries
    // land at index 1 under the same parents, directly behind the first input.
    ASSERT_TRUE(field->InsertIntoTree(first->TreeNode, first->InspectorRow));
    EXPECT_EQ(field->TreeNode->Parent(), symbol->InputsNode);
    EXPECT_EQ(field->TreeNode->Index(), 1);
    EXPECT_EQ(field->InspectorRow->Parent(), symbol->InputsRow);
    EXPECT_EQ(field->InspectorRow->Index(), 1);
    EXPECT_EQ(field->TreeNode->DataAs<CIO_T>(), field);
    EXPECT_EQ(field->TreeNode->ImageIndex(), 30);
    // "In2" appears twice because only the new field gets a caption here. The old second input
    // keeps its name, as renumbering is not part of InsertIntoTree.
    EXPECT_EQ(ChildCaptions(symbol->InputsNode), (Strings{"In1::", "In2::", "In2::", "In3::"}));
    // The tree and the inspector keep the same order.
    EXPECT_EQ(ChildCaptions(symbol->InputsRow), (Strings{"In1", "In2", "In2", "In3"}));
    // The field's parameters are not hung in this case.
    EXPECT_EQ(symbol->ParametersNode->Count(), parameterNodes);
    EXPECT_EQ(field->Parameters[0]->TreeNode, nullptr);
}

TEST_F(FieldTreeTest, InsertedAfterTheLastFieldItGoesToTheEndWithoutItsParameters)
{
    CLogicModule_T* symbol = PlacedWithThreeInputs();
    CIO_T* last = symbol->Inputs[2];
    CIO_T* field = NewField(symbol, 3);
    // Captions are kept here instead of a count, so a parameter node that was moved or renamed
    // would be noticed as well.
    const Strings parameters = ChildCaptions(symbol->ParametersNode);

    ASSERT_TRUE(field->InsertIntoTree(last->TreeNode, last->InspectorRow));
    EXPECT_EQ(symbol->InputsNode->LastChild(), field->TreeNode);
    EXPECT_EQ(symbol->InputsRow->LastChild(), field->InspectorRow);
    EXPECT_EQ(field->TreeNode->Caption(), "In4::");
    // As in the middle, the parameters are left to the caller: hanging them here would put them
    // behind the symbol's own parameters.
    EXPECT_EQ(field->Parameters[0]->TreeNode, nullptr);
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), parameters);
}

TEST_F(FieldTreeTest, NullNodesAreRefused)
{
    CLogicModule_T* symbol = PlacedWithThreeInputs();
    CIO_T* field = NewField(symbol, 3);
    const int nodes = ProgramTree().Count();
    const int rows = ProgramInspector().Count();
    // A valid row does not make up for a missing node: the call must fail before it creates either
    // one, or tree and inspector would drift apart. The two totals at the end check this for all
    // the calls.
    EXPECT_FALSE(field->InsertIntoTree(nullptr, symbol->Inputs[0]->InspectorRow));
    EXPECT_FALSE(field->AttachToTree(nullptr, symbol->InputsRow));
    EXPECT_FALSE(field->Parameters[0]->InsertIntoTree(nullptr, nullptr));
    EXPECT_FALSE(field->Parameters[0]->AttachToTree(nullptr, symbol->ParametersRow));
    field->SetTreeNode(nullptr, nullptr);
    EXPECT_EQ(field->TreeNode, nullptr);
    EXPECT_EQ(ProgramTree().Count(), nodes);
    EXPECT_EQ(ProgramInspector().Count(), rows);
}

TEST_F(FieldTreeTest, NewNodeAndRowReplaceTheOldOnes)
{
    CLogicModule_T* symbol = PlacedWithThreeInputs();
    CIO_T* field = symbol->Inputs[1];
    const int nodes = ProgramTree().Count();
    // The node is added at the end and without a caption. SetTreeNode has to fill in the text and
    // drop the field's old node, which is why "In2::" ends up behind "In3::".
    TreeNode* node = g_pProgramTreeMgr->AddNode(symbol->InputsNode, std::string());
    InspectorRow* row = g_pProgramInspectorMgr->AddValueRow(symbol->InputsRow, std::string(), std::string());
    field->SetTreeNode(node, row);
    EXPECT_EQ(field->TreeNode, node);
    EXPECT_EQ(ProgramTree().Count(), nodes);  // one made, the old one deleted
    EXPECT_EQ(ChildCaptions(symbol->InputsNode), (Strings{"In1::", "In3::", "In2::"}));
    // Giving the same node again keeps it.
    field->SetTreeNode(node, row);
    EXPECT_EQ(field->TreeNode, node);
    EXPECT_EQ(node->Caption(), "In2::");
}

TEST_F(FieldTreeTest, InsertedParameterFollowsTheGivenOne)
{
    CLogicModule_T* symbol = PlacedWithThreeInputs();
    CData_T* first = symbol->Inputs[0]->Parameters[0];
    // The value refers to the first input but is not added to its Parameters, so the unique_ptr is
    // its owner and can destroy it alone at the end.
    auto value = std::make_unique<CData_T>(symbol->Inputs[0]);
    value->Description = first->Description;
    value->Value = "5";
    value->Index = 1;

    ASSERT_TRUE(value->InsertIntoTree(first->TreeNode, first->InspectorRow));
    EXPECT_EQ(value->TreeNode->Index(), 1);
    EXPECT_EQ(value->InspectorRow->Index(), 1);
    EXPECT_EQ(value->TreeNode->DataAs<CData_T>(), value.get());
    EXPECT_EQ(value->TreeNode->ImageIndex(), 32);
    // The new value shows as "K1::5" beside "K1::0" although its Index is 1: for this parameter
    // the number follows the input it belongs to, not the place in the list.
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"K1::0", "K1::5", "K2::0", "K3::0"}));
    EXPECT_EQ(ChildCaptions(symbol->ParametersRow), (Strings{"K1", "K1", "K2", "K3"}));

    value.reset();  // its node and row go with it
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"K1::0", "K2::0", "K3::0"}));
    EXPECT_EQ(ChildCaptions(symbol->ParametersRow), (Strings{"K1", "K2", "K3"}));
}

}  // namespace
