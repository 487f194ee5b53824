// Which per-node slice of the table-data area holds which array, for the
// topology, hydraulic, consumer and result modules alike. Integers:
// `NODE_STATE`, degrees, the reduced flags, and the maps initial -> compact
// and compact -> reduced with their inverses (`DYRA` fills them before the
// pass lays out its numbering slices). Reals: `NODE_Q`, `NODE_HEAT` and the
// nodal flows in the compact numbering.
#pragma once

#include "engine/run/run_context.h"

#include <span>

namespace netcalc {

enum class NodeInt {
    state = 0,
    degrees = 1,
    reducedFlags = 3,
    compactOfInitial = 4,
    initialOfCompact = 5,
    reducedOfCompact = 6,
    compactOfReduced = 7
};
enum class NodeReal { NODE_Q = 0, NODE_HEAT = 1, compactFlows = 2 };

inline std::span<int16_t> nodeInts(RunContext& c, NodeInt which)
{
    return c.pools.ints(c.layout.tableData.nodeInts[static_cast<size_t>(which)]);
}

inline std::span<float> nodeReals(RunContext& c, NodeReal which)
{
    return c.pools.reals(c.layout.tableData.nodeReals[static_cast<size_t>(which)]);
}

} // namespace netcalc
