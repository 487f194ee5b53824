// A test rig for the hydraulic modules on a plain network description: a
// branch table built from vectors, and the module sequence of a pass as the
// driver runs it (degrees, compact numbering, folding, reduced numbering,
// band numbering, the matrix loop with its regulator steps, the way back,
// the pump flows from their nodes' balance and the heads of the folded part).
#pragma once

#include "engine/calc/hydraulics/band_solver.h"
#include "engine/calc/network/hydraulic_network.h"
#include "engine/calc/hydraulics/hydraulic_solution.h"
#include "engine/calc/hydraulics/known_head_pumps.h"
#include "engine/calc/hydraulics/outer_iterations.h"
#include "engine/calc/hydraulics/pump_flows.h"
#include "engine/calc/network/renumbering.h"

#include <cstdint>
#include <vector>

namespace netcalc::testing {

struct RigBranch {
    int16_t begin = 0, end = 0;
    float S = 0;
    int16_t pump = 0, regulator = 0;
};

struct RigPump {
    float S = 0, H0 = 0;
    int16_t suction = 0, discharge = 0;
};

struct RigRegulator {
    float setHead = 0, zone = 0;
    int16_t nodeA = 0, nodeB = 0;
    int16_t link = 0;
};

class HydraulicRig {
public:
    // Regular branches in order; a closure branch from `sourceReturn` to 0
    // with resistance 1e-10 is appended.
    HydraulicRig(int16_t nodeCount, std::vector<RigBranch> branches, std::vector<RigPump> pumps = {},
                 std::vector<RigRegulator> regulators = {});

    int16_t nodeCount;
    int16_t sourceReturn = 2;
    float sourceHead = 100;
    std::vector<float> NODE_Q;
    std::vector<int16_t> NODE_STATE;

    // Runs one hydraulic block; false on a degenerate matrix. With
    // `settleBelow` under the balance rule the matrix loop goes on past the
    // rule until every residual is below it (or the limit): the solution the
    // iteration converges to, for hand calculations finer than the rule.
    bool solve();
    float settleBelow = kBalanceTolerance;

    // Results by initial node number and by branch.
    double head(int16_t initialNode) const;
    float flow(int branch) const { return flows_.at(static_cast<size_t>(branch - 1)); }
    int16_t reducedNodes = 0, compactNodes = 0, bandWidth = 0, regulatorSteps = 0;
    int16_t matrixIterations = 0; // solutions of the matrix, all loops
    int16_t largestLoop = 0;      // matrices formed in the longest matrix loop
    int16_t mergedNodes = 0;      // nodes joined to another's unknown by pumps without a characteristic
    float throttle(int row) const { return throttle_.at(static_cast<size_t>(row - 1)); }
    PivotFailure failure;
    std::vector<float> residualAtEnd;

    PassNetwork view();

private:
    std::vector<int16_t> begin_, end_, element_, pumpRow_, regulatorRow_, excluded_;
    std::vector<float> S_, flows_;
    std::vector<float> pumpS_, pumpH0_;
    std::vector<int16_t> pumpSuction_, pumpDischarge_;
    std::vector<float> setHead_, zone_, maxDrop_, throttle_, reported_;
    std::vector<int16_t> nodeA_, nodeB_, link_;
    std::vector<float> savedByElement_;
    std::vector<int16_t> mapNew_[3], mapOld_[3];
    std::vector<double> compactHeads_;
};

} // namespace netcalc::testing
