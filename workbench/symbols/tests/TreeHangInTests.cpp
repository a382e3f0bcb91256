// Hanging a symbol into the program tree and the inspector, and the symbol's caption.

#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using platform::ui::InspectorRow;
using platform::ui::TreeNode;
using Strings = std::vector<std::string>;

namespace {

// A symbol with parameters on its third input and on output 0 and 2, and two own parameters.
constexpr const char* kMixerDefinition =
    "<Module ID=\"40\" Caption=\"MIX\" ImageID=\"11\">\r\n"
    "<IOS>\r\n"
    "<Inputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"A\" SignalType=\"1\"/>\r\n"
    "<IO StartPos=\"1\" BaseStr=\"B\" SignalType=\"2\"/>\r\n"
    "<IO StartPos=\"2\" BaseStr=\"C\" SignalType=\"3\">\r\n"
    "<Parameter DataType=\"1\" BaseStr=\"Lvl\" DefaultValue=\"3\"/>\r\n"
    "<Parameter DataType=\"3\" BaseStr=\"Day\" DefaultValue=\"24/01/01\"/>\r\n"
    "</IO>\r\n"
    "</Inputs>\r\n"
    "<Outputs>\r\n"
    "<IO StartPos=\"0\" BaseStr=\"Q\" SignalType=\"0\">\r\n"
    "<Parameter DataType=\"4\" BaseStr=\"T\" DefaultValue=\"07:30\"/>\r\n"
    "</IO>\r\n"
    "<IO StartPos=\"2\" BaseStr=\"R\" SignalType=\"1\">\r\n"
    "<Parameter DataType=\"0\" BaseStr=\"Hidden\" DefaultValue=\"1.5\"/>\r\n"
    "</IO>\r\n"
    "</Outputs>\r\n"
    "</IOS>\r\n"
    "<Parameters>\r\n"
    "<Parameter DataType=\"2\" BaseStr=\"Name\" StartPos=\"0\" DefaultValue=\"x\"/>\r\n"
    "<Parameter DataType=\"7\" BaseStr=\"Odd\" StartPos=\"1\" DefaultValue=\"y\"/>\r\n"
    "</Parameters>\r\n"
    "</Module>\r\n";

// Adds nothing to SymbolTest; the separate type only gives these tests a suite name of their own.
class TreeHangInTest : public SymbolTest {};

TEST_F(TreeHangInTest, SymbolGetsInputsAndOutputsChildren)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(symbol);

    TreeNode* node = symbol->TreeNode;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Parent(), logicNode);
    // A node carries one typed data pointer. Asking for the type it was given returns the object
    // and asking for another type returns null, which is how a symbol's node is told from a
    // field's node.
    EXPECT_EQ(node->DataAs<CLogicModule_T>(), symbol);
    EXPECT_EQ(node->DataAs<CIO_T>(), nullptr);
    EXPECT_EQ(node->ImageIndex(), 7);
    EXPECT_EQ(node->SelectedIndex(), 7);
    EXPECT_EQ(ChildCaptions(node), (Strings{"Inputs", "Outputs"}));
    EXPECT_EQ(symbol->InputsNode, node->Child(0));
    EXPECT_EQ(symbol->OutputsNode, node->Child(1));
    // No field and no symbol parameter exists here, so the third heading is not made and both of
    // its pointers stay null.
    EXPECT_EQ(symbol->ParametersNode, nullptr);
    EXPECT_EQ(symbol->ParametersRow, nullptr);
    // A heading uses two different images, 0 normally and 1 when selected. Symbol and field nodes
    // use the same image for both states.
    for (TreeNode* heading : {symbol->InputsNode, symbol->OutputsNode}) {
        EXPECT_EQ(heading->ImageIndex(), 0);
        EXPECT_EQ(heading->SelectedIndex(), 1);
    }

    CIO_T* in = symbol->Inputs[0];
    ASSERT_NE(in->TreeNode, nullptr);
    EXPECT_EQ(in->TreeNode->Parent(), symbol->InputsNode);
    EXPECT_EQ(in->TreeNode->DataAs<CIO_T>(), in);
    EXPECT_EQ(in->TreeNode->DataAs<CLogicModule_T>(), nullptr);
    EXPECT_EQ(in->TreeNode->ImageIndex(), 30);
    // The tree joins a field's name and its value with "::". Nothing is bound yet, so the part
    // behind it is empty. The inspector keeps the two apart, as Caption and Value.
    EXPECT_EQ(in->TreeNode->Caption(), "In1::");
    EXPECT_EQ(symbol->Outputs[0]->TreeNode->Caption(), "Out::");

    // The inspector mirrors the tree.
    InspectorRow* row = symbol->InspectorRow;
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Parent(), logicRow);
    EXPECT_EQ(ChildCaptions(row), (Strings{"Inputs", "Outputs"}));
    EXPECT_TRUE(symbol->InputsRow->IsCategory());
    EXPECT_EQ(in->InspectorRow->Parent(), symbol->InputsRow);
    EXPECT_EQ(in->InspectorRow->Caption(), "In1");
    EXPECT_EQ(in->InspectorRow->Value(), "");
    EXPECT_FALSE(in->InspectorRow->IsCategory());

    // "*!*" marks a symbol without a complete field, and 1 is its number among the program items.
    // No name is set, so the caption ends after "AND" without a further separator.
    EXPECT_EQ(node->Caption(), "*!* 1 : AND");
    EXPECT_EQ(row->Caption(), "*!* 1 : AND");
}

// Checks which image each signal type and each parameter data type leads to. Inputs, outputs and
// parameters all come from kMixerDefinition, whose SignalType and DataType attributes select the
// rows of the table.
TEST_F(TreeHangInTest, ImagesFollowSignalAndDataTypes)
{
    CLogicModule_T* symbol = Load(kMixerDefinition);
    Place(symbol);
    const struct {
        const TreeNode* node;
        int image;
    } cases[] = {
        {symbol->Inputs[0]->TreeNode, 22},                  // analog
        {symbol->Inputs[1]->TreeNode, 35},                  // serial
        {symbol->Inputs[2]->TreeNode, 36},                  // any type
        {symbol->Outputs[0]->TreeNode, 30},                 // digital
        {symbol->Inputs[2]->Parameters[0]->TreeNode, 32},   // integer
        {symbol->Inputs[2]->Parameters[1]->TreeNode, 29},   // date
        {symbol->Outputs[0]->Parameters[0]->TreeNode, 38},  // time
        {symbol->Parameters[0]->TreeNode, 29},              // text
        {symbol->Parameters[1]->TreeNode, -1},              // unknown type: no image
    };
    for (const auto& c : cases) {
        // The null check has to come first, because the trace on the next line already reads the
        // node's caption.
        ASSERT_NE(c.node, nullptr);
        SCOPED_TRACE(c.node->Caption());
        EXPECT_EQ(c.node->ImageIndex(), c.image);
        EXPECT_EQ(c.node->SelectedIndex(), c.image);
    }
}

// The order of the parameter rows runs by field position first and definition order second:
// position 0 gives T, position 1 has no parameters, position 2 gives Lvl and Day, and then follow
// Name and Odd.
TEST_F(TreeHangInTest, ParametersAreHungInPositionOrderBeforeOwnParameters)
{
    CLogicModule_T* symbol = Load(kMixerDefinition);
    Place(symbol);

    EXPECT_EQ(ChildCaptions(symbol->TreeNode), (Strings{"Inputs", "Outputs", "Parameters"}));
    EXPECT_EQ(ChildCaptions(symbol->InspectorRow), (Strings{"Inputs", "Outputs", "Parameters"}));
    EXPECT_EQ(symbol->ParametersNode->ImageIndex(), 0);
    EXPECT_EQ(symbol->ParametersNode->SelectedIndex(), 1);
    // Output 0's parameter (position 0), input 2's (position 2; output 2's are not shown), then the
    // symbol's own.
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode),
              (Strings{"T::07:30", "Lvl::3", "Day::24/01/01", "Name::x", "Odd::y"}));
    EXPECT_EQ(ChildCaptions(symbol->ParametersRow), (Strings{"T", "Lvl", "Day", "Name", "Odd"}));
    // Row 1 is Lvl, with its default value 3. The tree shows the same pair as "Lvl::3".
    EXPECT_EQ(symbol->ParametersRow->Child(1)->Value(), "3");
    // StartPos is the index in the list, so R sits at Outputs[2] and slot 1 between it and Q stays
    // null. R's own parameter is left out of the tree, and its node pointer stays null to show
    // that.
    EXPECT_EQ(symbol->Outputs[2]->Parameters[0]->TreeNode, nullptr);
    EXPECT_EQ(symbol->Parameters[0]->TreeNode->DataAs<CData_T>(), symbol->Parameters[0]);

    // Null positions make no node.
    EXPECT_EQ(ChildCaptions(symbol->OutputsNode), (Strings{"Q::", "R::"}));
}

// The definition has no Parameters section of its own, so the heading can only come from the
// parameter of input C. It also has no outputs, yet the Outputs heading is still made.
TEST_F(TreeHangInTest, ParametersNodeIsMadeWhenOnlyAFieldHasParameters)
{
    CLogicModule_T* symbol = Load(
        "<Module ID=\"1\" Caption=\"P\"><IOS><Inputs>"
        "<IO StartPos=\"0\" BaseStr=\"A\"/><IO StartPos=\"1\" BaseStr=\"B\"/>"
        "<IO StartPos=\"2\" BaseStr=\"C\"><Parameter DataType=\"1\" BaseStr=\"K\"/></IO>"
        "</Inputs></IOS></Module>");
    Place(symbol);
    EXPECT_EQ(ChildCaptions(symbol->TreeNode), (Strings{"Inputs", "Outputs", "Parameters"}));
    // K has no DefaultValue, so nothing follows the "::".
    EXPECT_EQ(ChildCaptions(symbol->ParametersNode), (Strings{"K::"}));
    EXPECT_EQ(ChildCaptions(symbol->InputsNode), (Strings{"A::", "B::", "C::"}));
}

TEST_F(TreeHangInTest, NullNodeDoesNothing)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    // The count is taken before the call, so a node that was made and then left unattached would
    // show up as a difference.
    const int nodes = ProgramTree().Count();
    // A valid row does not help when the node is null: neither the tree nor the inspector side is
    // attached.
    symbol->AttachToTree(nullptr, logicRow);
    EXPECT_EQ(symbol->TreeNode, nullptr);
    EXPECT_EQ(symbol->InspectorRow, nullptr);
    EXPECT_EQ(ProgramTree().Count(), nodes);
}

// Walks one symbol through its caption parts: comment mark, incomplete mark, number, caption and
// name. Two symbols are placed before it, so its number is 3.
TEST_F(TreeHangInTest, CaptionShowsNumberCaptionNameAndMarks)
{
    CLogicModule_T* first = Load(kAndDefinition);
    CLogicModule_T* second = Load(kAndDefinition);
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(first);
    Place(second);
    Place(symbol);

    // The setter refreshes the caption itself; the node is read directly here, without a call of
    // GetTreeCaption.
    symbol->SetName("gate1");
    EXPECT_EQ(symbol->TreeNode->Caption(), "*!* 3 : AND : gate1");
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(Form().mSave.Enabled);

    // The comment mark goes in front of the incomplete mark, with no space between them. The
    // device test below accepts both orders when it reads a caption back.
    symbol->SetCommentOut(true);
    EXPECT_EQ(symbol->TreeNode->Caption(), "//*!* 3 : AND : gate1");
    EXPECT_EQ(symbol->InspectorRow->Caption(), "//*!* 3 : AND : gate1");

    symbol->SetCommentOut(false);
    EXPECT_EQ(symbol->TreeNode->Caption(), "*!* 3 : AND : gate1");

    // A bound field without empty parameter values makes the symbol complete.
    Bind(symbol->Inputs[0], "sig");
    // GetTreeCaption builds the text anew from the symbol's present state and returns it, so the
    // binding made just before is already seen.
    EXPECT_EQ(symbol->GetTreeCaption(), "3 : AND : gate1");
    // An empty name takes its separator along: "3 : AND : gate1" becomes "3 : AND".
    symbol->SetName("");
    EXPECT_EQ(symbol->TreeNode->Caption(), "3 : AND");

    // Program item 1 named gate1.
    first->SetName("gate1");
    Bind(first->Outputs[0], "q");
    EXPECT_EQ(first->GetTreeCaption(), "1 : AND : gate1");
}

TEST_F(TreeHangInTest, CommentOutMarksModifiedOnlyOnChange)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(symbol);
    // The flag is cleared after placing, so what follows shows the effect of SetCommentOut alone.
    // The first call sets the value the symbol already has and must leave the flag down.
    project->SetModified(false);
    symbol->SetCommentOut(false);
    EXPECT_FALSE(project->IsModified());
    symbol->SetCommentOut(true);
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(symbol->IsComment);
}

TEST_F(TreeHangInTest, FieldWithAnEmptyParameterValueIsNotComplete)
{
    CLogicModule_T* symbol = Load(kMixerDefinition);
    Place(symbol);
    CIO_T* c = symbol->Inputs[2];
    // Both parameters of C have default values, 3 and 24/01/01, so binding a signal is enough to
    // make the field complete. One complete field is enough for the whole symbol; A and B are
    // still unbound.
    Bind(c, "level");
    EXPECT_TRUE(c->IsComplete());
    EXPECT_EQ(symbol->GetTreeCaption(), "1 : MIX");

    // Emptying Day alone makes C incomplete although its signal is still bound. As no other field
    // is complete, the incomplete mark returns to the caption.
    c->Parameters[1]->Value.clear();
    EXPECT_FALSE(c->IsComplete());
    EXPECT_FALSE(symbol->HasCompleteIO());
    EXPECT_EQ(symbol->GetTreeCaption(), "*!* 1 : MIX");

    // An output counts when no input is complete.
    Bind(symbol->Outputs[0], "q");
    EXPECT_TRUE(symbol->HasCompleteIO());
}

TEST_F(TreeHangInTest, SymbolWithoutNodeHasNoNumber)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    // Without a node the number is empty but its separators stay: "*!*", a space, nothing, then "
    // : AND", which gives two spaces in a row. Once a field is complete the mark goes together
    // with its own space.
    EXPECT_EQ(symbol->GetTreeCaption(), "*!*  : AND");
    Bind(symbol->Inputs[0], "a");
    EXPECT_EQ(symbol->GetTreeCaption(), " : AND");
}

// A device symbol's caption takes its first part from the text already on the node, not from a
// number. The marks in front are dropped, the text up to the first " : " is kept, and the symbol's
// caption and name are put behind it.
TEST_F(TreeHangInTest, DeviceSymbolKeepsTheDevicePartOfItsNode)
{
    const struct {
        const char* nodeText;
        const char* name;
        bool comment;
        const char* caption;
    } cases[] = {
        {"Port1 : old", "", false, "Port1 : IR"},
        {"Port1 : old : older", "tv", false, "Port1 : IR : tv"},
        {"Port1", "", false, "Port1 : IR"},
        {"*!* //Port1 : old", "", false, "Port1 : IR"},
        {"//*!* Port1 : old", "", false, "Port1 : IR"},
        {"Port1 : old", "", true, "//Port1 : IR"},
        {"Slot-0A:Port1 : x", "n", true, "//Slot-0A:Port1 : IR : n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nodeText);
        CLogicModule_T* symbol =
            Load("<Module ID=\"2\" Caption=\"IR\"><IOS><Inputs><IO StartPos=\"0\"/></Inputs></IOS></Module>");
        MakeDeviceSymbol(symbol);
        TreeNode* node = g_pProgramTreeMgr->AddNode(nullptr, std::string());
        InspectorRow* row = g_pProgramInspectorMgr->AddCategoryRow(nullptr, std::string());
        symbol->AttachToTree(node, row);
        // The text is set after attaching, so the refresh below starts from exactly this caption.
        node->SetCaption(c.nodeText);
        // The fields are written directly because the setters would refresh the caption in
        // between.
        symbol->Name = c.name;
        symbol->IsComment = c.comment;
        // For "Slot-0A:Port1 : x" the colon without spaces is no separator, so "Slot-0A:Port1" is
        // kept, "x" is replaced by "IR" and "n" follows. Nothing is bound in these cases, yet no
        // "*!*" appears: device captions go without it.
        EXPECT_EQ(symbol->GetTreeCaption(), c.caption);
        EXPECT_EQ(node->Caption(), c.caption);
        EXPECT_EQ(row->Caption(), c.caption);
        // Refreshing again gives the same text.
        EXPECT_EQ(symbol->GetTreeCaption(), c.caption);
    }
}

TEST_F(TreeHangInTest, CaptionReachesTheDetailWindow)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(symbol);
    symbol->ShowDetailForm();
    ASSERT_EQ(formLogs.size(), 1u);
    // The window was opened before the name changed, so the new caption has to be passed on to it
    // and not only read when it opens.
    symbol->SetName("g");
    EXPECT_EQ(formLogs[0]->caption, "*!* 1 : AND : g");
}

TEST_F(TreeHangInTest, AttachingRenumbersTheFollowingItems)
{
    CLogicModule_T* a = Load(kAndDefinition);
    CLogicModule_T* b = Load(kAndDefinition);
    Place(a);
    Place(b);
    // A node put before the others shifts their numbers once it is attached.
    CLogicModule_T* c = Load(kAndDefinition);
    // The new node goes in front of the first one, so the items a and b move down by one. The
    // attach call below is what brings all captions up to date.
    TreeNode* node = g_pProgramTreeMgr->InsertNode(logicNode->Child(0), std::string());
    InspectorRow* row = ProgramInspector().InsertTopRow(logicRow->Child(0), std::string());
    row->SetCategory(true);
    c->AttachToTree(node, row);
    EXPECT_EQ(c->TreeNode->Caption(), "*!* 1 : AND");
    EXPECT_EQ(a->TreeNode->Caption(), "*!* 2 : AND");
    EXPECT_EQ(b->TreeNode->Caption(), "*!* 3 : AND");
    // The inspector rows are renumbered along with the tree nodes.
    EXPECT_EQ(b->InspectorRow->Caption(), "*!* 3 : AND");
}

}  // namespace
