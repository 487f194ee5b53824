// Building, writing, reading, indexing, querying and painting a scheme of 20 000 entities.
#include "editor/model/bench/BenchScheme.h"

#include "editor/model/editing/FixedViewHost.h"
#include "editor/model/document/Layer.h"
#include "editor/model/qt/ImageCanvas.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

constexpr int kEntityCount = kBenchEntityCount;
constexpr int32_t kHalfSide = kBenchHalfSide;

FixedViewHost& host()
{
    static FixedViewHost view(800, 600);
    return view;
}

const ScreenMetrics kScreen{1024, 768, 256.0, 192.0};

// The shared bench scheme (BenchScheme.h) in a document of its own.
std::unique_ptr<DShape> buildScheme(int total = kEntityCount)
{
    auto shape = DShape::Create(host(), kScreen, kBenchExtents, builtInShapeColors(0));
    fillBenchScheme(*shape, total);
    return shape;
}

void BM_BuildAndIndex(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(buildScheme());
    state.counters["entities"] = kEntityCount;
}
BENCHMARK(BM_BuildAndIndex)->Unit(benchmark::kMillisecond);

void BM_WriteBody(benchmark::State& state)
{
    auto shape = buildScheme();
    size_t bytes = 0;
    for (auto _ : state)
        bytes = bodyOf(*shape).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteBody)->Unit(benchmark::kMillisecond);

void BM_ReadBodyAndIndex(benchmark::State& state)
{
    const std::string body = bodyOf(*buildScheme());
    for (auto _ : state) {
        tevra::ByteReader in(body);
        auto shape = DShape::CreateFromStream(host(), kScreen, in, builtInShapeColors(0));
        shape->RebuildIndexes();
        benchmark::DoNotOptimize(shape);
    }
}
BENCHMARK(BM_ReadBodyAndIndex)->Unit(benchmark::kMillisecond);

// Scrolling: a new view rectangle is queried on every layer, without touching entity geometry.
// Run on schemes of 5000 to 80 000 entities spread over the same area: the time follows the
// entities near the view, not the size of the scheme.
void BM_ViewQueryAllLayers(benchmark::State& state)
{
    auto shape = buildScheme(static_cast<int>(state.range(0)));
    std::mt19937 random(2);
    std::uniform_int_distribution<int32_t> scroll(-19000, 19000); // index pixels at 1:2000
    size_t visible = 0;
    size_t examined = 0;
    for (auto _ : state) {
        shape->view().setOriginOffset({scroll(random), scroll(random)});
        shape->UpdateVisible();
        visible += shape->layer(3).visibleList().size();
        examined += static_cast<size_t>(shape->layer(3).lastQueryExamined());
    }
    state.counters["layer3_entries"] = shape->layer(3).Count();
    state.counters["layer3_examined"] =
        benchmark::Counter(static_cast<double>(examined), benchmark::Counter::kAvgIterations);
    state.counters["layer3_visible"] =
        benchmark::Counter(static_cast<double>(visible), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ViewQueryAllLayers)->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMicrosecond);

// A zoom change: every visible layer recomputes its index rectangles.
void BM_RecalcVisibleLayers(benchmark::State& state)
{
    auto shape = buildScheme();
    for (auto _ : state)
        shape->RecalcVisibleLayers();
}
BENCHMARK(BM_RecalcVisibleLayers)->Unit(benchmark::kMillisecond);

void BM_PaintView(benchmark::State& state)
{
    auto shape = buildScheme();
    ImageCanvas canvas(800, 600);
    shape->view().scale().GridRequested = 1;
    shape->view().scale().RequestedStepX = shape->view().scale().RequestedStepY = 10000;
    shape->view().recomputeScale();
    shape->RecalcVisibleLayers();
    shape->UpdateVisible();
    for (auto _ : state) {
        canvas.clear(shape->colors().background);
        shape->Paint(canvas);
    }
}
BENCHMARK(BM_PaintView)->Unit(benchmark::kMillisecond);

// The whole scheme in one view (1:1000000): every entity is painted.
void BM_PaintWholeScheme(benchmark::State& state)
{
    auto shape = buildScheme();
    ImageCanvas canvas(800, 600);
    shape->SetZoom(ScaleFactors[10], false);
    shape->RecalcVisibleLayers();
    shape->UpdateVisible();
    for (auto _ : state) {
        canvas.clear(shape->colors().background);
        shape->Paint(canvas);
    }
}
BENCHMARK(BM_PaintWholeScheme)->Unit(benchmark::kMillisecond);

// Select all (every entity of the visible layers that are not derived) and clear again.
void BM_SelectAllVisibleAndClear(benchmark::State& state)
{
    auto shape = buildScheme();
    for (auto _ : state) {
        shape->SelectAllVisible();
        shape->ClearSelection();
    }
    state.counters["entities"] = kEntityCount;
}
BENCHMARK(BM_SelectAllVisibleAndClear)->Unit(benchmark::kMillisecond);

// A rubber band over a quarter of the sheet, then clear again.
void BM_SelectInFrameAndClear(benchmark::State& state)
{
    auto shape = buildScheme();
    size_t selected = 0;
    for (auto _ : state) {
        shape->view().setFrame(true, -kHalfSide, kHalfSide, 0, 0);
        shape->SelectInFrame(shape->WorldToScreen({-kHalfSide, kHalfSide}), shape->WorldToScreen({0, 0}));
        selected += static_cast<size_t>(shape->SelectedCount());
        shape->ClearSelection();
    }
    state.counters["selected"] = benchmark::Counter(static_cast<double>(selected), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectInFrameAndClear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
