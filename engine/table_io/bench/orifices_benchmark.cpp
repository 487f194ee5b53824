// Benchmark of the orifice sizing (`sizeOrifices`): a usual circuit that
// needs one orifice, and circuits whose count lies on a wide rounding
// plateau of the 32-bit share, up to the least diameter 9999.9 mm that made
// a whole network take seconds when the count was found one step at a time.
#include "engine/table_io/write/orifices.h"

#include <benchmark/benchmark.h>

namespace {

void sizeOne(benchmark::State& state, float G, float H1, float H2, float least)
{
    for (auto _ : state) {
        const netcalc::OrificeSet set = netcalc::sizeOrifices(G, H1, H2, least);
        benchmark::DoNotOptimize(set);
    }
    state.counters["orifices"] = netcalc::sizeOrifices(G, H1, H2, least).count;
}

// A consumer of the demo network: one orifice of about 20 mm.
void BM_UsualCircuit(benchmark::State& state)
{
    sizeOne(state, 10.0f, 8.0f, 2.0f, 3.0f);
}
// About 10^12 orifices: the share is the same for ~10^4 neighbouring counts.
void BM_PlateauNear1e12(benchmark::State& state)
{
    sizeOne(state, 0.02f, 40.0f, 3.0f, 573.4f);
}
// The least diameter 9999.9 mm with the flows of the demo's consumers
// (0.3 to 10 t/h, 20 to 40 m to throttle): 10^13 to 10^16 orifices.
void BM_LeastDiameter9999(benchmark::State& state)
{
    const float flows[] = {0.3f, 1.0f, 3.0f, 10.0f};
    sizeOne(state, flows[state.range(0)], 40.0f, 2.0f, 9999.9f);
}

} // namespace

BENCHMARK(BM_UsualCircuit);
BENCHMARK(BM_PlateauNear1e12);
BENCHMARK(BM_LeastDiameter9999)->DenseRange(0, 3);

BENCHMARK_MAIN();
