/*
 * Checks how program-tree nodes are created and placed, and how symbols and groups are numbered,
 * inserted and deleted in a project. The first tests drive the tree manager on a bare tree. The
 * later ones run on a project whose host supplies the Logic node, and build the program in the
 * tree and the inspector side by side. Both views are then turned into indented text and compared,
 * so a change made to only one of them shows up. Groups built by the helper carry plain captions
 * until RenumberProgramItems runs, so that call comes before numbers are compared.
 */
#include "workbench/config/CProgramTreeMgr.h"

#include "platform/ui/InspectorRows.h"
#include "platform/ui/TreeNodes.h"
#include "workbench/config/CProgramInspectorMgr.h"
#include "workbench/config/tests/ConfigTestFixture.h"
#include "workbench/symbols/CIO.h"
#include "workbench/symbols/CLogicModule.h"
#include "workbench/symbols/CSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using platform::ui::InspectorRow;
using platform::ui::Tree;
using platform::ui::TreeNode;

namespace {

std::vector<std::string> TopLevel(const Tree& tree)
{
    std::vector<std::string> captions;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        captions.push_back(tree.TopLevel(i)->Caption());
    }
    return captions;
}

using Strings = std::vector<std::string>;

TEST(ProgramTreeMgr, AddNodeAppendsUnderTheParentOrAtTheTopLevel)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    TreeNode* a = mgr.AddNode(nullptr, "A");
    mgr.AddNode(nullptr, "B");
    TreeNode* child = mgr.AddNode(a, "a1");
    mgr.AddNode(a, "a2");
    EXPECT_EQ(TopLevel(tree), (Strings{"A", "B"}));
    EXPECT_EQ(child->Parent(), a);
    EXPECT_EQ(a->LastChild()->Caption(), "a2");
    // A plain node has no image, which -1 stands for; group nodes get theirs from AddGroupNode.
    EXPECT_EQ(child->ImageIndex(), -1);
}

TEST(ProgramTreeMgr, InsertNodeGoesBeforeTheSibling)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    TreeNode* first = mgr.AddNode(nullptr, "Signal List");
    // The nodes are built back to front, each one inserted before the previous. InsertNode needs
    // no parent argument, as it takes the level from the sibling: top level here, and below Logic
    // for "w" further down.
    TreeNode* logic = mgr.InsertNode(first, "Logic");
    mgr.InsertNode(logic, "NetWork Modules");
    EXPECT_EQ(TopLevel(tree), (Strings{"NetWork Modules", "Logic", "Signal List"}));
    TreeNode* x = mgr.AddNode(logic, "x");
    mgr.InsertNode(x, "w");
    EXPECT_EQ(logic->FirstChild()->Caption(), "w");
}

TEST(ProgramTreeMgr, GroupNodesShowTheGroupImages)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    TreeNode* group = mgr.AddGroupNode(nullptr, "New Sub Group");
    EXPECT_EQ(group->ImageIndex(), 0);
    EXPECT_EQ(group->SelectedIndex(), 1);
    // The manager only creates the node and sets its images. Marking it as a group is a separate
    // step, which AddGroup below does with SetGroupMarker.
    EXPECT_FALSE(group->HasData());
}

TEST(ProgramTreeMgr, BlankNodesGoUnderTheFirstNode)
{
    Tree tree;
    CProgramTreeMgr_T mgr(tree);
    // Without any node the blank node becomes the first node.
    TreeNode* lone = mgr.AddBlankNode();
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->Parent(), nullptr);
    // The tree must be empty again, or the lone blank node would stay the first node and take the
    // blank nodes added next.
    tree.Clear();

    TreeNode* top = mgr.AddNode(nullptr, "Ostrabel Modules");
    mgr.AddNode(nullptr, "Signal List");
    TreeNode* blank1 = mgr.AddBlankNode();
    TreeNode* blank2 = mgr.AddBlankNode();
    // Both blank nodes go to the first top-level node, neither to the last one nor into each
    // other, so the second has index 1.
    EXPECT_EQ(blank1->Parent(), top);
    EXPECT_EQ(blank2->Parent(), top);
    EXPECT_EQ(blank2->Index(), 1);
    EXPECT_EQ(blank1->Caption(), "");
}

// ---- program items: positions, sub-groups ----

constexpr const char* kGate =
    "<?xml version=\"1.0\"?>\r\n<Module ID=\"12\" Caption=\"AND\">\r\n<IOS>\r\n"
    "<Inputs>\r\n<IO StartPos=\"0\" BaseStr=\"In\" SignalType=\"0\"/>\r\n</Inputs>\r\n"
    "<Outputs>\r\n<IO StartPos=\"0\" BaseStr=\"Out\" SignalType=\"0\"/>\r\n</Outputs>\r\n"
    "</IOS>\r\n</Module>\r\n";

// A project with a host and its "Logic", symbols made from a small gate definition.
class ProgramItemsTest : public configtest::ConfigTest {
protected:
    // The definition file has to exist before a gate is created: type "12" is looked up as
    // Logic312.CMX. The host has to be set before the Logic node and row are fetched, because a
    // project without a host has none. Clearing the modified flag at the end lets a test see just
    // the changes it makes itself.
    void SetUp() override
    {
        ConfigTest::SetUp();
        StartWorkbench();
        folder.WriteFile("LogicModules/Logic312.CMX", kGate);
        ASSERT_TRUE(g_pProMgr->NewProject());
        project = g_pProject;
        project->SetHost(std::make_unique<configtest::TestHost>(*project));
        logicNode = project->GetLogicNode();
        logicRow = project->GetLogicRow();
        ASSERT_NE(logicNode, nullptr);
        ASSERT_NE(logicRow, nullptr);
        project->SetModified(false);
    }

    // A gate added to the program under the parent (default: "Logic").
    CLogicModule_T* AddGate(TreeNode* parent = nullptr, InspectorRow* parentRow = nullptr)
    {
        // Creating and placing are two steps: the symbol gets its node, its row and its entry in
        // LogicModules from AddLogicModule. Parent node and parent row default separately, so pass
        // both or neither; with the node alone, the symbol's row would end up under Logic while
        // its node sits in the group.
        CLogicModule_T* symbol = project->CreateLogicModule("12");
        EXPECT_NE(symbol, nullptr);
        project->AddLogicModule(symbol, parent != nullptr ? parent : logicNode, nullptr,
                                parentRow != nullptr ? parentRow : logicRow, nullptr);
        return symbol;
    }

    // A group as a project file makes one.
    std::pair<TreeNode*, InspectorRow*> AddGroup(const std::string& caption, TreeNode* parent, InspectorRow* parentRow)
    {
        // Node and row are made separately and must get the same caption and matching parents,
        // since the tests compare both views line by line.
        TreeNode* node = g_pProgramTreeMgr->AddGroupNode(parent, caption);
        node->SetGroupMarker();
        return {node, g_pProgramInspectorMgr->AddGroupRow(parentRow, caption)};
    }

    // Compares addresses only and never reads the symbol, so tests can ask about one that has
    // already been deleted.
    bool Listed(const CLogicModule_T* symbol) const
    {
        return std::find(project->LogicModules.begin(), project->LogicModules.end(), symbol) !=
               project->LogicModules.end();
    }

    CProject_T* project = nullptr;
    TreeNode* logicNode = nullptr;
    InspectorRow* logicRow = nullptr;
};

// The program below "Logic" as "caption[children...]" lines, from the tree and from the inspector;
// an input/output node's caption counts up to its "::" as the row shows only that.
void Describe(const TreeNode* node, const std::string& indent, std::vector<std::string>& lines)
{
    // When a caption has no "::", find returns npos and substr keeps the whole text. A symbol
    // caption such as "*!* 1 : AND" has a single colon and so stays complete. Two more spaces per
    // level make the nesting part of the compared text.
    for (int i = 0; i < node->Count(); ++i) {
        const std::string& caption = node->Child(i)->Caption();
        lines.push_back(indent + caption.substr(0, caption.find("::")));
        Describe(node->Child(i), indent + "  ", lines);
    }
}

// Row captions are taken as they are, because the rows already lack the part from "::" on.
void Describe(const InspectorRow* row, const std::string& indent, std::vector<std::string>& lines)
{
    for (int i = 0; i < row->Count(); ++i) {
        lines.push_back(indent + row->Child(i)->Caption());
        Describe(row->Child(i), indent + "  ", lines);
    }
}

// The start node itself is not listed, only what lies below it. The overload for rows returns the
// same type, so the two results can be compared directly.
Strings ProgramOf(const TreeNode* logic)
{
    Strings lines;
    Describe(logic, "", lines);
    return lines;
}

Strings ProgramOf(const InspectorRow* logic)
{
    Strings lines;
    Describe(logic, "", lines);
    return lines;
}

// The program items only: symbols and groups, indented by depth.
Strings ItemsOf(const TreeNode* parent, const std::string& indent = "")
{
    // Inputs and Outputs nodes are skipped along with everything below them, because the recursion
    // enters only symbols and groups. A symbol therefore yields one line and a group one line plus
    // its members.
    Strings lines;
    for (int i = 0; i < parent->Count(); ++i) {
        const TreeNode* child = parent->Child(i);
        if (IsSymbolNode(child) || IsGroupNode(child)) {
            lines.push_back(indent + child->Caption());
            for (const std::string& line : ItemsOf(child, indent + "  ")) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

TEST_F(ProgramItemsTest, NumbersSubGroupsAndGroupDeletionKeepTreeAndInspectorAlike)
{
    CLogicModule_T* s1 = AddGate();
    auto [lights, lightsRow] = AddGroup("Lights", logicNode, logicRow);
    CLogicModule_T* s2 = AddGate(lights, lightsRow);
    // No pointer is kept, as this gate is only needed as the group's second member and goes with
    // the group.
    AddGate(lights, lightsRow);
    CLogicModule_T* s4 = AddGate();
    Form().RenumberProgramItems(0);
    EXPECT_EQ(ItemsOf(logicNode),
              (Strings{"*!* 1 : AND", "2:Lights", "  *!* 2.1 : AND", "  *!* 2.2 : AND", "*!* 3 : AND"}));
    EXPECT_EQ(ProgramOf(logicNode), ProgramOf(logicRow));
    project->SetModified(false);

    // "Insert Sub Group" with a member of the group selected: last in that group.
    TreeNode* added = InsertProgramSubGroup(s2->TreeNode);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(IsGroupNode(added));
    EXPECT_EQ(added->Parent(), lights);
    // Lights already holds 2.1 and 2.2, so the new group is 2.3. The test does not renumber here;
    // the insertion has set the number itself.
    EXPECT_EQ(added->Caption(), "2.3:New Sub Group");
    EXPECT_EQ(lightsRow->LastChild()->Caption(), "2.3:New Sub Group");
    EXPECT_TRUE(lightsRow->LastChild()->IsCategory());
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(ProgramOf(logicNode), ProgramOf(logicRow));

    // Deleting the group as the Delete command does: its symbols leave the project, what follows is
    // renumbered from the item before the group.
    const int position = GetTopLevelIndex(lights);
    // The position was read beforehand because the group's node no longer exists after this call.
    // Here it is 1, so renumbering starts at index 0; for a group in first place, max turns -1
    // into 0. The symbol after the group then moves from 3 to 2.
    ASSERT_TRUE(DeleteProgramGroup(lights, lightsRow));
    Form().RenumberProgramItems(std::max(position - 1, 0));
    EXPECT_EQ(ItemsOf(logicNode), (Strings{"*!* 1 : AND", "*!* 2 : AND"}));
    EXPECT_EQ(project->LogicModules, (LogicModule_vector{s1, s4}));
    EXPECT_EQ(ProgramOf(logicNode), ProgramOf(logicRow));
}

TEST_F(ProgramItemsTest, WhereInsertSubGroupPutsTheGroup)
{
    CLogicModule_T* top = AddGate();
    auto [outer, outerRow] = AddGroup("Outer", logicNode, logicRow);
    auto [inner, innerRow] = AddGroup("Inner", outer, outerRow);
    CLogicModule_T* deep = AddGate(inner, innerRow);
    Form().RenumberProgramItems(0);

    // The cases share one tree that grows with each insertion, so the expected numbers depend on
    // their order. Top is 1 and Outer 2, so the first case gets 3 and the second 4. A selected
    // group gets a sibling, not a child: Inner is 2.1 and the new group 2.2. A selected symbol
    // gets the group at the end of its own parent: deep is 2.1.1, the new one 2.1.2.
    const struct {
        const char* name;
        TreeNode* selected;
        TreeNode* parent;
        const char* caption;
    } cases[] = {
        {"top-level symbol", top->TreeNode, logicNode, "3:New Sub Group"},
        {"the Logic root", logicNode, logicNode, "4:New Sub Group"},
        {"a nested group", inner, outer, "2.2:New Sub Group"},
        {"a symbol two levels down", deep->TreeNode, inner, "2.1.2:New Sub Group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in each round, so that the check below speaks for this insertion and not for an
        // earlier one.
        project->SetModified(false);
        TreeNode* added = InsertProgramSubGroup(c.selected);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added, c.parent->LastChild());
        EXPECT_EQ(added->Caption(), c.caption);
        EXPECT_EQ(FindRowForNode(added)->Caption(), c.caption);
        EXPECT_TRUE(project->IsModified());
        EXPECT_EQ(ProgramOf(logicNode), ProgramOf(logicRow));
    }

    // Nothing for a node of any other kind.
    project->SetModified(false);
    // The count covers the whole tree, so a node added in some other place would be noticed as
    // well.
    const int count = Form().ProViewTree.Count();
    // The cast is needed because a braced list in a range-for must have one element type, and a
    // bare nullptr has a type of its own.
    for (TreeNode* other :
         {static_cast<TreeNode*>(nullptr), top->InputsNode, top->Inputs[0]->TreeNode, project->GetSignalListNode()}) {
        EXPECT_EQ(InsertProgramSubGroup(other), nullptr);
    }
    EXPECT_EQ(Form().ProViewTree.Count(), count);
    EXPECT_FALSE(project->IsModified());
}

TEST_F(ProgramItemsTest, TopLevelIndex)
{
    AddGate();
    auto [group, groupRow] = AddGroup("G", logicNode, logicRow);
    auto [inner, innerRow] = AddGroup("H", group, groupRow);
    CLogicModule_T* deep = AddGate(inner, innerRow);
    // The index is that of the item directly below Logic which contains the node: the nested group
    // and even an input of the symbol inside it give 1, the place of G. It counts from 0, as
    // RenumberProgramItems expects. Logic itself, nodes outside it and null give -1.
    const struct {
        const char* name;
        const TreeNode* node;
        int index;
    } cases[] = {
        {"first item", logicNode->Child(0), 0},
        {"group", group, 1},
        {"nested group", inner, 1},
        {"field of a nested symbol", deep->Inputs[0]->TreeNode, 1},
        {"Logic itself", logicNode, -1},
        {"Signal List", project->GetSignalListNode(), -1},
        {"null", nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetTopLevelIndex(c.node), c.index);
    }
}

TEST_F(ProgramItemsTest, DeletingAGroupTakesNestedGroupsSymbolsAndTheirSignals)
{
    CLogicModule_T* before = AddGate();
    auto [group, groupRow] = AddGroup("G", logicNode, logicRow);
    CLogicModule_T* member = AddGate(group, groupRow);
    auto [nested, nestedRow] = AddGroup("N", group, groupRow);
    CLogicModule_T* deep = AddGate(nested, nestedRow);
    CLogicModule_T* after = AddGate();
    // The signal "shared" joins a group member to a symbol outside the group, while "only_deep"
    // has a single user two levels down. Deleting the group must therefore drop the second and
    // keep the first. ConnectSignal returns 0 when it succeeds.
    ASSERT_EQ(member->ConnectSignal(member->Outputs[0], "shared"), 0);
    ASSERT_EQ(before->ConnectSignal(before->Inputs[0], "shared"), 0);
    ASSERT_EQ(deep->ConnectSignal(deep->Inputs[0], "only_deep"), 0);
    Form().RenumberProgramItems(0);
    project->SetModified(false);

    ASSERT_TRUE(DeleteProgramGroup(group, groupRow));
    EXPECT_FALSE(Listed(member));
    EXPECT_FALSE(Listed(deep));
    EXPECT_EQ(project->LogicModules, (LogicModule_vector{before, after}));
    // Only the two symbols outside the group are left below Logic, in the tree and in the
    // inspector.
    EXPECT_EQ(logicNode->Count(), 2);
    EXPECT_EQ(logicRow->Count(), 2);
    EXPECT_EQ(project->FindSignal("only_deep"), nullptr);
    ASSERT_NE(project->FindSignal("shared"), nullptr) << "still used outside the group";
    EXPECT_TRUE(project->IsModified());
    EXPECT_EQ(ProgramOf(logicNode), ProgramOf(logicRow));

    // Only groups are deleted this way.
    EXPECT_FALSE(DeleteProgramGroup(before->TreeNode, before->InspectorRow));
    EXPECT_FALSE(DeleteProgramGroup(nullptr, nullptr));
    EXPECT_TRUE(Listed(before));
}

TEST_F(ProgramItemsTest, AMemberTheProjectCannotDeleteStopsTheGroupDeletion)
{
    auto [group, groupRow] = AddGroup("G", logicNode, logicRow);
    CLogicModule_T* listed = AddGate(group, groupRow);
    // A symbol hung into the group that the project does not list.
    std::unique_ptr<CLogicModule_T> stray(project->CreateLogicModule("12"));
    ASSERT_NE(stray, nullptr);
    // Attaching the symbol by hand gives it a node and a row in the group but no entry in
    // LogicModules, which is what makes the project refuse to delete it. The unique_ptr stays its
    // owner.
    stray->AttachToTree(g_pProgramTreeMgr->AddNode(group, std::string()),
                        g_pProgramInspectorMgr->AddCategoryRow(groupRow, std::string()));

    // A false result does not mean that nothing happened: the listed member is already gone and is
    // not brought back.
    EXPECT_FALSE(DeleteProgramGroup(group, groupRow));
    EXPECT_FALSE(Listed(listed));
    // The stray symbol keeps its node and row, and so does the group around it.
    ASSERT_EQ(group->Count(), 1);
    EXPECT_EQ(group->FirstChild(), stray->TreeNode);
    EXPECT_EQ(groupRow->FirstChild(), stray->InspectorRow);
    EXPECT_TRUE(Form().ProViewTree.Contains(group));
    // Destroying the symbol takes its node out of the tree, so the group is left in place but
    // empty.
    stray.reset();
    EXPECT_EQ(group->Count(), 0);
}

}  // namespace
