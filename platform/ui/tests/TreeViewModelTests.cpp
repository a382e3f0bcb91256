/*
 * Drives a tree model together with a real QTreeView and checks both after changes to the tree.
 * The fixture builds a small tree, puts a model over it and a view over the model; tests then
 * change the tree or its nodes directly, and the news must reach the view through the model's
 * signals. ModelChecker judges signals and structure, while icons are checked by the colour of
 * their pixels. Lifetimes matter throughout: the application must exist before any widget or
 * pixmap, and the view goes before the model.
 */
#include "platform/ui/TreeViewModel.h"

#include "platform/ui/TreeViewIcon.h"
#include "platform/ui/tests/TreeViewModelChecker.h"
#include "tests/support/GuiApplication.h"

#include <QImage>
#include <QItemSelectionModel>
#include <QPixmap>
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

// A single flat colour, so that one sampled pixel identifies the image.
QIcon Solid(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// The colour in the middle of the icon drawn in `mode`; invalid for a null icon.
QColor Middle(const QVariant& decoration, QIcon::Mode mode)
{
    // A variant without an icon converts to a null icon, so "no image" becomes an invalid colour
    // that the tables can compare like any other.
    const QIcon icon = decoration.value<QIcon>();
    if (icon.isNull()) {
        return QColor();
    }
    // Asks for the same 16 by 16 size that Solid() fills, which puts pixel (8, 8) inside the
    // image.
    return icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
}

// Makes the application as a side effect of being constructed, so a fixture can have it ready
// before its other members.
struct GuiApp {
    GuiApp() { testsupport::EnsureGuiApplication(); }
};

// Three top-level nodes, with children up to three levels below the root level. Captions mix upper
// and lower case, and one node has no children, so sorting and moves into a childless node can be
// tried.
class TreeViewModelTest : public ::testing::Test {
protected:
    TreeViewModelTest()
    {
        logic = tree.AddChild(nullptr, "Logic");
        symA = tree.AddChild(logic, "Sym A");
        inputs = tree.AddChild(symA, "Inputs");
        tree.AddChild(inputs, "In1");
        tree.AddChild(inputs, "In2");
        tree.AddChild(symA, "Outputs");
        symB = tree.AddChild(logic, "sym b");
        network = tree.AddChild(nullptr, "NetWork Modules");
        signalList = tree.AddChild(nullptr, "Signal List");
        sigC = tree.AddChild(signalList, "sig_c");
        tree.AddChild(signalList, "Sig_a");
        tree.AddChild(signalList, "sig_B");
        // The model is made over a filled tree, so it must pick up nodes for which it never saw an
        // insertion.
        model = std::make_unique<TreeViewModel>(tree);
        view = std::make_unique<QTreeView>();
        view->setModel(model.get());
        view->expandAll();
    }

    ~TreeViewModelTest() override
    {
        // The view refers to the model and the model to the tree, so they go in that order; the
        // tree is destroyed later, with the members.
        view.reset();
        model.reset();
    }

    const TreeNode* NodeAt(const QModelIndex& index) const { return model->NodeOf(index); }

    // Members are built in the order of declaration, so the application comes first here.
    GuiApp app;
    Tree tree;
    TreeNode* logic = nullptr;
    TreeNode* symA = nullptr;
    TreeNode* inputs = nullptr;
    TreeNode* symB = nullptr;
    TreeNode* network = nullptr;
    TreeNode* signalList = nullptr;
    TreeNode* sigC = nullptr;
    std::unique_ptr<TreeViewModel> model;
    std::unique_ptr<QTreeView> view;
};

TEST_F(TreeViewModelTest, ShowsCaptionsAsUtf8AndGivesBackTheNodes)
{
    ModelChecker<TreeNode> checker(*model, tree);
    // Checks the model as first built, before any change has sent a signal.
    EXPECT_TRUE(checker.Consistent());

    symB->SetCaption("Pegel \xC3\x84");
    const QModelIndex b = model->IndexOf(symB);
    EXPECT_EQ(model->data(b).toString(), QString::fromUtf8("Pegel \xC3\x84"));
    // The last two bytes are one character in UTF-8: 6 characters for "Pegel " and 1 more make 7.
    // Reading byte by byte would give 8.
    EXPECT_EQ(model->data(b).toString().size(), 7);
    EXPECT_EQ(model->data(b, TreeViewModel::NodeRole).value<TreeNode*>(), symB);
    EXPECT_EQ(b.parent(), model->IndexOf(logic));
    EXPECT_EQ(b.row(), 1);
    EXPECT_EQ(model->flags(b), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_EQ(model->columnCount(), 1);

    Tree other;
    // The foreign node is row 0 of its own tree, so an index made from the row alone would wrongly
    // point at "Logic".
    EXPECT_FALSE(model->IndexOf(other.AddChild(nullptr, "foreign")).isValid());
    EXPECT_FALSE(model->IndexOf(nullptr).isValid());
    EXPECT_FALSE(model->data(QModelIndex()).isValid());
    EXPECT_EQ(model->flags(QModelIndex()), Qt::NoItemFlags);
    EXPECT_FALSE(model->index(0, 1).isValid());
}

TEST_F(TreeViewModelTest, ModelAndViewStayConsistentThroughEveryChange)
{
    ModelChecker<TreeNode> checker(*model, tree);
    // Gives the steps a collapsed node that has children, so that additions below it must not show
    // in the view.
    view->collapse(model->IndexOf(inputs));

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and look up their nodes when they run, so their order matters.
    // Moving sig_c to the top puts it at row 0 of six, and the next step sends that same row 0 to
    // the end, row 5. Deleting symB also takes inputs, moved there earlier, so neither may be used
    // afterwards; after the clear, no node of the fixture may be.
    const Step steps[] = {
        {"add a top-level node", [&] { tree.AddChild(nullptr, "Z last"); }},
        {"add a child to a collapsed node", [&] { tree.AddChild(inputs, "In3"); }},
        {"add a child to a childless node", [&] { tree.AddChild(symB, "Inputs"); }},
        {"insert before the first top-level node", [&] { tree.Insert(tree.TopLevel(0), "first"); }},
        {"insert before a child", [&] { tree.Insert(sigC->NextSibling(), "sig_between"); }},
        {"move a node to the end of another parent", [&] { EXPECT_TRUE(tree.MoveToLastChild(sigC, network)); }},
        {"move a node to the top level", [&] { EXPECT_TRUE(tree.MoveBefore(sigC, tree.TopLevel(0))); }},
        {"move a node forward among its siblings",
         [&] { EXPECT_TRUE(tree.MoveToLastChild(tree.TopLevel(0), nullptr)); }},
        {"move a node backward among its siblings",
         [&] { EXPECT_TRUE(tree.MoveBefore(signalList->LastChild(), signalList->FirstChild())); }},
        {"move a subtree into another subtree", [&] { EXPECT_TRUE(tree.MoveToLastChild(inputs, symB)); }},
        {"sort the top level", [&] { tree.SortChildren(nullptr); }},
        {"sort every level", [&] { tree.SortChildren(nullptr, true); }},
        {"change a caption", [&] { symA->SetCaption("Sym A::renamed"); }},
        {"delete a node with children and grandchildren", [&] { symB->Delete(); }},
        {"delete a leaf", [&] { signalList->FirstChild()->Delete(); }},
        {"clear", [&] { tree.Clear(); }},
        {"add after clearing", [&] { tree.AddChild(tree.AddChild(nullptr, "again"), "child"); }},
    };
    for (const Step& step : steps) {
        // Names the step in any failure message from the two checks below.
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_TRUE(checker.Consistent());
        EXPECT_EQ(VisibleOrder<TreeNode>(*view, *model), ExpectedVisibleOrder<TreeNode>(*view, *model));
    }
    // Resets add up over all seventeen steps, so exactly one step may reset the model; the other
    // sixteen must manage with finer signals, which let a view keep its state.
    EXPECT_EQ(checker.resets, 1);
}

TEST_F(TreeViewModelTest, SortKeepsTheViewsSelectionCurrentAndExpansionOnTheirNodes)
{
    ModelChecker<TreeNode> checker(*model, tree);
    // In byte order "Logic" would come before "alpha", so finding alpha at row 0 after the sort
    // shows that case does not decide.
    TreeNode* alpha = tree.AddChild(nullptr, "alpha");
    view->collapse(model->IndexOf(logic));
    view->setCurrentIndex(model->IndexOf(sigC));
    // Stops the test here if it fails, as everything below follows this one node.
    ASSERT_EQ(NodeAt(view->currentIndex()), sigC);
    ASSERT_TRUE(checker.Consistent());

    tree.SortChildren(nullptr, true);  // alpha, Logic, NetWork..., Signal List; Sig_a, sig_B, sig_c
    EXPECT_TRUE(checker.Consistent());
    EXPECT_EQ(tree.TopLevel(0), alpha);
    // The sort shifts logic from row 0 to 1 and sigC from row 0 to 2, so state kept by row number
    // would now sit on other nodes.
    EXPECT_EQ(logic->Index(), 1);
    EXPECT_EQ(sigC->Index(), 2);
    EXPECT_EQ(NodeAt(view->currentIndex()), sigC);
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(NodeAt(selected.front()), sigC);
    EXPECT_FALSE(view->isExpanded(model->IndexOf(logic)));
    EXPECT_TRUE(view->isExpanded(model->IndexOf(signalList)));
    EXPECT_EQ(VisibleOrder<TreeNode>(*view, *model), ExpectedVisibleOrder<TreeNode>(*view, *model));

    // Not checked on its own: the next Consistent() covers this move and the deletion together.
    tree.MoveToLastChild(sigC, network);
    EXPECT_EQ(NodeAt(view->currentIndex()), sigC);

    sigC->Delete();
    EXPECT_TRUE(checker.Consistent());
    // Which node the view selects after the deletion is left open; whatever it picks must still be
    // in the tree.
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes()) {
        EXPECT_TRUE(tree.Contains(NodeAt(index)));
    }
    EXPECT_TRUE(!view->currentIndex().isValid() || tree.Contains(NodeAt(view->currentIndex())));
}

TEST_F(TreeViewModelTest, CaptionAndImageChangesRedrawTheirNodeOnly)
{
    ModelChecker<TreeNode> checker(*model, tree);
    // Starts from images that differ from the values set below, so that those count as changes.
    // Consistent() then clears the counters of this preparation.
    symA->SetImageIndex(3);
    symA->SetSelectedIndex(4);
    EXPECT_TRUE(checker.Consistent());

    struct Case {
        const char* what;
        std::function<void()> change;
        int expectedChanges;
    };
    // Setting a value the node already has must send nothing, and neither must a change to data
    // that the view does not draw.
    const Case cases[] = {
        {"caption", [&] { symA->SetCaption("other"); }, 1},
        {"image index", [&] { symA->SetImageIndex(0); }, 1},
        {"selected-image index", [&] { symA->SetSelectedIndex(1); }, 1},
        {"the same caption again", [&] { symA->SetCaption(symA->Caption()); }, 0},
        {"the same image again", [&] { symA->SetImageIndex(symA->ImageIndex()); }, 0},
        {"the node's data", [&] { symA->SetGroupMarker(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Read before Consistent(), which sets the counters back to zero.
        EXPECT_EQ(checker.dataChanges, c.expectedChanges);
        for (const TreeNode* node : checker.changedNodes) {
            EXPECT_EQ(node, symA);
        }
        EXPECT_TRUE(checker.Consistent());
    }
}

TEST_F(TreeViewModelTest, ImagesComeFromTheListWithTheSelectedImageForTheSelectedState)
{
    model->SetImages({Solid(Qt::red), Solid(Qt::green), Solid(Qt::blue)});
    struct Case {
        int image;
        int selected;
        QColor normalShown;  // invalid: no image
        QColor selectedShown;
    };
    // With three images, 0 to 2 are valid. A selected index outside that range falls back to the
    // normal image, as in {0, 7}, which stays red. A normal index outside it gives no icon at all,
    // even when the selected one exists, as in {3, 0}.
    const Case cases[] = {
        {-1, -1, QColor(), QColor()},
        {0, 1, QColor(Qt::red), QColor(Qt::green)},
        {2, 2, QColor(Qt::blue), QColor(Qt::blue)},
        {1, -1, QColor(Qt::green), QColor(Qt::green)},
        {0, 7, QColor(Qt::red), QColor(Qt::red)},
        {3, 0, QColor(), QColor()},
        {-1, 0, QColor(), QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "image " << c.image << ", selected " << c.selected);
        symB->SetImageIndex(c.image);
        symB->SetSelectedIndex(c.selected);
        const QVariant decoration = model->data(model->IndexOf(symB), Qt::DecorationRole);
        // Without an image the variant itself must be invalid, not merely hold a null icon.
        EXPECT_EQ(decoration.isValid(), c.normalShown.isValid());
        EXPECT_EQ(Middle(decoration, QIcon::Normal), c.normalShown);
        EXPECT_EQ(Middle(decoration, QIcon::Selected), c.selectedShown);
    }
}

TEST_F(TreeViewModelTest, AnImageProviderIsAskedPerIndexAndReplacingImagesRedrawsEveryNode)
{
    // Set before the checker exists, so that the changes counted below come from replacing the
    // images alone.
    symA->SetImageIndex(0);
    symA->SetSelectedIndex(1);
    ModelChecker<TreeNode> checker(*model, tree);
    std::vector<int> asked;
    model->SetImageProvider([&asked](int index) {
        asked.push_back(index);
        return index == 1 ? Solid(Qt::yellow) : Solid(Qt::cyan);
    });
    // One entry per row, so the total must match the number of nodes at all levels, not just the
    // top one.
    EXPECT_EQ(checker.changedNodes.size(), static_cast<size_t>(tree.Count()));

    const QVariant decoration = model->data(model->IndexOf(symA), Qt::DecorationRole);
    EXPECT_EQ(Middle(decoration, QIcon::Normal), QColor(Qt::cyan));
    EXPECT_EQ(Middle(decoration, QIcon::Selected), QColor(Qt::yellow));
    // symB was given no image here, so it must show none although the provider would return an
    // icon for any index.
    EXPECT_FALSE(model->data(model->IndexOf(symB), Qt::DecorationRole).isValid());
    // Only the indexes the nodes use are asked for, never "no image".
    for (int index : asked) {
        EXPECT_TRUE(index == 0 || index == 1) << index;
    }
    EXPECT_TRUE(checker.Consistent());
}

// Counts the pixels of exactly one colour inside a rectangle of an image.
int CountColour(const QImage& image, const QRect& rect, QColor colour)
{
    int count = 0;
    // bottom() and right() of a QRect are the last pixels inside it, so both loops include them.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            // A row's rectangle can reach beyond the image, so each point is tested before its
            // pixel is read.
            if (image.valid(x, y) && image.pixelColor(x, y) == colour) {
                ++count;
            }
        }
    }
    return count;
}

TEST_F(TreeViewModelTest, TheViewDrawsTheSelectedImageOnTheSelectedNodeOnly)
{
    model->SetImages({Solid(Qt::red), Solid(Qt::green)});
    // Both nodes get the same pair of images, so a difference in what is drawn can come from the
    // selection alone.
    for (TreeNode* node : {logic, network}) {
        node->SetImageIndex(0);
        node->SetSelectedIndex(1);
    }
    view->setIconSize(QSize(16, 16));
    view->resize(300, 300);
    view->show();
    view->setCurrentIndex(model->IndexOf(network));

    // visualRect() gives viewport coordinates, so the viewport is grabbed and not the view with
    // its header and frame.
    const QImage shot = view->viewport()->grab().toImage();
    const QRect selectedRow = view->visualRect(model->IndexOf(network));
    const QRect otherRow = view->visualRect(model->IndexOf(logic));
    // A 16 by 16 icon has 256 pixels; asking for 100 proves that it is drawn without demanding
    // every pixel. The other image's colour must not occur at all.
    EXPECT_GE(CountColour(shot, selectedRow, Qt::green), 100);
    EXPECT_EQ(CountColour(shot, selectedRow, Qt::red), 0);
    EXPECT_GE(CountColour(shot, otherRow, Qt::red), 100);
    EXPECT_EQ(CountColour(shot, otherRow, Qt::green), 0);
    view->hide();
}

// Uses no fixture, because there the model lives until the test is over.
TEST(TreeViewModelLifetimeTest, TheTreeGoesOnAfterTheModelIsGone)
{
    testsupport::EnsureGuiApplication();
    Tree tree;
    TreeNode* top = tree.AddChild(nullptr, "top");
    {
        // Declared before the view, so it is destroyed after it at the end of the block.
        TreeViewModel model(tree);
        QTreeView view;
        view.setModel(&model);
        tree.AddChild(top, "child");
        EXPECT_EQ(model.rowCount(model.IndexOf(top)), 1);
    }
    // Adding, renaming and clearing each change something the model used to follow, so a tree that
    // still called the destroyed model would touch a dead object here.
    tree.AddChild(top, "later");
    top->SetCaption("still fine");
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
}

}  // namespace
}  // namespace platform::ui
