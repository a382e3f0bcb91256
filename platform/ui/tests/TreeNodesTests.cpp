/*
 * Builds small trees, changes them and checks the result from two sides: captions, parents and
 * positions read back from the tree, and the notifications its listeners got. Log writes those as
 * lines such as "adding top[0]", so a test can state their order and content exactly, while
 * TreeMirror follows them and is then compared with the tree. A listener hears only what happens
 * while its Subscription lives, so tests that start from existing nodes build them before
 * subscribing.
 */
#include "platform/ui/TreeNodes.h"

#include "platform/ui/tests/TreeMirror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui {
namespace {

using treetest::TreeMirror;

std::vector<std::string> TopCaptions(const Tree& tree)
{
    std::vector<std::string> captions;
    for (int i = 0; i < tree.TopLevelCount(); ++i) {
        captions.push_back(tree.TopLevel(i)->Caption());
    }
    return captions;
}

std::vector<std::string> ChildCaptions(const TreeNode* parent)
{
    std::vector<std::string> captions;
    for (int i = 0; i < parent->Count(); ++i) {
        captions.push_back(parent->Child(i)->Caption());
    }
    return captions;
}

// Every node in depth-first order, by caption.
std::vector<std::string> AllCaptions(const Tree& tree)
{
    // NodeAt counts over the whole tree, so one loop reaches nested nodes without recursion.
    std::vector<std::string> captions;
    for (int i = 0; i < tree.Count(); ++i) {
        captions.push_back(tree.NodeAt(i)->Caption());
    }
    return captions;
}

// Records the notifications as text, in order.
class Log : public TreeListener {
public:
    void NodeAboutToBeAdded(TreeNode* parent, int index) override
    {
        lines.push_back("adding " + Name(parent) + "[" + std::to_string(index) + "]");
    }
    void NodeAdded(TreeNode& node) override { lines.push_back("added " + node.Caption()); }
    void NodeAboutToBeRemoved(TreeNode& node) override
    {
        // The node is whole here: its caption, parent and place can still be read.
        lines.push_back("removing " + node.Caption() + " of " + Name(node.Parent()) + "[" +
                        std::to_string(node.Index()) + "]");
    }
    void NodeRemoved(TreeNode* parent, int index) override
    {
        lines.push_back("removed " + Name(parent) + "[" + std::to_string(index) + "]");
    }
    void NodeChanged(TreeNode& node) override { lines.push_back("changed " + node.Caption()); }
    void NodeAboutToBeMoved(TreeNode& node, TreeNode* parent, int index) override
    {
        lines.push_back("moving " + node.Caption() + " to " + Name(parent) + "[" + std::to_string(index) + "]");
    }
    void NodeMoved(TreeNode& node) override { lines.push_back("moved " + node.Caption()); }
    void ChildrenAboutToBeSorted(TreeNode* parent) override { lines.push_back("sorting " + Name(parent)); }
    void ChildrenSorted(TreeNode* parent) override { lines.push_back("sorted " + Name(parent)); }
    void AboutToBeCleared() override { lines.push_back("clearing"); }
    void Cleared() override { lines.push_back("cleared"); }

    // Grows until a test clears it; tests compare the whole list, so an extra notification fails
    // as well as a missing one.
    std::vector<std::string> lines;

private:
    // A null parent stands for the top level, so "top[0]" is the first top-level node.
    static std::string Name(const TreeNode* node) { return node != nullptr ? node->Caption() : "top"; }
};

TEST(TreeTest, AddChildAppendsLastAtItsLevel)
{
    Tree tree;
    TreeNode* program = tree.AddChild(nullptr, "Ostrabel Module");
    tree.AddChild(nullptr, "Signal List");
    TreeNode* last = tree.AddChild(nullptr, "Logic");
    tree.AddChild(program, "Slot-01");
    tree.AddChild(program, "Slot-02");

    EXPECT_EQ(TopCaptions(tree), (std::vector<std::string>{"Ostrabel Module", "Signal List", "Logic"}));
    EXPECT_EQ(ChildCaptions(program), (std::vector<std::string>{"Slot-01", "Slot-02"}));
    EXPECT_EQ(last->Parent(), nullptr);
    EXPECT_EQ(program->Child(1)->Parent(), program);
    EXPECT_EQ(tree.Count(), 5);
}

TEST(TreeTest, InsertGoesDirectlyBeforeTheSibling)
{
    Tree tree;
    TreeNode* first = tree.AddChild(nullptr, "Ostrabel Module");
    TreeNode* signalList = tree.AddChild(nullptr, "Signal List");
    TreeNode* group = tree.AddChild(nullptr, "Group");
    TreeNode* member = tree.AddChild(group, "member");

    // Each insert names a neighbour, some of them only just inserted: Logic goes before Signal
    // List, then NetWork Modules before Logic, which puts the three in the opposite order of their
    // making.
    TreeNode* logic = tree.Insert(signalList, "Logic");
    tree.Insert(logic, "NetWork Modules");
    tree.Insert(first, "new first");
    // Without a sibling there is nothing to go in front of, so the node is appended at the top
    // level.
    tree.Insert(nullptr, "appended");
    // The new node takes its parent from the sibling, here group.
    TreeNode* inside = tree.Insert(member, "before member");

    EXPECT_EQ(TopCaptions(tree), (std::vector<std::string>{"new first", "Ostrabel Module", "NetWork Modules", "Logic",
                                                           "Signal List", "Group", "appended"}));
    EXPECT_EQ(inside->Parent(), group);
    EXPECT_EQ(ChildCaptions(group), (std::vector<std::string>{"before member", "member"}));
}

TEST(TreeTest, PositionsCountDepthFirst)
{
    Tree tree;
    TreeNode* a = tree.AddChild(nullptr, "a");
    TreeNode* a1 = tree.AddChild(a, "a1");
    TreeNode* a1x = tree.AddChild(a1, "a1x");
    TreeNode* a2 = tree.AddChild(a, "a2");
    TreeNode* b = tree.AddChild(nullptr, "b");

    EXPECT_EQ(AllCaptions(tree), (std::vector<std::string>{"a", "a1", "a1x", "a2", "b"}));
    EXPECT_EQ(tree.First(), a);
    // a, a1, a1x and a2 come first in depth-first order, so b is at 4 in the whole tree but at 1
    // among its siblings.
    EXPECT_EQ(b->AbsoluteIndex(), 4);
    EXPECT_EQ(a2->AbsoluteIndex(), 3);
    // Five nodes take the positions 0 to 4; both lookups outside that range give nullptr.
    EXPECT_EQ(tree.NodeAt(5), nullptr);
    EXPECT_EQ(tree.NodeAt(-1), nullptr);

    EXPECT_EQ(a2->Index(), 1);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(a1->NextSibling(), a2);
    EXPECT_EQ(a2->NextSibling(), nullptr);
    EXPECT_EQ(b->PrevSibling(), a);
    EXPECT_EQ(a->PrevSibling(), nullptr);
    // Top-level nodes are at level 0, so a grandchild is at 2.
    EXPECT_EQ(a1x->Level(), 2);
    EXPECT_TRUE(a1x->IsInside(a));
    EXPECT_FALSE(a->IsInside(a1x));
    EXPECT_EQ(a->FirstChild(), a1);
    EXPECT_EQ(a->LastChild(), a2);
    EXPECT_EQ(b->FirstChild(), nullptr);

    Tree empty;
    EXPECT_EQ(empty.First(), nullptr);
    // A node that is not in the asked tree has the position -1 there.
    EXPECT_EQ(empty.AbsoluteIndexOf(a), -1);
}

TEST(TreeTest, DeleteRemovesChildrenFirstAndTellsBeforeTheMemoryGoes)
{
    Tree tree;
    TreeNode* group = tree.AddChild(nullptr, "group");
    TreeNode* symbol = tree.AddChild(group, "symbol");
    tree.AddChild(symbol, "Inputs");
    tree.AddChild(symbol, "Outputs");
    tree.AddChild(group, "other");
    tree.AddChild(nullptr, "after");

    Log log;
    Subscription sub = tree.Subscribe(log);
    group->Delete();

    // Children go from last to first, and a subtree is empty before its own node goes: other, then
    // Outputs and Inputs, then symbol, and group at the end. Working from the back leaves the
    // indexes of the remaining siblings as they were. Each removal is told as a pair, the first
    // half while the node can still be read.
    const std::vector<std::string> expected = {
        "removing other of group[1]",   "removed group[1]",  "removing Outputs of symbol[1]", "removed symbol[1]",
        "removing Inputs of symbol[0]", "removed symbol[0]", "removing symbol of group[0]",   "removed group[0]",
        "removing group of top[0]",     "removed top[0]",
    };
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(TopCaptions(tree), (std::vector<std::string>{"after"}));
}

// Each call with a node of another tree must be refused and leave both trees as they are. Delete
// does nothing, adding gives nullptr and moving gives false.
TEST(TreeTest, DeleteAndMutatorsIgnoreNodesOfAnotherTree)
{
    Tree tree;
    Tree other;
    TreeNode* foreign = other.AddChild(nullptr, "foreign");
    tree.AddChild(nullptr, "mine");

    tree.Delete(foreign);
    tree.Delete(nullptr);
    EXPECT_EQ(other.Count(), 1);
    EXPECT_EQ(tree.AddChild(foreign, "x"), nullptr);
    // A null sibling means append, but a foreign one must not be taken that way.
    EXPECT_EQ(tree.Insert(foreign, "x"), nullptr);
    EXPECT_FALSE(tree.MoveToLastChild(foreign, nullptr));
    EXPECT_FALSE(tree.Contains(foreign));
    EXPECT_EQ(tree.Count(), 1);
}

TEST(TreeTest, SortIgnoresLetterCaseAndKeepsEqualCaptionsInOrder)
{
    Tree tree;
    TreeNode* parent = tree.AddChild(nullptr, "NetID-parent");
    for (const char* caption : {"Slot-0A", "b", "slot-09", "A", "_x", "a", "Slot-10", "Port-01 : Relay"}) {
        tree.AddChild(parent, caption);
    }
    // Points at "b". The sort below reorders the nodes without making new ones, so the pointer
    // still leads to the same node afterwards.
    TreeNode* nested = parent->Child(1);
    tree.AddChild(nested, "z");
    tree.AddChild(nested, "y");

    tree.SortChildren(parent);

    // "_x" comes first because the underscore lies below the small letters in ASCII but above the
    // capitals, so letters have to compare as small ones. "A" stays before "a" because it was
    // added first, and "slot-09" precedes "Slot-0A" because digits come before letters.
    EXPECT_EQ(ChildCaptions(parent),
              (std::vector<std::string>{"_x", "A", "a", "b", "Port-01 : Relay", "slot-09", "Slot-0A", "Slot-10"}));
    // Without the second argument only the direct children are sorted, so z still stands before y.
    EXPECT_EQ(ChildCaptions(nested), (std::vector<std::string>{"z", "y"}));

    // With true the sort goes down through all levels, starting here from the top.
    tree.SortChildren(nullptr, true);
    EXPECT_EQ(ChildCaptions(nested), (std::vector<std::string>{"y", "z"}));
}

TEST(TreeTest, CaptionComparisonTable)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // The row with \xC3\xA4 needs bytes compared as unsigned: 0xC3 must rank above "z", while as a
    // signed char it would be negative and rank below.
    const std::vector<Case> cases = {
        {"abc", "ABC", 0}, {"abc", "abd", -1}, {"ab", "abc", -1},    {"Zone", "alpha", 1},        {"_", "a", -1},
        {"0", "A", -1},    {"", "", 0},        {"\xC3\xA4", "z", 1}, {"NetID-05", "netid-04", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = CompareCaptions(c.a, c.b);
        // Only the sign of the result matters; this turns any value into -1, 0 or 1.
        EXPECT_EQ((r > 0) - (r < 0), c.expected);
        // Swapping the arguments must flip the sign, or a sort using this comparison would have no
        // consistent order.
        const int back = CompareCaptions(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.expected);
    }
}

// A node remembers the type of its data along with the pointer. Asking for a different type gives
// nullptr and not a pointer of the wrong type, and setting new data replaces both.
TEST(TreeTest, DataReadsBackOnlyAsTheStoredType)
{
    struct Symbol {};
    struct Field {};
    Symbol symbol;
    Field field;
    Tree tree;
    TreeNode* node = tree.AddChild(nullptr, "1:Symbol");
    EXPECT_FALSE(node->HasData());

    node->SetData(&symbol);
    EXPECT_TRUE(node->HasData());
    EXPECT_EQ(node->DataAs<Symbol>(), &symbol);
    EXPECT_EQ(node->DataAs<Field>(), nullptr);
    EXPECT_TRUE(node->Data().Refers(&symbol));

    node->SetData(&field);
    EXPECT_EQ(node->DataAs<Symbol>(), nullptr);
    EXPECT_EQ(node->DataAs<Field>(), &field);

    // The marker counts as data and takes the place of the field set before, so the two can't be
    // present together.
    node->SetGroupMarker();
    EXPECT_TRUE(node->HasData());
    EXPECT_TRUE(node->IsGroupMarker());
    EXPECT_EQ(node->DataAs<Symbol>(), nullptr);

    // A typed null pointer counts as no data, and setting it also ends the group marker.
    node->SetData(static_cast<Symbol*>(nullptr));
    EXPECT_FALSE(node->HasData());
    EXPECT_FALSE(node->IsGroupMarker());
}

TEST(TreeTest, ChangesAreToldOnlyWhenSomethingChanges)
{
    Tree tree;
    TreeNode* node = tree.AddChild(nullptr, "Logic");
    Log log;
    Subscription sub = tree.Subscribe(log);

    node->SetCaption("Logic");
    node->SetImageIndex(0);
    node->SetImageIndex(0);
    node->SetSelectedIndex(1);
    node->SetCaption("2:Group");
    struct Symbol {
    } symbol;
    node->SetData(&symbol);  // data is not shown: no notification

    // Three of the six calls tell something: the image index going from -1 to 0, the selected
    // index and the new caption. Log reads the caption at the time of the call, so the first two
    // lines still say Logic.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"changed Logic", "changed Logic", "changed 2:Group"}));
    EXPECT_EQ(node->ImageIndex(), 0);
    EXPECT_EQ(node->SelectedIndex(), 1);
    EXPECT_EQ(tree.AddChild(nullptr, "fresh")->ImageIndex(), -1);
}

TEST(TreeTest, MoveReordersAndRefusesToMoveANodeIntoItself)
{
    Tree tree;
    TreeNode* logic = tree.AddChild(nullptr, "Logic");
    TreeNode* s1 = tree.AddChild(logic, "1");
    TreeNode* group = tree.AddChild(logic, "2");
    TreeNode* member = tree.AddChild(group, "2.1");
    TreeNode* s3 = tree.AddChild(logic, "3");
    TreeNode* s4 = tree.AddChild(logic, "4");

    Log log;
    Subscription sub = tree.Subscribe(log);

    // The fourth item onto the first, then the first onto the last: each keeps its children.
    EXPECT_TRUE(tree.MoveBefore(s4, s1));
    EXPECT_EQ(ChildCaptions(logic), (std::vector<std::string>{"4", "1", "2", "3"}));
    // s4 goes from place 0 to just before "3". The announced index counts places while s4 is still
    // in the list, so the log says Logic[3], although s4 ends at 2.
    EXPECT_TRUE(tree.MoveBefore(s4, s3));
    EXPECT_EQ(ChildCaptions(logic), (std::vector<std::string>{"1", "2", "4", "3"}));
    // group already has one child, so s1 is announced for place 1 under it.
    EXPECT_TRUE(tree.MoveToLastChild(s1, group));
    EXPECT_EQ(ChildCaptions(group), (std::vector<std::string>{"2.1", "1"}));
    EXPECT_EQ(s1->Parent(), group);

    EXPECT_EQ(log.lines, (std::vector<std::string>{"moving 4 to Logic[0]", "moved 4", "moving 4 to Logic[3]", "moved 4",
                                                   "moving 1 to 2[1]", "moved 1"}));
    log.lines.clear();

    // member lies inside group, so this move would make group its own ancestor and cut both off
    // from the tree. Moving a node into or before itself is refused as well.
    EXPECT_FALSE(tree.MoveToLastChild(group, member));
    EXPECT_FALSE(tree.MoveToLastChild(group, group));
    EXPECT_FALSE(tree.MoveBefore(group, group));
    EXPECT_FALSE(tree.MoveBefore(nullptr, s3));
    EXPECT_TRUE(tree.MoveBefore(s4, s3));          // already there
    EXPECT_TRUE(tree.MoveToLastChild(s3, logic));  // already last
    // Neither the refused moves nor those to the place a node already has are told. The return
    // value tells them apart: false for refused, true for already in place.
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(member->Parent(), group);
}

TEST(TreeTest, ClearTellsBeforeAndAfter)
{
    Tree tree;
    tree.AddChild(tree.AddChild(nullptr, "a"), "b");
    Log log;
    Subscription sub = tree.Subscribe(log);
    // Both nodes go under one pair of notifications, without a "removing" line for each.
    tree.Clear();
    tree.Clear();  // nothing left: nothing told
    EXPECT_EQ(log.lines, (std::vector<std::string>{"clearing", "cleared"}));
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.First(), nullptr);
}

TEST(TreeTest, AModelFollowingTheNotificationsStaysInStep)
{
    Tree tree;
    tree.AddChild(nullptr, "Ostrabel Module");
    // One node exists before the mirror is made, so its first copy is tested as well as what it
    // follows later.
    TreeMirror<TreeNode> mirror(tree);

    TreeNode* signalList = tree.AddChild(nullptr, "Signal List");
    TreeNode* logic = tree.Insert(signalList, "Logic");
    tree.Insert(logic, "NetWork Modules");
    TreeNode* s1 = tree.AddChild(logic, "1:Timer");
    tree.AddChild(s1, "Inputs");
    tree.AddChild(s1, "Outputs");
    TreeNode* group = tree.AddChild(logic, "2:Group");
    tree.AddChild(group, "2.1:Relay");
    for (const char* name : {"zeta", "Alpha", "mid"}) {
        tree.AddChild(signalList, name);
    }
    EXPECT_TRUE(mirror.Matches());

    tree.SortChildren(signalList);
    EXPECT_TRUE(mirror.Matches());
    // The three moves cover a change of order under one parent, a move into a sibling and a
    // top-level node going to the end.
    tree.MoveBefore(group, s1);
    tree.MoveToLastChild(s1, group);
    tree.MoveToLastChild(tree.First(), nullptr);
    EXPECT_TRUE(mirror.Matches());
    // group now holds the relay and s1 with its two children, so this one call takes five nodes
    // out, and the mirror must follow each removal.
    group->Delete();
    // The sort left Alpha, mid, zeta, so this takes one from the middle.
    signalList->Child(1)->Delete();
    EXPECT_TRUE(mirror.Matches());
    tree.Clear();
    EXPECT_TRUE(mirror.Matches());
    // The mirror must carry on from an empty structure after a clear.
    tree.AddChild(nullptr, "again");
    EXPECT_TRUE(mirror.Matches());
}

TEST(TreeTest, SubscriptionEndsWithItsHandleAndMayOutliveTheTree)
{
    Log log;
    // Held by pointer so that the tree can be destroyed while a Subscription to it still exists.
    auto tree = std::make_unique<Tree>();
    {
        // This handle ends with the block, so the next node is added without being heard.
        Subscription sub = tree->Subscribe(log);
        tree->AddChild(nullptr, "heard");
    }
    tree->AddChild(nullptr, "not heard");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"adding top[0]", "added heard"}));

    Subscription late = tree->Subscribe(log);
    tree.reset();  // the tree's end is told like a clear
    EXPECT_EQ(log.lines.back(), "cleared");
    late.Cancel();  // the tree is gone: nothing to do, nothing touched
}

// Unsubscribes itself, and another listener, from inside a notification.
class Quitter : public TreeListener {
public:
    void NodeAdded(TreeNode&) override
    {
        ++heard;
        // Both handles are cancelled while the tree is still going through its listeners, so that
        // walk has to allow entries to end under it, the current one included.
        own.Cancel();
        other.Cancel();
    }
    // Filled in by the test after subscribing; until then the handles are empty.
    Subscription own;
    Subscription other;
    int heard = 0;
};

TEST(TreeTest, ListenersMayUnsubscribeWhileBeingTold)
{
    Tree tree;
    Quitter quitter;
    Log later;
    // The order of subscribing matters: quitter is told first and can cancel the log before
    // "added" reaches it.
    quitter.own = tree.Subscribe(quitter);
    quitter.other = tree.Subscribe(later);

    tree.AddChild(nullptr, "first");
    tree.AddChild(nullptr, "second");

    // Two nodes are added but one call is counted, because quitter cancelled its own handle during
    // the first.
    EXPECT_EQ(quitter.heard, 1);
    // The second listener heard the "adding" of the first node before it was cancelled.
    EXPECT_EQ(later.lines, (std::vector<std::string>{"adding top[0]"}));
}

}  // namespace
}  // namespace platform::ui
