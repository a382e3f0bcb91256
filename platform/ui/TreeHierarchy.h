#pragma once

// The ordered hierarchy shared by the program/system trees (Tree, TreeNode) and the
// inspectors (Inspector, InspectorRow): nodes with a parent and ordered children, kept by
// their collection, with change notification so that a Qt model can follow every step.
//
// Rules the collection keeps:
// - Nodes are owned by the collection and live until they are deleted or the collection is
//   cleared; a node pointer is valid until then.
// - Every change is announced to the listeners before it happens (AboutTo...) and after it
//   happened, so an item model can call its begin.../end... pairs. A node's removal is
//   announced while the node is still whole; its memory goes only after that.
// - Deleting a node deletes its children first, one by one (deepest first, last child
//   first), each announced as a removal of its own; the node itself goes last, childless.
// - Listeners must not change the collection from inside a notification.
// - Changes made inside a batch (BeginBatch/EndBatch or a Batch guard) reach the listeners as
//   one: BatchStarted before the first, BatchEnded with a summary after the last. In between a
//   listener hears only of nodes about to go (NodeAboutToBeRemoved, AboutToBeCleared), so that
//   it can drop its pointers; the memory of those nodes stays until the batch has ended.
// - Positions are kept by the nodes: Index() and appending cost no scan of the siblings.
// - All of it runs on the GUI thread.

#include <algorithm>
#include <cassert>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::ui {

template <class Node>
class Hierarchy;

// What a batch did, told once at its end. Either `Reset` (anything may have changed: a follower
// starts over from the collection), or the nodes the batch added as one run of new children per
// parent that was there before (`Inserted`, positions as they are now; children added below new
// nodes come with them), and the nodes from before the batch that changed (`Changed`).
template <class Node>
struct HierarchyBatchEnd {
    struct Range {
        Node* Parent;  // null: the top level
        int First;
        int Last;
    };
    bool Reset = false;
    std::vector<Range> Inserted;
    std::vector<Node*> Changed;  // not owned: the tree's
};

// Told of every change of one collection. `parent` null means the top level; indexes are
// positions among the parent's children.
template <class Node>
class HierarchyListener {
public:
    virtual ~HierarchyListener() = default;

    // A node is about to be put at `index` of `parent`; then it is there.
    virtual void NodeAboutToBeAdded(Node* /*parent*/, int /*index*/) {}
    virtual void NodeAdded(Node& /*node*/) {}

    // The node (already without children) is still in place; afterwards it is gone and its
    // memory freed: drop every pointer to it in NodeAboutToBeRemoved.
    virtual void NodeAboutToBeRemoved(Node& /*node*/) {}
    virtual void NodeRemoved(Node* /*parent*/, int /*index*/) {}

    // Something the views show (caption, image, value, flags, pick list) changed.
    virtual void NodeChanged(Node& /*node*/) {}

    // The node moves to `newParent`, before the child now at `newIndex` (the child count
    // means: last). Afterwards it is there.
    virtual void NodeAboutToBeMoved(Node& /*node*/, Node* /*newParent*/, int /*newIndex*/) {}
    virtual void NodeMoved(Node& /*node*/) {}

    // The children of `parent` get a new order; the set of nodes stays the same.
    virtual void ChildrenAboutToBeSorted(Node* /*parent*/) {}
    virtual void ChildrenSorted(Node* /*parent*/) {}

    // Every node goes at once.
    virtual void AboutToBeCleared() {}
    virtual void Cleared() {}

    // A batch of changes starts, and it has ended (see Hierarchy::BeginBatch). A listener that
    // subscribes while a batch runs hears BatchEnded without BatchStarted (InBatch tells).
    virtual void BatchStarted() {}
    virtual void BatchEnded(const HierarchyBatchEnd<Node>& /*batch*/) {}
};

// Keeps a listener registered while it lives; destroying it (or Cancel) unregisters. It
// may safely outlive the collection.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> alive, std::function<void()> cancel)
        : alive_(std::move(alive)), cancel_(std::move(cancel))
    {}
    Subscription(Subscription&& other) noexcept
        : alive_(std::move(other.alive_)), cancel_(std::exchange(other.cancel_, nullptr))
    {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Cancel();
            alive_ = std::move(other.alive_);
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Cancel(); }

    void Cancel()
    {
        if (cancel_ && !alive_.expired()) {
            cancel_();
        }
        cancel_ = nullptr;
        alive_.reset();
    }

private:
    std::weak_ptr<void> alive_;
    std::function<void()> cancel_;
};

// The structural part of a node. `Node` is the concrete node class deriving from it.
template <class Node>
class HierarchyNode {
public:
    HierarchyNode(const HierarchyNode&) = delete;
    HierarchyNode& operator=(const HierarchyNode&) = delete;

    // Null for a top-level node.
    Node* Parent() const { return parent_; }

    int Count() const { return static_cast<int>(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    Node* Child(int index) const
    {
        return index >= 0 && index < Count() ? children_[static_cast<size_t>(index)].get() : nullptr;
    }
    Node* FirstChild() const { return Child(0); }
    Node* LastChild() const { return Child(Count() - 1); }

    // Position among the siblings (top-level nodes count among the top level); -1 for a node
    // that has left its collection.
    int Index() const
    {
        const auto& siblings = Siblings();
        int& numbered = NumberedSiblings();
        if (index_ >= numbered) {
            // The positions from the first one a change may have moved are counted again, once.
            for (int i = numbered; i < static_cast<int>(siblings.size()); ++i) {
                siblings[static_cast<size_t>(i)]->index_ = i;
            }
            numbered = static_cast<int>(siblings.size());
        }
        return index_ < static_cast<int>(siblings.size()) && siblings[static_cast<size_t>(index_)].get() == this
                   ? index_
                   : -1;
    }
    Node* NextSibling() const { return SiblingAt(Index() + 1); }
    Node* PrevSibling() const { return SiblingAt(Index() - 1); }

    // The order in which the collection made its nodes: a node made later has a greater number.
    unsigned long long MadeSerial() const { return made_; }

    // 0 for a top-level node.
    int Level() const
    {
        int level = 0;
        for (const Node* p = parent_; p != nullptr; p = p->parent_) {
            ++level;
        }
        return level;
    }

    // Position in the whole collection, counted depth first (the first top-level node is 0,
    // its first child 1, ...).
    int AbsoluteIndex() const { return owner_->AbsoluteIndexOf(static_cast<const Node*>(this)); }

    // True when `ancestor` is this node or one of its ancestors.
    bool IsInside(const Node* ancestor) const
    {
        for (const Node* p = static_cast<const Node*>(this); p != nullptr; p = p->parent_) {
            if (p == ancestor) {
                return true;
            }
        }
        return false;
    }

    // Deletes this node with all its children (see Hierarchy::Delete). The node is gone
    // afterwards.
    void Delete() { owner_->Delete(static_cast<Node*>(this)); }

protected:
    explicit HierarchyNode(Hierarchy<Node>& owner) : owner_(&owner) {}
    ~HierarchyNode() = default;

    Hierarchy<Node>& OwnerHierarchy() const { return *owner_; }
    void NotifyChanged() { owner_->NotifyChanged(*static_cast<Node*>(this)); }

private:
    friend class Hierarchy<Node>;

    const std::vector<std::unique_ptr<Node>>& Siblings() const
    {
        return parent_ != nullptr ? parent_->children_ : owner_->top_;
    }
    // How many of the siblings, from the first, hold their right position in index_.
    int& NumberedSiblings() const { return parent_ != nullptr ? parent_->numberedChildren_ : owner_->numberedTop_; }
    Node* SiblingAt(int index) const
    {
        const auto& siblings = Siblings();
        return index >= 0 && index < static_cast<int>(siblings.size()) ? siblings[static_cast<size_t>(index)].get()
                                                                       : nullptr;
    }

    Hierarchy<Node>* owner_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    mutable int index_ = 0;             // the position when below the parent's numbered count
    mutable int numberedChildren_ = 0;  // children_[0, n) hold their right index_
    unsigned long long made_ = 0;       // see MadeSerial
    unsigned bornInBatch_ = 0;          // the batch that made the node (0: none)
    unsigned changedInBatch_ = 0;       // the batch that listed the node as changed
};

template <class Node>
class Hierarchy {
public:
    using Listener = HierarchyListener<Node>;

    Hierarchy() = default;
    Hierarchy(const Hierarchy&) = delete;
    Hierarchy& operator=(const Hierarchy&) = delete;
    virtual ~Hierarchy()
    {
        // Listeners hear of the end like of a clear; subscriptions then go quiet.
        batchDepth_ = 0;
        if (!top_.empty()) {
            Notify([](Listener& l) { l.AboutToBeCleared(); });
            top_.clear();
            count_ = 0;
            Notify([](Listener& l) { l.Cleared(); });
        }
        graveyard_.clear();
        alive_.reset();
    }

    // Number of nodes at every level.
    int Count() const { return count_; }

    // The MadeSerial the next node will get: every node there is now has a smaller one.
    unsigned long long NodesMade() const { return nodesMade_; }

    int TopLevelCount() const { return static_cast<int>(top_.size()); }
    Node* TopLevel(int index) const
    {
        return index >= 0 && index < TopLevelCount() ? top_[static_cast<size_t>(index)].get() : nullptr;
    }

    // The node at a depth-first position (0 = the first top-level node); null when out of
    // range.
    Node* NodeAt(int absoluteIndex) const
    {
        if (absoluteIndex < 0 || absoluteIndex >= count_) {
            return nullptr;
        }
        int remaining = absoluteIndex;
        return FindAt(top_, remaining);
    }
    Node* First() const { return TopLevel(0); }

    // Depth-first position of a node of this collection, -1 for any other pointer.
    int AbsoluteIndexOf(const Node* node) const
    {
        int index = 0;
        return node != nullptr && IndexIn(top_, node, index) ? index : -1;
    }

    // True when the pointer is a live node of this collection (it is looked up, not read).
    bool Contains(const Node* node) const { return AbsoluteIndexOf(node) >= 0; }

    // Deletes the node with all its children; null or a node of another collection does
    // nothing.
    void Delete(Node* node)
    {
        assert(notifying_ == 0 && "listeners must not change the collection");
        if (node == nullptr || node->owner_ != this) {
            return;
        }
        DeleteSubtree(node);
    }

    // Deletes every node.
    void Clear()
    {
        assert(notifying_ == 0 && "listeners must not change the collection");
        if (top_.empty()) {
            return;
        }
        Notify([](Listener& l) { l.AboutToBeCleared(); });
        for (auto& node : top_) {
            ForgetSubtree(*node);
        }
        if (batchDepth_ > 0) {
            batchReset_ = true;
            for (auto& node : top_) {
                graveyard_.push_back(std::move(node));
            }
        }
        top_.clear();
        numberedTop_ = 0;
        count_ = 0;
        NotifyDone([](Listener& l) { l.Cleared(); });
    }

    // Batches: every change from BeginBatch to the matching EndBatch reaches the listeners as one
    // (BatchStarted, then BatchEnded with what the batch did). Batches nest; the outermost one
    // counts. Nodes deleted inside a batch keep their memory until it has ended, so that a view
    // still holding them can let go safely.
    void BeginBatch()
    {
        assert(notifying_ == 0 && "listeners must not change the collection");
        if (batchDepth_++ > 0) {
            return;
        }
        ++batchSerial_;
        if (batchSerial_ == 0) {
            ++batchSerial_;
        }
        Notify([](Listener& l) { l.BatchStarted(); });
    }
    void EndBatch()
    {
        assert(batchDepth_ > 0);
        if (batchDepth_ == 0 || --batchDepth_ > 0) {
            return;
        }
        HierarchyBatchEnd<Node> end;
        end.Reset = batchReset_;
        if (!batchReset_) {
            for (const auto& range : batchRanges_) {
                if (range.Last >= range.First) {
                    end.Inserted.push_back(range);
                }
            }
            end.Changed = std::move(batchChanged_);
        }
        batchReset_ = false;
        batchRanges_.clear();
        batchRangeOf_.clear();
        batchChanged_.clear();
        Notify([&end](Listener& l) { l.BatchEnded(end); });
        graveyard_.clear();
    }
    bool InBatch() const { return batchDepth_ > 0; }

    // Holds a batch open for its own lifetime.
    class Batch {
    public:
        explicit Batch(Hierarchy& hierarchy) : hierarchy_(hierarchy) { hierarchy_.BeginBatch(); }
        ~Batch() { hierarchy_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Hierarchy& hierarchy_;
    };

    // Moves the node (with its children) to be the last child of `parent` (null = the last
    // top-level node). Refused (false) when the node is null or foreign, or when `parent` is
    // foreign or is the node itself or lies inside it.
    bool MoveToLastChild(Node* node, Node* parent)
    {
        if (parent != nullptr && parent->owner_ != this) {
            return false;
        }
        const int index = parent != nullptr ? parent->Count() : TopLevelCount();
        return MoveTo(node, parent, index);
    }

    // Moves the node (with its children) to stand directly before `sibling`, at the
    // sibling's level. Refused (false) when either is null or foreign, when they are the same
    // node, or when the sibling lies inside the node.
    bool MoveBefore(Node* node, Node* sibling)
    {
        if (sibling == nullptr || sibling->owner_ != this || sibling == node) {
            return false;
        }
        return MoveTo(node, sibling->parent_, sibling->Index());
    }

    // Registers a listener for as long as the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(Listener& listener)
    {
        listeners_.push_back(&listener);
        Listener* raw = &listener;
        return Subscription(alive_, [this, raw] { Unsubscribe(raw); });
    }

protected:
    // Puts a new node last under `parent` (null = top level). A parent of another collection
    // is refused (null).
    Node* AddNode(Node* parent, std::unique_ptr<Node> node)
    {
        if (parent != nullptr && parent->owner_ != this) {
            return nullptr;
        }
        auto& siblings = parent != nullptr ? parent->children_ : top_;
        return InsertAt(parent, static_cast<int>(siblings.size()), std::move(node));
    }

    // Puts a new node directly before `before`, at its level; with `before` null, last at the
    // top level. A `before` of another collection is refused (null).
    Node* InsertNode(Node* before, std::unique_ptr<Node> node)
    {
        if (before == nullptr) {
            return InsertAt(nullptr, TopLevelCount(), std::move(node));
        }
        if (before->owner_ != this) {
            return nullptr;
        }
        return InsertAt(before->parent_, before->Index(), std::move(node));
    }

    // Stable sort of the children of `parent` (null = top level), and of their children at
    // every depth when `recursive`. Announced per parent whose order is looked at (two or
    // more children).
    template <class Less>
    void SortChildren(Node* parent, const Less& less, bool recursive)
    {
        assert(notifying_ == 0 && "listeners must not change the collection");
        if (parent != nullptr && parent->owner_ != this) {
            return;
        }
        auto& children = parent != nullptr ? parent->children_ : top_;
        if (children.size() > 1) {
            NotifyDone([parent](Listener& l) { l.ChildrenAboutToBeSorted(parent); });
            std::stable_sort(
                children.begin(), children.end(),
                [&less](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) { return less(*a, *b); });
            (parent != nullptr ? parent->numberedChildren_ : numberedTop_) = 0;
            if (batchDepth_ > 0 && !IsNew(parent)) {
                batchReset_ = true;
            }
            NotifyDone([parent](Listener& l) { l.ChildrenSorted(parent); });
        }
        if (recursive) {
            for (auto& child : children) {
                SortChildren(child.get(), less, true);
            }
        }
    }

    // Called for every node just before its memory goes (by Delete and Clear), after the
    // listeners were told; a collection drops its own references here.
    virtual void NodeGoing(Node& /*node*/) {}

    void NotifyChanged(Node& node)
    {
        if (batchDepth_ > 0) {
            if (!batchReset_ && !IsNew(&node) && node.changedInBatch_ != batchSerial_) {
                node.changedInBatch_ = batchSerial_;
                batchChanged_.push_back(&node);
            }
            return;
        }
        Notify([&node](Listener& l) { l.NodeChanged(node); });
    }

private:
    friend class HierarchyNode<Node>;

    // A node made by the running batch.
    bool IsNew(const Node* node) const
    {
        return batchDepth_ > 0 && node != nullptr && node->bornInBatch_ == batchSerial_;
    }

    // The positions from `index` on may have moved.
    void Renumber(Node* parent, int index)
    {
        int& numbered = parent != nullptr ? parent->numberedChildren_ : numberedTop_;
        numbered = std::min(numbered, index);
    }

    void NoteInserted(Node* parent, int index)
    {
        if (batchReset_ || IsNew(parent)) {
            return;
        }
        const auto found = batchRangeOf_.find(parent);
        if (found == batchRangeOf_.end()) {
            batchRangeOf_.emplace(parent, batchRanges_.size());
            batchRanges_.push_back({parent, index, index});
            return;
        }
        auto& range = batchRanges_[found->second];
        if (index >= range.First && index <= range.Last + 1) {
            ++range.Last;
        } else {
            batchReset_ = true;  // new children that are not one run
        }
    }

    void NoteRemoved(Node* node)
    {
        if (batchReset_) {
            return;
        }
        if (!IsNew(node)) {
            batchReset_ = true;
            return;
        }
        Node* parent = node->parent_;
        if (IsNew(parent)) {
            return;
        }
        const auto found = batchRangeOf_.find(parent);
        if (found != batchRangeOf_.end()) {
            --batchRanges_[found->second].Last;
        }
    }

    Node* InsertAt(Node* parent, int index, std::unique_ptr<Node> node)
    {
        assert(notifying_ == 0 && "listeners must not change the collection");
        auto& siblings = parent != nullptr ? parent->children_ : top_;
        NotifyDone([parent, index](Listener& l) { l.NodeAboutToBeAdded(parent, index); });
        node->parent_ = parent;
        Node* raw = node.get();
        const bool last = index == static_cast<int>(siblings.size());
        siblings.insert(siblings.begin() + index, std::move(node));
        ++count_;
        raw->index_ = index;
        raw->made_ = nodesMade_++;
        int& numbered = parent != nullptr ? parent->numberedChildren_ : numberedTop_;
        if (last && numbered == index) {
            numbered = index + 1;  // appended after positions that were all known
        } else {
            Renumber(parent, index);
        }
        if (batchDepth_ > 0) {
            raw->bornInBatch_ = batchSerial_;
            NoteInserted(parent, index);
        }
        NotifyDone([raw](Listener& l) { l.NodeAdded(*raw); });
        return raw;
    }

    void DeleteSubtree(Node* node)
    {
        while (!node->children_.empty()) {
            DeleteSubtree(node->children_.back().get());
        }
        Notify([node](Listener& l) { l.NodeAboutToBeRemoved(*node); });
        NodeGoing(*node);
        Node* parent = node->parent_;
        const int index = node->Index();
        auto& siblings = parent != nullptr ? parent->children_ : top_;
        std::unique_ptr<Node> doomed = std::move(siblings[static_cast<size_t>(index)]);
        siblings.erase(siblings.begin() + index);
        Renumber(parent, index);
        --count_;
        if (batchDepth_ > 0) {
            NoteRemoved(node);
            graveyard_.push_back(std::move(doomed));
        }
        doomed.reset();
        NotifyDone([parent, index](Listener& l) { l.NodeRemoved(parent, index); });
    }

    void ForgetSubtree(Node& node)
    {
        for (auto& child : node.children_) {
            ForgetSubtree(*child);
        }
        NodeGoing(node);
    }

    bool MoveTo(Node* node, Node* newParent, int newIndex)
    {
        assert(notifying_ == 0 && "listeners must not change the collection");
        if (node == nullptr || node->owner_ != this) {
            return false;
        }
        if (newParent != nullptr && newParent->IsInside(node)) {
            return false;
        }
        const int oldIndex = node->Index();
        if (node->parent_ == newParent && (newIndex == oldIndex || newIndex == oldIndex + 1)) {
            return true;  // already there
        }
        NotifyDone([node, newParent, newIndex](Listener& l) { l.NodeAboutToBeMoved(*node, newParent, newIndex); });
        auto& from = node->parent_ != nullptr ? node->parent_->children_ : top_;
        std::unique_ptr<Node> moving = std::move(from[static_cast<size_t>(oldIndex)]);
        from.erase(from.begin() + oldIndex);
        Renumber(node->parent_, oldIndex);
        int target = newIndex;
        if (node->parent_ == newParent && newIndex > oldIndex) {
            --target;
        }
        auto& to = newParent != nullptr ? newParent->children_ : top_;
        moving->parent_ = newParent;
        moving->index_ = target;
        to.insert(to.begin() + target, std::move(moving));
        Renumber(newParent, target);
        if (batchDepth_ > 0) {
            batchReset_ = true;
        }
        NotifyDone([node](Listener& l) { l.NodeMoved(*node); });
        return true;
    }

    static Node* FindAt(const std::vector<std::unique_ptr<Node>>& nodes, int& remaining)
    {
        for (const auto& node : nodes) {
            if (remaining == 0) {
                return node.get();
            }
            --remaining;
            if (Node* found = FindAt(node->children_, remaining)) {
                return found;
            }
        }
        return nullptr;
    }

    static bool IndexIn(const std::vector<std::unique_ptr<Node>>& nodes, const Node* wanted, int& index)
    {
        for (const auto& node : nodes) {
            if (node.get() == wanted) {
                return true;
            }
            ++index;
            if (IndexIn(node->children_, wanted, index)) {
                return true;
            }
        }
        return false;
    }

    template <class F>
    void Notify(const F& call)
    {
        ++notifying_;
        const size_t n = listeners_.size();  // listeners added meanwhile wait for the next change
        for (size_t i = 0; i < n; ++i) {
            if (Listener* l = listeners_[i]) {
                call(*l);
            }
        }
        if (--notifying_ == 0) {
            listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
        }
    }

    // The second half of a step and every step that adds, changes or reorders: inside a batch
    // the listeners learn of it from BatchEnded instead.
    template <class F>
    void NotifyDone(const F& call)
    {
        if (batchDepth_ == 0) {
            Notify(call);
        }
    }

    void Unsubscribe(Listener* listener)
    {
        auto it = std::find(listeners_.begin(), listeners_.end(), listener);
        if (it == listeners_.end()) {
            return;
        }
        if (notifying_ > 0) {
            *it = nullptr;  // removed after the running notification
        } else {
            listeners_.erase(it);
        }
    }

    std::vector<std::unique_ptr<Node>> top_;
    mutable int numberedTop_ = 0;
    int count_ = 0;
    unsigned long long nodesMade_ = 0;
    int batchDepth_ = 0;
    unsigned batchSerial_ = 0;
    bool batchReset_ = false;
    std::vector<typename HierarchyBatchEnd<Node>::Range> batchRanges_;
    std::unordered_map<const Node*, size_t> batchRangeOf_;
    std::vector<Node*> batchChanged_;               // not owned: the tree's
    std::vector<std::unique_ptr<Node>> graveyard_;  // deleted inside the batch, freed at its end
    std::vector<Listener*> listeners_;              // not owned: each unsubscribes itself
    int notifying_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform::ui
