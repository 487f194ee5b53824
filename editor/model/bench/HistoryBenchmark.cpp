// Undo and redo of one move of 5 000 selected entities in a scheme of 20 000: one group of move
// records, as a selection move leaves it.
#include "editor/model/testsupport/TestEntities.h"

#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/history/EntityHistory.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

// The history list is built on this owner before MovedScheme's constructor sets shape, so
// historyDocument returns null until then.
class BenchOwner : public HistoryOwner {
public:
    DShape* historyDocument() override { return shape; }
    DShape* shape = nullptr;
};

struct MovedScheme {
    // The same 20 000 lines from seed 7, then one group of 5000 move records, each shifting every
    // vertex of every fourth line by 25000 along x.
    MovedScheme()
    {
        registerTestEntities();
        shape = DShape::Create(view, {1024, 768, 256.0, 192.0}, {10000000, -10000000, 10000000, -10000000},
                               builtInShapeColors(0));
        owner.shape = shape.get();
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> coordinate(-9000000, 9000000);
        std::vector<DEntity*> lines;
        for (int i = 0; i < 20000; ++i) {
            const WorldPoint a{coordinate(random), coordinate(random)};
            DEntity& line = shape->addEntity(makeEntity<TestPolyline>(
                *shape, makeParams(kKindPolyline, {a, {a.x + 3000, a.y + 2000}, {a.x + 6000, a.y}}), kKindPolyline));
            lines.push_back(&line);
        }
        shape->packLayers();
        shape->RebuildIndexes();
        shape->UpdateVisible();
        // Keeps all 5000 records in one group, so one Undo reverses the whole move.
        HistoryGroup group(history);
        for (int i = 0; i < 5000; ++i) {
            DEntity& line = *lines[static_cast<size_t>(i * 4)];
            PointArray after = line.vertices();
            for (WorldPoint& p : after)
                p.x += 25000;
            // The last flag is true for records 0 to 4998 and false only for the final record, i =
            // 4999.
            history.Add(std::make_unique<TMoveEntity>(line, line.vertices(), after, i != 4999), true);
        }
    }
    // Declaration order is construction order: view before shape, and owner before history.
    FixedViewHost view{800, 600};
    std::unique_ptr<DShape> shape;
    BenchOwner owner;
    THistoryList history{owner};
};

// Only Undo is timed; the Redo between iterations puts the 5000 lines back.
void BM_UndoMoveOf5000(benchmark::State& state)
{
    MovedScheme scheme;
    for (auto _ : state) {
        scheme.history.Undo();
        state.PauseTiming();
        scheme.history.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoMoveOf5000)->Unit(benchmark::kMillisecond);

// Only Redo is timed; the Undo between iterations sets it up.
void BM_RedoMoveOf5000(benchmark::State& state)
{
    MovedScheme scheme;
    for (auto _ : state) {
        state.PauseTiming();
        scheme.history.Undo();
        state.ResumeTiming();
        scheme.history.Redo();
    }
}
BENCHMARK(BM_RedoMoveOf5000)->Unit(benchmark::kMillisecond);

} // namespace
