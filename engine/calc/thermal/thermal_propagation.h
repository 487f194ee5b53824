// The flow-directed part of the thermal stage: water cools along each pipe
// towards its surroundings (`T_OHLAD`), flows mix at a node in proportion to
// their rates (`T_SMES`), and `OBREZ` settles every node whose inflows are
// all known, in flow order. The nodes it leaves open lie on flow loops and
// go to the thermal band system. Sign convention: a branch's flow is
// positive from its end node to its begin node.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netcalc {

// The branches of a pass in the numbering of the thermal stage: regular
// branches 1..regular (the last is the closure branch), then the consumer
// branches (supply node to return node) up to total. A branch with an end
// below 1 is not part of the pass.
struct ThermalGraph {
    std::span<const int16_t> begin, end;
    int16_t regular = 0, total = 0;
    std::span<const float> flow;               // regular branches, t/h
    std::span<const float> X;                  // heat-loss coefficient C2: > 0 in air, otherwise in the ground
    std::span<const int16_t> element;          // regular branches
    int16_t sourceElements = 0;                // 3 × sources: the sources' pump groups
    std::span<const int16_t> consumerOfBranch; // consumer branch j → consumer k (index j - regular)
    float T_NV = 0, groundTemperature = 0;

    int16_t B(int j) const { return begin[static_cast<size_t>(j - 1)]; }
    int16_t E(int j) const { return end[static_cast<size_t>(j - 1)]; }
    float G(int j) const { return flow[static_cast<size_t>(j - 1)]; }
    float C2(int j) const { return X[static_cast<size_t>(j - 1)]; }
    bool inPass(int j) const { return B(j) > 0 && E(j) > 0; }
    bool isPump(int j) const { return element[static_cast<size_t>(j - 1)] <= sourceElements; }
    // The node the branch's water enters and the one it leaves.
    int16_t downstream(int j) const { return G(j) > 0.0f ? B(j) : E(j); }
    int16_t upstream(int j) const { return G(j) > 0.0f ? E(j) : B(j); }
    float surroundings(int j) const { return C2(j) > 0.0f ? T_NV : groundTemperature; }
};

// A source's supply temperature and make-up water temperature.
struct SourceTemperatures {
    float supply = 0, makeUp = 0;
};

// The terms an open hot-water draw (a node with a consumer code) needs;
// see `GALLO_COEF1` and `GALLO_COEF2`.
struct OpenDrawTerms {
    char mark = ' ';        // 'N' marked draw, 'Y' pipe-like draw
    float supplyShare = 0;  // β
    float hotWaterFlow = 0; // Wd
    float summedFlow = 0;   // L, of the central point's `ctp_list` entry
    float circulation = 0;  // Wc
};

// What the thermal stage needs of consumer k.
struct ConsumerThermalTerms {
    bool pot = false; // a consumer of pot (else generalised)
    float G_OT = 0, G_VEN = 0, G_GVS = 0;
    float phi = 0, phiV = 0; // heating and ventilation factors (0 without load)
    OpenDrawTerms draw;
    // Water that passes the consumer at its inlet temperature.
    float passThrough() const { return (1 - phi) * G_OT + (1 - phiV) * G_VEN + G_GVS; }
    float total() const { return G_OT + G_VEN + G_GVS; }
};

// Per node of the thermal stage (1-based in meaning).
struct ThermalNodes {
    std::span<const float> G;       // nodal withdrawal `NODE_Q`, t/h
    std::span<const float> Q;       // heat term `NODE_HEAT`, Gcal/h
    std::span<const int16_t> igos;  // consumer code of a marked draw, 0 otherwise
    std::span<float> Gtmp, Qtmp;    // known inflow, t/h, and heat, kcal/h
    std::span<int16_t> inflowCount; // inflows still unknown
    std::span<int16_t> settled;     // 1 when the temperature is known
    std::span<double> temperature;
    int16_t count() const { return static_cast<int16_t>(temperature.size()); }
};

// Outlet temperature of branch j for inlet temperature t and flow G.
double T_OHLAD(const ThermalGraph& graph, int j, double t, float G);

// Cooling factor 1 - e^(-|X| / |g|) of a branch with |g| = 1000 |G| (0 without flow).
double coolingFactor(float X, double g);

// Mixing temperature at a node from the regular branches whose water enters
// it (closure excepted); inflowSum gets Σ|G| (both 0 without inflow).
double T_SMES(const ThermalGraph& graph, int16_t node, std::span<const double> temperature, double& inflowSum);

// The regular branches whose water enters each node (closure excepted), in
// branch order, gathered in one sweep of the graph for a caller that mixes
// at many nodes of one flow distribution.
class InflowIndex {
public:
    explicit InflowIndex(const ThermalGraph& graph);
    std::span<const int16_t> of(int16_t node) const;

private:
    std::vector<int32_t> first_; // per node from 1, and one past the last
    std::vector<int16_t> branches_;
};

// `T_SMES` over the node's branches of the index: the same sum in the same
// order, without a sweep of every branch.
double T_SMES(const ThermalGraph& graph, const InflowIndex& inflows, int16_t node, std::span<const double> temperature,
              double& inflowSum);

// Inflow counts of the thermal graph: regular thermal branches at the node
// their water enters, consumer branches at each end whose G is positive.
// The work of `FOKBPM`.
void countInflows(const ThermalGraph& graph, std::span<const float> G, std::span<int16_t> counts);

// Terms of a branch into a node with a code (see thermal_band.h).
struct BranchTerms {
    double off = 0, diag = 0, rhs = 0;
};

struct ObrezResult {
    int16_t settled = 0;
    std::vector<int16_t> withoutInflow; // nodes computed with the assumed inflow of 100
};

// How the rounds of the settling find their work: `everyRound` sweeps every
// branch and looks at every node in each round (the straightforward form,
// kept for the tests to compare with); `newlySettled` looks, after the
// first round, only at the branches at the nodes the last round settled
// and at the nodes a round reached. Both give the same results bit for bit.
enum class SettleScan { everyRound, newlySettled };

// Settles nodes in flow order, in rounds: each round passes the water of
// every branch whose upstream node is settled on to the node downstream,
// then settles the nodes whose inflows are all passed on. `processed` (one
// per branch) is left 1 for every branch whose water was passed on, for the
// source pump branches and for the closure branch.
// The work of `OBREZ`.
ObrezResult settleInFlowOrder(const ThermalGraph& graph, std::span<const SourceTemperatures> sources,
                              std::span<const ConsumerThermalTerms> consumers, ThermalNodes& nodes,
                              std::span<int16_t> processed, SettleScan scan = SettleScan::newlySettled);

// The console line of a node that had no inflow: " nold=" n " gt(i)=" value.
std::string nodeWithoutInflowLine(int16_t initialNode, float assumedInflow);

// The inflow `OBREZ` assumes for a node that has none.
inline constexpr float kAssumedInflow = 100.0f;

} // namespace netcalc
