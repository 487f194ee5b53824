// Views of one set of branch arrays in the pools (the working area, the
// master copy, the subscheme copy) and the copies between them that the
// driver makes before every subscheme and every pass.
#pragma once

#include "engine/run/run_context.h"

#include <cstdint>
#include <span>

namespace netcalc {

struct BranchArrays {
    std::span<int16_t> ends; // begin nodes at [0, capacity), end nodes at [capacity, 2 capacity)
    int64_t capacity = 0;
    std::span<int16_t> elementNumber, pumpRow, regulatorRow;
    std::span<int16_t> pumpNodes, regulatorNodes;
    std::span<float> C1, C2, C3;
};

BranchArrays workingBranchArrays(RunContext& context);
BranchArrays masterBranchArrays(RunContext& context);
BranchArrays subschemeBranchArrays(RunContext& context);

// Copies `total` branch ends and the per-branch values of `regular` branches,
// with the pump and regulator node arrays.
void copyBranchArrays(const BranchArrays& from, const BranchArrays& to, int64_t regular, int64_t total);

// The consumer readers append their branches behind the room of the regular
// branches (from NB + 1 on); this moves them to follow the regular branches
// and the closure branch directly, in both halves of the branch-end array.
void moveConsumerBranches(std::span<int16_t> ends, int64_t capacity, int64_t roomOfRegular, int64_t regular,
                          int64_t consumers);

} // namespace netcalc
