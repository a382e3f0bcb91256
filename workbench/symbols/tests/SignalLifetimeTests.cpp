// A signal lives exactly as long as some field refers to it, commented-out fields included:
// sequences of binding, commenting out, copying, inserting and deleting. Run under
// AddressSanitizer these also show that no field is left pointing at a deleted signal.

#include "workbench/symbols/CClipboard.h"
#include "workbench/symbols/EditResultCodes.h"
#include "workbench/symbols/tests/SymbolTestFixture.h"

using namespace symboltest;
using Strings = std::vector<std::string>;

namespace {

// One input and one output, each with MaxCount 8, so a test can grow the pair with InsertFields: 1
// + 3 = 4 fields stay within the limit.
constexpr const char* kDefinition =
    "<Module ID=\"70\" Caption=\"G\"><IOS><Inputs>"
    "<IO StartPos=\"0\" BaseStr=\"In\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"8\"/>"
    "</Inputs><Outputs>"
    "<IO StartPos=\"0\" BaseStr=\"Out\" IsActiveIO=\"1\" ActiveType=\"0\" MaxCount=\"8\"/>"
    "</Outputs></IOS></Module>";

// ExpectConsistent is called between the steps of an edit sequence, so a broken link between field
// and signal shows up near the step that caused it. It walks the link both ways over the symbols
// the fixture keeps; the copy stored in a clipboard is outside that walk.
class SignalLifetimeTest : public SymbolTest {
protected:
    // The fixture's symbols list owns the result, so the pointer is valid until DeleteSymbol or
    // TearDown.
    CLogicModule_T* Placed()
    {
        CLogicModule_T* symbol = Load(kDefinition);
        Place(symbol);
        return symbol;
    }

    // Every field of every kept symbol that names a signal finds it in the project, listed where
    // its comment state puts it; and every listed field refers back to its signal.
    void ExpectConsistent()
    {
        for (const auto& symbol : symbols) {
            for (const IO_vector* list : {&symbol->Inputs, &symbol->Outputs}) {
                for (CIO_T* field : *list) {
                    // A null entry is a hole in the position list, and an unbound field has no
                    // link to check.
                    if (field == nullptr || field->Signal == nullptr) {
                        continue;
                    }
                    // The search compares pointer values, so a field whose signal has left the
                    // project is reported without reading through its pointer.
                    const auto it = std::find(project->Signals.begin(), project->Signals.end(), field->Signal);
                    // A failure returns from this helper before the lines below dereference the
                    // signal; the calling test itself goes on.
                    ASSERT_NE(it, project->Signals.end()) << field->Section->BaseStr;
                    // Comment state outranks direction: a commented-out output belongs in
                    // CommentedFields, not in Drivers.
                    const IO_vector& expected = field->IsComment   ? field->Signal->CommentedFields
                                                : field->IsInput() ? field->Signal->Targets
                                                                   : field->Signal->Drivers;
                    // A count of exactly 1 catches a field listed twice as well as one that is
                    // missing.
                    EXPECT_EQ(std::count(expected.begin(), expected.end(), field), 1);
                }
            }
        }
        for (const CSignal_T* signal : project->Signals) {
            EXPECT_FALSE(signal->IsUnused()) << signal->Name;
            for (const IO_vector* list : {&signal->Drivers, &signal->Targets, &signal->CommentedFields}) {
                for (const CIO_T* field : *list) {
                    EXPECT_EQ(field->Signal, signal);
                }
            }
        }
    }
};

TEST_F(SignalLifetimeTest, CopyingASymbolWhoseOnlyUserIsCommentedOutKeepsTheSignal)
{
    CLogicModule_T* symbol = Placed();
    ASSERT_EQ(symbol->ConnectSignal(symbol->Inputs[0], "s"), ConnectBound);
    symbol->Inputs[0]->SetCommentOut(true);
    CSignal_T* signal = project->FindSignal("s");

    CClipboard_T clipboard;
    // The clipboard keeps the signal as the text "s" while its own copy stays unbound, so the
    // source's input must still be the one entry in CommentedFields afterwards.
    clipboard.CopySymbol(symbol);
    EXPECT_EQ(project->FindSignal("s"), signal);
    EXPECT_EQ(signal->CommentedFields, (IO_vector{symbol->Inputs[0]}));
    EXPECT_EQ(clipboard.InputSignalNames, (Strings{"s"}));
    ExpectConsistent();

    // Pasted, the commented-out input joins the commented fields again.
    CLogicModule_T* pasted = Keep(clipboard.PasteSymbol(g_pProject));
    // Keep stores even a null result, so the test has to stop here before ExpectConsistent walks
    // over a null symbol.
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->Inputs[0]->IsComment);
    EXPECT_EQ(signal->CommentedFields, (IO_vector{symbol->Inputs[0], pasted->Inputs[0]}));
    EXPECT_TRUE(signal->Targets.empty());
    ExpectConsistent();

    DeleteSymbol(symbol);
    EXPECT_EQ(signal->CommentedFields, (IO_vector{pasted->Inputs[0]}));
    // Clearing the comment state moves the field from CommentedFields to Targets. It is then the
    // signal's last user, so deleting the symbol also removes "s".
    pasted->Inputs[0]->SetCommentOut(false);
    EXPECT_EQ(signal->Targets, (IO_vector{pasted->Inputs[0]}));
    DeleteSymbol(pasted);
    EXPECT_TRUE(project->Signals.empty());
}

TEST_F(SignalLifetimeTest, ACopiedCommentedFieldKeepsTheSignalAfterTheSourceGoes)
{
    CLogicModule_T* symbol = Placed();
    ASSERT_EQ(symbol->ConnectSignal(symbol->Outputs[0], "q"), ConnectBound);
    symbol->Outputs[0]->SetCommentOut(true);
    // Unlike a clipboard copy, a directly copied symbol is bound at once and its field is listed
    // behind the source's.
    CLogicModule_T* copy = Keep(std::make_unique<CLogicModule_T>(*symbol));
    CSignal_T* signal = project->FindSignal("q");
    EXPECT_TRUE(signal->Drivers.empty());
    EXPECT_EQ(signal->CommentedFields, (IO_vector{symbol->Outputs[0], copy->Outputs[0]}));

    DeleteSymbol(symbol);
    ASSERT_EQ(project->FindSignal("q"), signal);
    EXPECT_EQ(copy->Outputs[0]->Signal, signal);
    ExpectConsistent();
    DeleteSymbol(copy);
    EXPECT_TRUE(project->Signals.empty());
    // The signal's node under "Signal List" has to go together with the signal.
    EXPECT_EQ(project->GetSignalListNode()->Count(), 0);
}

TEST_F(SignalLifetimeTest, InsertingAfterACommentedOutFieldKeepsItsSignal)
{
    CLogicModule_T* symbol = Placed();
    ASSERT_EQ(symbol->ConnectSignal(symbol->Inputs[0], "a"), ConnectBound);
    ASSERT_EQ(symbol->ConnectSignal(symbol->Outputs[0], "q"), ConnectBound);
    symbol->Inputs[0]->SetCommentOut(true);
    symbol->Outputs[0]->SetCommentOut(true);
    symbol->SelectIO(symbol->Inputs[0]);

    symbol->InsertFields(3);
    // The loop below indexes up to position 3, so a wrong size must end the test here.
    ASSERT_EQ(symbol->Inputs.size(), 4u);
    EXPECT_EQ(SignalNamesInProject(), (Strings{"a", "q"}));
    EXPECT_EQ(symbol->Inputs[0]->Signal, project->FindSignal("a"));
    EXPECT_EQ(symbol->Outputs[0]->Signal, project->FindSignal("q"));
    // The copies are commented out like their original, and unbound.
    for (std::size_t p = 1; p < 4; ++p) {
        EXPECT_TRUE(symbol->Inputs[p]->IsComment);
        EXPECT_EQ(symbol->Inputs[p]->Signal, nullptr);
        EXPECT_EQ(symbol->Outputs[p]->Signal, nullptr);
    }
    ExpectConsistent();

    // Removing the original with the partner takes the signals along.
    symbol->SelectIO(symbol->Inputs[0]);
    // Input 0 and output 0 were the sole users of "a" and "q"; the inserted fields are unbound and
    // keep nothing alive.
    symbol->RemoveFields(1);
    EXPECT_TRUE(project->Signals.empty());
    ExpectConsistent();
}

TEST_F(SignalLifetimeTest, MixedSequence)
{
    CLogicModule_T* a = Placed();
    CLogicModule_T* b = Placed();
    CClipboard_T clipboard;

    ASSERT_EQ(a->ConnectSignal(a->Outputs[0], "s"), ConnectBound);
    ASSERT_EQ(b->ConnectSignal(b->Inputs[0], "s"), ConnectBound);
    b->Inputs[0]->SetCommentOut(true);
    ExpectConsistent();

    // Rebinding the driver away leaves only the commented-out input: the signal stays.
    ASSERT_EQ(a->ConnectSignal(a->Outputs[0], "t"), ConnectBound);
    ASSERT_NE(project->FindSignal("s"), nullptr);
    ExpectConsistent();

    // Copied before the insertion, so the clipboard holds b with one input, commented out and
    // named "s".
    clipboard.CopySymbol(b);
    b->SelectIO(b->Inputs[0]);
    b->InsertFields(2);
    ExpectConsistent();
    // Inserting 2 fields after position 0 gives positions 0 to 2, so "s" now has two users in b,
    // and deleting b must release both.
    ASSERT_EQ(b->ConnectSignal(b->Inputs[2], "s"), ConnectBound);
    ExpectConsistent();

    DeleteSymbol(b);
    EXPECT_EQ(SignalNamesInProject(), (Strings{"t"}));
    CLogicModule_T* pasted = Keep(clipboard.PasteSymbol(g_pProject));
    EXPECT_EQ(SignalNamesInProject(), (Strings{"t", "s"}));
    EXPECT_EQ(project->FindSignal("s")->CommentedFields, (IO_vector{pasted->Inputs[0]}));
    ExpectConsistent();

    // Here the last user goes by unbinding, with its symbol still alive. That symbol no longer
    // refers to a signal, so "t" depends on a alone.
    pasted->Inputs[0]->DisconnectSignal();
    EXPECT_EQ(SignalNamesInProject(), (Strings{"t"}));
    ExpectConsistent();
    DeleteSymbol(a);
    EXPECT_TRUE(project->Signals.empty());
}

}  // namespace
