// Compact numbering, its report values, level numbering with its
// tie-breaking and the restart on a graph that is not connected, and the
// mapping of branch ends.
#include "engine/calc/network/renumbering.h"
#include "engine/calc/tests/hydraulic_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace netcalc {
namespace {

using testing::HydraulicRig;
using testing::RigBranch;

struct Numbering {
    std::vector<int16_t> newOf, oldOf;
    explicit Numbering(size_t nodes) : newOf(nodes, 0), oldOf(nodes, 0) {}
    NodeMap map() { return {newOf, oldOf}; }
};

TEST(Dyra, DropsNodesWithoutBranchesAndReports)
{
    // Nodes 1..6, node 3 and 6 have no branch.
    std::vector<int16_t> degrees{2, 1, 0, 3, 2, 0};
    Numbering n(6);
    const DyraResult r = compactNumbering(6, 5, degrees, n.map());
    EXPECT_EQ(r.nodesBefore, 6);
    EXPECT_EQ(r.nodesAfter, 4);
    EXPECT_EQ(n.newOf, (std::vector<int16_t>{1, 2, 0, 3, 4, 0}));
    EXPECT_EQ((std::vector<int16_t>(n.oldOf.begin(), n.oldOf.begin() + 4)), (std::vector<int16_t>{1, 2, 4, 5}));
    EXPECT_EQ((std::vector<int16_t>(degrees.begin(), degrees.begin() + 4)), (std::vector<int16_t>{2, 1, 3, 2}));
    EXPECT_EQ(r.largestDegree, 3);
    EXPECT_EQ(r.startNode, 2);    // the first node of the smallest degree, new number
    EXPECT_EQ(r.smallestBand, 1); // max(3 div 2, 5 div 4)
}

// Star 1 - {2, 3, 4} plus edges so that 2 and 4 tie on degree 1 and 3 has
// degree 2; node 5 hangs on 3.
TEST(Optban, TakesTheFirstSmallestDegreeAtEachPositionOfTheSelectionSort)
{
    // Neighbours of 1 in list order: 4, 3, 2 (degrees 1, 2, 1).
    HydraulicRig rig(5, {{1, 4, 1}, {1, 3, 1}, {1, 2, 1}, {3, 5, 1}});
    PassNetwork net = rig.view();
    net.B(net.closure()) = 1;
    std::vector<int16_t> degrees(5);
    countDegrees(net, 5, degrees);
    EXPECT_EQ(degrees, (std::vector<int16_t>{3, 1, 2, 1, 1}));
    std::vector<int16_t> starts(6), neighbours(8);
    buildIncidence(net, 5, degrees, starts, neighbours);
    Numbering n(5);
    levelNumbering(5, 1, degrees, starts, neighbours, n.map());
    // Candidates of 1: [4, 3, 2]; position 1 takes 4 (first of degree 1),
    // no swap; position 2: smallest among [3, 2] is 2, swapped in: [4, 2, 3].
    EXPECT_EQ(n.oldOf, (std::vector<int16_t>{1, 4, 2, 3, 5}));
}

TEST(Optban, SelectionSortIsNotStable)
{
    // Candidates of 1 in list order: 2 (deg 2), 3 (deg 2), 4 (deg 1).
    // Position 1: 4 swaps with 2 -> [4, 3, 2]; a stable sort would give [4, 2, 3].
    HydraulicRig rig(6, {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {2, 5, 1}, {3, 6, 1}});
    PassNetwork net = rig.view();
    net.B(net.closure()) = 1;
    std::vector<int16_t> degrees(6), starts(7), neighbours(10);
    countDegrees(net, 6, degrees);
    buildIncidence(net, 6, degrees, starts, neighbours);
    Numbering n(6);
    levelNumbering(6, 1, degrees, starts, neighbours, n.map());
    EXPECT_EQ((std::vector<int16_t>(n.oldOf.begin(), n.oldOf.begin() + 4)), (std::vector<int16_t>{1, 4, 3, 2}));
}

TEST(Optban, ParallelBranchesGiveOneCandidate)
{
    HydraulicRig rig(3, {{1, 2, 1}, {1, 2, 1}, {2, 3, 1}});
    PassNetwork net = rig.view();
    net.B(net.closure()) = 1;
    std::vector<int16_t> degrees(3), starts(4), neighbours(6);
    countDegrees(net, 3, degrees);
    buildIncidence(net, 3, degrees, starts, neighbours);
    Numbering n(3);
    levelNumbering(3, 3, degrees, starts, neighbours, n.map());
    EXPECT_EQ(n.oldOf, (std::vector<int16_t>{3, 2, 1}));
}

TEST(Optban, RestartsOnAGraphThatIsNotConnected)
{
    // Two parts: 1-2 and 3-4-5; start at 1. The restart takes the first
    // unnumbered node of smallest degree (3, degree 1).
    HydraulicRig rig(5, {{1, 2, 1}, {4, 3, 1}, {4, 5, 1}});
    PassNetwork net = rig.view();
    net.B(net.closure()) = 1;
    std::vector<int16_t> degrees(5), starts(6), neighbours(6);
    countDegrees(net, 5, degrees);
    buildIncidence(net, 5, degrees, starts, neighbours);
    Numbering n(5);
    levelNumbering(5, 1, degrees, starts, neighbours, n.map());
    EXPECT_EQ(n.oldOf, (std::vector<int16_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(n.newOf, (std::vector<int16_t>{1, 2, 3, 4, 5}));
}

TEST(Renum, MapsBranchesPumpsAndRegulatorsButNotExcludedOnes)
{
    HydraulicRig rig(6, {{1, 2, 1, 1, 0}, {3, 4, 1, 0, 1}, {5, 6, 1}}, {{0, 10, 2, 1}}, {{50, 1, 3, 4, 0}});
    PassNetwork net = rig.view();
    net.B(net.closure()) = 2;
    net.excludedFlag(3) = branch_flag::kFolded;
    const std::vector<int16_t> reversed{6, 5, 4, 3, 2, 1};
    EXPECT_EQ(renumberBranches(net, reversed), 1);
    EXPECT_EQ(net.B(1), 6);
    EXPECT_EQ(net.E(1), 5);
    EXPECT_EQ(net.B(2), 4);
    EXPECT_EQ(net.B(3), 5); // excluded: keeps its old numbers
    EXPECT_EQ(net.E(3), 6);
    EXPECT_EQ(net.B(4), 5); // the closure branch's begin node
    EXPECT_EQ(net.E(4), 0);
    EXPECT_EQ(at1(net.pumps.suction, 1), 5);
    EXPECT_EQ(at1(net.pumps.discharge, 1), 6);
    EXPECT_EQ(at1(net.regulators.nodeA, 1), 4);
    EXPECT_EQ(at1(net.regulators.nodeB, 1), 3);
}

} // namespace
} // namespace netcalc
