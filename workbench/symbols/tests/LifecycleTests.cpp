// Detail windows, comment-out of fields, unbinding and deleting symbols.

#include "workbench/symbols/tests/SymbolTestFixture.h"

#include <algorithm>

using namespace symboltest;
using Strings = std::vector<std::string>;

namespace {

// The tests share the project, the symbols vector that owns what Load returns, and formLogs, where
// each detail window made by the fixture records its calls and so stays open to checks after the
// window is gone.
class LifecycleTest : public SymbolTest {
protected:
    void Delete(CLogicModule_T* symbol)
    {
        const auto it =
            std::find_if(symbols.begin(), symbols.end(), [symbol](const auto& s) { return s.get() == symbol; });
        // Erasing the end iterator would be undefined, so an unknown symbol stops here. The
        // assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(it, symbols.end());
        // Erasing the owning pointer runs the symbol's destructor, which is what these tests are
        // after. The caller's raw pointer is dangling from then on.
        symbols.erase(it);
    }

    std::vector<std::string> SignalNames() const
    {
        std::vector<std::string> names;
        for (const CSignal_T* signal : project->Signals) {
            names.push_back(signal->Name);
        }
        return names;
    }
};

// The first call creates the window, moves it and shows it; a second one must reuse it.
TEST_F(LifecycleTest, ShowDetailFormMakesTheWindowOnce)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(symbol);
    project->SetModified(false);

    symbol->ShowDetailForm();
    ASSERT_EQ(formLogs.size(), 1u);
    const DetailFormLog& log = *formLogs[0];
    EXPECT_EQ(log.kind, TDetailFormKind::Plain);
    EXPECT_EQ(log.moves, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(log.shows, 1);
    EXPECT_EQ(log.restores, 0);
    EXPECT_EQ(log.caption, "*!* 1 : AND");
    EXPECT_TRUE(log.hiddenButtons.empty());
    EXPECT_TRUE(project->IsModified());
    // The main form's list holds plain pointers, while the symbol owns the window. The entry must
    // therefore be removed before the symbol dies.
    EXPECT_EQ(Form().m_DetailForms, (std::vector<TDetailFormHandle*>{symbol->DetailForm.get()}));

    project->SetModified(false);
    // The existing window is restored and shown again, giving two shows and one restore in a
    // single log. Since nothing new was made, the project stays unmarked.
    symbol->ShowDetailForm();
    EXPECT_EQ(formLogs.size(), 1u);
    EXPECT_EQ(log.restores, 1);
    EXPECT_EQ(log.shows, 2);
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(Form().m_DetailForms.size(), 1u);
}

// The paged window needs both a listed type and a device symbol: type 24 without a device gets the
// plain one, and so does type 56 with a device, although its neighbours 55 and 57 are paged. Only
// type 24 hides a button.
TEST_F(LifecycleTest, DeviceSymbolsOfPagedTypesGetThePagedWindow)
{
    const struct {
        int type;
        bool device;
        TDetailFormKind kind;
        std::vector<int> hidden;
    } cases[] = {
        {24, true, TDetailFormKind::Paged, {3}}, {25, true, TDetailFormKind::Paged, {}},
        {54, true, TDetailFormKind::Paged, {}},  {55, true, TDetailFormKind::Paged, {}},
        {57, true, TDetailFormKind::Paged, {}},  {58, true, TDetailFormKind::Paged, {}},
        {56, true, TDetailFormKind::Plain, {}},  {24, false, TDetailFormKind::Plain, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CLogicModule_T* symbol = Load("<Module ID=\"" + std::to_string(c.type) + "\" Caption=\"D\"><IOS/></Module>");
        // The kind of window is settled when it is made, so the symbol has to become a device
        // before ShowDetailForm.
        if (c.device) {
            MakeDeviceSymbol(symbol);
        }
        symbol->ShowDetailForm();
        // Each pass opens a window for a new symbol, so its log is the last one in the list.
        EXPECT_EQ(formLogs.back()->kind, c.kind);
        EXPECT_EQ(formLogs.back()->hiddenButtons, c.hidden);
    }
}

TEST_F(LifecycleTest, WithoutAWindowMakerNothingIsShown)
{
    // With no factory the call must end without effect: no window, no entry in the form's list,
    // and no mark on the project.
    Form().SetDetailFormFactory(nullptr);
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(symbol);
    project->SetModified(false);
    symbol->ShowDetailForm();
    EXPECT_EQ(symbol->DetailForm, nullptr);
    EXPECT_TRUE(Form().m_DetailForms.empty());
    EXPECT_FALSE(project->IsModified());
}

TEST_F(LifecycleTest, DeletingASymbolLeavesNoNodeRowOrWindowBehind)
{
    CLogicModule_T* keep = Load(kAndDefinition);
    Place(keep);
    // Counted with only the kept symbol in place, so whatever the second symbol adds must be gone
    // again after its deletion.
    const int nodesBefore = ProgramTree().Count();
    const int rowsBefore = ProgramInspector().Count();

    CLogicModule_T* symbol = Load(
        "<Module ID=\"3\" Caption=\"P\"><IOS><Inputs><IO StartPos=\"0\"><Parameter BaseStr=\"K\"/></IO></Inputs>"
        "<Outputs><IO StartPos=\"1\"/></Outputs></IOS>"
        "<Parameters><Parameter StartPos=\"0\" BaseStr=\"M\"/></Parameters></Module>");
    Place(symbol);
    symbol->ShowDetailForm();
    // "only" has a single user and must disappear with the symbol. "shared" is driven by this
    // symbol and read by the kept one, so it has to survive with its driver list emptied.
    Bind(symbol->Inputs[0], "only");
    Bind(symbol->Outputs[1], "shared");
    Bind(keep->Inputs[0], "shared");
    // Holding a share of the log lets the test read the close and destroy counts after the window
    // itself has been deleted.
    std::shared_ptr<DetailFormLog> log = formLogs.back();
    ASSERT_EQ(Form().m_DetailForms.size(), 1u);

    Delete(symbol);

    EXPECT_TRUE(Form().m_DetailForms.empty());
    EXPECT_EQ(log->closes, 1);
    EXPECT_EQ(log->destroyed, 1);
    // Only the signal used by nobody else goes; the nodes and rows left are those of the kept
    // symbol and the shared signal.
    EXPECT_EQ(SignalNames(), (Strings{"shared"}));
    EXPECT_EQ(ChildCaptions(project->GetSignalListNode()), (Strings{"shared"}));
    EXPECT_EQ(ChildCaptions(project->GetSignalListRow()), (Strings{"shared"}));
    // The one extra node is that of the signal "shared", which did not exist when the totals were
    // taken; the same goes for the row.
    EXPECT_EQ(ProgramTree().Count(), nodesBefore + 1);
    EXPECT_EQ(ProgramInspector().Count(), rowsBefore + 1);
    EXPECT_EQ(logicNode->Count(), 1);
    EXPECT_EQ(logicRow->Count(), 1);
    // The name is given in capitals on purpose: the lookup finds "shared" regardless of case.
    CSignal_T* shared = project->FindSignal("SHARED");
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->Drivers.empty());
    EXPECT_EQ(shared->Targets, (IO_vector{keep->Inputs[0]}));

    Delete(keep);
    EXPECT_TRUE(project->Signals.empty());
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
    EXPECT_EQ(logicNode->Count(), 0);
    EXPECT_EQ(logicRow->Count(), 0);
}

// Commenting out takes the output off the signal's driver list but keeps the binding, so undoing
// it can put the output back without a new ConnectSignal.
TEST_F(LifecycleTest, CommentingOutAnOutputTakesItOutOfTheDrivers)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(symbol);
    CIO_T* out = symbol->Outputs[0];
    CSignal_T* signal = Bind(out, "q");
    project->SetModified(false);

    out->SetCommentOut(true);
    EXPECT_TRUE(out->IsComment);
    EXPECT_EQ(out->Signal, signal);
    EXPECT_TRUE(signal->Drivers.empty());
    EXPECT_EQ(out->TreeNode->Caption(), "//Out::q");
    EXPECT_TRUE(project->IsModified());
    // The signal stays, with empty lists.
    EXPECT_EQ(project->FindSignal("q"), signal);

    project->SetModified(false);
    // Setting the state it already has must change nothing, hence no mark on the project.
    out->SetCommentOut(true);
    EXPECT_FALSE(project->IsModified());

    out->SetCommentOut(false);
    EXPECT_EQ(signal->Drivers, (IO_vector{out}));
    EXPECT_EQ(out->TreeNode->Caption(), "Out::q");
}

TEST_F(LifecycleTest, UnbindingFieldsRemovesTheSignalWithTheLastUser)
{
    CLogicModule_T* a = Load(kAndDefinition);
    CLogicModule_T* b = Load(kAndDefinition);
    Place(a);
    Place(b);
    CSignal_T* signal = Bind(a->Outputs[0], "s");
    Bind(b->Inputs[0], "s");
    b->Inputs[0]->SetCommentOut(true);

    // The signal now has neither drivers nor targets, since its other user is commented out.
    // Judging by those two lists alone would delete it and leave that input with a dangling
    // pointer; CommentedFields has to count as use.
    a->Outputs[0]->DisconnectSignal();
    EXPECT_EQ(a->Outputs[0]->Signal, nullptr);
    EXPECT_EQ(a->Outputs[0]->TreeNode->Caption(), "Out::");
    // The commented-out input still refers to the signal: it must stay.
    ASSERT_EQ(project->FindSignal("s"), signal);
    EXPECT_EQ(b->Inputs[0]->Signal, signal);
    EXPECT_EQ(signal->CommentedFields, (IO_vector{b->Inputs[0]}));

    b->Inputs[0]->DisconnectSignal();
    EXPECT_TRUE(project->Signals.empty());
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
    // The "//" stays because unbinding clears the signal, not the comment state.
    EXPECT_EQ(b->Inputs[0]->TreeNode->Caption(), "//In1::");
}

// The destructor has to let go of a signal that is known only through CommentedFields, or it would
// stay in the project with no user.
TEST_F(LifecycleTest, DeletingTheOnlyCommentedUserRemovesTheSignal)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    Place(symbol);
    Bind(symbol->Inputs[0], "x");
    symbol->Inputs[0]->SetCommentOut(true);
    Delete(symbol);
    EXPECT_TRUE(project->Signals.empty());
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
}

// The add calls return whether the field was entered, and refuse null, a field of the wrong
// direction and a repeat. The remove calls answer another question: whether the signal is now
// without users.
TEST_F(LifecycleTest, SignalListsRefuseWrongKindsAndRepeats)
{
    CLogicModule_T* symbol = Load(kAndDefinition);
    CIO_T* in = symbol->Inputs[0];
    CIO_T* out = symbol->Outputs[0];
    CSignal_T signal("s", 0);
    EXPECT_FALSE(signal.AddDriver(in));
    EXPECT_FALSE(signal.AddTarget(out));
    EXPECT_FALSE(signal.AddDriver(nullptr));
    EXPECT_TRUE(signal.AddDriver(out));
    EXPECT_FALSE(signal.AddDriver(out));
    EXPECT_TRUE(signal.AddTarget(in));
    // The output is not a target, so nothing is taken out, and the result is false because both
    // the driver and the target are still listed.
    EXPECT_FALSE(signal.RemoveTarget(out));
    EXPECT_FALSE(signal.RemoveDriver(out));  // the target is still there
    EXPECT_TRUE(signal.RemoveTarget(in));
    EXPECT_TRUE(signal.RemoveTarget(in));  // already gone: nothing uses the signal
}

}  // namespace
