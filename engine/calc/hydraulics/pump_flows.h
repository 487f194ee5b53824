// The flows of the pump branches the matrix solved: taken from the balance
// of their nodes, not from their branch law.
#pragma once

#include "engine/calc/network/hydraulic_network.h"

#include <cstdint>
#include <span>

namespace netcalc {

// A pump branch left in the nodal system (a source's pump in a network
// looped at the source, or only in series with a mesh) has a resistance so
// small (1e-15 at a source) that its head difference lies at the spacing of
// the heads: the flow its law gives from the heads is a multiple of a step of
// some t/h, not the flow that passes it. Every such pump branch of the mesh
// (not closure, not folded; its resistance with the pump's below 1e-9) gets
// instead the flow that balances its node. With the flows of the other
// branches (a pump with a characteristic keeps the flow of its law, which is
// consistent with its head) and the nodal flows q (after folding, so q holds
// what the folded tree parts take), these pump branches are peeled from
// their ends like tree branches, never from `root` (the source's return node,
// which the closure branch balances). Parallel pump branches between the same
// two nodes (a station's groups) share the balance: each keeps its law flow
// and takes a part of what is missing in proportion to its conductance
// 1 / (S + |Sp|)^0.5. Branch ends and q are in one numbering (nodes 1 ..
// nodes).
void balancePumpFlows(PassNetwork& network, std::span<const float> q, int16_t nodes, int16_t root);

} // namespace netcalc
