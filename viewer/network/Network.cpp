// Nodes, branches and the network that holds them (see Network.h).
#include "Network.h"

#include <algorithm>

namespace viewer {

std::string_view CutName(std::string_view name)
{
    // Returns the first kNodeNameLength bytes, or the whole name when it is shorter.
    return name.substr(0, std::min(name.size(), kNodeNameLength));
}

TBranch::TBranch(std::int32_t ordinal_, TNode* owner_, TNode* target_, std::int32_t length_,
                 const SectionRecord& section_)
    : ordinal(ordinal_), owner(owner_), target(target_), length(length_), section(section_)
{}

double FlowFrom(double storedFlow, bool fromFirstEnd)
{
    // Zero is returned as a plain 0 because negating it would give -0. Otherwise a stored 5 reads
    // -5 from the first end and 5 from the second.
    if (storedFlow == 0)
        return 0; // never a "-0" in a window
    return fromFirstEnd ? -storedFlow : storedFlow;
}

bool RunsFromFirstEnd(double storedSupplyFlow, ZeroFlowStart zeroFlow)
{
    // For example, -3 runs from the first end and 2 from the second. For 0 the answer depends only
    // on the caller's choice.
    if (storedSupplyFlow == 0)
        return zeroFlow == ZeroFlowStart::FirstEnd;
    return storedSupplyFlow < 0;
}

double SupplyFlowAlong(const TBranch& branch)
{
    return FlowFrom(branch.section.supplyFlow, branch.ownerIsFirstEnd);
}

double ReturnFlowAlong(const TBranch& branch)
{
    return FlowFrom(branch.section.returnFlow, branch.ownerIsFirstEnd);
}

TNode::TNode(const NodeRecord& record_) : record(record_) {}

TBranch* TNode::AddBranch(std::unique_ptr<TBranch> branch)
{
    // owned_ keeps the branch alive and items_ is the live list. BranchTo reads the snapshot, so
    // it won't see this branch until Update runs.
    TBranch* raw = branch.get();
    owned_.push_back(std::move(branch));
    items_.push_back(raw);
    return raw;
}

TBranch* TNode::BranchTo(const TNode* target) const
{
    return FirstThat([target](const TBranch* b) { return b->target == target; });
}

TBranch* TNode::BranchToName(const TNode* target) const
{
    // Compares the whole names, not the cut ones that FindNode uses.
    return FirstThat([target](const TBranch* b) { return b->target->Name() == target->Name(); });
}

int TStructure::Compare(std::string_view a, std::string_view b) const
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string_view TStructure::KeyOf(const TNode* node) const
{
    return node->Name();
}

TNode* TStructure::AddNode(const NodeRecord& record)
{
    owned_.push_back(std::make_unique<TNode>(record));
    items_.push_back(owned_.back().get());
    return owned_.back().get();
}

void TStructure::Update()
{
    // The base Update refreshes snapshot_ first, so the lookup is rebuilt from the new snapshot.
    // emplace ignores later nodes whose cut names match an earlier one, so FindNode can never
    // return them.
    TPavlentCollection<TNode>::Update();
    byName_.clear();
    for (TNode* node : snapshot_)
        byName_.emplace(std::string(CutName(node->Name())), node); // keeps the first
}

TNode* TStructure::FindNode(std::string_view name) const
{
    const auto it = byName_.find(std::string(CutName(name)));
    return it == byName_.end() ? nullptr : it->second;
}

TBranch* TStructure::AddBranch(std::string_view name1, std::string_view name2, const SectionRecord& section,
                               float supplyFlow, std::int32_t length, std::int32_t ordinal)
{
    TNode* node1 = FindNode(name1);
    TNode* node2 = FindNode(name2);
    if (node1 == nullptr || node2 == nullptr)
        return nullptr;

    // The branch follows the supply water; a section without flow leaves
    // its first end.
    const bool fromFirstEnd = RunsFromFirstEnd(supplyFlow, ZeroFlowStart::FirstEnd);
    TNode* owner = fromFirstEnd ? node1 : node2;
    TNode* target = fromFirstEnd ? node2 : node1;

    SectionRecord held = section;
    // Negates the held return specific loss only when the owner's return head is strictly higher
    // than the target's. Equal heads keep its sign.
    if (owner->record.returnHead > target->record.returnHead) {
        held.returnSpecificLoss = -held.returnSpecificLoss;
    }
    TBranch* branch = owner->AddBranch(std::make_unique<TBranch>(ordinal, owner, target, length, held));
    branch->ownerIsFirstEnd = fromFirstEnd;
    return branch;
}

void TStructure::UpdateNodes()
{
    for (TNode* node : items_)
        node->Update();
}

void TStructure::SortByName()
{
    // The stable sort keeps nodes with equal names in insertion order. The following Update then
    // makes byName_ keep the first one in sorted order.
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const TNode* a, const TNode* b) { return Compare(KeyOf(a), KeyOf(b)) < 0; });
    Update();
}

float TStructure::MaxTop() const
{
    // Starting at 0 means all levels below zero give 0. A consumer on ground 100 with a 20 m
    // building gives 125, and any other node on ground 100 gives 110.
    float top = 0;
    for (const TNode* node : items_) {
        const NodeRecord& r = node->record;
        const float level = r.kind == NodeKindCode::Consumer
                                ? r.groundLevel + static_cast<float>(r.consumer.buildingHeight) + 5.0f
                                : r.groundLevel + 10.0f;
        top = std::max(top, level);
    }
    return top;
}

int TStructure::IndexOf(const TNode* node) const
{
    // Searches the live list, so a node added since the last Update is already found.
    const auto it = std::find(items_.begin(), items_.end(), node);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

} // namespace viewer
