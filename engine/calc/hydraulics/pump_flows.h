// The flows of the pump branches the matrix solved: taken from the balance
// of their nodes, not from their branch law.
#pragma once

#include "engine/calc/network/hydraulic_network.h"

#include <cstdint>
#include <span>

namespace netcalc {

// A pump branch without a characteristic (resistance with its pump's below
// 1e-9: a source given by its heads, a group whose points have one head)
// carries no flow its law could give: in a mesh or in series with one it is
// taken out of the matrix as a known head difference (known_head_pumps.h),
// and one left in it has a law that resolves only steps of some t/h. Every
// such pump branch (not closure, not folded) gets instead the flow that
// balances its node. With the flows of the other branches (a pump with a
// characteristic keeps the flow of its law, which is consistent with its
// head) and the nodal flows q (after folding, so q holds what the folded
// tree parts take), these pump branches are peeled from their ends like tree
// branches, never from `root` (the source's return node, which the closure
// branch balances). Parallel pump branches between the same two nodes (a
// station's groups) share the balance: each keeps its law flow (none for a
// branch out of the matrix) and takes a part of what is missing in
// proportion to its conductance 1 / (S + |Sp|)^0.5. Branch ends and q are in
// one numbering (nodes 1 .. nodes).
void balancePumpFlows(PassNetwork& network, std::span<const float> q, int16_t nodes, int16_t root);

} // namespace netcalc
