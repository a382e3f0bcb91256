/*
 * Checks how rows are made in the program inspector and how they are tied to the nodes of the
 * program tree. The first tests build rows in an inspector of their own and look at place, kind
 * and numbering. The later ones load symbols through the shared fixtures, which fill tree and
 * inspector together, and then look up the node from the row and the row from the node. That link
 * must hold whatever the captions or the order of the rows, and a row or node without a partner
 * must give null.
 */
#include "workbench/config/CProgramInspectorMgr.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CInterSubObject.h"
#include "workbench/config/CRIOPort.h"
#include "workbench/config/tests/DeviceTestFixture.h"
#include "workbench/symbols/CData.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::ui::Inspector;
using platform::ui::InspectorRow;
using platform::ui::TreeNode;

namespace {

using Strings = std::vector<std::string>;

Strings TopLevel(const Inspector& inspector)
{
    Strings captions;
    for (int i = 0; i < inspector.TopLevelCount(); ++i) {
        captions.push_back(inspector.TopLevel(i)->Caption());
    }
    return captions;
}

TEST(ProgramInspectorMgr, InsertTopRowInsertsBeforeOrAppends)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    // A null first argument appends; otherwise the new row goes in front of the given one. The
    // list grows as Signal List; Logic, Signal List; NetWork Modules, Logic, Signal List; and the
    // last call adds at the end.
    InspectorRow* signalList = mgr.InsertTopRow(nullptr, "Signal List");
    InspectorRow* logic = mgr.InsertTopRow(signalList, "Logic");
    mgr.InsertTopRow(logic, "NetWork Modules");
    mgr.InsertTopRow(nullptr, "Last");
    EXPECT_EQ(TopLevel(inspector), (Strings{"NetWork Modules", "Logic", "Signal List", "Last"}));
    for (int i = 0; i < inspector.TopLevelCount(); ++i) {
        EXPECT_TRUE(inspector.TopLevel(i)->IsCategory());
    }
}

TEST(ProgramInspectorMgr, CategoryGroupAndValueRows)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    InspectorRow* parent = mgr.InsertTopRow(nullptr, "Logic");
    InspectorRow* category = mgr.AddCategoryRow(parent, "Inputs");
    InspectorRow* group = mgr.AddGroupRow(parent, "New Sub Group");
    InspectorRow* value = mgr.AddValueRow(category, "In1", "");
    InspectorRow* filled = mgr.AddValueRow(category, "In2", "sig");
    EXPECT_TRUE(category->IsCategory());
    EXPECT_TRUE(group->IsCategory());
    EXPECT_EQ(group->Parent(), parent);
    // Category and group rows share one list of children, so the group made after Inputs has index
    // 1.
    EXPECT_EQ(group->Index(), 1);
    EXPECT_FALSE(value->IsCategory());
    EXPECT_EQ(value->Value(), "");
    EXPECT_EQ(filled->Caption(), "In2");
    EXPECT_EQ(filled->Value(), "sig");
    EXPECT_EQ(filled->Parent(), category);
}

TEST(ProgramInspectorMgr, ValueRowAfterAGivenRow)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    InspectorRow* parent = mgr.InsertTopRow(nullptr, "Inputs");
    InspectorRow* a = mgr.AddValueRow(parent, "a", "");
    InspectorRow* c = mgr.AddValueRow(parent, "c", "");
    // Row c already exists, so b has to be put between two rows. The next call covers the other
    // case, where the given row is the last child and the new one ends the list.
    InspectorRow* b = mgr.InsertValueRowAfter(a, "b", "v");
    InspectorRow* d = mgr.InsertValueRowAfter(c, "d", "");
    ASSERT_NE(b, nullptr);
    ASSERT_NE(d, nullptr);
    Strings captions;
    for (int i = 0; i < parent->Count(); ++i) {
        captions.push_back(parent->Child(i)->Caption());
    }
    EXPECT_EQ(captions, (Strings{"a", "b", "c", "d"}));
    EXPECT_EQ(b->Value(), "v");
    EXPECT_FALSE(b->IsCategory());
    // Without a row to follow there is no parent to insert under, so the result is null.
    EXPECT_EQ(mgr.InsertValueRowAfter(nullptr, "x", ""), nullptr);
}

// The numbered rows count for the whole run, across projects.
class NumberedRowTest : public symboltest::SymbolTest {};

TEST_F(NumberedRowTest, NumbersGoOnAfterAProjectSwitch)
{
    InspectorRow* first = ProgramInspector().RowAt(0);
    ASSERT_EQ(first, Form().dxInspectorProViewRow1);
    Strings captions;
    for (int i = 0; i < 3; ++i) {
        // As long as the inspector has a first row, a numbered row becomes its direct child; the
        // rows do not nest in each other.
        InspectorRow* row = g_pProgramInspectorMgr->AddNumberedRow();
        EXPECT_EQ(row->Parent(), first);
        EXPECT_TRUE(row->IsCategory());
        captions.push_back(row->Caption());
    }
    EXPECT_EQ(captions, (Strings{"0", "1", "2"}));

    // Close the project (its rows go) and open another.
    first->Child(0)->Delete();
    project.reset();
    // The old project is destroyed before the new one is made. g_pProject does not own the
    // project, so it has to be pointed at the new object by hand.
    project = std::make_unique<CProject_T>();
    g_pProject = project.get();
    // The number comes from a counter in the manager and not from the rows present: three rows
    // were made as 0, 1 and 2, so the next is 3 even after a row was deleted.
    EXPECT_EQ(g_pProgramInspectorMgr->AddNumberedRow()->Caption(), "3");
}

TEST(ProgramInspectorMgr, NumberedRowInAnEmptyInspectorGoesToTheTopLevel)
{
    Inspector inspector;
    CProgramInspectorMgr_T mgr(inspector);
    // There is no first row to go under yet, so this one goes to the top level. It is then the
    // first row itself, and the next call puts its row below it. This manager starts at 0 again,
    // since each manager keeps its own count.
    InspectorRow* row = mgr.AddNumberedRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Parent(), nullptr);
    EXPECT_EQ(row->Caption(), "0");
    EXPECT_EQ(mgr.AddNumberedRow()->Parent(), row);
}

// ---- rows and nodes ----

// Every node of the tree that has a row finds its way back from that row.
void ExpectRoundTrips(const platform::ui::Tree& tree)
{
    // Counts the nodes that have a row. Nodes without one are skipped, so without the final check
    // the loop would also pass on a tree where no link works at all.
    int linked = 0;
    for (int i = 1; i < tree.Count(); ++i) {  // 0 is the fixed first node, whose row is a heading only
        TreeNode* node = tree.NodeAt(i);
        InspectorRow* row = FindRowForNode(node);
        if (row != nullptr) {
            ++linked;
            EXPECT_EQ(FindNodeForRow(row), node) << "node " << i << " \"" << node->Caption() << "\"";
        }
    }
    EXPECT_GT(linked, 0);
}

// A symbol with a parameter of its own and an input with a parameter.
constexpr const char* kTimerDefinition =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"30\" Caption=\"Timer\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"Go\" SignalType=\"0\">\r\n"
    "<Parameter DataType=\"0\" BaseStr=\"Delay\" DefaultValue=\"1\"/>\r\n</IO>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Done\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n<Parameters>\r\n<Parameter DataType=\"0\" StartPos=\"0\" BaseStr=\"Mode\" DefaultValue=\"0\"/>\r\n"
    "</Parameters>\r\n</Module>\r\n";

class RowLinkTest : public symboltest::SymbolTest {};

TEST_F(RowLinkTest, RowsFindTheirNodesWhateverTheCaptions)
{
    // This definition has parameters both on the symbol and on its input, so the test reaches rows
    // at each of these depths.
    CLogicModule_T* timer = Load(kTimerDefinition);
    ASSERT_NE(timer, nullptr);
    Place(timer);
    auto [first, firstRow] = AddGroup("1:A", logicNode, logicRow);
    auto [second, secondRow] = AddGroup("2:B", logicNode, logicRow);
    // Both symbols come from the same definition, so their inputs have equal captions too.
    // Together with the caption X given to both below, a search by caption could not tell one from
    // the other.
    CLogicModule_T* one = Load(symboltest::kAndDefinition);
    CLogicModule_T* two = Load(symboltest::kAndDefinition);
    Place(one, first, firstRow);
    Place(two, second, secondRow);
    // The same caption in both groups, and a name that holds "::".
    one->TreeNode->SetCaption("X");
    one->InspectorRow->SetCaption("X");
    two->TreeNode->SetCaption("X");
    two->InspectorRow->SetCaption("X");
    timer->SetName("a::b");
    // Signals: the tree sorts them by name, the rows stay in the order they were made.
    ASSERT_EQ(one->ConnectSignal(one->Inputs[0], "zeta"), 0);
    // The test depends on this order: zeta is connected first, so its row comes first, while the
    // sorted tree puts alpha first. The two asserts after this make sure the orders really differ;
    // otherwise a match by position would pass unnoticed.
    ASSERT_EQ(two->ConnectSignal(two->Inputs[0], "alpha"), 0);
    ASSERT_EQ(project->GetSignalListNode()->FirstChild()->Caption(), "alpha");
    ASSERT_EQ(project->GetSignalListRow()->FirstChild()->Caption(), "zeta");

    EXPECT_EQ(FindNodeForRow(two->Inputs[0]->InspectorRow), two->Inputs[0]->TreeNode);
    EXPECT_EQ(FindNodeForRow(one->Inputs[0]->InspectorRow), one->Inputs[0]->TreeNode);
    EXPECT_EQ(FindNodeForRow(timer->InspectorRow), timer->TreeNode);
    EXPECT_EQ(FindNodeForRow(timer->ParametersRow), timer->ParametersNode);
    EXPECT_EQ(FindNodeForRow(timer->Parameters[0]->InspectorRow), timer->Parameters[0]->TreeNode);
    EXPECT_EQ(FindNodeForRow(timer->Inputs[0]->Parameters[0]->InspectorRow), timer->Inputs[0]->Parameters[0]->TreeNode);
    EXPECT_EQ(FindNodeForRow(secondRow), second);
    EXPECT_EQ(FindNodeForRow(logicRow), logicNode);
    // The first row is zeta and the first node is alpha, so going by index would give the wrong
    // signal.
    EXPECT_EQ(FindNodeForRow(project->GetSignalListRow()->FirstChild()), project->FindSignal("zeta")->TreeNode);
    EXPECT_EQ(FindRowForNode(project->GetSignalListNode()), project->GetSignalListRow());
    ExpectRoundTrips(ProgramTree());
}

TEST_F(RowLinkTest, RowsWithoutANode)
{
    // The first row is a heading; a row nobody made a node for; no row at all.
    EXPECT_EQ(FindRowForNode(ProgramTree().First()), Form().dxInspectorProViewRow1);
    // The link is one-sided here: the first node has this row, but the row leads to no node.
    EXPECT_EQ(FindNodeForRow(Form().dxInspectorProViewRow1), nullptr);
    InspectorRow* loose = g_pProgramInspectorMgr->AddCategoryRow(logicRow, "loose");
    EXPECT_EQ(FindNodeForRow(loose), nullptr);
    // The search does not climb to a parent for an answer: logicRow further up has a node, yet the
    // row below loose gives null.
    EXPECT_EQ(FindNodeForRow(g_pProgramInspectorMgr->AddValueRow(loose, "under loose", "")), nullptr);
    EXPECT_EQ(FindNodeForRow(nullptr), nullptr);
    EXPECT_EQ(FindRowForNode(nullptr), nullptr);
    // A node whose object keeps another node has no row of that object.
    CLogicModule_T* symbol = Load(symboltest::kAndDefinition);
    Place(symbol);
    TreeNode* impostor = g_pProgramTreeMgr->AddNode(logicNode, "impostor");
    // The node points to the symbol, but the symbol's own TreeNode is the one made by Place. A row
    // is given only if both sides agree; going by the node's data alone would return the symbol's
    // row for two nodes.
    impostor->SetData(symbol);
    EXPECT_EQ(FindRowForNode(impostor), nullptr);
    EXPECT_EQ(FindNodeForRow(symbol->InspectorRow), symbol->TreeNode);
}

// Device symbols hang under their card, in the tree and in the inspector.
class DeviceRowLinkTest : public devicetest::DeviceTest {};

TEST_F(DeviceRowLinkTest, DeviceSymbolRowsFindTheirNodes)
{
    // Written before LoadHost, because the element with ID 12 is resolved to this file while the
    // host loads.
    folder.WriteFile("LogicModules/Logic12.CMX",
                     "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
                     "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
                     "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
                     "</IOS>\r\n</Module>\r\n");
    LoadHost(
        "<Object ID=\"0\" DeviceName=\"Amp\" type=\"0\" slot=\"1\">\r\n"
        "<SubObject ID=\"1\" type=\"0\" slot=\"1\" DeviceName=\"COM\">\r\n"
        "<Moudle ID=\"12\" IsComment=\"0\" Name=\"\" IRUID=\"\" Visible=\"0\"/>\r\n</SubObject>\r\n"
        "</Object>\r\n");
    auto* card = dynamic_cast<CRIOPort_T*>(Host()->SlotObjects().at(0).get());
    ASSERT_NE(card, nullptr);
    // Loading also enters the symbol in the project's list, which is how the test gets hold of it
    // without going through the port.
    ASSERT_EQ(g_pProject->DeviceModules.size(), 1u);
    CLogicModule_T* symbol = g_pProject->DeviceModules[0];
    ASSERT_NE(symbol->InspectorRow, nullptr);

    EXPECT_EQ(FindNodeForRow(card->GetInspectorRow()), card->GetProgramTreeNode());
    EXPECT_EQ(FindNodeForRow(symbol->InspectorRow), symbol->TreeNode);
    EXPECT_EQ(FindNodeForRow(symbol->Inputs[0]->InspectorRow), symbol->Inputs[0]->TreeNode);
    EXPECT_EQ(FindRowForNode(Host()->GetLogicNode()), Host()->GetLogicRow());
    // The same check as for project symbols, now over the tree of the main form, which holds the
    // host, its card and the symbol.
    ExpectRoundTrips(MainForm->ProViewTree);
}

}  // namespace
