// What the project keeps for the symbol model: the modified flag and the signals.

#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using platform::ui::InspectorRow;
using platform::ui::TreeNode;
using Strings = std::vector<std::string>;

namespace {

// Checks how the project keeps its signals and shows them in the program tree and the program
// inspector, and how its modified flag switches the Save action. A test that needs signals loads a
// symbol, binds its pins to names, and then looks at the result through the project, its "Signal
// List" node and its row. The two helpers turn a view into a list of captions, so one comparison
// covers both content and order.
class ProjectTest : public SymbolTest {};

// Takes the top level only, so signals below "Signal List" do not change the result.
Strings TopLevelNodes(const platform::ui::Tree& tree)
{
    Strings captions;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        captions.push_back(tree.TopLevel(i)->Caption());
    }
    return captions;
}

Strings TopLevelRows(const platform::ui::Inspector& inspector)
{
    Strings captions;
    for (int i = 0; i < inspector.TopLevelCount(); ++i) {
        captions.push_back(inspector.TopLevel(i)->Caption());
    }
    return captions;
}

TEST_F(ProjectTest, MakesAndRemovesTheSignalListNodeAndRow)
{
    // The fixture's project, with "Logic" put before its "Signal List".
    EXPECT_EQ(TopLevelNodes(ProgramTree()), (Strings{"", "Logic", "Signal List"}));
    EXPECT_EQ(TopLevelRows(ProgramInspector()), (Strings{"Ostrabel Modules", "Logic", "Signal List"}));
    TreeNode* node = project->GetSignalListNode();
    EXPECT_EQ(node->ImageIndex(), 0);
    EXPECT_EQ(node->SelectedIndex(), 1);
    EXPECT_TRUE(project->GetSignalListRow()->IsCategory());
    EXPECT_FALSE(project->IsModified());

    CLogicModule_T* symbol = Load(kAndDefinition);
    Bind(symbol->Inputs[0], "a");
    // The symbols go before the project that holds their signals. Afterwards only the "Signal
    // List" node and row may be missing; "Logic" stays in both views.
    symbols.clear();
    project.reset();
    g_pProject = nullptr;
    EXPECT_EQ(TopLevelNodes(ProgramTree()), (Strings{"", "Logic"}));
    EXPECT_EQ(TopLevelRows(ProgramInspector()), (Strings{"Ostrabel Modules", "Logic"}));
}

TEST_F(ProjectTest, SignalListRowIsFoundByItsCaption)
{
    InspectorRow* own = project->GetSignalListRow();
    // A top-level row captioned "Signal List" before the project's own row is the one used.
    InspectorRow* earlier = ProgramInspector().InsertTopRow(ProgramInspector().TopLevel(0), "Signal List");
    EXPECT_EQ(project->GetSignalListRow(), earlier);
    earlier->Delete();
    // The search runs on each call, so deleting the earlier row brings the project's own row back.
    EXPECT_EQ(project->GetSignalListRow(), own);
}

TEST_F(ProjectTest, ModifiedFlagDrivesTheSaveAction)
{
    project->SetModified(true);
    EXPECT_TRUE(project->IsModified());
    EXPECT_TRUE(Form().mSave.Enabled);
    project->SetModified(false);
    EXPECT_FALSE(project->IsModified());
    EXPECT_FALSE(Form().mSave.Enabled);
}

TEST_F(ProjectTest, FindSignalIgnoresCase)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    CSignal_T* lamp = Bind(symbol->Inputs[0], "Lamp_1");
    CSignal_T* other = Bind(symbol->Outputs[0], "lamp_2");
    // "Lamp" is the start of both names and must still find nothing: the whole name has to match,
    // in whatever case.
    const struct {
        const char* name;
        CSignal_T* found;
    } cases[] = {
        {"Lamp_1", lamp}, {"LAMP_1", lamp}, {"lamp_1", lamp}, {"LAMP_2", other}, {"Lamp", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(project->FindSignal(c.name), c.found) << c.name;
    }
}

TEST_F(ProjectTest, RemoveSignalDeletesOnlyListedSignals)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    CSignal_T* signal = Bind(symbol->Outputs[0], "q");
    // Unbind by hand so that the signal is no longer referenced.
    signal->RemoveDriver(symbol->Outputs[0]);
    symbol->Outputs[0]->Signal = nullptr;

    // It has the same name as the listed signal, so the refusal shows that the object counts and
    // not its name.
    CSignal_T foreign("q", 0);
    EXPECT_FALSE(project->RemoveSignal(&foreign));
    EXPECT_FALSE(project->RemoveSignal(nullptr));
    EXPECT_EQ(project->GetSignalListNode()->Count(), 1);

    // Cleared here so that the last check shows that removing a signal does not itself set the
    // flag.
    project->SetModified(false);
    EXPECT_TRUE(project->RemoveSignal(signal));
    EXPECT_TRUE(project->Signals.empty());
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
    EXPECT_EQ(project->GetSignalListRow()->Count(), 0);
    EXPECT_FALSE(project->IsModified());
}

}  // namespace
