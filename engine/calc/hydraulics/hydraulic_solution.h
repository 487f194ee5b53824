// The hydraulic solution of a pass: folding the tree parts away (`SKRUT`),
// the first and the following matrices of the linearised branch law
// (`FORM_Y0`, `FORM_YK`, with the damping schedule and the balance count),
// the regulator throttle rule, and the heads of the folded part (`RASKRU`).
// Sign conventions: a branch's flow is positive from its end node to its
// begin node; a nodal flow q is positive where water enters the network; a
// pump raises the head from its suction to its discharge node.
#pragma once

#include "engine/calc/hydraulics/band_solver.h"
#include "engine/calc/network/hydraulic_network.h"

#include <cstdint>
#include <span>

namespace netcalc {

// The flow the source's return node takes beyond the network's withdrawals:
// it leaves through the closure branch, which so never runs dry.
inline constexpr float kClosureFlow = 1.5f;
// A node is balanced when its residual is not above this (t/h).
inline constexpr float kBalanceTolerance = 0.5f;

// Relaxation factor of matrix iteration k >= 1.
float relaxationFactor(int k);

struct SkrutInput {
    int16_t compactNodes = 0;      // N1
    std::span<const float> NODE_Q; // initial numbering
    std::span<const int16_t> compactToInitial;
    int16_t sourceReturnInitial = 0; // 2 isrc
    int16_t sourceReturnCompact = 0; // its compact number
};

// Folds the tree parts of the branch table (compact numbering); writes the
// compact nodal flows q and the reduced flags, lowers the degrees, flags the
// folded branches excluded and gives them their flows. NODE_Q of the source's
// return node becomes minus the sum of the other nodes' flows plus the
// closure flow. Returns the number of reduced nodes.
// The work of `SKRUT`.
int16_t foldTreeBranches(PassNetwork& network, const SkrutInput& input, std::span<float> NODE_Q,
                         std::span<int16_t> degrees, std::span<float> q, std::span<int16_t> reducedFlags);

// The maps from the band numbering back to the initial node numbers.
struct NumberingChain {
    std::span<const int16_t> compactToInitial;
    std::span<const int16_t> reducedToCompact;
    std::span<const int16_t> bandToReduced;
    int16_t initialOf(int16_t bandNode) const;
    int16_t compactOf(int16_t bandNode) const;
};

struct NodalSystem {
    BandMatrix Y;
    std::span<double> b;       // right-hand side, n
    std::span<const double> h; // heads of the last solution, n (band numbering)
    std::span<const float> q;  // nodal flows, n (band numbering)
    std::span<float> residual; // n
    float sourceHead = 0;      // H_s
    // Per regular branch (index k), when pump branches were taken out as
    // known head differences (known_head_pumps.h; empty otherwise): the
    // lift of its end above its begin beyond their unknowns, and whether
    // both its ends share one unknown.
    std::span<const double> lift;
    std::span<const uint8_t> withinUnknown;
};

// The run state the regulator rule needs.
struct RegulatorStepState {
    int32_t stepsDone = 0;                 // regulator steps made in this subscheme
    std::span<const float> savedByElement; // saved flow of a branch, by element number
};

// The work of `FORM_Y0`.
void formStartingSystem(const PassNetwork& network, const NodalSystem& system);

struct FormYkResult {
    int16_t balanced = 0;
    int16_t worstNode = 0; // band number of the largest residual among the unbalanced nodes
    float worstResidual = 0;
};

// The work of `FORM_YK`.
FormYkResult formIterationSystem(PassNetwork& network, const NodalSystem& system, int k,
                                 const RegulatorStepState& regulators, const NumberingChain& chain,
                                 std::span<int16_t> NODE_STATE);

// Makes the system formed at iteration k (`FORM_YK`, damped by the
// relaxation factor f) the undamped Newton step from the same heads: the
// right-hand side is f times the residuals plus terms free of f, so adding
// (1 - f) times the residuals lifts the damping. Once every node is within
// the balance rule the heads are close enough for a full step, which takes
// the flows from within the rule to its solution.
void undampSystem(const NodalSystem& system, int k);

// Target head T of regulator row q for a branch flow G: the setting, lowered
// by the coupled pump's characteristic and the first branch at node B.
float regulatorTarget(const PassNetwork& network, int16_t row, float flow);

// Throttle resistance of regulator row q from the heads (band numbering)
// and the saved flow.
float throttleResistance(const PassNetwork& network, int16_t row, std::span<const double> h, float savedFlow);

struct RaskruInput {
    int16_t compactNodes = 0; // N1
    int16_t reducedNodes = 0; // n
    float sourceHead = 0;
    int16_t sourceReturnCompact = 0;
    std::span<const int16_t> reducedToCompact;
    std::span<const int16_t> bandToReduced;
    std::span<const double> h; // band numbering
};

// Heads of every compact node: the solved ones through the maps, then the
// folded branches swept outwards from the known nodes. Each folded branch
// handled loses its exclusion flag; a folded regulator's loss goes to its
// throttle value. Returns false when a sweep finds nothing to do before all
// nodes are known.
// The work of `RASKRU`.
bool unfoldHeads(PassNetwork& network, const RaskruInput& input, std::span<double> compactHeads);

} // namespace netcalc
