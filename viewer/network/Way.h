// Ways through the network: TWay (a way held as its start node and, for each
// step, the position of the branch taken in the node's branch list), TStack
// (the way search's stack) and TCross (the ways found by one search, owned).
//
// A way through a large network is thousands of nodes long, and a meshed
// block can give tens of thousands of ways, so a way keeps two bytes per step
// instead of a copy of its nodes; the nodes are found again by walking the
// branches from the start.
#pragma once

#include "Network.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace viewer {

// The per-section values a way gives at a node index; each is 0 where the
// way has no branch (at its last node).
enum class WaySectionValue {
    BranchLength,
    SupplyLength,
    ReturnLength,
    SupplySpeed,
    ReturnSpeed,
    SupplyDiameter,
    ReturnDiameter,
    SupplyCooling,
    ReturnCooling,
    SupplyOrificeLoss,
    ReturnOrificeLoss,
    SupplySpecificLoss,
    ReturnSpecificLoss,
    SupplyLocalLoss,
    ReturnLocalLoss,
};

class TWay {
public:
    TWay() = default;
    explicit TWay(TNode* start) : start_(start) {}
    virtual ~TWay() = default; // the nodes stay

    // Appends a node. The first node is the start; every later one must be
    // the target of a branch of the last node (the first such branch is
    // taken). Returns false, appending nothing, when no branch leads there.
    bool Add(TNode* node);
    // Appends the step along the branch at `position` of the last node's
    // branch list (snapshot order).
    void AddStep(std::size_t position);
    // Room for that many steps, so that a way built step by step holds no
    // spare capacity.
    void ReserveSteps(std::size_t steps);

    // Number of nodes: the start plus one per step (0 for an empty way).
    std::size_t Count() const { return start_ == nullptr ? 0 : StepCount() + 1; }
    bool IsEmpty() const { return start_ == nullptr; }
    // Node i from the start; throws std::out_of_range past the end.
    // Walking forward from the last node asked costs one step per node, so
    // a loop over the way stays linear.
    TNode* At(std::size_t i) const;
    TNode* First() const { return start_; }
    TNode* Last() const;
    // All nodes in order (a new list each call).
    std::vector<TNode*> Items() const;
    // A way never changes once built, so its snapshot is its node list.
    std::vector<TNode*> Snapshot() const { return Items(); }

    std::size_t StepCount() const { return wide_ ? wideSteps_.size() : steps_.size(); }
    std::size_t StepAt(std::size_t i) const { return wide_ ? wideSteps_.at(i) : steps_.at(i); }

    template <typename Test>
    TNode* FirstThat(Test test) const
    {
        for (std::size_t i = 0; i < Count(); ++i) {
            if (test(At(i)))
                return At(i);
        }
        return nullptr;
    }
    template <typename Test>
    std::size_t TailCountThat(Test test) const
    {
        for (std::size_t i = 0; i < Count(); ++i) {
            if (test(At(i)))
                return Count() - i;
        }
        return 0;
    }
    template <typename Action>
    void ForEach(Action action) const
    {
        for (std::size_t i = 0; i < Count(); ++i)
            action(At(i));
    }

    // The branch from node i to node i + 1 (the first branch of node i that
    // leads to node i + 1), or nullptr at the last index.
    TBranch* BranchAt(std::size_t i) const;
    // A section value at node index i, 0 without a branch (32-bit reals).
    float SectionValue(std::size_t i, WaySectionValue value) const;
    // Sum of the branch lengths along the way, in meters.
    std::int32_t Length() const;

private:
    TNode* start_ = nullptr;
    // Branch positions, two bytes each while every position fits; a way
    // through a node of more than 65 535 branches switches to four bytes.
    std::vector<std::uint16_t> steps_;
    std::vector<std::uint32_t> wideSteps_;
    bool wide_ = false;
    // Where the last At() ended, so that the next one can walk on from there.
    mutable std::size_t cursorIndex_ = 0;
    mutable TNode* cursorNode_ = nullptr;
};

// The search stack: the nodes of the way walked so far, each with the
// position of the next branch of its list still to try. It also keeps the set
// of nodes on it, so that asking whether a node is on the way costs the same
// at any depth.
//
// The branches of a node on the stack are tried in list order and are all
// free again once the node leaves the stack, so the tried ones are always the
// first few of its list: a count per node says everything the visited marks
// of the branches would.
class TStack {
public:
    void Push(TNode* node);
    void Pop();
    TNode* Top() const { return nodes_.empty() ? nullptr : nodes_.back(); }
    bool IsEmpty() const { return nodes_.empty(); }
    bool Contains(const TNode* node) const { return onStack_.count(node) != 0; }
    const std::vector<TNode*>& Items() const { return nodes_; }
    // The position of the top node's next untried branch; the branch counts
    // as tried from now on.
    std::size_t TakeNextPosition() { return nextPosition_.back()++; }
    // The position of the branch taken from node i to node i + 1.
    std::size_t TakenPosition(std::size_t i) const { return nextPosition_.at(i) - 1; }
    // How much of the depth-first walk lies behind, from 0 to 1: every level
    // counts the branches already left behind, weighted by its share of the
    // levels above.
    double DoneFraction() const;

private:
    std::vector<TNode*> nodes_;
    std::vector<std::size_t> nextPosition_;
    std::unordered_multiset<const TNode*> onStack_;
};

class TCross {
public:
    std::size_t Count() const { return items_.size(); }
    TWay* At(std::size_t index) const { return items_.at(index); }
    const std::vector<TWay*>& Items() const { return items_; }
    void Update() { snapshot_ = items_; }
    const std::vector<TWay*>& Snapshot() const { return snapshot_; }

    // Appends a new way holding the stack's nodes from bottom to top.
    TWay* AddCopy(const TStack& stack);
    // Removes and returns the way at an index (the caller takes it).
    std::unique_ptr<TWay> Take(std::size_t index);
    // Sorts the ways by the name of their last node (byte order, a shorter
    // equal prefix first, stable) and refreshes the snapshot.
    void SortByLastName();

private:
    std::vector<std::unique_ptr<TWay>> owned_;
    std::vector<TWay*> items_;
    std::vector<TWay*> snapshot_;
};

// Told how a running search goes; a long search on a meshed network lets the
// window show it and stop it.
class WaySearchObserver {
public:
    virtual ~WaySearchObserver() = default;
    // Called now and then while the search runs. Returns false to stop it.
    virtual bool Progress(std::size_t waysFound, double doneFraction) = 0;
};

// Every simple way from the start node, depth first in branch order. With an
// end name a way ends where a node bears that name (exact comparison);
// without one it ends at a node with no leaving branch. Ways that could only
// return onto themselves are dropped.
// Returns false when the observer stopped the search; `cross` then holds the
// ways found until then.
bool FindWays(const TStructure& network, TNode* start, std::string_view endName, TCross& cross,
              WaySearchObserver* observer = nullptr);

} // namespace viewer
