/*
 * Watches an item model from outside while its tree changes, and lists the rows a view lays out.
 * Handlers connected in the constructor run inside each change: a begin handler stores where the
 * change should land and the counts before it, and the matching end handler tests the result
 * against these. Failures are noted, not raised; Consistent() reports the first it finds and takes
 * a new baseline, so each call judges the changes since the one before. The two functions at the
 * end derive the visible nodes separately, from the view's layout and from its hidden and expanded
 * flags.
 */
#pragma once

// Checks by hand what an item model over a Hierarchy owes its views (the checks Qt's own
// model tester makes, plus the node identity only we know of):
// - while it runs, every signal: each begin... is answered by its end... before anything
//   else starts, counts before and after agree with the rows announced, inserted rows hold
//   a new node, removed rows are childless, a moved node lands where it was sent;
// - on Consistent(): the model's whole structure equals the hierarchy's (rows, parents,
//   columns, the node of every index), and every persistent index taken earlier still
//   points to its node at the node's present place, or is invalid when the node has gone.
// VisibleOrder() lists the nodes a tree view shows, in its own order, to compare with what
// it should show.

#include "platform/ui/TreeHierarchy.h"
#include "platform/ui/TreeViewHierarchyModel.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace platform::ui::viewtest {

template <class Node>
class ModelChecker {
public:
    ModelChecker(TreeViewHierarchyModel<Node>& model, Hierarchy<Node>& source) : model_(model), source_(source)
    {
        // The first baseline is the model as it stands here, so nodes already present are tracked
        // from the start.
        Connect();
        Track();
    }

    // The handlers hold the address of this object, and a copy's destructor would cut the
    // connections that the first checker still needs.
    ModelChecker(const ModelChecker&) = delete;
    ModelChecker& operator=(const ModelChecker&) = delete;

    ~ModelChecker()
    {
        // The context object of the connections is the model, so Qt would keep them after the
        // checker is gone, and the next signal would call a handler on a dead object.
        for (const auto& c : connections_) {
            QObject::disconnect(c);
        }
    }

    // Compares the whole model with the hierarchy and checks the persistent indexes taken so
    // far; then takes persistent indexes of every node as it is now.
    ::testing::AssertionResult Consistent()
    {
        std::string failure;
        // Between begin and end the model may rightly differ from the hierarchy, so an open change
        // is reported by itself and the comparison is skipped.
        if (!pending_.empty()) {
            failure = "a change was begun but not ended: " + pending_;
        } else {
            // An invalid index and a null node both stand for the level above the top-level nodes.
            CompareBelow(QModelIndex(), nullptr, failure);
        }
        if (failure.empty()) {
            CheckPersistent(failure);
        }
        // Structure and persistent indexes come first; a signal failure is reported when both
        // agree. Later entries in the list are dropped by Track().
        if (failure.empty() && !signalFailures_.empty()) {
            failure = signalFailures_.front();
        }
        // Runs after a failure too, so that one bad change is not reported again by the next call.
        // It clears signalFailures_, which is why the message was copied into a string first. An
        // open change stays in pending_ and is reported again.
        Track();
        if (failure.empty()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << failure;
    }

    // Counts over the checker's lifetime: unlike the two members below, Track() does not set it
    // back.
    int resets = 0;
    // The data changes since the last Consistent().
    int dataChanges = 0;
    // Holds one entry for each row of each dataChanged, so a node changed twice appears twice.
    // Track() empties it, so it must be read before calling Consistent().
    std::vector<const Node*> changedNodes;

private:
    using Model = TreeViewHierarchyModel<Node>;

    // Handlers run in the middle of a change to the tree, so a failure is kept for Consistent()
    // and the change runs to its end.
    void Fail(const std::string& what) { signalFailures_.push_back(what); }

    void Begin(const std::string& what)
    {
        // A nested change is noted but still replaces the open one. If a remove begins inside an
        // insert, the remove ends normally and the insert's end then fails too, because pending_
        // is empty by that time.
        if (!pending_.empty()) {
            Fail(what + " begun inside " + pending_);
        }
        pending_ = what;
    }

    void End(const std::string& what)
    {
        // Catches an end of the wrong kind as well as an end with no begin, where pending_ is
        // empty.
        if (pending_ != what) {
            Fail(what + " ended, but the change open was '" + pending_ + "'");
        }
        pending_.clear();
    }

    // Looks the node up through the model's own index, in column 0, so the handlers see what a
    // view would see at that moment.
    Node* At(const QModelIndex& parent, int row) const { return model_.NodeOf(model_.index(row, 0, parent)); }

    void Connect()
    {
        // The model is sender and context at once, so within its thread the handlers run directly
        // during the emit, while the model is still in the state that the signal announces.
        Model* m = &model_;
        connections_.push_back(QObject::connect(m, &QAbstractItemModel::rowsAboutToBeInserted, m,
                                                [this](const QModelIndex& parent, int first, int last) {
                                                    Begin("insert");
                                                    // The end handler expects the count to grow by
                                                    // exactly one, so a longer range could not be judged
                                                    // there.
                                                    if (first != last) {
                                                        Fail("several rows inserted at once");
                                                    }
                                                    // A position equal to the row count is allowed, as
                                                    // it appends: with 3 rows, 0 to 3 are valid.
                                                    if (first < 0 || first > model_.rowCount(parent)) {
                                                        Fail("insert position out of range");
                                                    }
                                                    changeParent_ = parent;
                                                    changeRow_ = first;
                                                    countBefore_ = model_.rowCount(parent);
                                                }));
        connections_.push_back(QObject::connect(
            m, &QAbstractItemModel::rowsInserted, m, [this](const QModelIndex& parent, int first, int /*last*/) {
                End("insert");
                if (parent != changeParent_ || first != changeRow_) {
                    Fail("rowsInserted differs from its announcement");
                }
                if (model_.rowCount(parent) != countBefore_ + 1) {
                    Fail("row count did not grow by one");
                }
                Node* node = At(parent, first);
                // The new node must agree with the model from its own side: its Index() is the
                // announced row and its Parent() is the node of the parent index, null at the top
                // level.
                if (node == nullptr || node->Index() != first || node->Parent() != model_.NodeOf(parent)) {
                    Fail("the inserted row is not the new node");
                }
            }));
        connections_.push_back(QObject::connect(
            m, &QAbstractItemModel::rowsAboutToBeRemoved, m, [this](const QModelIndex& parent, int first, int last) {
                Begin("remove");
                if (first != last) {
                    Fail("several rows removed at once");
                }
                // Looked up at the announcement, while the row still has to be there; after the
                // end signal it can no longer be asked for its children.
                const Node* node = At(parent, first);
                if (node == nullptr) {
                    Fail("removing a row that is not there");
                } else if (node->HasChildren() || model_.rowCount(model_.index(first, 0, parent)) != 0) {
                    Fail("a row is removed with its children");
                }
                changeParent_ = parent;
                changeRow_ = first;
                countBefore_ = model_.rowCount(parent);
            }));
        connections_.push_back(QObject::connect(m, &QAbstractItemModel::rowsRemoved, m,
                                                [this](const QModelIndex& parent, int first, int /*last*/) {
                                                    End("remove");
                                                    if (parent != changeParent_ || first != changeRow_) {
                                                        Fail("rowsRemoved differs from its announcement");
                                                    }
                                                    if (model_.rowCount(parent) != countBefore_ - 1) {
                                                        Fail("row count did not shrink by one");
                                                    }
                                                }));
        connections_.push_back(QObject::connect(
            m, &QAbstractItemModel::rowsAboutToBeMoved, m,
            [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int destination) {
                Begin("move");
                if (first != last) {
                    Fail("several rows moved at once");
                }
                // Kept from before the move, to be compared by address with whatever stands at the
                // target row afterwards.
                moving_ = At(from, first);
                if (moving_ == nullptr) {
                    Fail("moving a row that is not there");
                }
                changeParent_ = to;
                // Qt counts the destination before the move, as the row to insert in front of.
                // Going down within one parent, the node's own row closes up first: from row 0 to
                // destination 3 it lands on row 2. Going up, or to another parent, the destination
                // is already the final row.
                changeRow_ = from == to && destination > first ? destination - 1 : destination;
                sourceCount_ = model_.rowCount(from);
                countBefore_ = model_.rowCount(to);
                sameParent_ = from == to;
            }));
        connections_.push_back(QObject::connect(m, &QAbstractItemModel::rowsMoved, m,
                                                [this](const QModelIndex& from, int, int, const QModelIndex& to, int) {
                                                    End("move");
                                                    if (At(to, changeRow_) != moving_ || to != changeParent_) {
                                                        Fail("the moved node is not where the move said");
                                                    }
                                                    // Within one parent the count must stay the same;
                                                    // between two parents the target gains one row and
                                                    // the source loses one.
                                                    if (sameParent_ ? model_.rowCount(to) != countBefore_
                                                                    : model_.rowCount(to) != countBefore_ + 1 ||
                                                                          model_.rowCount(from) != sourceCount_ - 1) {
                                                        Fail("row counts do not fit the move");
                                                    }
                                                }));
        connections_.push_back(
            QObject::connect(m, &QAbstractItemModel::layoutAboutToBeChanged, m,
                             [this](const QList<QPersistentModelIndex>& parents, QAbstractItemModel::LayoutChangeHint) {
                                 Begin("layout");
                                 // Counts are stored in the order of the parents, so entry i
                                 // belongs to parents[i] in the end handler. An empty list of
                                 // parents leaves nothing to compare.
                                 layoutCounts_.clear();
                                 for (const auto& p : parents) {
                                     layoutCounts_.push_back(model_.rowCount(p));
                                 }
                                 layoutParents_ = parents;
                             }));
        connections_.push_back(QObject::connect(
            m, &QAbstractItemModel::layoutChanged, m,
            [this](const QList<QPersistentModelIndex>& parents, QAbstractItemModel::LayoutChangeHint) {
                End("layout");
                if (parents != layoutParents_) {
                    Fail("layoutChanged names other parents than its announcement");
                }
                // Differing parent lists were noted above but do not stop the handler, so the loop
                // is bounded by both lengths.
                for (qsizetype i = 0; i < parents.size() && i < static_cast<qsizetype>(layoutCounts_.size()); ++i) {
                    if (model_.rowCount(parents[i]) != layoutCounts_[static_cast<size_t>(i)]) {
                        Fail("a sort changed the number of rows");
                    }
                }
            }));
        connections_.push_back(
            QObject::connect(m, &QAbstractItemModel::modelAboutToBeReset, m, [this] { Begin("reset"); }));
        connections_.push_back(QObject::connect(m, &QAbstractItemModel::modelReset, m, [this] {
            End("reset");
            ++resets;
        }));
        connections_.push_back(QObject::connect(
            m, &QAbstractItemModel::dataChanged, m, [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                // A data change belongs outside begin and end, where its indexes are meaningful to
                // a view.
                if (!pending_.empty()) {
                    Fail("dataChanged inside " + pending_);
                }
                if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent() != bottomRight.parent() ||
                    topLeft.row() > bottomRight.row() || topLeft.column() > bottomRight.column()) {
                    Fail("dataChanged with a bad range");
                }
                ++dataChanges;
                // Adds one entry per row, however many columns the range spans.
                for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
                    changedNodes.push_back(At(topLeft.parent(), r));
                }
            }));
    }

    // Compares one level and then each subtree, depth first. The index and the node passed in must
    // name the same place. The first wrong level ends the walk, since rows below it could no
    // longer be paired with nodes.
    void CompareBelow(const QModelIndex& parent, const Node* parentNode, std::string& failure)
    {
        const int count = parentNode != nullptr ? parentNode->Count() : source_.TopLevelCount();
        if (model_.rowCount(parent) != count) {
            failure = "row count differs from the hierarchy";
            return;
        }
        if (model_.hasChildren(parent) != (count > 0)) {
            failure = "hasChildren differs from the row count";
        }
        // The two nearest rows outside the range: with 3 rows, row 3 and row -1.
        if (model_.index(count, 0, parent).isValid() || model_.index(-1, 0, parent).isValid()) {
            failure = "an index outside the rows is valid";
        }
        const int columns = model_.columnCount(parent);
        if (columns < 1 || model_.index(0, columns, parent).isValid()) {
            failure = "the column count does not bound the indexes";
        }
        for (int r = 0; r < count && failure.empty(); ++r) {
            const Node* node = parentNode != nullptr ? parentNode->Child(r) : source_.TopLevel(r);
            for (int c = 0; c < columns; ++c) {
                const QModelIndex index = model_.index(r, c, parent);
                // Tests the index in both directions: down to its node, and back up through
                // parent() to the very index it was asked for under.
                if (model_.NodeOf(index) != node || index.row() != r || index.column() != c ||
                    model_.parent(index) != parent) {
                    failure = "an index does not stand for the node at its place";
                    return;
                }
                // By Qt's convention children hang below column 0, so the other cells of a row
                // must report no rows.
                if (c > 0 && model_.rowCount(index) != 0) {
                    failure = "a column other than the first has children";
                }
            }
            CompareBelow(model_.index(r, 0, parent), node, failure);
        }
    }

    void CheckPersistent(std::string& failure)
    {
        // A reset lets go of every persistent index, of nodes that stayed as well.
        const bool reset = resets != resetsWhenTracked_;
        // The node pointers may belong to deleted nodes. They serve as addresses for Contains(),
        // and a node is dereferenced in the last branch, after the hierarchy has confirmed that it
        // still holds it.
        for (const auto& [node, index] : tracked_) {
            if (reset) {
                if (index.isValid()) {
                    failure = "a persistent index is still valid after a reset";
                }
            } else if (!source_.Contains(node)) {
                if (index.isValid()) {
                    failure = "a persistent index of a removed node is still valid";
                }
            } else if (model_.NodeOf(index) != node || index.row() != node->Index() ||
                       model_.NodeOf(index.parent()) != node->Parent()) {
                failure = "a persistent index lost its node";
            }
            if (!failure.empty()) {
                return;
            }
        }
    }

    void Track()
    {
        // Ties the new baseline to the current number of resets; any modelReset after this makes
        // the two numbers differ in CheckPersistent().
        resetsWhenTracked_ = resets;
        tracked_.clear();
        signalFailures_.clear();
        changedNodes.clear();
        dataChanges = 0;
        TrackBelow(QModelIndex());
    }

    void TrackBelow(const QModelIndex& parent)
    {
        for (int r = 0; r < model_.rowCount(parent); ++r) {
            const QModelIndex index = model_.index(r, 0, parent);
            // One index per node is enough, in column 0. Holding it in the map keeps it registered
            // with the model, which must update it through every change.
            tracked_.emplace(model_.NodeOf(index), QPersistentModelIndex(index));
            TrackBelow(index);
        }
    }

    Model& model_;
    Hierarchy<Node>& source_;
    std::vector<QMetaObject::Connection> connections_;
    std::map<const Node*, QPersistentModelIndex> tracked_;
    int resetsWhenTracked_ = 0;
    std::vector<std::string> signalFailures_;
    // The name of the change now open, or empty when there is none.
    std::string pending_;
    // Persistent, because a move can shift the target parent itself: when top-level row 0 goes
    // below row 2, that parent ends up on row 1, and the stored index must follow it.
    QPersistentModelIndex changeParent_;
    int changeRow_ = -1;
    int countBefore_ = 0;
    int sourceCount_ = 0;
    bool sameParent_ = false;
    // Compared by address after the move, not dereferenced through this member.
    const Node* moving_ = nullptr;
    QList<QPersistentModelIndex> layoutParents_;
    std::vector<int> layoutCounts_;
};

// The nodes a tree view shows, top to bottom, as the view itself lays them out.
template <class Node>
std::vector<const Node*> VisibleOrder(const QTreeView& view, const TreeViewHierarchyModel<Node>& model)
{
    std::vector<const Node*> shown;
    int top = 0;
    // The walk below needs a visible row to start from. If all top-level rows are hidden, or there
    // are none, top equals the row count, the index is invalid and the result is empty.
    while (top < model.rowCount() && view.isRowHidden(top, QModelIndex())) {
        ++top;
    }
    // indexBelow() steps through the rows the view has laid out, so a view that missed a signal
    // gives a different list here.
    for (QModelIndex index = model.index(top, 0); index.isValid(); index = view.indexBelow(index)) {
        shown.push_back(model.NodeOf(index));
    }
    return shown;
}

// The nodes a tree view should show: depth first, leaving out hidden rows and everything
// below collapsed or hidden rows.
template <class Node>
std::vector<const Node*> ExpectedVisibleOrder(const QTreeView& view, const TreeViewHierarchyModel<Node>& model,
                                              const QModelIndex& parent = QModelIndex())
{
    std::vector<const Node*> shown;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        // Skipping before the recursion leaves out the subtree as well, even if the hidden node is
        // expanded.
        if (view.isRowHidden(r, parent)) {
            continue;
        }
        const QModelIndex index = model.index(r, 0, parent);
        // The parent goes in before its children, as a view draws it.
        shown.push_back(model.NodeOf(index));
        if (view.isExpanded(index)) {
            for (const Node* below : ExpectedVisibleOrder(view, model, index)) {
                shown.push_back(below);
            }
        }
    }
    return shown;
}

}  // namespace platform::ui::viewtest
