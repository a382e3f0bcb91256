// Batches of a hierarchy: listeners hear of a whole batch once, views follow it with one reset,
// nodes deleted inside a batch stay readable until it ends, and the positions the nodes keep stay
// right through every kind of change.

#include "platform/ui/InspectorRows.h"
#include "platform/ui/InspectorView.h"
#include "platform/ui/InspectorViewModel.h"
#include "platform/ui/TreeNodes.h"
#include "platform/ui/TreeViewModel.h"
#include "platform/ui/tests/TreeViewModelChecker.h"
#include "tests/support/GuiApplication.h"

#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
namespace {

using viewtest::ExpectedVisibleOrder;
using viewtest::ModelChecker;
using viewtest::VisibleOrder;

// Counts what an item model tells its views.
struct ModelSignals {
    // The lambdas hold this and stay connected as long as the model lives, so the object must stay
    // in place while the model can still signal.
    explicit ModelSignals(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] { ++resets; });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this] { ++inserts; });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this] { ++removals; });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& topLeft) { changed.push_back(topLeft); });
    }
    int resets = 0;
    int inserts = 0;
    int removals = 0;
    // Plain indexes are valid only until the model's structure changes, so read them before the
    // next insert, removal or reset.
    std::vector<QModelIndex> changed;
};

// Records what a listener hears, as text.
class BatchLog : public TreeListener {
public:
    void NodeAboutToBeAdded(TreeNode*, int) override { lines.push_back("adding"); }
    void NodeAdded(TreeNode&) override { lines.push_back("added"); }
    void NodeAboutToBeRemoved(TreeNode& node) override
    {
        lines.push_back("removing " + node.Caption());
        // Kept so that BatchEnded can read the caption once more after the delete. The pointer is
        // good only until the batch ends, which is why the list is emptied there.
        going.push_back(&node);
    }
    void NodeRemoved(TreeNode*, int) override { lines.push_back("removed"); }
    void NodeChanged(TreeNode& node) override { lines.push_back("changed " + node.Caption()); }
    void ChildrenSorted(TreeNode*) override { lines.push_back("sorted"); }
    void AboutToBeCleared() override { lines.push_back("clearing"); }
    void Cleared() override { lines.push_back("cleared"); }
    void BatchStarted() override { lines.push_back("batch"); }
    void BatchEnded(const HierarchyBatchEnd<TreeNode>& end) override
    {
        // Builds one line from the whole report: "+" and a parent with first..last for a run of
        // new children, "~" for a changed node, "-" for a deleted one. "+A[1..2]" means that
        // children 1 and 2 of A are new.
        std::string line = end.Reset ? "end reset" : "end";
        for (const auto& run : end.Inserted) {
            line += " +" + (run.Parent != nullptr ? run.Parent->Caption() : std::string("top")) + "[" +
                    std::to_string(run.First) + ".." + std::to_string(run.Last) + "]";
        }
        for (const TreeNode* node : end.Changed) {
            line += " ~" + node->Caption();
        }
        // Nodes deleted inside the batch can still be read here.
        for (const TreeNode* node : going) {
            line += " -" + node->Caption();
        }
        lines.push_back(line);
        going.clear();
    }

    std::vector<std::string> lines;
    std::vector<const TreeNode*> going;
};

// Each case gets a fresh tree with b and a at the top and a1 under a. Its change runs inside a
// batch, and the log must then hold exactly the lines listed in heard.
TEST(TreeBatchTest, ListenersHearOfAWholeBatchOnce)
{
    struct Case {
        const char* what;
        std::function<void(Tree&, TreeNode* a, TreeNode* b)> change;
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases = {
        {"new children of two parents, with children of their own",
         [](Tree& tree, TreeNode* a, TreeNode* b) {
             // x is added at 1 and w then goes in before it, so a has new children 1 and 2, and b
             // has y at 0. x1 and the new caption of x get no entry of their own, because x itself
             // is new. The node a was there before, so it is listed as changed, and its run
             // already shows the new caption A.
             TreeNode* x = tree.AddChild(a, "x");
             tree.AddChild(x, "x1");
             tree.AddChild(b, "y");
             tree.Insert(x, "w");
             x->SetCaption("x!");
             a->SetCaption("A");
         },
         {"batch", "end +A[1..2] +b[0..0] ~A"}},
        {"nested batches count as one",
         [](Tree& tree, TreeNode* a, TreeNode*) {
             // The test has already opened a batch around this call, so neither the start nor the
             // end of this one is told.
             const Tree::Batch inner(tree);
             tree.AddChild(a, "x");
         },
         {"batch", "end +a[1..1]"}},
        {"new children that are not one run",
         [](Tree& tree, TreeNode* a, TreeNode*) {
             // x lands behind a1 and w in front of it, which gives w, a1, x. The new children are
             // 0 and 2 with an old one between them, so no single first..last describes them and
             // the end asks for a reset.
             tree.AddChild(a, "x");
             tree.Insert(a->FirstChild(), "w");
         },
         {"batch", "end reset"}},
        {"a node added and deleted again",
         [](Tree& tree, TreeNode* a, TreeNode*) {
             // y is new in this batch and gone before its end, so x at 1 is the only run left and
             // no reset is needed. Deleting a1 in the next case does need one, because that node
             // was there before the batch.
             tree.AddChild(a, "x");
             tree.AddChild(a, "y")->Delete();
         },
         {"batch", "removing y", "end +a[1..1] -y"}},
        {"deleting a node of before",
         [](Tree&, TreeNode* a, TreeNode*) { a->FirstChild()->Delete(); },
         {"batch", "removing a1", "end reset -a1"}},
        {"sorting and clearing",
         [](Tree& tree, TreeNode*, TreeNode*) {
             // Inside the batch the sort is not told at all, and the clear only by its "clearing"
             // line; the reset at the end stands for both.
             tree.SortChildren(nullptr);
             tree.Clear();
         },
         {"batch", "clearing", "end reset"}},
        {"nothing", [](Tree&, TreeNode*, TreeNode*) {}, {"batch", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        TreeNode* b = tree.AddChild(nullptr, "b");
        TreeNode* a = tree.AddChild(nullptr, "a");
        tree.AddChild(a, "a1");
        BatchLog log;
        // Subscribed after the starting nodes are made and before the batch opens, so "batch" is
        // the first line.
        const Subscription sub = tree.Subscribe(log);
        {
            // The batch ends with this scope, which must close before the log is compared.
            const Tree::Batch batch(tree);
            c.change(tree, a, b);
        }
        EXPECT_EQ(log.lines, c.heard);
        // After the batch, steps are told one by one again.
        log.lines.clear();
        tree.AddChild(nullptr, "z");
        EXPECT_EQ(log.lines, (std::vector<std::string>{"adding", "added"}));
    }
}

// The position every node keeps agrees with a search of its siblings through a table of changes.
TEST(TreeBatchTest, NodePositionsStayRightThroughEveryChange)
{
    Tree tree;
    TreeNode* root = tree.AddChild(nullptr, "root");
    std::vector<TreeNode*> made;
    for (int i = 0; i < 8; ++i) {
        // The captions run from h down to a, so the sort step really has to reorder.
        made.push_back(tree.AddChild(root, std::string(1, static_cast<char>('h' - i))));
    }
    // The steps run in this order on one tree, each starting from what the last one left. They
    // find nodes by position, and the counts allow it: 8 children grow to 11, three deletes bring
    // them back to 8, and so Child(5) exists for both moves. Moving forward turns h g m e d c b a
    // into h m e d g c b a: g ends at 4, not 5, because taking it out shifts the others down.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"insert at the front", [&] { made.push_back(tree.Insert(root->FirstChild(), "q")); }},
        {"insert in the middle", [&] { made.push_back(tree.Insert(root->Child(4), "m")); }},
        {"append", [&] { made.push_back(tree.AddChild(root, "a")); }},
        {"delete in the middle", [&] { root->Child(3)->Delete(); }},
        {"delete the first", [&] { root->FirstChild()->Delete(); }},
        {"delete the last", [&] { root->LastChild()->Delete(); }},
        {"move forward", [&] { tree.MoveBefore(root->Child(1), root->Child(5)); }},
        {"move back", [&] { tree.MoveBefore(root->Child(5), root->Child(0)); }},
        {"move to the top level", [&] { tree.MoveToLastChild(root->Child(2), nullptr); }},
        {"sort", [&] { tree.SortChildren(root); }},
        {"batch of inserts and deletes",
         [&] {
             // The batch closes with the step, so the positions are checked after its end.
             const Tree::Batch batch(tree);
             tree.Insert(root->Child(2), "n");
             root->Child(0)->Delete();
             tree.AddChild(root, "o");
         }},
    };
    for (const auto& [what, step] : steps) {
        SCOPED_TRACE(what);
        step();
        // Level 0 is the top level, which gains a second node when a step moves one out of root;
        // level 1 is the children of root.
        for (int level = 0; level < 2; ++level) {
            const int count = level == 0 ? tree.TopLevelCount() : root->Count();
            for (int i = 0; i < count; ++i) {
                const TreeNode* node = level == 0 ? tree.TopLevel(i) : root->Child(i);
                EXPECT_EQ(node->Index(), i) << node->Caption();
                // For the last node, i + 1 is past the end, and the lookup by position must agree
                // there with NextSibling as well.
                EXPECT_EQ(node->NextSibling(), level == 0 ? tree.TopLevel(i + 1) : root->Child(i + 1));
            }
        }
    }
}

// Every test starts from a small tree that stands for an earlier load: Logic with three nodes of
// one child each, and an empty Signal List.
class TreeBatchViewTest : public ::testing::Test {
protected:
    TreeBatchViewTest()
    {
        // Qt widgets need an application object, so it must exist before a test makes a QTreeView.
        testsupport::EnsureGuiApplication();
        logic = tree.AddChild(nullptr, "Logic");
        for (int i = 0; i < 3; ++i) {
            tree.AddChild(tree.AddChild(logic, "old" + std::to_string(i)), "in");
        }
        signalList = tree.AddChild(nullptr, "Signal List");
    }

    // What a load does: symbols with children under "Logic", signals under "Signal List", and
    // captions set after the nodes were made.
    void Load(int symbols, const std::function<void(int)>& between = {})
    {
        for (int i = 0; i < symbols; ++i) {
            TreeNode* symbol = tree.AddChild(logic, std::string());
            tree.AddChild(symbol, "Inputs");
            tree.AddChild(symbol, "Outputs");
            symbol->SetCaption("sym" + std::to_string(i));
            tree.AddChild(signalList, "sig" + std::to_string(i));
            // Runs after symbol i is complete with its children, caption and signal, so a caller
            // can attach a view or delete nodes at a chosen point of the load.
            if (between) {
                between(i);
            }
        }
    }

    // Depth-first order, which is also the order of the rows in a fully expanded view.
    std::vector<const TreeNode*> AllNodes() const
    {
        std::vector<const TreeNode*> nodes;
        for (int i = 0; i < tree.Count(); ++i) {
            nodes.push_back(tree.NodeAt(i));
        }
        return nodes;
    }

    Tree tree;
    TreeNode* logic = nullptr;
    TreeNode* signalList = nullptr;
};

TEST_F(TreeBatchViewTest, AViewFollowsALoadAndAClearWithOneResetEach)
{
    TreeViewModel model(tree);
    QTreeView view;
    view.setModel(&model);
    view.expandAll();
    ModelChecker<TreeNode> checker(model, tree);
    // Connected after the model is built, so the counts cover only what follows.
    ModelSignals told(model);

    {
        const Tree::Batch batch(tree);
        Load(200);
    }
    // 200 symbols, their 400 children and 200 signals make 800 new nodes, told as a single reset
    // with no row or data signal beside it.
    EXPECT_EQ(told.resets, 1);
    EXPECT_EQ(told.inserts + told.removals + static_cast<int>(told.changed.size()), 0);
    EXPECT_TRUE(checker.Consistent());
    // QTreeView forgets which rows were open when its model resets, so they are expanded again
    // before the order is read.
    view.expandAll();
    EXPECT_EQ(VisibleOrder<TreeNode>(view, model), AllNodes());

    {
        const Tree::Batch batch(tree);
        // Single deletes followed by a clear still belong to one batch and add just one reset.
        while (logic->HasChildren()) {
            logic->FirstChild()->Delete();
        }
        // This also ends the nodes that logic and signalList point to; logic is set again below
        // before its next use.
        tree.Clear();
    }
    EXPECT_EQ(told.resets, 2);
    EXPECT_EQ(told.inserts + told.removals + static_cast<int>(told.changed.size()), 0);
    EXPECT_TRUE(checker.Consistent());
    EXPECT_EQ(model.rowCount(), 0);

    // A batch that only changes captions is told as data changes of those nodes.
    logic = tree.AddChild(nullptr, "Logic");
    TreeNode* other = tree.AddChild(nullptr, "other");
    // The two nodes above were added outside a batch. Emptying the list here leaves only the data
    // changes of the batch below.
    told.changed.clear();
    {
        const Tree::Batch batch(tree);
        logic->SetCaption("L");
        other->SetCaption("O");
        // A second change of the same node must not give a second signal: two nodes changed, so
        // two indexes are expected, in the order of their first change.
        logic->SetCaption("L2");
    }
    EXPECT_EQ(told.resets, 2);
    ASSERT_EQ(told.changed.size(), 2u);
    EXPECT_EQ(model.NodeOf(told.changed[0]), logic);
    EXPECT_EQ(model.NodeOf(told.changed[1]), other);
    EXPECT_TRUE(checker.Consistent());
}

TEST_F(TreeBatchViewTest, AViewAttachedDuringALoadShowsExactlyTheLoadedRowsInOrder)
{
    // Declared before the view, so that the view is destroyed first and does not outlive its
    // model.
    std::unique_ptr<TreeViewModel> model;
    std::unique_ptr<QTreeView> view;
    {
        const Tree::Batch batch(tree);
        // The old program goes, the new one comes; the view is made half way.
        while (logic->HasChildren()) {
            logic->LastChild()->Delete();
        }
        Load(60, [&](int i) {
            if (i == 20) {
                // The batch was opened before this model existed. 21 symbols are in the tree by
                // now and 39 are still to come, and the view has to end up with all that remain.
                model = std::make_unique<TreeViewModel>(tree);
                view = std::make_unique<QTreeView>();
                view->setModel(model.get());
                view->expandAll();
            }
            if (i == 40) {
                // Takes out sym0, which was already there when the view was made. That leaves 60 -
                // 1 = 59 symbols, with sym1 first.
                logic->FirstChild()->Delete();
            }
        });
    }
    ASSERT_NE(model, nullptr);
    ModelChecker<TreeNode> checker(*model, tree);
    EXPECT_TRUE(checker.Consistent());
    view->expandAll();
    const std::vector<const TreeNode*> shown = VisibleOrder<TreeNode>(*view, *model);
    EXPECT_EQ(shown, AllNodes());
    ASSERT_EQ(logic->Count(), 59);
    EXPECT_EQ(model->data(model->IndexOf(logic->FirstChild())).toString(), "sym1");
}

TEST_F(TreeBatchViewTest, AnInspectorViewAttachedDuringALoadShowsItsRowsExpandedAndHeadingsSpanned)
{
    Inspector inspector;
    InspectorRow* top = inspector.AddRow(nullptr, "Ostrabel Modules");
    top->SetCategory(true);
    std::unique_ptr<InspectorView> view;
    {
        const Inspector::Batch batch(inspector);
        for (int i = 0; i < 30; ++i) {
            InspectorRow* symbol = inspector.AddRow(top, "sym" + std::to_string(i));
            symbol->SetCategory(true);
            InspectorRow* field = inspector.AddRow(symbol, "In");
            field->SetValue("sig" + std::to_string(i));
            if (i == 10) {
                // Made with 11 symbols in the inspector and 19 to come, while the batch is still
                // open.
                view = std::make_unique<InspectorView>(inspector);
            }
        }
    }
    ASSERT_NE(view, nullptr);
    view->resize(400, 300);
    EXPECT_EQ(VisibleOrder<InspectorRow>(*view, view->Model()),
              ExpectedVisibleOrder<InspectorRow>(*view, view->Model()));
    std::vector<const InspectorRow*> all;
    // One heading and 30 symbols with a field each give 61 rows. No expandAll is called in this
    // test, so the view has to open them by itself.
    for (int i = 0; i < inspector.Count(); ++i) {
        all.push_back(inspector.RowAt(i));
    }
    EXPECT_EQ(VisibleOrder<InspectorRow>(*view, view->Model()), all) << "every row shown, expanded, in order";

    // A row the user folded stays folded when the view starts over after a batch.
    InspectorRow* folded = top->Child(3);
    view->collapse(view->IndexOf(folded));
    {
        const Inspector::Batch batch(inspector);
        // This shifts the folded row from position 3 to 2, so its state has to be kept by row and
        // not by position.
        top->Child(0)->Delete();
        inspector.AddRow(inspector.AddRow(top, "new"), "below");
    }
    EXPECT_FALSE(view->isExpanded(view->IndexOf(folded)));
    EXPECT_TRUE(view->isExpanded(view->IndexOf(top->Child(0))));
    // The row added in the batch has a child and must come up open, like the rows that were there
    // before.
    EXPECT_TRUE(view->isExpanded(view->IndexOf(top->LastChild())));
}

}  // namespace
}  // namespace platform::ui
