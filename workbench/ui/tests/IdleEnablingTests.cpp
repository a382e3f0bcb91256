// The idle enabling of Cut/Copy, Paste and "Edit Program Head.." as a pure function, and the
// routing of the shared edit keys by focus.

#include "workbench/symbols/CClipboard.h"
#include "workbench/ui/EditRouting.h"
#include "workbench/ui/IdleEnabling.h"

#include <gtest/gtest.h>

namespace {

using Node = TProgramNodeKind;

// One row of the table: a name for failure messages, the state handed to ComputeIdleEnabling, and
// the result it must give. The function needs no window or real clipboard, so a rule is tested by
// adding a row. The expected triple reads Cut/Copy, Paste, Edit Program Head; {true, false, true}
// means that only Paste is disabled.
struct IdleCase {
    const char* name;
    TIdleInput input;
    TIdleResult expected;
};

// Builds a state from positional arguments. Focus is 1 for the program view, 2 for a detail window
// and 0 for neither. Several neighbouring arguments are bool, so a swapped pair still compiles;
// count them when adding a row. In State(2, true, false, Node::None, kText, false, false, true)
// the last three mean no project, no current field, but a current parameter.
TIdleInput State(int focus, bool active, bool activeWindow, Node node, int clipboard, bool project,
                 bool currentIO = false, bool currentParameter = false)
{
    TIdleInput input;
    input.EditFocus = focus;
    input.HasActiveDetailForm = active;
    input.ActiveDetailIsActiveWindow = activeWindow;
    input.SelectedNode = node;
    input.ClipboardKind = clipboard;
    input.ProjectOpen = project;
    input.DetailHasCurrentIO = currentIO;
    input.DetailHasCurrentParameter = currentParameter;
    return input;
}

// Held as plain int, like the clipboard argument of State, so that a row can also pass a number
// outside these four, as "unknown kind" does with 7.
constexpr int kEmpty = CClipboard_T::KindNothing;
constexpr int kSymbol = CClipboard_T::KindSymbol;
constexpr int kNames = CClipboard_T::KindSignalNames;
constexpr int kText = CClipboard_T::KindText;

// Most rows sit beside a near twin that differs in the deciding input. With focus 0 and a detail
// window, Cut/Copy is true if that window is the active one and false if not, while with focus 2
// it is true even when the window is not active. In "names, detail without current field" the
// selected node is a bound field, yet Paste stays false: with the focus in a detail window, the
// program view's selection is no fallback. The third expected value equals the project flag in
// every row.
const IdleCase kCases[] = {
    // Cut and Copy in the program view follow the selected node.
    {"program view, symbol node", State(1, false, false, Node::Symbol, kEmpty, true), {true, false, true}},
    {"program view, bound field", State(1, false, false, Node::BoundIO, kEmpty, true), {true, false, true}},
    {"program view, field without signal", State(1, false, false, Node::UnboundIO, kEmpty, true), {false, false, true}},
    {"program view, other node", State(1, false, false, Node::Other, kEmpty, true), {false, false, true}},
    {"program view, nothing selected", State(1, false, false, Node::None, kEmpty, true), {false, false, true}},
    // The program view's focus wins over an active detail window.
    {"program view beats detail window", State(1, true, true, Node::Other, kEmpty, true), {false, false, true}},
    // Elsewhere Cut and Copy follow the detail window.
    {"detail focus with a window", State(2, true, false, Node::None, kEmpty, true), {true, false, true}},
    {"detail focus without a window", State(2, false, false, Node::Symbol, kEmpty, true), {false, false, true}},
    {"no focus, window is the active one", State(0, true, true, Node::None, kEmpty, true), {true, false, true}},
    {"no focus, window not active", State(0, true, false, Node::Symbol, kEmpty, true), {false, false, true}},
    // Paste: never without a project, whatever the clipboard holds.
    {"no project, symbol stored", State(1, false, false, Node::Symbol, kSymbol, false), {true, false, false}},
    {"no project, names in a detail window",
     State(2, true, false, Node::None, kNames, false, true),
     {true, false, false}},
    {"no project, text in a detail window",
     State(2, true, false, Node::None, kText, false, false, true),
     {true, false, false}},
    // Paste of a symbol works anywhere.
    {"symbol stored, no focus", State(0, false, false, Node::None, kSymbol, true), {false, true, true}},
    // Names: the detail window's current field, else a field node in the program view.
    {"names, detail with current field", State(2, true, false, Node::None, kNames, true, true), {true, true, true}},
    {"names, detail without current field",
     State(2, true, false, Node::BoundIO, kNames, true, false),
     {true, false, true}},
    {"names, program view on a field", State(1, false, false, Node::UnboundIO, kNames, true), {false, true, true}},
    {"names, program view on a symbol", State(1, false, false, Node::Symbol, kNames, true), {true, false, true}},
    {"names, field node but no focus", State(0, false, false, Node::BoundIO, kNames, true), {false, false, true}},
    // Text: only into a detail window's current parameter.
    {"text, detail with current parameter",
     State(2, true, false, Node::None, kText, true, false, true),
     {true, true, true}},
    {"text, detail with current field only",
     State(2, true, false, Node::None, kText, true, true, false),
     {true, false, true}},
    {"text, program view", State(1, false, false, Node::BoundIO, kText, true), {true, false, true}},
    // Any other clipboard kind.
    {"empty clipboard", State(2, true, false, Node::None, kEmpty, true, true, true), {true, false, true}},
    {"unknown kind", State(2, true, false, Node::None, 7, true, true, true), {true, false, true}},
};

TEST(IdleEnablingTest, TableOfStates)
{
    for (const IdleCase& c : kCases) {
        // The trace lives for one pass of the loop and puts the row's name into its failures,
        // which would otherwise all point at the same lines.
        SCOPED_TRACE(c.name);
        const TIdleResult result = ComputeIdleEnabling(c.input);
        // The fields are compared one by one, so a failure shows which of them is wrong, and
        // EXPECT lets the remaining rows run. A field added to the result needs its own line here.
        EXPECT_EQ(result.CutCopy, c.expected.CutCopy);
        EXPECT_EQ(result.Paste, c.expected.Paste);
        EXPECT_EQ(result.EditProgramHead, c.expected.EditProgramHead);
    }
}

TEST(EditRoutingTest, SharedKeysGoWhereTheFocusIs)
{
    // The last two states also stand in kCases, where Cut/Copy is false, so a key gets no target
    // where the action is disabled. The first row has an active detail window as well, and the
    // program view's focus still wins.
    const struct {
        TIdleInput state;
        TEditTarget target;
    } cases[] = {
        {State(1, true, true, Node::Symbol, kEmpty, true), TEditTarget::ProgramView},
        {State(2, true, false, Node::Symbol, kEmpty, true), TEditTarget::DetailWindow},
        {State(0, true, true, Node::None, kEmpty, true), TEditTarget::DetailWindow},
        {State(2, false, false, Node::Symbol, kEmpty, true), TEditTarget::None},
        {State(0, true, false, Node::Symbol, kEmpty, true), TEditTarget::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RouteEditKey(c.state), c.target);
    }
}

}  // namespace
