// Pump branches without a characteristic as known head differences.
//
// A pump group without a characteristic (a source given by its heads, a
// group whose two points have one head) has a resistance of some 1e-15: its
// head difference S G^2 lies below the spacing of the heads, so its branch
// law cannot carry a flow the matrix could judge. What it does fix is the
// head: its discharge node stands its pump head above its suction node. So
// its two nodes share one unknown of the nodal system: the other node's head
// is the unknown plus the pump head, their nodal flows and branches are added
// together, and the balance judged at the unknown is that of both nodes. The
// branch itself leaves the matrix like a folded one; its flow is its node's
// balance after the solution (balancePumpFlows), and the heads of its nodes
// come back across it like those of a folded branch.
//
// Every array here is in the compact numbering (nodes 1 .. compactNodes,
// regular branches 1 .. regular).
#pragma once

#include "engine/calc/network/hydraulic_network.h"

#include <cstdint>
#include <span>
#include <vector>

namespace netcalc {

// Whether branch k is a pump group whose resistance with its pump's (S + |Sp|)
// is too small for its law to resolve a flow: below 1e-9 m per (t/h)^2 a step
// of the heads' spacing (some 1e-13 m at heads of a few hundred metres)
// moves the flow its law gives by more than 0.01 t/h. A pump with a
// characteristic lies far above it.
bool pumpWithoutCharacteristic(const PassNetwork& network, int k);

struct KnownHeadMerge {
    int16_t mergedNodes = 0; // nodes that share another node's unknown
    // Per node: the node whose unknown it shares (itself when none), and its
    // head above that node's.
    std::vector<int16_t> representative;
    std::vector<double> rise;
    // Per regular branch: how far its end node's head lies above its begin
    // node's beyond the difference of their unknowns. For a branch with both
    // ends on one unknown (`withinUnknown`), its whole head difference from
    // its end to its begin, its pump's head included: its flow follows from
    // that alone.
    std::vector<double> lift;
    std::vector<uint8_t> withinUnknown;
    // The branch ends and pump nodes as they were before the numberings, for
    // the way back (a numbering cannot tell merged nodes apart).
    std::vector<int16_t> begin, end, suction, discharge;

    bool any() const { return mergedNodes > 0; }
};

// Takes every pump branch without a characteristic that the folding left in
// the matrix out of it (exclusion flag `branch_flag::kKnownHead`) and joins its two
// nodes into one unknown; `root` (the source's return node) keeps its own.
// Parallel groups with one head are taken out together. Groups whose heads
// contradict each other fix no head at all: then nothing is taken out. The
// degrees of the joined nodes go to the node that keeps the unknown, and the
// others are flagged reduced like folded nodes. Returns what the numberings
// and the matrix need (empty when nothing was joined).
KnownHeadMerge mergeKnownHeadPumps(PassNetwork& network, int16_t compactNodes, int16_t root, std::span<int16_t> degrees,
                                   std::span<int16_t> reducedFlags);

// After the numbering of the reduced scheme: a merged node takes the number
// of the node that keeps its unknown.
void shareMergedNumbers(const KnownHeadMerge& merge, std::span<int16_t> reducedOfCompact);

// After the nodal flows are gathered into the band numbering: each merged
// node's flow is added to its unknown's.
void addMergedFlows(const KnownHeadMerge& merge, std::span<const float> compactFlows,
                    std::span<const int16_t> reducedOfCompact, std::span<const int16_t> bandOfReduced,
                    std::span<float> bandFlows);

// With each numbering towards the band: the pump rows of the merged branches
// follow it like those of the branches in the matrix (a numbering maps only
// those), so that a regulator coupled to such a pump finds its suction head
// among the unknowns.
void mapMergedPumpRows(PassNetwork& network, std::span<const int16_t> newOf);

// After the numbering is taken back to the compact one: every branch end
// and pump node as it was.
void restoreMergedEnds(const KnownHeadMerge& merge, PassNetwork& network);

} // namespace netcalc
