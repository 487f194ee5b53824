// Two sources feed one mixing node through a ring whose booster pump sends
// water round it: the hydraulic stage gives the flows, the thermal stage
// settles what flows in order and solves the ring's nodes as a band system,
// and an independent heat-balance solve written here (plain Gaussian
// elimination over every node's mixing balance) agrees.
#include "engine/calc/tests/hydraulic_rig.h"
#include "engine/calc/tests/thermal_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace netcalc {
namespace {

using testing::Branch;
using testing::HydraulicRig;
using testing::ThermalRig;

// Dense Gaussian elimination with partial pivoting.
std::vector<double> solveDense(std::vector<std::vector<double>> A, std::vector<double> b)
{
    const size_t n = b.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::fabs(A[i][k]) > std::fabs(A[p][k]))
                p = i;
        std::swap(A[k], A[p]);
        std::swap(b[k], b[p]);
        for (size_t i = k + 1; i < n; ++i) {
            const double m = A[i][k] / A[k][k];
            for (size_t j = k; j < n; ++j)
                A[i][j] -= m * A[k][j];
            b[i] -= m * b[k];
        }
    }
    std::vector<double> x(n);
    for (size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (size_t j = i + 1; j < n; ++j)
            sum -= A[i][j] * x[j];
        x[i] = sum / A[i][i];
    }
    return x;
}

TEST(ThermalHydraulicLoop, RingWithABoosterIsSolvedByTheBandSystem)
{
    // Nodes: 1, 2 source 1 supply and return; 3, 4 source 2 supply and
    // return; 5, 6, 7 the ring A, B, C; 8 the consumer's return node.
    struct Pipe {
        int16_t begin, end;
        float S, X;
    };
    const std::vector<Pipe> pipes = {{1, 5, 0.004f, -2000}, {3, 6, 0.004f, 1500},  {5, 6, 0.002f, -3000},
                                     {6, 7, 0.002f, -1000}, {8, 2, 0.003f, -2500}, {8, 4, 0.003f, -2500}};
    std::vector<testing::RigBranch> branches = {{1, 2, 1e-6f, 1}, {3, 4, 1e-6f, 2}};
    for (const Pipe& p : pipes)
        branches.push_back({p.begin, p.end, p.S});
    branches.push_back({5, 7, 1e-6f, 3}); // the booster lifts C to A
    HydraulicRig hydraulic(8, branches, {{0.002f, 60, 2, 1}, {0.01f, 50, 4, 3}, {0.01f, 12, 7, 5}});
    hydraulic.NODE_Q = {0, 0, 0, 0, 0, 0, -40, 40};
    ASSERT_TRUE(hydraulic.solve());

    // Elements: the sources' pumps 1 and 4 (two sources: 3 each), the pipes
    // and the booster above them.
    std::vector<Branch> thermal = {{1, 2, hydraulic.flow(1), 0, 1}, {3, 4, hydraulic.flow(2), 0, 4}};
    for (size_t i = 0; i < pipes.size(); ++i)
        thermal.push_back({pipes[i].begin, pipes[i].end, hydraulic.flow(static_cast<int>(i + 3)), pipes[i].X,
                           static_cast<int16_t>(7 + i)});
    thermal.push_back({5, 7, hydraulic.flow(9), 0, 13});
    ASSERT_GT(hydraulic.flow(9), 1.0f) << "the booster sends water round the ring";
    ThermalRig rig(8, thermal, {{7, 8, 0, 0, 1}});
    rig.consumers = {ConsumerThermalTerms{}}; // a generalised consumer returning at 40 °C
    rig.G[6] = -40;
    rig.G[7] = 40;
    rig.Q[7] = -40 * 40 * 0.001f;
    const ThermalStageResult r = rig.run();
    EXPECT_GT(r.openNodes, 0);
    ASSERT_TRUE(r.bandSolved);

    // Independent solve: unknowns T2, T4..T8; sources' supplies fixed.
    const double fixed[] = {0, 90, 0, 70};
    const auto column = [](int node) { return node == 2 ? 0 : node - 3; }; // 2 → 0, 4..8 → 1..5
    std::vector<std::vector<double>> A(6, std::vector<double>(6, 0.0));
    std::vector<double> b(6, 0.0);
    const auto surroundings = [](float X) { return X > 0 ? -10.0 : 5.0; };
    // Each thermal pipe or booster: the water entering `down` from `up`.
    for (const Branch& t : thermal) {
        if (t.element <= 6)
            continue;
        const int down = t.flow > 0 ? t.begin : t.end, up = t.flow > 0 ? t.end : t.begin;
        const double G = std::fabs(t.flow), a = std::exp(-std::fabs(t.X) / (1000 * G));
        const double ts = surroundings(t.X);
        if (down == 8)
            continue; // the consumer's return node is fixed below
        A[column(down)][column(down)] -= G;
        b[column(down)] -= G * (1 - a) * ts;
        if (up == 1 || up == 3)
            b[column(down)] -= G * a * fixed[up];
        else
            A[column(down)][column(up)] += G * a;
    }
    A[column(8)][column(8)] = 1;
    b[column(8)] = 40;
    const std::vector<double> x = solveDense(A, b);
    for (int node : {2, 4, 5, 6, 7, 8})
        EXPECT_NEAR(rig.T(static_cast<int16_t>(node)), x[static_cast<size_t>(column(node))], 1e-4) << "node " << node;
}

} // namespace
} // namespace netcalc
