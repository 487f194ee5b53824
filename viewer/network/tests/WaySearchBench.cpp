// Way search on generated networks held in memory (the loading benchmark
// of viewer/data adds reading the tables): radial (tree) networks of 500 and
// 2 000 nodes, 2 000-node networks ending in a meshed block, and small
// grids, where the number of simple ways, and with it the search time and
// the memory the found ways take, grows exponentially with the mesh size.
#include "Way.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

namespace viewer {
namespace {

void Link(TStructure& net, int from, int to)
{
    SectionRecord s;
    s.supplyFlow = 1.0;
    net.AddBranch(std::to_string(to), std::to_string(from), s, 1.0f, 10, 0);
}

// A tree: every node i > 0 is fed from node (i - 1) / fan.
void BuildTree(TStructure& net, int nodes, int fan)
{
    for (int i = 0; i < nodes; ++i) {
        NodeRecord r;
        r.name = std::to_string(i);
        net.AddNode(r);
    }
    net.Update();
    for (int i = 1; i < nodes; ++i)
        Link(net, (i - 1) / fan, i);
    net.UpdateNodes();
}

// A grid of rows x columns fed from the corner: flow runs right and down,
// so every monotone staircase path to the far corner (the one dead end) is
// a way: C(2n - 2, n - 1) ways on an n x n grid.
void BuildGrid(TStructure& net, int rows, int columns)
{
    for (int i = 0; i < rows * columns; ++i) {
        NodeRecord r;
        r.name = std::to_string(i);
        net.AddNode(r);
    }
    net.Update();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int id = r * columns + c;
            if (c + 1 < columns)
                Link(net, id, id + 1);
            if (r + 1 < rows)
                Link(net, id, id + columns);
        }
    }
    net.UpdateNodes();
}

// Bytes the allocator hands out at this moment (glibc's own count, so the
// figure does not depend on how the way classes estimate their size).
double HeapBytesInUse()
{
    return static_cast<double>(mallinfo2().uordblks);
}

void Search(benchmark::State& state, TStructure& net)
{
    std::size_t ways = 0;
    double wayBytes = 0;
    for (auto _ : state) {
        const double before = HeapBytesInUse();
        TCross cross;
        FindWays(net, net.At(0), "", cross);
        ways = cross.Count();
        wayBytes = HeapBytesInUse() - before; // what the found ways hold
        benchmark::DoNotOptimize(ways);
    }
    state.counters["ways"] = static_cast<double>(ways);
    state.counters["ways_MB"] = wayBytes / (1024.0 * 1024.0);
    state.counters["nodes"] = static_cast<double>(net.Count());
}

void BM_TreeSearch(benchmark::State& state)
{
    TStructure net;
    BuildTree(net, static_cast<int>(state.range(0)), 3);
    Search(state, net);
}
BENCHMARK(BM_TreeSearch)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// A 2 000-node network: a long feeder, then a meshed block of w x w nodes
// (flow right and down, with some pipes back up that close rings), then one
// outlet behind the block's far corner. Every way runs through the block, so
// the way count is the number of simple paths across it, which grows
// exponentially with w.
void BM_MeshedSearch(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    constexpr int kNodes = 2000;
    TStructure net;
    for (int i = 0; i < kNodes; ++i) {
        NodeRecord r;
        r.name = std::to_string(i);
        net.AddNode(r);
    }
    net.Update();
    const int corner = kNodes - 1 - width * width; // first node of the block
    for (int i = 1; i <= corner; ++i)
        Link(net, i - 1, i);
    for (int r = 0; r < width; ++r) {
        for (int c = 0; c < width; ++c) {
            const int id = corner + r * width + c;
            if (c + 1 < width)
                Link(net, id, id + 1);
            if (r + 1 < width)
                Link(net, id, id + width);
            if (r > 0 && c % 3 == 1)
                Link(net, id, id - width);
        }
    }
    Link(net, kNodes - 2, kNodes - 1);
    net.UpdateNodes();
    Search(state, net);
}
BENCHMARK(BM_MeshedSearch)->DenseRange(3, 7, 1)->Unit(benchmark::kMillisecond);

void BM_GridSearch(benchmark::State& state)
{
    TStructure net;
    BuildGrid(net, static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    Search(state, net);
}
BENCHMARK(BM_GridSearch)->DenseRange(4, 10, 2)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace viewer

BENCHMARK_MAIN();
