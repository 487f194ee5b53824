// Branch array views and copies between the working area and its copies.
#include "engine/run/network_arrays.h"

#include <algorithm>

namespace netcalc {
namespace {

// Copies the smallest of count, source size and target size: count 10 with sizes 8 and 12 copies
// 8.
template <typename T>
void copyFirst(std::span<const T> from, std::span<T> to, int64_t count)
{
    const auto n = static_cast<size_t>(
        std::min<int64_t>({count, static_cast<int64_t>(from.size()), static_cast<int64_t>(to.size())}));
    std::copy_n(from.begin(), n, to.begin());
}

} // namespace

BranchArrays workingBranchArrays(RunContext& c)
{
    const TableDataSlices& t = c.layout.tableData;
    WorkPools& p = c.pools;
    // The capacity is half the ends slice. Begin nodes fill the first half and end nodes start at
    // the capacity offset.
    return {p.ints(t.branchEnds),   t.branchEnds.count / 2, p.ints(t.elementNumber),  p.ints(t.pumpRow),
            p.ints(t.regulatorRow), p.ints(t.pumpNodes),    p.ints(t.regulatorNodes), p.reals(t.C1),
            p.reals(t.C2),          p.reals(t.C3)};
}

namespace {

BranchArrays copyArrays(RunContext& c, const BranchCopySlices& s)
{
    WorkPools& p = c.pools;
    return {p.ints(s.branchEnds),   s.branchEnds.count / 2, p.ints(s.elementNumber),  p.ints(s.pumpRow),
            p.ints(s.regulatorRow), p.ints(s.pumpNodes),    p.ints(s.regulatorNodes), p.reals(s.C1),
            p.reals(s.C2),          p.reals(s.C3)};
}

} // namespace

BranchArrays masterBranchArrays(RunContext& c)
{
    return copyArrays(c, c.layout.master);
}
BranchArrays subschemeBranchArrays(RunContext& c)
{
    return copyArrays(c, c.layout.subscheme);
}

void copyBranchArrays(const BranchArrays& from, const BranchArrays& to, int64_t regular, int64_t total)
{
    // Each array's end nodes start at its own capacity: with capacities 100 and 80, branch 5's end
    // goes from index 105 to index 85.
    const int64_t branches = std::min({total, from.capacity, to.capacity});
    for (int64_t b = 0; b < branches; ++b) {
        to.ends[static_cast<size_t>(b)] = from.ends[static_cast<size_t>(b)];
        to.ends[static_cast<size_t>(to.capacity + b)] = from.ends[static_cast<size_t>(from.capacity + b)];
    }
    copyFirst<int16_t>(from.elementNumber, to.elementNumber, regular);
    copyFirst<int16_t>(from.pumpRow, to.pumpRow, regular);
    copyFirst<int16_t>(from.regulatorRow, to.regulatorRow, regular);
    // The pump and regulator node arrays are copied whole, up to the smaller of the two sizes,
    // whatever the branch counts.
    copyFirst<int16_t>(from.pumpNodes, to.pumpNodes, static_cast<int64_t>(from.pumpNodes.size()));
    copyFirst<int16_t>(from.regulatorNodes, to.regulatorNodes, static_cast<int64_t>(from.regulatorNodes.size()));
    copyFirst<float>(from.C1, to.C1, regular);
    copyFirst<float>(from.C2, to.C2, regular);
    copyFirst<float>(from.C3, to.C3, regular);
}

void moveConsumerBranches(std::span<int16_t> ends, int64_t capacity, int64_t roomOfRegular, int64_t regular,
                          int64_t consumers)
{
    // In each half, moves the consumer branches from `roomOfRegular` down to just after the
    // regular ones. With capacity 50, room 30 and 20 regular branches, index 30 goes to 20 and
    // index 80 to 70.
    for (int64_t half = 0; half < 2; ++half) {
        const int64_t base = half * capacity;
        for (int64_t c = 0; c < consumers; ++c)
            ends[static_cast<size_t>(base + regular + c)] = ends[static_cast<size_t>(base + roomOfRegular + c)];
    }
}

} // namespace netcalc
