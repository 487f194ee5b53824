// Ways, the search stack, the found-ways collection and the way search (see
// Way.h).
#include "Way.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace viewer {

namespace {

// Positions up to this value fit the two-byte form of a step.
constexpr std::size_t kNarrowStepLimit = std::numeric_limits<std::uint16_t>::max();

// How many loop rounds of the search pass between two progress reports.
constexpr unsigned kRoundsPerReport = 4096;

// Finds the index of the branch in the owner's snapshot, not its live list, because At() replays
// steps through Snapshot(). A branch missing from the snapshot gives the snapshot's size.
std::size_t PositionOf(const TNode* owner, const TBranch* branch)
{
    const auto& branches = owner->Snapshot();
    return static_cast<std::size_t>(std::find(branches.begin(), branches.end(), branch) - branches.begin());
}

} // namespace

// The first node only sets the start and records no step. Every later node becomes one step: the
// branch BranchTo finds from the current last node, stored as its snapshot index.
bool TWay::Add(TNode* node)
{
    if (start_ == nullptr) {
        start_ = node;
        return true;
    }
    const TNode* last = Last();
    const TBranch* branch = last->BranchTo(node);
    if (branch == nullptr)
        return false;
    AddStep(PositionOf(last, branch));
    return true;
}

void TWay::AddStep(std::size_t position)
{
    // The first position of 65 535 or more moves every earlier step into four-byte storage and
    // frees the two-byte vector. From then on all steps go wide. For example, position 70 000 at
    // the fifth step copies the four earlier steps first.
    if (!wide_ && position >= kNarrowStepLimit) {
        wideSteps_.assign(steps_.begin(), steps_.end());
        steps_.clear();
        steps_.shrink_to_fit();
        wide_ = true;
    }
    if (wide_) {
        wideSteps_.push_back(static_cast<std::uint32_t>(position));
    } else {
        steps_.push_back(static_cast<std::uint16_t>(position));
    }
}

// Only the storage in use at the call is reserved. A later switch to wide storage copies the steps
// into a new vector.
void TWay::ReserveSteps(std::size_t steps)
{
    if (wide_) {
        wideSteps_.reserve(steps);
    } else {
        steps_.reserve(steps);
    }
}

// Reuses the cursor when i lies at or ahead of it, otherwise restarts from the start node. At(3)
// then At(5) walks two steps; a following At(2) walks two steps from the start. Each step indexes
// the current node's snapshot, so node snapshots must not change after the way is built; a shorter
// snapshot makes at() throw.
TNode* TWay::At(std::size_t i) const
{
    if (i >= Count())
        throw std::out_of_range("node index past the end of the way");
    if (cursorNode_ == nullptr || i < cursorIndex_) {
        cursorIndex_ = 0;
        cursorNode_ = start_;
    }
    while (cursorIndex_ < i) {
        cursorNode_ = cursorNode_->Snapshot().at(StepAt(cursorIndex_))->target;
        ++cursorIndex_;
    }
    return cursorNode_;
}

TNode* TWay::Last() const
{
    // The first call walks the whole way; later calls reuse the cursor left at the end.
    return IsEmpty() ? nullptr : At(Count() - 1);
}

std::vector<TNode*> TWay::Items() const
{
    std::vector<TNode*> nodes;
    nodes.reserve(Count());
    // Each At(i) here moves the cursor one step, so the whole list costs one walk.
    for (std::size_t i = 0; i < Count(); ++i)
        nodes.push_back(At(i));
    return nodes;
}

TBranch* TWay::BranchAt(std::size_t i) const
{
    // Also covers an empty way: Count() is 0 and 0 + 1 >= 0.
    if (i + 1 >= Count())
        return nullptr;
    TNode* from = At(i);
    // Looks the branch up again by target instead of reading the recorded step. With two branches
    // to the same node, the first one is returned.
    return from->BranchTo(At(i + 1));
}

float TWay::SectionValue(std::size_t i, WaySectionValue value) const
{
    const TBranch* b = BranchAt(i);
    if (b == nullptr)
        return 0;
    // Values come as the branch holds them after AddBranch, which may have changed a sign (see the
    // return-loss test).
    const SectionRecord& s = b->section;
    switch (value) {
    case WaySectionValue::BranchLength:
        return static_cast<float>(b->length);
    case WaySectionValue::SupplyLength:
        return static_cast<float>(s.supplyLength);
    case WaySectionValue::ReturnLength:
        return static_cast<float>(s.returnLength);
    case WaySectionValue::SupplySpeed:
        return s.supplySpeed;
    case WaySectionValue::ReturnSpeed:
        return s.returnSpeed;
    case WaySectionValue::SupplyDiameter:
        return s.supplyDiameter;
    case WaySectionValue::ReturnDiameter:
        return s.returnDiameter;
    case WaySectionValue::SupplyCooling:
        return s.supplyCooling;
    case WaySectionValue::ReturnCooling:
        return s.returnCooling;
    case WaySectionValue::SupplyOrificeLoss:
        return s.supplyOrificeLoss;
    case WaySectionValue::ReturnOrificeLoss:
        return s.returnOrificeLoss;
    case WaySectionValue::SupplySpecificLoss:
        return s.supplySpecificLoss;
    case WaySectionValue::ReturnSpecificLoss:
        return s.returnSpecificLoss;
    case WaySectionValue::SupplyLocalLoss:
        return s.supplyLocalLoss;
    case WaySectionValue::ReturnLocalLoss:
        return s.returnLocalLoss;
    }
    // Reached only for a value outside the listed cases.
    return 0;
}

std::int32_t TWay::Length() const
{
    std::int32_t total = 0;
    // Written as i + 1 < Count() so that an empty way, with Count() 0, adds nothing instead of
    // wrapping around.
    for (std::size_t i = 0; i + 1 < Count(); ++i) {
        if (const TBranch* b = BranchAt(i))
            total += b->length;
    }
    return total;
}

void TStack::Push(TNode* node)
{
    nodes_.push_back(node);
    // Each new node starts with branch position 0 untried.
    nextPosition_.push_back(0);
    onStack_.insert(node);
}

void TStack::Pop()
{
    if (nodes_.empty())
        return;
    // erase(find) removes exactly one entry for the node, where erase(key) would drop all copies.
    onStack_.erase(onStack_.find(nodes_.back()));
    nodes_.pop_back();
    nextPosition_.pop_back();
}

double TStack::DoneFraction() const
{
    double done = 0;
    double share = 1;
    // The top node is skipped because no child of it is on the stack. Levels whose weight has
    // fallen to 1e-12 or below are not counted, which keeps deep stacks cheap.
    for (std::size_t level = 0; level + 1 < nodes_.size() && share > 1e-12; ++level) {
        const double branches = static_cast<double>(nodes_[level]->Snapshot().size());
        // TakenPosition is the branch now being walked, so the branches before it are finished.
        // Example: 4 branches at level 0 with position 2 taken gives 2/4 = 0.5. Then 2 branches at
        // level 1 with position 1 taken add 1/4 × 1/2, for 0.625 in total.
        done += share * static_cast<double>(TakenPosition(level)) / branches;
        share /= branches;
    }
    return std::clamp(done, 0.0, 1.0);
}

TWay* TCross::AddCopy(const TStack& stack)
{
    // Needs a non-empty stack. The way is rebuilt from the taken branch positions, not from the
    // node pointers, one step fewer than the nodes.
    auto way = std::make_unique<TWay>(stack.Items().front());
    const std::size_t steps = stack.Items().size() - 1;
    way->ReserveSteps(steps);
    for (std::size_t i = 0; i < steps; ++i)
        way->AddStep(stack.TakenPosition(i));
    TWay* raw = way.get();
    owned_.push_back(std::move(way));
    // Only the live list grows; the snapshot waits for Update().
    items_.push_back(raw);
    return raw;
}

std::unique_ptr<TWay> TCross::Take(std::size_t index)
{
    // at() throws for a bad index before anything is removed.
    TWay* raw = items_.at(index);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    snapshot_.erase(std::remove(snapshot_.begin(), snapshot_.end(), raw), snapshot_.end());
    const auto it =
        std::find_if(owned_.begin(), owned_.end(), [raw](const std::unique_ptr<TWay>& w) { return w.get() == raw; });
    std::unique_ptr<TWay> taken = std::move(*it);
    owned_.erase(it);
    return taken;
}

void TCross::SortByLastName()
{
    // Stable, so ways whose last names are equal keep the order the search found them in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const TWay* a, const TWay* b) { return a->Last()->Name() < b->Last()->Name(); });
    Update();
}

bool FindWays(const TStructure& /*network*/, TNode* start, std::string_view endName, TCross& cross,
              WaySearchObserver* observer)
{
    // Ways are appended to `cross`; ways already in it stay. The start node itself is never tested
    // as an end.
    TStack stack;
    stack.Push(start);
    unsigned rounds = 0;
    while (!stack.IsEmpty()) {
        if (observer != nullptr && ++rounds % kRoundsPerReport == 0 &&
            !observer->Progress(cross.Count(), stack.DoneFraction())) {
            // The snapshot is refreshed before returning, so it holds the ways found so far.
            cross.Update();
            return false;
        }
        TNode* top = stack.Top();
        const std::size_t position = stack.TakeNextPosition();
        const auto& branches = top->Snapshot();
        if (position >= branches.size()) {
            // Every way through this node is known; it may be reached again
            // along another way and then tries all its branches anew.
            stack.Pop();
            continue;
        }
        TNode* next = branches[position]->target;
        // A node already on the way would close a loop, so that branch is skipped.
        if (stack.Contains(next))
            continue;
        stack.Push(next);
        // The end test without a name uses Count(), the node's live branch list.
        const bool wayEnds = endName.empty() ? next->Count() == 0 : next->Name() == endName;
        if (wayEnds) {
            cross.AddCopy(stack);
            // Popping at once means a way stops at the first end node and is never extended past
            // it.
            stack.Pop();
        }
    }
    cross.Update();
    if (observer != nullptr)
        observer->Progress(cross.Count(), 1.0);
    return true;
}

} // namespace viewer
