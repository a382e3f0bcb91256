#pragma once

// The part of an item model that follows a Hierarchy (a Tree of nodes or an Inspector of
// rows) step by step: every index carries its node, and every change the hierarchy
// announces becomes the matching begin.../end... pair of QAbstractItemModel, so views,
// selections and persistent indexes stay on the right nodes. The concrete models add
// columns, data and flags.
//
// A batch of the hierarchy that adds, removes or reorders nodes reaches the views as one reset;
// one that only changes nodes, as their data changes. The reset begins before the first node goes
// (or at the batch's end when none goes), so views never read rows of nodes already freed.
//
// The hierarchy must outlive the model: the model reads it directly.

#include "platform/ui/TreeHierarchy.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPersistentModelIndex>

#include <utility>
#include <vector>

namespace platform::ui {

template <class Node>
class TreeViewHierarchyModel : public QAbstractItemModel, private HierarchyListener<Node> {
public:
    explicit TreeViewHierarchyModel(Hierarchy<Node>& source, QObject* parent = nullptr)
        : QAbstractItemModel(parent), source_(source), subscription_(source.Subscribe(*this))
    {
        // Made while a batch runs: the steps before now are in what the views read first, the
        // rest is not told step by step, so the model starts over when the batch ends.
        if (source.InBatch()) {
            inBatch_ = true;
            batchBlind_ = true;
            changing_ = true;
        }
    }

    // The node an index of this model stands for; null for an invalid index or one of
    // another model.
    Node* NodeOf(const QModelIndex& index) const
    {
        if (!index.isValid() || index.model() != this) {
            return nullptr;
        }
        return static_cast<Node*>(index.internalPointer());
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (row < 0 || column < 0 || column >= columnCount(parent)) {
            return {};
        }
        if (parent.isValid() && (parent.column() != 0 || NodeOf(parent) == nullptr)) {
            return {};
        }
        const Node* p = NodeOf(parent);
        Node* node = p != nullptr ? p->Child(row) : source_.TopLevel(row);
        return node != nullptr ? createIndex(row, column, node) : QModelIndex();
    }

    using QAbstractItemModel::parent;
    QModelIndex parent(const QModelIndex& child) const override
    {
        const Node* node = NodeOf(child);
        if (node == nullptr) {
            return {};
        }
        return IndexOfNode(node->Parent(), 0);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (!parent.isValid()) {
            return source_.TopLevelCount();
        }
        if (parent.column() != 0) {
            return 0;
        }
        const Node* node = NodeOf(parent);
        return node != nullptr ? node->Count() : 0;
    }

    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override { return rowCount(parent) > 0; }

    // True between a change's announcement and its end (views react to it in between, e.g.
    // by moving their current cell away from a row that is going).
    bool IsChanging() const { return changing_; }

protected:
    // The index of a node of the hierarchy (null = the invisible root). The caller makes
    // sure the node belongs to it.
    QModelIndex IndexOfNode(const Node* node, int column) const
    {
        if (node == nullptr) {
            return {};
        }
        return createIndex(node->Index(), column, const_cast<Node*>(node));
    }

    // Emits dataChanged over every node, e.g. when something all nodes draw from changed.
    void AllNodesChanged(const QList<int>& roles) { EmitChangedBelow(nullptr, roles); }

private:
    void EmitChangedBelow(const Node* parent, const QList<int>& roles)
    {
        const int count = parent != nullptr ? parent->Count() : source_.TopLevelCount();
        if (count == 0) {
            return;
        }
        const Node* first = parent != nullptr ? parent->Child(0) : source_.TopLevel(0);
        const Node* last = parent != nullptr ? parent->Child(count - 1) : source_.TopLevel(count - 1);
        emit dataChanged(IndexOfNode(first, 0), IndexOfNode(last, columnCount() - 1), roles);
        for (int i = 0; i < count; ++i) {
            EmitChangedBelow(parent != nullptr ? parent->Child(i) : source_.TopLevel(i), roles);
        }
    }

    void NodeAboutToBeAdded(Node* parent, int index) override
    {
        changing_ = true;
        beginInsertRows(IndexOfNode(parent, 0), index, index);
    }
    void NodeAdded(Node& /*node*/) override
    {
        endInsertRows();
        changing_ = false;
    }

    void BatchStarted() override
    {
        inBatch_ = true;
        changing_ = true;
    }

    // Inside a batch: the first node about to go starts the reset.
    void BeginBatchReset()
    {
        if (!batchResetting_) {
            batchResetting_ = true;
            beginResetModel();
        }
    }

    void BatchEnded(const HierarchyBatchEnd<Node>& batch) override
    {
        if (!inBatch_) {
            return;
        }
        if (batchResetting_ || batchBlind_ || batch.Reset || !batch.Inserted.empty()) {
            // New rows are in the hierarchy already: announcing them now as inserted rows would
            // show the views a row count that the insertion had not made yet.
            BeginBatchReset();
            endResetModel();
        } else {
            for (Node* node : batch.Changed) {
                emit dataChanged(IndexOfNode(node, 0), IndexOfNode(node, columnCount() - 1));
            }
        }
        inBatch_ = false;
        batchBlind_ = false;
        batchResetting_ = false;
        changing_ = false;
    }

    void NodeAboutToBeRemoved(Node& node) override
    {
        if (inBatch_) {
            BeginBatchReset();
            return;
        }
        const int row = node.Index();
        changing_ = true;
        beginRemoveRows(IndexOfNode(node.Parent(), 0), row, row);
    }
    void NodeRemoved(Node* /*parent*/, int /*index*/) override
    {
        endRemoveRows();
        changing_ = false;
    }

    void NodeChanged(Node& node) override
    {
        emit dataChanged(IndexOfNode(&node, 0), IndexOfNode(&node, columnCount() - 1));
    }

    void NodeAboutToBeMoved(Node& node, Node* newParent, int newIndex) override
    {
        const int row = node.Index();
        changing_ = true;
        // The hierarchy refuses the moves Qt refuses (into the node itself, onto its own
        // place); should Qt still say no, the views start over instead of going astray.
        movingRows_ = beginMoveRows(IndexOfNode(node.Parent(), 0), row, row, IndexOfNode(newParent, 0), newIndex);
        if (!movingRows_) {
            beginResetModel();
        }
    }
    void NodeMoved(Node& /*node*/) override
    {
        if (movingRows_) {
            endMoveRows();
        } else {
            endResetModel();
        }
        movingRows_ = false;
        changing_ = false;
    }

    void ChildrenAboutToBeSorted(Node* parent) override
    {
        changing_ = true;
        sortParents_.clear();
        if (parent != nullptr) {
            sortParents_.append(QPersistentModelIndex(IndexOfNode(parent, 0)));
        }
        emit layoutAboutToBeChanged(sortParents_, QAbstractItemModel::VerticalSortHint);
        // Persistent indexes keep their node; only the rows of the sorted children move.
        sortedIndexes_.clear();
        const QModelIndexList persistent = persistentIndexList();
        for (const QModelIndex& index : persistent) {
            Node* node = NodeOf(index);
            if (node != nullptr && node->Parent() == parent) {
                sortedIndexes_.emplace_back(index, node);
            }
        }
    }
    void ChildrenSorted(Node* /*parent*/) override
    {
        for (const auto& [old, node] : sortedIndexes_) {
            changePersistentIndex(old, createIndex(node->Index(), old.column(), node));
        }
        sortedIndexes_.clear();
        emit layoutChanged(sortParents_, QAbstractItemModel::VerticalSortHint);
        sortParents_.clear();
        changing_ = false;
    }

    void AboutToBeCleared() override
    {
        if (inBatch_) {
            BeginBatchReset();
            return;
        }
        changing_ = true;
        beginResetModel();
    }
    void Cleared() override
    {
        endResetModel();
        changing_ = false;
    }

    Hierarchy<Node>& source_;
    Subscription subscription_;
    bool changing_ = false;
    bool movingRows_ = false;
    bool inBatch_ = false;         // between BatchStarted and BatchEnded
    bool batchBlind_ = false;      // made inside the running batch
    bool batchResetting_ = false;  // the batch's reset has begun
    QList<QPersistentModelIndex> sortParents_;
    std::vector<std::pair<QModelIndex, Node*>> sortedIndexes_;
};

}  // namespace platform::ui
