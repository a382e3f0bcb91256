/*
 * Holds a tree of Entry values, each a node pointer with its children. The constructor subscribes
 * and copies the structure as it stands; after that, an announcing call stores the place it was
 * given and the call that follows the change compares it with what it finds. Adds and removals
 * alter the copy after the change and moves alter it before, while a sort reads the new order back
 * from the source. Mismatches are reported as test failures as they occur.
 */
#pragma once

// A listener that rebuilds a copy of a Tree's or an Inspector's structure from the
// notifications alone, the way an item model follows its source. It checks that every
// "about to" notification describes the structure as it still is and every "done"
// notification the structure as it now is; Matches() then compares the copy with the real
// thing.

#include "platform/ui/TreeHierarchy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui::treetest {

template <class Node>
class TreeMirror : public HierarchyListener<Node> {
public:
    // The pointer serves only as identity and is not read through. The vector of a type still
    // being defined is allowed since C++17.
    struct Entry {
        const Node* node;
        std::vector<Entry> children;
    };

    explicit TreeMirror(Hierarchy<Node>& source) : source_(source), subscription_(source.Subscribe(*this))
    {
        for (int i = 0; i < source.TopLevelCount(); ++i) {
            top_.push_back(Copy(source.TopLevel(i)));
        }
    }

    void NodeAboutToBeAdded(Node* parent, int index) override
    {
        EXPECT_GE(index, 0);
        // An index equal to the number of children is valid and means an append.
        EXPECT_LE(index, static_cast<int>(ChildrenOf(parent).size()));
        pendingParent_ = parent;
        pendingIndex_ = index;
    }

    void NodeAdded(Node& node) override
    {
        EXPECT_EQ(node.Parent(), pendingParent_);
        EXPECT_EQ(node.Index(), pendingIndex_);
        auto& children = ChildrenOf(pendingParent_);
        // Uses the announced place and not the node's own, so that the copy follows what was told.
        children.insert(children.begin() + pendingIndex_, Entry{&node, {}});
    }

    void NodeAboutToBeRemoved(Node& node) override
    {
        // Children are removed before their parent, each with its own notifications, so the node
        // must be a leaf by now in both structures.
        EXPECT_FALSE(node.HasChildren());
        Entry* entry = Find(&node);
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->children.empty());
        // Saved while the node can still be asked, because NodeRemoved gets only a parent and an
        // index.
        removedParent_ = node.Parent();
        removedIndex_ = node.Index();
    }

    void NodeRemoved(Node* parent, int index) override
    {
        EXPECT_EQ(parent, removedParent_);
        EXPECT_EQ(index, removedIndex_);
        auto& children = ChildrenOf(parent);
        // A failed ASSERT leaves the method, so erase is not reached with an index past the end.
        ASSERT_LT(index, static_cast<int>(children.size()));
        children.erase(children.begin() + index);
    }

    void NodeAboutToBeMoved(Node& node, Node* newParent, int newIndex) override
    {
        auto& from = ChildrenOf(node.Parent());
        const int oldIndex = node.Index();
        // The copy is changed here because node still gives its old place. The entry moves as a
        // whole and takes its children along.
        Entry moving = std::move(from[static_cast<size_t>(oldIndex)]);
        from.erase(from.begin() + oldIndex);
        int target = newIndex;
        // newIndex counts places before the node is taken out. Moving child 0 in front of child 3
        // announces 3, but after the erase that place is 2.
        if (node.Parent() == newParent && newIndex > oldIndex) {
            --target;
        }
        // Looked up only after the erase, which may have shifted the entry of the new parent; a
        // reference taken earlier could then point at a different entry.
        auto& to = ChildrenOf(newParent);
        to.insert(to.begin() + target, std::move(moving));
        movedParent_ = newParent;
        movedIndex_ = target;
    }

    void NodeMoved(Node& node) override
    {
        EXPECT_EQ(node.Parent(), movedParent_);
        EXPECT_EQ(node.Index(), movedIndex_);
    }

    void ChildrenSorted(Node* parent) override
    {
        // The same nodes in the new order.
        auto& children = ChildrenOf(parent);
        std::vector<Entry> reordered;
        const int count = parent != nullptr ? parent->Count() : source_.TopLevelCount();
        ASSERT_EQ(count, static_cast<int>(children.size()));
        for (int i = 0; i < count; ++i) {
            const Node* n = parent != nullptr ? parent->Child(i) : source_.TopLevel(i);
            // Moves each entry with its children to its new place. A node the copy doesn't know
            // adds nothing, and the size check after the loop reports it.
            for (auto& e : children) {
                if (e.node == n) {
                    reordered.push_back(std::move(e));
                }
            }
        }
        ASSERT_EQ(reordered.size(), children.size());
        children = std::move(reordered);
    }

    void NodeChanged(Node& node) override { changed.push_back(&node); }

    void Cleared() override { top_.clear(); }

    ::testing::AssertionResult Matches() const
    {
        // Compares a fresh copy of the source by node pointer, order and depth. Captions are not
        // part of it.
        std::vector<Entry> actual;
        for (int i = 0; i < source_.TopLevelCount(); ++i) {
            actual.push_back(Copy(source_.TopLevel(i)));
        }
        if (Same(actual, top_)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the mirror lost track of the structure";
    }

    std::vector<const Node*> changed;

private:
    static Entry Copy(const Node* node)
    {
        Entry e{node, {}};
        for (int i = 0; i < node->Count(); ++i) {
            e.children.push_back(Copy(node->Child(i)));
        }
        return e;
    }

    static bool Same(const std::vector<Entry>& a, const std::vector<Entry>& b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].node != b[i].node || !Same(a[i].children, b[i].children)) {
                return false;
            }
        }
        return true;
    }

    // Searches depth-first. The result points into a vector that the next insert or erase may
    // shift, so use it at once.
    static Entry* FindIn(std::vector<Entry>& entries, const Node* node)
    {
        for (auto& e : entries) {
            if (e.node == node) {
                return &e;
            }
            if (Entry* found = FindIn(e.children, node)) {
                return found;
            }
        }
        return nullptr;
    }

    Entry* Find(const Node* node) { return FindIn(top_, node); }

    // nullptr means the top level. For an unknown parent the failure is recorded and orphan_ gives
    // the caller a list to refer to.
    std::vector<Entry>& ChildrenOf(const Node* parent)
    {
        if (parent == nullptr) {
            return top_;
        }
        Entry* e = Find(parent);
        if (e == nullptr) {
            ADD_FAILURE() << "parent unknown to the mirror";
            return orphan_;
        }
        return e->children;
    }

    Hierarchy<Node>& source_;
    Subscription subscription_;
    std::vector<Entry> top_;
    std::vector<Entry> orphan_;
    Node* pendingParent_ = nullptr;
    int pendingIndex_ = -1;
    Node* removedParent_ = nullptr;
    int removedIndex_ = -1;
    Node* movedParent_ = nullptr;
    int movedIndex_ = -1;
};

}  // namespace platform::ui::treetest
