// Ways, the search stack and the found-ways collection (see Way.h).
#include "Way.h"

#include <algorithm>

namespace viewer {

TBranch* TWay::BranchAt(std::size_t i) const {
    if (i + 1 >= items_.size()) return nullptr;
    return items_[i]->BranchTo(items_[i + 1]);
}

float TWay::SectionValue(std::size_t i, WaySectionValue value) const {
    const TBranch* b = BranchAt(i);
    if (b == nullptr) return 0;
    const SectionRecord& s = b->section;
    switch (value) {
    case WaySectionValue::BranchLength: return static_cast<float>(b->length);
    case WaySectionValue::SupplyLength: return static_cast<float>(s.supplyLength);
    case WaySectionValue::ReturnLength: return static_cast<float>(s.returnLength);
    case WaySectionValue::SupplySpeed: return s.supplySpeed;
    case WaySectionValue::ReturnSpeed: return s.returnSpeed;
    case WaySectionValue::SupplyDiameter: return s.supplyDiameter;
    case WaySectionValue::ReturnDiameter: return s.returnDiameter;
    case WaySectionValue::SupplyFlow: return static_cast<float>(s.supplyFlow);
    case WaySectionValue::ReturnFlow: return static_cast<float>(s.returnFlow);
    case WaySectionValue::SupplyCooling: return s.supplyCooling;
    case WaySectionValue::ReturnCooling: return s.returnCooling;
    case WaySectionValue::SupplyOrificeLoss: return s.supplyOrificeLoss;
    case WaySectionValue::ReturnOrificeLoss: return s.returnOrificeLoss;
    case WaySectionValue::SupplySpecificLoss: return s.supplySpecificLoss;
    case WaySectionValue::ReturnSpecificLoss: return s.returnSpecificLoss;
    case WaySectionValue::SupplyLocalLoss: return s.supplyLocalLoss;
    case WaySectionValue::ReturnLocalLoss: return s.returnLocalLoss;
    }
    return 0;
}

std::int32_t TWay::Length() const {
    std::int32_t total = 0;
    for (std::size_t i = 0; i + 1 < items_.size(); ++i) {
        if (const TBranch* b = BranchAt(i)) total += b->length;
    }
    return total;
}

void TStack::Push(TNode* node) {
    items_.push_back(node);
    onStack_.insert(node);
}

void TStack::Pop() {
    if (items_.empty()) return;
    onStack_.erase(onStack_.find(items_.back()));
    items_.pop_back();
}

TWay* TCross::AddCopy(const TStack& stack) {
    auto way = std::make_unique<TWay>();
    for (TNode* node : stack.Items()) way->Add(node);
    way->Update();
    TWay* raw = way.get();
    owned_.push_back(std::move(way));
    items_.push_back(raw);
    return raw;
}

std::unique_ptr<TWay> TCross::Take(std::size_t index) {
    TWay* raw = items_.at(index);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    const auto it = std::find_if(owned_.begin(), owned_.end(),
                                 [raw](const std::unique_ptr<TWay>& w) { return w.get() == raw; });
    std::unique_ptr<TWay> taken = std::move(*it);
    owned_.erase(it);
    return taken;
}

void TCross::SortByLastName() {
    std::stable_sort(items_.begin(), items_.end(), [](const TWay* a, const TWay* b) {
        return a->Items().back()->Name() < b->Items().back()->Name();
    });
    Update();
}

void FindWays(const TStructure& /*network*/, TNode* start, std::string_view endName, TCross& cross) {
    TStack stack;
    stack.Push(start);
    while (!stack.IsEmpty()) {
        TNode* top = stack.Top();
        TBranch* branch = top->FirstUnvisited();
        if (branch == nullptr) {
            // Every way through this node is known: its branches may serve
            // again when the node is reached along another way.
            top->ClearVisited();
            stack.Pop();
            continue;
        }
        branch->visited = true;
        TNode* next = branch->target;
        if (stack.Contains(next)) continue;
        stack.Push(next);
        const bool wayEnds = endName.empty() ? next->Count() == 0 : next->Name() == endName;
        if (wayEnds) {
            cross.AddCopy(stack);
            stack.Pop();
        }
    }
    cross.Update();
}

} // namespace viewer
