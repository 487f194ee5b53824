// Node renumbering and band reduction of the hydraulic stage: node degrees,
// the compact numbering that drops nodes without branches (`DYRA`, with the
// values of its report), applying a numbering to the branch table (`RENUM`),
// incidence lists (`FORNIB`), the level numbering from a node of smallest
// degree (`OPTBAN`, Cuthill-McKee order, not reversed) and gathering a
// per-node array into the band numbering (`FORMG`).
#pragma once

#include "engine/calc/network/hydraulic_network.h"

#include <cstdint>
#include <span>

namespace netcalc {

// Zeroes the reduced flags and the exclusion flags of the regular branches
// except the closure branch.
// The work of `INDZER`.
void clearReducedFlags(PassNetwork& network, std::span<int16_t> reducedFlags);

// Degree of nodes 1..nodeCount over the non-excluded regular branches,
// closure excluded (each end counts once).
// The work of `FORKBU`.
void countDegrees(const PassNetwork& network, int16_t nodeCount, std::span<int16_t> degrees);

struct DyraResult {
    int16_t nodesBefore = 0;
    int16_t nodesAfter = 0;
    int16_t branches = 0;
    int16_t smallestBand = 0;
    int16_t largestDegree = 0;
    int16_t startNode = 0;
};

// Compact numbering: drops nodes of degree 0, moves every degree to the new
// position and fills the map.
// The work of `DYRA`.
DyraResult compactNumbering(int16_t nodeCount, int16_t branchCount, std::span<int16_t> degrees, const NodeMap& map);

// Maps the branch ends (non-excluded regular branches, the closure branch's
// begin node always) and the nodes of their pump and regulator rows through
// `newOf`; returns the band width (largest |begin - end|).
// The work of `RENUM`.
int16_t renumberBranches(PassNetwork& network, std::span<const int16_t> newOf);

// Incidence lists of nodes 1..nodeCount over the non-excluded regular
// branches, closure excluded: starts (nodeCount + 1 entries) and neighbours.
// The work of `FORNIB`.
void buildIncidence(const PassNetwork& network, int16_t nodeCount, std::span<const int16_t> degrees,
                    std::span<int16_t> starts, std::span<int16_t> neighbours);

// Level numbering of n nodes from `startNode`. When the graph is not
// connected, the numbering restarts from the first unnumbered node of
// smallest degree.
// The work of `OPTBAN`.
void levelNumbering(int16_t n, int16_t startNode, std::span<const int16_t> degrees, std::span<const int16_t> starts,
                    std::span<const int16_t> neighbours, const NodeMap& map);

// result(j) = source(firstOld(secondOld(j))), j = 1..n.
// The work of `FORMG`.
void permuteNodeValues(int16_t n, std::span<const float> source, std::span<const int16_t> firstOld,
                       std::span<const int16_t> secondOld, std::span<float> result);

} // namespace netcalc
