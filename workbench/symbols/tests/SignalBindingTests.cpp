// Binding fields to signals by name, renaming signals, commenting bound fields out and in.

#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using Strings = std::vector<std::string>;

namespace {

// Inputs of every signal type, a digital and an analog output.
constexpr const char* kMixDefinition =
    "<Module ID=\"20\" Caption=\"MIX\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"D\" SignalType=\"0\"/>"
    "<IO StartPos=\"1\" BaseStr=\"A\" SignalType=\"1\"/>"
    "<IO StartPos=\"2\" BaseStr=\"S\" SignalType=\"2\"/>"
    "<IO StartPos=\"3\" BaseStr=\"X\" SignalType=\"3\"/>"
    "</Inputs><Outputs>"
    "<IO StartPos=\"0\" BaseStr=\"DO\" SignalType=\"0\"/>"
    "<IO StartPos=\"1\" BaseStr=\"AO\" SignalType=\"1\"/>"
    "</Outputs></IOS></Module>";

// The values are indexes into Inputs, so they must follow the order of the IO elements in
// kMixDefinition. There they also equal the SignalType: D is 0 and X is 3.
enum In { D, A, S, X };
// Indexes into Outputs, in the order of the definition. DO is digital and AO is analog.
enum Out { DO, AO };

class SignalBindingTest : public SymbolTest {
protected:
    // Returns a newly placed symbol with all fields unbound. It also clears the project's modified
    // flag, so a call in the middle of a test wipes out what earlier edits set there.
    CLogicModule_T* Mix()
    {
        CLogicModule_T* symbol = Load(kMixDefinition);
        Place(symbol);
        project->SetModified(false);
        return symbol;
    }

    static CIO_T* Input(CLogicModule_T* symbol, In i) { return symbol->Inputs[static_cast<std::size_t>(i)]; }
    static CIO_T* Output(CLogicModule_T* symbol, Out o) { return symbol->Outputs[static_cast<std::size_t>(o)]; }
};

// A name may not start with a digit, except for the two whole names "0" and "1". "10" starts like
// a constant but is refused, as "9x" is. An empty name is no error, it just does nothing.
TEST_F(SignalBindingTest, CodesOfNames)
{
    const struct {
        const char* name;
        In input;
        int code;
    } cases[] = {
        {"9x", D, ConnectBadFirstChar}, {"-a", D, ConnectBadFirstChar}, {"10", D, ConnectBadFirstChar},
        {"_x", D, ConnectBound},        {"Ab", D, ConnectBound},        {"z9", D, ConnectBound},
        {"0", A, ConnectBound},  // the constant signals bind to every type
        {"1", S, ConnectBound},         {"", D, ConnectNothingToDo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLogicModule_T* symbol = Mix();
        CIO_T* field = Input(symbol, c.input);
        // The project lives through all rows and keeps the signals of earlier ones, so the count
        // is compared with its value before the call and not with a fixed number.
        const std::size_t signalsBefore = project->Signals.size();
        EXPECT_EQ(symbol->ConnectSignal(field, c.name), c.code);
        // This works for each row because Mix() has just cleared the flag.
        EXPECT_EQ(project->IsModified(), c.code == ConnectBound);
        if (c.code == ConnectBound) {
            ASSERT_NE(field->Signal, nullptr);
            EXPECT_EQ(field->Signal->Name, c.name);
            // An input is listed in Targets, an output in Drivers.
            EXPECT_EQ(field->Signal->Targets, (IO_vector{field}));
            EXPECT_EQ(project->Signals.size(), signalsBefore + 1);
        } else {
            EXPECT_EQ(field->Signal, nullptr);
            EXPECT_EQ(project->Signals.size(), signalsBefore);
        }
    }
    CLogicModule_T* symbol = Mix();
    // A null field is accepted and answered like an empty name, without touching the project.
    EXPECT_EQ(symbol->ConnectSignal(nullptr, "q"), ConnectNothingToDo);
    EXPECT_FALSE(project->IsModified());
}

TEST_F(SignalBindingTest, ANewSignalTakesTheFieldsTypeAndHangsUnderSignalList)
{
    CLogicModule_T* symbol = Mix();
    ASSERT_EQ(symbol->ConnectSignal(Output(symbol, AO), "level"), ConnectBound);
    CSignal_T* signal = project->FindSignal("level");
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->Type, SignalAnalog);
    // The output is the only driver, and it must not show up among the targets as well.
    EXPECT_EQ(signal->Drivers, (IO_vector{Output(symbol, AO)}));
    EXPECT_TRUE(signal->Targets.empty());
    ASSERT_NE(signal->TreeNode, nullptr);
    EXPECT_EQ(signal->TreeNode->Parent(), project->GetSignalListNode());
    EXPECT_EQ(signal->TreeNode->Caption(), "level");
    EXPECT_EQ(signal->TreeNode->ImageIndex(), 22);
    EXPECT_EQ(signal->TreeNode->DataAs<CSignal_T>(), signal);
    ASSERT_NE(signal->InspectorRow, nullptr);
    EXPECT_EQ(signal->InspectorRow->Parent(), project->GetSignalListRow());
    EXPECT_EQ(signal->InspectorRow->Caption(), "level");
    // A field's caption is its base string, "::" and the signal name, while its inspector row
    // shows the bare name as value.
    EXPECT_EQ(Output(symbol, AO)->TreeNode->Caption(), "AO::level");
    EXPECT_EQ(Output(symbol, AO)->InspectorRow->Value(), "level");
    // A bound field makes the symbol complete.
    EXPECT_EQ(symbol->TreeNode->Caption(), "1 : MIX");
}

TEST_F(SignalBindingTest, TypesMustFit)
{
    CLogicModule_T* a = Mix();
    CLogicModule_T* b = Mix();
    ASSERT_EQ(a->ConnectSignal(Input(a, D), "d"), ConnectBound);
    ASSERT_EQ(b->ConnectSignal(Output(b, AO), "e"), ConnectBound);
    CSignal_T* e = project->FindSignal("e");
    // Cleared again after the two bindings, so the check after the refused call sees only that
    // call.
    project->SetModified(false);

    // An analog output cannot drive a digital signal; it keeps its own.
    EXPECT_EQ(b->ConnectSignal(Output(b, AO), "d"), ConnectTypeMismatch);
    // The type is judged before the old binding is given up. If the field were released first, the
    // refusal would leave it unbound, and "e" would vanish with its last user.
    EXPECT_EQ(Output(b, AO)->Signal, e);
    EXPECT_EQ(e->Drivers, (IO_vector{Output(b, AO)}));
    EXPECT_TRUE(project->FindSignal("d")->Drivers.empty());
    EXPECT_FALSE(project->IsModified());

    // A field of type 3 binds to a signal of any type, and a signal of type 3 takes every field.
    EXPECT_EQ(b->ConnectSignal(Input(b, X), "d"), ConnectBound);
    EXPECT_EQ(a->ConnectSignal(Input(a, X), "any"), ConnectBound);
    // A new signal copies the type of the field that creates it. Made by the X input it is
    // SignalAny, which is why the analog output and the input of type 2 can both join it below.
    EXPECT_EQ(project->FindSignal("any")->Type, SignalAny);
    EXPECT_EQ(a->ConnectSignal(Output(a, AO), "any"), ConnectBound);
    EXPECT_EQ(b->ConnectSignal(Input(b, S), "any"), ConnectBound);

    // "0" made by a digital field still binds analog ones.
    EXPECT_EQ(a->ConnectSignal(Input(a, D), "0"), ConnectBound);
    // The signal really is digital, so the analog input gets in on the next line only because of
    // its name. The same pairing under the name "dd" is refused further down.
    EXPECT_EQ(project->FindSignal("0")->Type, SignalDigital);
    EXPECT_EQ(b->ConnectSignal(Input(b, A), "0"), ConnectBound);
    // Targets keeps the order in which the fields were bound.
    EXPECT_EQ(project->FindSignal("0")->Targets, (IO_vector{Input(a, D), Input(b, A)}));

    // A digital input first, then an analog output of the same name.
    CLogicModule_T* c = Mix();
    ASSERT_EQ(c->ConnectSignal(Input(c, D), "dd"), ConnectBound);
    EXPECT_EQ(c->ConnectSignal(Output(c, AO), "dd"), ConnectTypeMismatch);
    // This output had no signal before, so after the refusal it still has none.
    EXPECT_EQ(Output(c, AO)->Signal, nullptr);
}

TEST_F(SignalBindingTest, RebindingDropsTheOldSignalWithItsLastUser)
{
    CLogicModule_T* a = Mix();
    CLogicModule_T* b = Mix();
    ASSERT_EQ(a->ConnectSignal(Input(a, D), "A"), ConnectBound);
    ASSERT_EQ(b->ConnectSignal(Input(b, D), "shared"), ConnectBound);
    ASSERT_EQ(a->ConnectSignal(Output(a, DO), "shared"), ConnectBound);

    // Input D of the first symbol is the only user of "A", so moving it to "B" removes "A" from
    // the project.
    EXPECT_EQ(a->ConnectSignal(Input(a, D), "B"), ConnectBound);
    EXPECT_EQ(project->FindSignal("A"), nullptr);
    // The list was "A", "shared". "B" is appended and "A" goes, which leaves "shared", "B". The
    // tree sorts by name and shows "B" first.
    EXPECT_EQ(SignalNamesInProject(), (Strings{"shared", "B"}));
    EXPECT_EQ(ChildCaptions(project->GetSignalListNode()), (Strings{"B", "shared"}));
    EXPECT_EQ(Input(a, D)->TreeNode->Caption(), "D::B");

    // Another field still uses "shared": it stays.
    EXPECT_EQ(b->ConnectSignal(Input(b, D), "B"), ConnectBound);
    CSignal_T* shared = project->FindSignal("shared");
    ASSERT_NE(shared, nullptr);
    // The output of the first symbol still drives "shared". Only the input has left, so Targets is
    // empty while the signal lives on.
    EXPECT_EQ(shared->Drivers, (IO_vector{Output(a, DO)}));
    EXPECT_TRUE(shared->Targets.empty());
    EXPECT_EQ(project->FindSignal("B")->Targets, (IO_vector{Input(a, D), Input(b, D)}));
}

TEST_F(SignalBindingTest, BindingTheSameSignalAgainChangesNothing)
{
    CLogicModule_T* symbol = Mix();
    ASSERT_EQ(symbol->ConnectSignal(Input(symbol, D), "ab"), ConnectBound);
    project->SetModified(false);
    // The lookup ignores case: "AB" is the same signal.
    for (const char* name : {"ab", "AB", "aB"}) {
        // The answer is ConnectBound even when nothing has to be done, so callers can't tell from
        // the code whether something changed. The modified flag tells them.
        EXPECT_EQ(symbol->ConnectSignal(Input(symbol, D), name), ConnectBound) << name;
    }
    EXPECT_FALSE(project->IsModified());
    // The first spelling wins: later bindings as "AB" or "aB" do not rename the signal.
    EXPECT_EQ(SignalNamesInProject(), (Strings{"ab"}));
    EXPECT_EQ(project->FindSignal("ab")->Targets, (IO_vector{Input(symbol, D)}));

    // Another field binding "Ab" joins "ab".
    EXPECT_EQ(symbol->ConnectSignal(Output(symbol, DO), "Ab"), ConnectBound);
    EXPECT_EQ(Output(symbol, DO)->Signal, project->FindSignal("ab"));
    EXPECT_EQ(SignalNamesInProject(), (Strings{"ab"}));
    EXPECT_TRUE(project->IsModified());
}

TEST_F(SignalBindingTest, TheTreeIsSortedTheListKeepsCreationOrder)
{
    CLogicModule_T* symbol = Mix();
    CLogicModule_T* other = Mix();
    symbol->ConnectSignal(Input(symbol, D), "m");
    symbol->ConnectSignal(Input(symbol, A), "Beta");
    symbol->ConnectSignal(Input(symbol, S), "alpha");
    // Input D of the first symbol already holds "m", and binding it again would drop that signal.
    // The fourth name therefore needs a field of the second symbol.
    other->ConnectSignal(Input(other, D), "_z");
    EXPECT_EQ(SignalNamesInProject(), (Strings{"m", "Beta", "alpha", "_z"}));
    // Case is ignored, so "alpha" comes before "Beta". The underscore comes before the letters: a
    // comparison in upper case would put it last, since '_' is 95 and 'A' to 'Z' are 65 to 90.
    EXPECT_EQ(ChildCaptions(project->GetSignalListNode()), (Strings{"_z", "alpha", "Beta", "m"}));
    EXPECT_EQ(ChildCaptions(project->GetSignalListRow()), (Strings{"m", "Beta", "alpha", "_z"}));
}

TEST_F(SignalBindingTest, WithoutAProjectNothingIsBound)
{
    CLogicModule_T* symbol = Mix();
    // Taking the project away leaves no place to look up or create a signal. The call answers
    // ConnectNothingToDo and must not go through the null pointer.
    symbol->Project = nullptr;
    EXPECT_EQ(symbol->ConnectSignal(Input(symbol, D), "a"), ConnectNothingToDo);
    EXPECT_EQ(Input(symbol, D)->Signal, nullptr);
    // Puts the project back, so the symbol leaves the test attached as it was placed.
    symbol->Project = project.get();
}

TEST_F(SignalBindingTest, CanConnectWithoutSignalChangesNothing)
{
    CLogicModule_T* symbol = Mix();
    ASSERT_EQ(symbol->ConnectSignal(Input(symbol, D), "a"), ConnectBound);
    // A null signal is accepted with true, and it does not mean unbinding: the field keeps "a", as
    // the next line checks.
    EXPECT_TRUE(Input(symbol, D)->CanConnect(nullptr));
    EXPECT_EQ(Input(symbol, D)->Signal, project->FindSignal("a"));
    // Called again with its own signal the field stays listed once.
    EXPECT_TRUE(Input(symbol, D)->CanConnect(project->FindSignal("a")));
    EXPECT_EQ(project->FindSignal("a")->Targets, (IO_vector{Input(symbol, D)}));
}

TEST_F(SignalBindingTest, RenamingUpdatesEveryCaption)
{
    CLogicModule_T* symbol = Mix();
    symbol->ConnectSignal(Input(symbol, D), "old");
    symbol->ConnectSignal(Output(symbol, DO), "old");
    // A commented-out field leaves Drivers for CommentedFields, so the rename has to reach that
    // list too, and its caption has to keep the "//" in front.
    Output(symbol, DO)->SetCommentOut(true);
    CSignal_T* signal = project->FindSignal("old");
    project->SetModified(false);

    signal->SetName("new");
    EXPECT_EQ(signal->Name, "new");
    EXPECT_EQ(signal->TreeNode->Caption(), "new");
    EXPECT_EQ(signal->InspectorRow->Caption(), "new");
    EXPECT_EQ(Input(symbol, D)->TreeNode->Caption(), "D::new");
    EXPECT_EQ(Output(symbol, DO)->TreeNode->Caption(), "//DO::new");
    // Lookup by the new name works at once, in any case.
    EXPECT_EQ(project->FindSignal("NEW"), signal);
    // The caller marks the project modified.
    EXPECT_FALSE(project->IsModified());

    // An empty name is ignored without an error: the name and the captions stay as they were.
    signal->SetName("");
    EXPECT_EQ(signal->Name, "new");
    EXPECT_EQ(signal->TreeNode->Caption(), "new");
}

TEST_F(SignalBindingTest, CommentingOutMovesTheFieldBetweenTheLists)
{
    CLogicModule_T* symbol = Mix();
    CLogicModule_T* other = Mix();
    symbol->ConnectSignal(Input(symbol, D), "s");
    other->ConnectSignal(Input(other, D), "s");
    symbol->ConnectSignal(Output(symbol, DO), "s");
    CSignal_T* signal = project->FindSignal("s");
    project->SetModified(false);

    Input(symbol, D)->SetCommentOut(true);
    EXPECT_TRUE(project->IsModified());
    // The field is taken out of Targets but keeps its signal, as its caption "//D::s" shows. The
    // other symbol's input is not affected.
    EXPECT_EQ(signal->Targets, (IO_vector{Input(other, D)}));
    EXPECT_EQ(signal->CommentedFields, (IO_vector{Input(symbol, D)}));
    EXPECT_EQ(Input(symbol, D)->TreeNode->Caption(), "//D::s");
    EXPECT_EQ(Input(symbol, D)->InspectorRow->Caption(), "//D");

    Output(symbol, DO)->SetCommentOut(true);
    EXPECT_TRUE(signal->Drivers.empty());

    Input(symbol, D)->SetCommentOut(false);
    // A field that comes back is appended and does not regain its old place: Targets went from
    // first, second to second, first.
    EXPECT_EQ(signal->Targets, (IO_vector{Input(other, D), Input(symbol, D)}));
    EXPECT_EQ(signal->CommentedFields, (IO_vector{Output(symbol, DO)}));
    EXPECT_EQ(Input(symbol, D)->TreeNode->Caption(), "D::s");

    // Binding a commented-out field puts it among the commented ones, not the drivers.
    CLogicModule_T* third = Mix();
    // This output is commented out while it has no signal yet. The state has to be kept on the
    // field and looked at when the binding is made.
    Output(third, DO)->SetCommentOut(true);
    EXPECT_EQ(third->ConnectSignal(Output(third, DO), "s"), ConnectBound);
    EXPECT_TRUE(signal->Drivers.empty());
    EXPECT_EQ(signal->CommentedFields, (IO_vector{Output(symbol, DO), Output(third, DO)}));
    EXPECT_EQ(Output(third, DO)->TreeNode->Caption(), "//DO::s");
}

}  // namespace
