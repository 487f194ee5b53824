// A scheme of 20 000 entities of the model's own classes: 5000 network objects in rings of ten,
// 5000 pipe sections joining them (each with a valve on it), 8000 polylines and 2000 filled
// polygons spread over a 20 km square.
// Opening it (reading the body, binding the section ends, indexing) and painting a view.
#include "editor/model/testsupport/ObjectScheme.h"

#include "editor/model/document/Layer.h"
#include "editor/model/objects/InLineObjects.h"
#include "editor/model/objects/Pipe.h"
#include "editor/model/qt/ImageCanvas.h"
#include "editor/model/fragments/StandardEntityFactory.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace tevra::model;
using namespace tevra::model::testing;

namespace {

constexpr int32_t kHalfSide = 10000000; // a 20 km square, in millimetres
const ScreenMetrics kScreen{1024, 768, 256.0, 192.0};

SymbolHost<>& networkHost()
{
    static SymbolHost<> view(800, 600);
    return view;
}

std::unique_ptr<DShape> buildNetwork()
{
    registerObjectClasses();
    RegisterPipeClass(StandardEntityFactory());
    auto shape =
        DShape::Create(networkHost(), kScreen, {kHalfSide, -kHalfSide, kHalfSide, -kHalfSide}, builtInShapeColors(0));
    std::mt19937 random(1);
    std::uniform_int_distribution<int32_t> coordinate(-kHalfSide + 50000, kHalfSide - 50000);
    std::uniform_int_distribution<int32_t> offset(-40000, 40000);
    const auto near = [&](WorldPoint p) { return WorldPoint{p.x + offset(random), p.y + offset(random)}; };
    for (int i = 0; i < 8000; ++i) {
        const WorldPoint start{coordinate(random), coordinate(random)};
        shape->addEntity(makePolyline<DPolyline>(*shape, makeParams(kKindPolyline, {start, near(start), near(start)})));
    }
    // The objects in rings of ten, each object near the one before it; every object is joined
    // to the next of its ring, the last back to the first.
    std::vector<DObject*> objects;
    for (int i = 0; i < 5000; ++i) {
        const WorldPoint at =
            i % 10 == 0 ? WorldPoint{coordinate(random), coordinate(random)} : near(objects.back()->vertices().front());
        auto object = makeObject(*shape, static_cast<int8_t>(i % 10 == 0 ? 0 : 4), at);
        objects.push_back(object.get());
        shape->addEntity(std::move(object));
    }
    for (int i = 0; i < 5000; ++i) {
        DObject* from = objects[static_cast<size_t>(i)];
        DObject* to = objects[static_cast<size_t>(i % 10 == 9 ? i - 9 : i + 1)];
        const WorldPoint a = from->vertices().front();
        const WorldPoint b = to->vertices().front();
        auto pipe = std::make_unique<DPipe>();
        pipe->setEnds(from, to);
        pipe->createFromParams(*shape, makeParams(kKindPipe, {a, {b.x, a.y}, b}));
        AddInLineObject(kValve, *pipe, *shape, 0.5f, 1);
        shape->addEntity(std::move(pipe));
    }
    for (int i = 0; i < 2000; ++i) {
        const WorldPoint start{coordinate(random), coordinate(random)};
        shape->addEntity(
            makePolyline<DFilledPolygon>(*shape, makeParams(kKindFilledPolygon, {start, near(start), near(start)})));
    }
    shape->packLayers();
    shape->RebuildIndexes();
    shape->UpdateVisible();
    return shape;
}

// Opening: the body read (the section ends bound from the stored links), then indexed.
void BM_OpenNetwork(benchmark::State& state)
{
    const std::string body = bodyOf(*buildNetwork());
    for (auto _ : state) {
        tevra::ByteReader in(body);
        auto shape = DShape::CreateFromStream(networkHost(), kScreen, in, builtInShapeColors(0));
        shape->RebuildIndexes();
        shape->UpdateVisible();
        benchmark::DoNotOptimize(shape);
    }
    state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_OpenNetwork)->Unit(benchmark::kMillisecond);

// A full view at 1:2000 with the grid, as the editor window paints it.
void BM_PaintNetworkView(benchmark::State& state)
{
    auto shape = buildNetwork();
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
    for (int layer : {3, 4, 5, 6})
        state.counters["visible" + std::to_string(layer)] =
            static_cast<double>(shape->layer(layer).visibleList().size());
}
BENCHMARK(BM_PaintNetworkView)->Unit(benchmark::kMillisecond);

// The whole network in one view (1:1000000): every one of the 20 000 entities is painted.
void BM_PaintNetworkWholeView(benchmark::State& state)
{
    auto shape = buildNetwork();
    ImageCanvas canvas(800, 600);
    shape->SetZoom(ScaleFactors[10], false);
    shape->RecalcVisibleLayers();
    shape->UpdateVisible();
    for (auto _ : state) {
        canvas.clear(shape->colors().background);
        shape->Paint(canvas);
    }
    size_t visible = 0;
    for (int layer = 0; layer < kLayerCount; ++layer)
        visible += shape->layer(layer).visibleList().size();
    state.counters["visible"] = static_cast<double>(visible);
}
BENCHMARK(BM_PaintNetworkWholeView)->Unit(benchmark::kMillisecond);

} // namespace
