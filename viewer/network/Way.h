// Ways through the network: TWay (a sequence of nodes, not owned), TStack
// (the way search's stack) and TCross (the ways found by one search, owned).
#pragma once

#include "Network.h"

#include <memory>
#include <unordered_set>

namespace viewer {

// The per-section values a way gives at a node index; each is 0 where the
// way has no branch (at its last node).
enum class WaySectionValue {
    BranchLength, SupplyLength, ReturnLength,
    SupplySpeed, ReturnSpeed, SupplyDiameter, ReturnDiameter,
    SupplyFlow, ReturnFlow, SupplyCooling, ReturnCooling,
    SupplyOrificeLoss, ReturnOrificeLoss, SupplySpecificLoss, ReturnSpecificLoss,
    SupplyLocalLoss, ReturnLocalLoss,
};

class TWay : public TPavlentCollection<TNode> {
public:
    TWay() = default;
    virtual ~TWay() = default; // empties the list; the nodes stay

    void Add(TNode* node) { items_.push_back(node); }

    // The branch from node i to node i + 1, or nullptr at the last index.
    TBranch* BranchAt(std::size_t i) const;
    // A section value at node index i, 0 without a branch (32-bit reals).
    float SectionValue(std::size_t i, WaySectionValue value) const;
    // Sum of the branch lengths along the way, in meters.
    std::int32_t Length() const;
};

// The search stack. It also keeps the set of nodes on it, so that asking
// whether a node is on the way costs the same at any depth (ways through a
// large network are thousands of nodes long).
class TStack : public TWay {
public:
    void Push(TNode* node);
    void Pop();
    TNode* Top() const { return items_.empty() ? nullptr : items_.back(); }
    bool IsEmpty() const { return items_.empty(); }
    bool Contains(const TNode* node) const { return onStack_.count(node) != 0; }

private:
    std::unordered_multiset<const TNode*> onStack_;
};

class TCross : public TPavlentCollection<TWay> {
public:
    // Appends a new way holding the stack's nodes from bottom to top.
    TWay* AddCopy(const TStack& stack);
    // Removes and returns the way at an index (the caller takes it).
    std::unique_ptr<TWay> Take(std::size_t index);
    // Sorts the ways by the name of their last node (byte order, a shorter
    // equal prefix first, stable) and refreshes the snapshot.
    void SortByLastName();

private:
    std::vector<std::unique_ptr<TWay>> owned_;
};

// Every simple way from the start node, depth first in branch order. With an
// end name a way ends where a node bears that name (exact comparison);
// without one it ends at a node with no leaving branch. Ways that could only
// return onto themselves are dropped. All visited marks are false after.
void FindWays(const TStructure& network, TNode* start, std::string_view endName, TCross& cross);

} // namespace viewer
