// The whole engine on the demo network and on a network with a central
// heating point serving consumers, checked on the temperatures of the
// last pass: every node lies between the surroundings and the hottest water
// that reaches it, every working consumer returns colder water than it
// receives, and the heat the source pumps into the network equals what the
// consumers take plus the pipe losses within 1 % (the balance worked out
// here from the nodal flows, the branch flows and the exponential cooling
// law, not from the engine's own sums).
#include "engine/run/driver.h"
#include "engine/run/node_slices.h"
#include "engine/table_io/tests/fixture_table_set.h"
#include "tools/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace netcalc {
namespace {

namespace fs = std::filesystem;

class InDirectory {
public:
    explicit InDirectory(const fs::path& path) : previous_(fs::current_path()) { fs::current_path(path); }
    ~InDirectory() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

// Runs the engine on the table set `prefix` in its directory.
void runEngine(RunContext& c, const fs::path& prefix)
{
    InDirectory here(prefix.parent_path());
    RASCHET(c, prefix.string());
}

// `heaterNodes`: the nodes of a central point serving consumers, whose
// hot-water heaters take their heat straight from the network water (its
// `NODE_HEAT` there); its own water passes it without giving heat, and its
// return node also collects the served consumers' returns.
void checkTemperaturesAndHeatBalance(RunContext& c, std::vector<int16_t> heaterNodes = {});

TEST(ThermalDemo, TemperaturesAndTheHeatBalanceOfTheDemoNetwork)
{
    const fs::path demo = fs::path(TEVRA_BINARY_DIR) / "demo";
    ASSERT_TRUE(fs::exists(demo / "DEMOoid.dbf"))
        << "the demo network's tables are missing from " << demo << " (the build target demo_network writes them)";
    tevra::testing::TempDir dir;
    for (const auto& entry : fs::directory_iterator(demo))
        if (entry.path().filename().string().starts_with("DEMO"))
            fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    RunContext c;
    runEngine(c, dir.path() / "DEMO");
    checkTemperaturesAndHeatBalance(c);
}

TEST(ThermalDemo, CentralHeatingPointServingConsumers)
{
    tevra::testing::TempDir dir;
    const fs::path description = fs::path(TEVRA_SOURCE_DIR) / "engine" / "run" / "tests" / "central_point.net";
    ASSERT_TRUE(test::writeTableSet(description, dir.path() / "C"));
    RunContext c;
    runEngine(c, dir.path() / "C");
    // The point is the first consumer, object 3 (after the source and ТК-1).
    checkTemperaturesAndHeatBalance(c, {5, 6});
}

void checkTemperaturesAndHeatBalance(RunContext& c, std::vector<int16_t> heaterNodes)
{
    ASSERT_EQ(c.IERR(), 0);
    const ThermalWork& w = c.thermal;
    ASSERT_FALSE(w.initialOf.empty());
    const float ground = c.common.RAZN_T_W_G, air = c.common.T_NV;
    const double coldest = std::min(ground, air);
    const ThermalGraph g = w.graph(air, ground, static_cast<int16_t>(3 * c.counts.npos));
    const auto T = [&](int16_t local) { return w.temperature[static_cast<size_t>(local - 1)]; };

    // Every node lies between the surroundings and the hottest source supply.
    double hottestSource = 0;
    for (int j = 1; j < g.regular; ++j)
        if (g.inPass(j) && g.isPump(j))
            hottestSource = std::max(hottestSource, T(g.downstream(j)));
    for (size_t i = 0; i < w.temperature.size(); ++i) {
        EXPECT_EQ(w.settled[i], 1) << "node " << w.initialOf[i];
        EXPECT_GE(w.temperature[i], coldest - 1e-6) << "node " << w.initialOf[i];
        EXPECT_LE(w.temperature[i], hottestSource + 1e-6) << "node " << w.initialOf[i];
    }

    // Heat balance: the source's pumps against the consumers and the pipes.
    double pumped = 0, losses = 0;
    for (int j = 1; j < g.regular; ++j) {
        if (!g.inPass(j))
            continue;
        const double G = std::fabs(g.G(j));
        const double up = T(g.upstream(j)), down = T(g.downstream(j));
        if (g.isPump(j)) {
            pumped += G * (down - up);
            continue;
        }
        const double ts = g.surroundings(j);
        const double outlet = ts + (up - ts) * std::exp(-std::fabs(g.C2(j)) / (1000 * G));
        losses += G * (up - outlet);
        EXPECT_LE(outlet, up + 1e-9); // water never warms along a pipe
    }
    // Water leaves and enters the network at the consumers' nodes.
    const auto NODE_Q = nodeReals(c, NodeReal::NODE_Q);
    double consumed = 0;
    const int16_t f = static_cast<int16_t>(c.counts.npos + c.counts.nctp + c.counts.nzdv + c.counts.ntk + 1);
    for (int16_t k = 1; k <= c.counts.npot + c.counts.nobp; ++k) {
        const auto s = static_cast<int16_t>(2 * (f + k - 1) - 1);
        const int16_t ls = w.localOf[static_cast<size_t>(s)], lr = w.localOf[static_cast<size_t>(s + 1)];
        if (ls == 0 || lr == 0 || std::find(heaterNodes.begin(), heaterNodes.end(), s) != heaterNodes.end())
            continue;
        const double Gs = NODE_Q[static_cast<size_t>(s - 1)], Gr = NODE_Q[static_cast<size_t>(s)];
        consumed += -Gs * T(ls) - Gr * T(lr);
        if (Gs < 0) {
            EXPECT_LT(T(lr), T(ls)) << "consumer " << k << " returns colder water";
        }
    }
    const auto NODE_HEAT = c.pools.reals(c.layout.tableData.nodeReals[static_cast<size_t>(NodeReal::NODE_HEAT)]);
    for (const int16_t n : heaterNodes)
        consumed += 1000.0 * NODE_HEAT[static_cast<size_t>(n - 1)];
    ASSERT_GT(pumped, 0.0);
    ::testing::Test::RecordProperty("pumped", std::to_string(pumped));
    ::testing::Test::RecordProperty("consumed", std::to_string(consumed));
    ::testing::Test::RecordProperty("losses", std::to_string(losses));
    EXPECT_NEAR(pumped, consumed + losses, 0.01 * pumped)
        << "pumped " << pumped << " consumed " << consumed << " losses " << losses;
}

} // namespace
} // namespace netcalc
