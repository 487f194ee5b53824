// Undo and redo of a move and of a turn of 5 000 selected entities in a scheme of 20 000, made
// through the selection frame: the frozen copy of the selection moved or turned (kinds 11, 12)
// and the frame's own move, one group.
#include "editor/model/testsupport/TestEntities.h"

#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/history/EntityHistory.h"
#include "editor/model/history/FragmentHistory.h"
#include "editor/model/selection/SelectedFragment.h"
#include "editor/model/document/SelectedShape.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

class FrameBenchOwner : public HistoryOwner {
public:
    DShape* historyDocument() override { return shape; }
    DShape* shape = nullptr;
};

struct SelectedScheme {
    // Builds 20 000 three-point polylines from seed 7 and selects every fourth, then records one
    // group in history: the frozen copy offset by (25000, -12000) or turned, followed by the frame
    // moved 25000 along x.
    explicit SelectedScheme(bool turn)
    {
        registerTestEntities();
        // Coordinates stay within ±9 000 000 and a line reaches at most 6000 beyond its start, so
        // every line lies inside these ±10 000 000 extents.
        shape = DShape::Create(view, {1024, 768, 256.0, 192.0}, {10000000, -10000000, 10000000, -10000000},
                               builtInShapeColors(0));
        owner.shape = shape.get();
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> coordinate(-9000000, 9000000);
        std::vector<DEntity*> lines;
        for (int i = 0; i < 20000; ++i) {
            const WorldPoint a{coordinate(random), coordinate(random)};
            lines.push_back(&shape->addEntity(makeEntity<TestPolyline>(
                *shape, makeParams(kKindPolyline, {a, {a.x + 3000, a.y + 2000}, {a.x + 6000, a.y}}), kKindPolyline)));
        }
        shape->packLayers();
        shape->RebuildIndexes();
        shape->UpdateVisible();
        std::vector<DEntity*> chosen;
        // Indexes 0, 4, …, 19996: exactly 5000 of the 20 000 lines.
        for (int i = 0; i < 5000; ++i)
            chosen.push_back(lines[static_cast<size_t>(i * 4)]);
        shape->selection()->AddList(chosen);
        DSelectedFragment& frame = shape->selection()->fragment();
        // Only the turn record reads this, taking its snapshot of the copy before the record is
        // added.
        ShapeReference<DMovingShape> copy = frame.GetShape();
        // Records added while this group lives form one group, so a single Undo or Redo reverses
        // both records together.
        HistoryGroup group(history);
        if (turn) {
            history.Add(std::make_unique<TShapeRotate>(frame.GetShape(), WorldPoint{3000000, 4000000}, WorldPoint{0, 0},
                                                       ShapeSnapshot::Take(*copy)),
                        true);
        } else {
            history.Add(std::make_unique<TShapeOffset>(frame.GetShape(), 25000, -12000), true);
        }
        // The frame's vertices shifted 25000 along x; the move record receives the current
        // vertices as before and these as after.
        PointArray after = frame.vertices();
        for (WorldPoint& p : after)
            p.x += 25000;
        history.Add(std::make_unique<TMoveEntity>(frame, frame.vertices(), after, false), true);
    }
    // Members are built in declaration order: the view before the document made against it, and
    // the owner before the history that takes it; destruction runs the other way.
    FixedViewHost view{800, 600};
    std::unique_ptr<DShape> shape;
    FrameBenchOwner owner;
    THistoryList history{owner};
};

// Each iteration times one Undo only; the untimed Redo restores the done state, so every measured
// Undo starts from the same document.
void UndoTimed(benchmark::State& state, bool turn)
{
    SelectedScheme scheme(turn);
    for (auto _ : state) {
        scheme.history.Undo();
        state.PauseTiming();
        scheme.history.Redo();
        state.ResumeTiming();
    }
}

// The mirror of UndoTimed: the untimed Undo sets up each timed Redo.
void RedoTimed(benchmark::State& state, bool turn)
{
    SelectedScheme scheme(turn);
    for (auto _ : state) {
        state.PauseTiming();
        scheme.history.Undo();
        state.ResumeTiming();
        scheme.history.Redo();
    }
}

void BM_UndoFrameMoveOf5000(benchmark::State& state)
{
    UndoTimed(state, false);
}
void BM_RedoFrameMoveOf5000(benchmark::State& state)
{
    RedoTimed(state, false);
}
void BM_UndoFrameTurnOf5000(benchmark::State& state)
{
    UndoTimed(state, true);
}
void BM_RedoFrameTurnOf5000(benchmark::State& state)
{
    RedoTimed(state, true);
}
// Milliseconds, since one Undo or Redo covers thousands of entities.
BENCHMARK(BM_UndoFrameMoveOf5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoFrameMoveOf5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoFrameTurnOf5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoFrameTurnOf5000)->Unit(benchmark::kMillisecond);

} // namespace
